// The formats of the any-picture decoder, asked in this order.
#include <QFile>

#include "framework/veyra_exception.h"
#include "picture_decoder.h"
#include "plugins/import/tollimar/error_numbers.h"
#include "tiff/tiff_decoder.h"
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
    {&PictDecoder::recognises, &PictDecoder::open},
    {&MetafileDecoder::recognises, &MetafileDecoder::open},
    {&PcxDecoder::recognises, &PcxDecoder::open},
    {&PgmDecoder::recognises, &PgmDecoder::open},
};
// clang-format on

}  // namespace

std::span<const PictureFormat> pictureFormats() { return kFormats; }

// Callers pass their own file and line, so the error points to the place that failed and not to
// this helper.
void throwPictureError(const QString& message, const char* file, int line) {
  throw CVeyraException(err::PictureDecoder, GetSourceFileName(file), line, message);
}

// The first format that recognises the file decides: if its open throws, the later ones are not
// tried, so the table order matters where two could accept the same file.
std::unique_ptr<PictureDecoder> openPicture(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throwPictureError(QStringLiteral("The file cannot be opened."), __FILE__, __LINE__);
  // A shorter file gives fewer bytes, so a recogniser must check the length of the span before it
  // looks inside.
  const QByteArray head = f.read(1024);
  f.close();
  // The span only views `head`, which has to stay alive and unchanged through the loop.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                            std::size_t(head.size()));
  for (const PictureFormat& format : pictureFormats())
    if (format.recognises(bytes, path)) return format.open(path);
  throwPictureError(QStringLiteral("Unknown file type."), __FILE__, __LINE__);
}

}  // namespace veyra::import
