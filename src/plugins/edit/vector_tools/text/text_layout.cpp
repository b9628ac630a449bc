// Wrapping and outlines through Qt's text layout and the font's raw glyph outlines.
#include "text_layout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

namespace veyra::vector_tools {

// The record's height plays no part: the font is always at the reference size, and the layout code
// scales the result to the em size.
QFont FontFromRecord(const FontRecord& f) {
  const QString face = FontRecordFace(f);
  QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
  font.setPixelSize(kReferencePixels);
  // A weight of 0 or less means normal, and 1000 is QFont's upper limit: 0 gives 400, 1200 gives
  // 1000.
  font.setWeight(QFont::Weight(f.weight <= 0 ? 400 : std::min(f.weight, 1000)));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  font.setKerning(true);
  // Hinting would fit the outlines to the pixel grid of the reference size, which means nothing
  // once they are scaled.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {

double scaleOf(double emSize) { return emSize / kReferencePixels; }

// The free space is negative when a single word is wider than the frame: at -100 a centred line
// starts at -50 and a far one at -100, left of the frame.
double alignOffset(int alignment, double free) {
  if (alignment == 1) return free / 2;
  if (alignment == 2) return free;
  return 0;
}

// Qt lays out at the reference size; lines are placed and aligned here, so glyph positions
// follow the lines' positions.
void layOut(QTextLayout& layout, double emSize, double frameWidth, int alignment, std::vector<LaidLine>* lines) {
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  // Qt stays left-aligned because x is worked out below; otherwise the offset would count twice.
  option.setAlignment(Qt::AlignLeft);
  layout.setTextOption(option);
  // The frame's width in reference pixels: 50 at em size 5 is 10000. Callers rule out an em size
  // of 0, which would divide by zero here.
  const double width = std::max(0.0, frameWidth / scaleOf(emSize));
  double y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Qt breaks the line at this call, so its natural width, height and text length are valid only
    // afterwards.
    line.setLineWidth(width);
    const double x = alignOffset(alignment, width - line.naturalTextWidth());
    line.setPosition(QPointF(x, y));
    if (lines) {
      const double s = scaleOf(emSize);
      lines->push_back(
          {line.textStart(), line.textLength(), x * s, (y + line.ascent()) * s, line.naturalTextWidth() * s});
    }
    y += line.height();
  }
  layout.endLayout();
}

}  // namespace

// The font must be at the reference pixel size, as FontFromRecord() makes it, or the scaled
// results are wrong.
std::vector<LaidLine> LayOutLines(const QString& text, const QFont& font, double emSize, double frameWidth,
                                  int alignment) {
  std::vector<LaidLine> lines;
  if (emSize <= 0 || text.isEmpty()) return lines;
  QTextLayout layout(text, font);
  layOut(layout, emSize, frameWidth, alignment, &lines);
  return lines;
}

QPainterPath TextOutline(const QString& text, const FontRecord& f, double emSize, const QRectF& rect, int alignment) {
  QPainterPath path;
  if (emSize <= 0 || text.isEmpty()) return path;
  const QFont font = FontFromRecord(f);
  QTextLayout layout(text, font);
  layOut(layout, emSize, rect.width(), alignment, nullptr);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    bool underline = false, strikeOut = false;
    QRawFont decoration;
    // One line can hold several glyph runs, for instance when a fallback font supplies some
    // characters, so each run's glyphs come from its own raw font. The last run's font measures
    // the bars.
    for (const QGlyphRun& run : line.glyphRuns()) {
      const QRawFont raw = run.rawFont();
      const auto glyphs = run.glyphIndexes();
      const auto at = run.positions();
      for (qsizetype g = 0; g < glyphs.size(); ++g) path.addPath(raw.pathForGlyph(glyphs[g]).translated(at[g]));
      underline |= run.underline();
      strikeOut |= run.strikeOut();
      decoration = raw;
    }
    // Underline and strike-out: one bar of the font's line thickness across the line.
    const double thickness = decoration.lineThickness();
    const double left = line.x(), width = line.naturalTextWidth(), base = line.y() + line.ascent();
    if (underline) path.addRect(QRectF(left, base + decoration.underlinePosition(), width, thickness));
    // Centred half the x-height above the baseline: with x-height 520 and thickness 70 the bar
    // runs from 295 to 225 above it.
    if (strikeOut) path.addRect(QRectF(left, base - decoration.xHeight() / 2 - thickness / 2, width, thickness));
  }
  const double s = scaleOf(emSize);
  const QTransform place = QTransform::fromScale(s, s) * QTransform::fromTranslate(rect.x(), rect.y());
  // QTransform products apply the left factor first: scale, move, then mirror. At em size 5 and a
  // rect at (10, 20), the point (1000, 400) goes to (5, 2), (15, 22) and (15, -22).
  return (place * QTransform(1, 0, 0, -1, 0, 0)).map(path);
}

}  // namespace veyra::vector_tools
