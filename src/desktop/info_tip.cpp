/*
 * Builds the multi-line tip from a design's facts. infoTip starts with the size lines in the
 * chosen unit, then adds the image type and the file length where they are not zero. Each added
 * part brings its own leading newline, so the helpers return text without one at the end.
 */
#include "desktop/info_tip.h"

namespace veyra::desktop {

QString sizeLines(const DesignSize& s, int unit) {
  switch (unit) {
    case LengthUnit_Pixel:
      return QString::asprintf("Size: %d x %d Pixel\nDrop: %d Pixel\nRes: %.3f x %.3f p/mm", int(s.widthPx),
                               int(s.heightPx), s.dropPx, s.resX, s.resY);
    case LengthUnit_Millimetre:
      return QString::asprintf("Size: %.2f x %.2f mm\nDrop: %.2f mm\nRes: %.3f x %.3f p/mm", s.widthMm, s.heightMm,
                               s.dropMm, s.resX, s.resY);
    case LengthUnit_Inch:
      // Resolutions are held per millimetre and lengths in millimetres, so the two scale in
      // opposite directions: 10 p/mm reads "254.00" dpi.
      return QString::asprintf("Size: %.2f x %.2f inch\nDrop: %.2f inch\nRes: %.2f x %.2f dpi", s.widthMm * kInchPerMm,
                               s.heightMm * kInchPerMm, s.dropMm * kInchPerMm, s.resX * 25.4, s.resY * 25.4);
    default: return {};
  }
}

QString imageTypeName(int type) {
  switch (type) {
    case 1: return QStringLiteral("Separations");
    case 2: return QStringLiteral("Design");
    case 3: return QStringLiteral("Design+Separations");
    case 4: return QStringLiteral("3-D scene");
    case 5: return QStringLiteral("True color");
    case 6: return QStringLiteral("XYZ color");
    case 7: return QStringLiteral("High color");
    case 8: return QStringLiteral("Defined color");
    case 9: return QStringLiteral("Index color");
    case 10: return QStringLiteral("Gray shade");
    case 11: return QStringLiteral("2 Level");
    case 12: return QStringLiteral("CIE Lab color");
    case 13: return QStringLiteral("CMYK color");
    default: return {};
  }
}

QString fileLengthLine(std::uint64_t length) {
  // The unit is chosen before rounding: 1536 gives "1.50 KB", while 1048575 is still below the MB
  // bound and gives "1024.00 KB". Below 1024 the cast to int loses nothing.
  if (length < 1024) return QString::asprintf("Size: %d bytes", int(length));
  if (length < 1048576) return QString::asprintf("Size: %.2f KB", double(length) / 1024);
  if (length < 1073741824) return QString::asprintf("Size: %.2f MB", double(length) / 1048576);
  return QString::asprintf("Size: %.2f GB", double(length) / 1073741824);
}

QString infoTip(const DesignFacts& facts, std::uint64_t fileLength, int unit) {
  QString tip = sizeLines(facts.size, unit);
  // A nonzero code without a name still gets its line, with nothing after "Type: ".
  if (facts.imageType != 0) tip += QStringLiteral("\nType: ") + imageTypeName(facts.imageType);
  if (fileLength != 0) tip += QLatin1Char('\n') + fileLengthLine(fileLength);
  return tip;
}

QString unreadableTip() { return QStringLiteral("Unable to  read."); }

}  // namespace veyra::desktop
