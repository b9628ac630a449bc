/*
 * Chooses the TIFF directory to import and gathers its tags into a TiffInfo. chooseFirstPage
 * leaves its choice as the handle's current directory and readTiffInfo reads whichever directory
 * is current, so the choice has to come first. Inside readTiffInfo the plain fields are filled
 * before the helpers run: the palette needs the bit depth and the photometric value, and the
 * repeat drop needs both size and resolution.
 */
#include "tiff_info.h"

#include <tiffio.h>

#include <QString>
#include <cmath>
#include <cstring>

#include "platform/log_hook.h"
#include "tiff_file.h"

namespace veyra::import {
namespace {

// Brings a resolution to pixels per millimetre: 300 per inch gives 300 * 0.03937008 = 11.81, and
// 118.1 per centimetre gives 11.81 too. A unit outside the three known ones returns the value
// unscaled and raises the flag, which is not cleared here.
double perMillimetre(float value, std::uint16_t unit, bool* unknownUnit) {
  if (!std::isfinite(value) || value <= 0.0f) return 0.0;
  switch (unit) {
    case RESUNIT_INCH: return value * 0.03937008;
    case RESUNIT_CENTIMETER: return value * 0.1;
    case RESUNIT_NONE: return 0.0;  // an aspect ratio only, no length
    default: *unknownUnit = true; return value;
  }
}

void readResolution(TIFF* tif, TiffInfo& info) {
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  float x = 0.0f, y = 0.0f;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1) info.resX = perMillimetre(x, unit, &info.unknownUnit);
  if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1) info.resY = perMillimetre(y, unit, &info.unknownUnit);
  // An axis without a usable resolution takes that of the other; when both lack one, both stay 0.
  if (info.resX <= 0.0) info.resX = info.resY;
  if (info.resY <= 0.0) info.resY = info.resX;
}

void readPalette(TIFF* tif, TiffInfo& info) {
  if (info.photometric != PHOTOMETRIC_PALETTE || info.bitsPerSample < 1 || info.bitsPerSample > 8) return;
  std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
  if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) != 1 || !r || !g || !b) return;
  const std::size_t n = std::size_t(1) << info.bitsPerSample;  // libtiff holds 2^bits entries
  // Colour maps are meant to hold 16-bit values, but some hold 8-bit ones. If no entry reaches
  // 256, the values are taken as they are; a single larger entry makes the whole map scale, so
  // that 65535 becomes 255 and 32768 becomes 127.
  bool eightBit = true;
  for (std::size_t i = 0; i < n; ++i) eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
  const auto v = [&](std::uint16_t c) { return std::uint32_t(eightBit ? c : c * 255u / 65535u); };
  info.palette.resize(n);
  for (std::size_t i = 0; i < n; ++i) info.palette[i] = v(r[i]) << 16 | v(g[i]) << 8 | v(b[i]);
}

// The tag decides when it is present. Without it only four-sample RGB is taken to have alpha, so
// the fourth sample of a CMYK file is not mistaken for opacity.
void readExtraSamples(TIFF* tif, TiffInfo& info) {
  std::uint16_t count = 0;
  std::uint16_t* kinds = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 1 && count > 0 && kinds) {
    info.extraSamples = count;
    info.alphaKind = kinds[0] == EXTRASAMPLE_ASSOCALPHA ? 1 : kinds[0] == EXTRASAMPLE_UNASSALPHA ? 2 : 0;
    // As libtiff's RGBA reading takes it: an unspecified sample after three colours is alpha.
    if (kinds[0] == EXTRASAMPLE_UNSPECIFIED && info.samplesPerPixel > 3) info.alphaKind = 1;
  } else if (info.photometric == PHOTOMETRIC_RGB && info.samplesPerPixel == 4) {
    info.extraSamples = 1;  // as libtiff's RGBA reading takes it: a fourth sample is alpha
    info.alphaKind = 1;
  }
}

}  // namespace

void readRepeatDrop(const std::uint8_t* data, std::uint32_t count, TiffInfo& info) {
  // Cleared first, so that each early return below leaves no drop behind.
  info.dropKind = 0;
  info.dropMM = 0.0;
  if (!data || count < 16) {
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("TIFF tag 33333 holds %1 bytes, too few for a drop: no drop.").arg(count));
    return;
  }
  double fraction = 0.0;
  std::int32_t kind = 0;
  std::uint8_t le[8];
  std::memcpy(le, data + 4, 8);
  std::uint64_t bits = 0;
  // The bytes are joined from the highest down, which gives the same value on a machine of either
  // byte order; memcpy then reinterprets the bits as a double.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | le[i];
  std::memcpy(&fraction, &bits, 8);
  kind = std::int32_t(std::uint32_t(data[12]) | std::uint32_t(data[13]) << 8 | std::uint32_t(data[14]) << 16 |
                      std::uint32_t(data[15]) << 24);
  // The fraction refers to the height for kind 1 and to the width for kind 2. A height of 6000
  // pixels at 10 per millimetre is 600 mm, so a fraction of 0.5 gives a drop of 300 mm. Without a
  // resolution the extent, and with it the drop, is 0.
  const double extent =
      kind == 1 ? (info.resY > 0 ? info.height / info.resY : 0.0) : (info.resX > 0 ? info.width / info.resX : 0.0);
  const double mm = fraction * extent;
  // An unknown kind is passed over silently; only a known kind with an unusable number is logged.
  if ((kind != 1 && kind != 2) || !std::isfinite(mm)) {
    if (kind == 1 || kind == 2)
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("TIFF tag 33333 holds a drop that is not a number: no drop."));
    return;
  }
  info.dropKind = kind;
  info.dropMM = mm;
}

unsigned chooseFirstPage(TIFF* tif, const QString& fileName) {
  const tdir_t count = TIFFNumberOfDirectories(tif);
  tdir_t chosen = 0, pages = 0;
  bool found = false;
  for (tdir_t d = 0; d < count; ++d) {
    std::uint32_t kind = 0;
    if (!TIFFSetDirectory(tif, d)) break;  // the directories after a damaged one are not read
    TIFFGetFieldDefaulted(tif, TIFFTAG_SUBFILETYPE, &kind);
    // Only the preview and mask bits exclude a directory; one marked as a page of a multi-page
    // file still counts.
    if (kind & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK)) continue;
    if (!found) chosen = d, found = true;
    ++pages;
  }
  // The loop leaves the last directory it visited current, so the chosen one must be selected
  // again. For a preview followed by two pages, chosen is 1 and pages is 2, and the log speaks of
  // directory 2. If nothing qualified, chosen is still 0.
  if (!TIFFSetDirectory(tif, chosen)) return chosen;  // the caller's read of directory 0 fails as before
  if (chosen > 0)
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: TIFF: %1: the first %2 of its directories hold reduced previews: "
                                             "directory %3 is imported.")
                                  .arg(fileName)
                                  .arg(chosen)
                                  .arg(chosen + 1));
  if (pages > 1)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: TIFF: %1 holds %2 pages: the first is imported, %3 left.")
                                     .arg(fileName)
                                     .arg(pages)
                                     .arg(pages == 2 ? QStringLiteral("the other is")
                                                     : QStringLiteral("the other %1 are").arg(pages - 1)));
  return chosen;
}

TiffInfo readTiffInfo(TIFF* tif) {
  TiffInfo info;
  // libtiff writes these tags through a 16-bit pointer, so they pass through v16 instead of going
  // straight into the int fields.
  std::uint16_t v16 = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &info.width);
  TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGELENGTH, &info.height);
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &v16) == 1) info.bitsPerSample = v16;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &v16) == 1) info.samplesPerPixel = v16;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &v16) == 1) info.sampleFormat = v16;
  // This tag has no default in libtiff, so the plain getter is used and -1 remains when it is
  // missing.
  if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &v16) == 1) info.photometric = v16;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &v16) == 1) info.planar = v16;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &v16) == 1) info.compression = v16;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &v16) == 1) info.orientation = v16;
  info.tiled = TIFFIsTiled(tif) != 0;
  readResolution(tif, info);
  readExtraSamples(tif, info);
  readPalette(tif, info);
  std::uint32_t size = 0;
  void* data = nullptr;
  // The profile's memory belongs to the handle; QByteArray makes its own copy, which outlives a
  // change of directory or the close.
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &data) == 1 && data && size > 0)
    info.iccProfile = QByteArray(static_cast<const char*>(data), qsizetype(size));
  data = nullptr;
  std::uint32_t count = 0;
  if (TIFFGetField(tif, kRepeatTag, &count, &data) == 1)
    readRepeatDrop(static_cast<const std::uint8_t*>(data), data ? count : 0, info);
  return info;
}

}  // namespace veyra::import
