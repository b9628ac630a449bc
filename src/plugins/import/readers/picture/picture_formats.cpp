// The formats of the any-picture decoder, asked in this order.
#include <QFile>
#include <algorithm>
#include <cmath>

#include "framework/veyra_exception.h"
#include "picture_decoder.h"
#include "plugins/import/readers/error_numbers.h"
#include "tiff/tiff_decoder.h"
// Raster formats on their Debian libraries.
#include "gif/gif_decoder.h"
#include "jpeg/jpeg_decoder.h"
#include "png/png_decoder.h"
// Our own decoders.
#include "bmp/bmp_decoder.h"
#include "metafile/metafile_decoder.h"
#include "pcx/pcx_decoder.h"
#include "pgm/pgm_decoder.h"
#include "pict/pict_decoder.h"
#include "tga/tga_decoder.h"

namespace veyra::import {
namespace {

// clang-format off
constexpr PictureFormat kFormats[] = {
    {&BmpDecoder::recognises, &BmpDecoder::open},
    {&TgaDecoder::recognises, &TgaDecoder::open},
    {&TiffDecoder::recognises, &TiffDecoder::open},
    {&JpegDecoder::recognises, &JpegDecoder::open},
    {&PngDecoder::recognises, &PngDecoder::open},
    {&GifDecoder::recognises, &GifDecoder::open},
    {&PictDecoder::recognises, &PictDecoder::open},
    {&MetafileDecoder::recognises, &MetafileDecoder::open},
    {&PcxDecoder::recognises, &PcxDecoder::open},
    {&PgmDecoder::recognises, &PgmDecoder::open},
};
// clang-format on

}  // namespace

// The span views a table of static lifetime, so it stays valid for the whole run.
std::span<const PictureFormat> pictureFormats() { return kFormats; }

void throwPictureError(const QString& message, const char* file, int line) {
  // file and line come from the caller, so the exception names the place that found the fault and
  // not this helper.
  throw CVeyraException(err::PictureDecoder, GetSourceFileName(file), line, message);
}

void checkPictureSize(std::uint64_t width, std::uint64_t height, const char* file, int line) {
  constexpr std::uint64_t kMaxSide = 1000000;  // of a design, in pixels
  // A zero side carries the same error number as an oversized one and differs only in its text.
  // After this check a caller may divide by a row's size.
  if (width == 0 || height == 0)
    throw CVeyraException(err::PictureTooLarge, GetSourceFileName(file), line,
                          QStringLiteral("%1 x %2 pixels: the picture has no pixels").arg(width).arg(height));
  if (width > kMaxSide || height > kMaxSide)
    throw CVeyraException(err::PictureTooLarge, GetSourceFileName(file), line,
                          QStringLiteral("%1 x %2 pixels").arg(width).arg(height));
}

bool givesTooLittle(std::uint64_t declaredPixels, std::uint64_t givenPixels) {
  // 200,000,000 declared pixels need at least 2,000,000 given ones, while 100,000,000 or fewer
  // pass whatever was given. Dividing the declared count, rather than multiplying the given one,
  // cannot overflow.
  return declaredPixels > kLargePicture && givenPixels < declaredPixels / kLeastShareOfLarge;
}

std::array<std::uint8_t, 2> biLevelInk(std::uint32_t colour0, std::uint32_t colour1, bool clear0, bool clear1) {
  // Two transparent colours both become paper, {0, 0}; with only colour 0 clear the result is {0,
  // 255}.
  if (clear0 || clear1) return {std::uint8_t(clear0 ? 0 : 255), std::uint8_t(clear1 ? 0 : 255)};
  // The weights add up to 1000, so white gives 255,000, well within 32 bits, and no rounding makes
  // two different sums tie. Red (0xFF0000) gives 76,245 and is therefore the ink beside white.
  const auto brightness = [](std::uint32_t c) {
    return 299 * (c >> 16 & 0xFF) + 587 * (c >> 8 & 0xFF) + 114 * (c & 0xFF);
  };
  const bool firstDarker = brightness(colour0) < brightness(colour1);
  return {std::uint8_t(firstDarker ? 255 : 0), std::uint8_t(firstDarker ? 0 : 255)};
}

double clampResolution(double resolution) {
  constexpr double kMinRes = 0.1, kMaxRes = 1000.0;
  // std::clamp would pass a NaN through, hence the test before it. Infinity ends at 0.1 too, not
  // at 1000.
  return std::isfinite(resolution) ? std::clamp(resolution, kMinRes, kMaxRes) : kMinRes;
}

std::unique_ptr<PictureDecoder> openPicture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throwPictureError(QStringLiteral("The file cannot be opened."), __FILE__, __LINE__);
  // A short file gives fewer than 1024 bytes, so a recogniser has to check the length before it
  // looks at a position.
  const QByteArray head = f.read(1024);
  f.close();
  if (head.isEmpty()) throwPictureError(QStringLiteral("The file is empty."), __FILE__, __LINE__);
  // This views head without a copy, so head must live until the loop is done.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                            std::size_t(head.size()));
  // The first match wins: the table's order decides for a file that several recognisers would
  // accept.
  for (const PictureFormat& format : pictureFormats())
    if (format.recognises(bytes, path)) return format.open(path);
  throwPictureError(QStringLiteral("Unknown file type."), __FILE__, __LINE__);
}

}  // namespace veyra::import
