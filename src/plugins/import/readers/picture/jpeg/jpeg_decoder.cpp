#include "jpeg_decoder.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import {
namespace {

constexpr long kMaxDecoderMemory = 1L << 30;  // a progressive file's coefficients, at most
constexpr std::size_t kBatchBytes = std::size_t(4) << 20;

// What the steps inside the guard hand back; plain data only.
struct Icc {
  JOCTET* data;
  unsigned int size;
};

struct Rows {
  JSAMPROW* rows;
  JDIMENSION wanted;
};

void readHeaderStep(jpeg_decompress_struct* cinfo, void* arg) {
  jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  auto* icc = static_cast<Icc*>(arg);
  if (!jpeg_read_icc_profile(cinfo, &icc->data, &icc->size)) icc->data = nullptr, icc->size = 0;
}

void startStep(jpeg_decompress_struct* cinfo, void*) { jpeg_start_decompress(cinfo); }

void rowsStep(jpeg_decompress_struct* cinfo, void* arg) {
  auto* r = static_cast<Rows*>(arg);
  JDIMENSION got = 0;
  while (got < r->wanted && cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION n = jpeg_read_scanlines(cinfo, r->rows + got, r->wanted - got);
    if (n == 0) break;
    got += n;
  }
  r->wanted = got;
}

void finishStep(jpeg_decompress_struct* cinfo, void*) { jpeg_finish_decompress(cinfo); }

// JFIF density in pixels per millimetre; 0 where the file gives none that means a length.
double densityOf(const jpeg_decompress_struct& c) {
  if (!c.saw_JFIF_marker || c.X_density == 0) return 0.0;
  if (c.density_unit == 1) return c.X_density / 25.4;
  if (c.density_unit == 2) return c.X_density / 10.0;
  return 0.0;
}

}  // namespace

bool JpegDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

std::unique_ptr<PictureDecoder> JpegDecoder::open(const QString& path) { return std::make_unique<JpegDecoder>(path); }

JpegDecoder::JpegDecoder(const QString& path) {
  file_ = std::fopen(QFile::encodeName(path).constData(), "rbe");
  if (!file_) throwPictureError(QStringLiteral("The file cannot be opened."), __FILE__, __LINE__);
  start();
}

JpegDecoder::JpegDecoder(QByteArray data) : data_(std::move(data)) {
  if (data_.isEmpty()) throwPictureError(QStringLiteral("The JPEG holds no data."), __FILE__, __LINE__);
  start();
}

void JpegDecoder::start() {
  installJpegErrors(&cinfo_, &errors_);
  jpeg_create_decompress(&cinfo_);
  created_ = true;
  cinfo_.mem->max_memory_to_use = kMaxDecoderMemory;
  if (file_)
    jpeg_stdio_src(&cinfo_, file_);
  else
    jpeg_mem_src(&cinfo_, reinterpret_cast<const unsigned char*>(data_.constData()),
                 static_cast<unsigned long>(data_.size()));
  try {
    readHeader();
  } catch (...) {
    release();  // a constructor that throws runs no destructor
    throw;
  }
}

JpegDecoder::~JpegDecoder() { release(); }

void JpegDecoder::release() noexcept {
  if (created_) jpeg_destroy_decompress(&cinfo_);
  created_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void JpegDecoder::fail(const QString& what, int line) const {
  throwPictureError(
      errors_.message[0] ? QStringLiteral("%1 %2").arg(what, QString::fromLocal8Bit(errors_.message)) : what, __FILE__,
      line);
}

void JpegDecoder::readHeader() {
  Icc icc{nullptr, 0};
  if (!jpegGuarded(&cinfo_, &readHeaderStep, &icc)) fail(QStringLiteral("The JPEG's header cannot be read."), __LINE__);
  if (icc.data) {
    header_.iccProfile = QByteArray(reinterpret_cast<const char*>(icc.data), qsizetype(icc.size));
    std::free(icc.data);
  }
  checkPictureSize(cinfo_.image_width, cinfo_.image_height, __FILE__, __LINE__);
  header_.width = cinfo_.image_width;
  header_.height = cinfo_.image_height;
  switch (cinfo_.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo_.out_color_space = JCS_EXT_BGRA;
      header_.colour = PictureColour::RGB;
      header_.layout = PixelLayout::BGRA;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo_.out_color_space = JCS_CMYK;
      header_.colour = PictureColour::CMYK;
      header_.layout = PixelLayout::CMYK;
      invertedInks_ = cinfo_.saw_Adobe_marker != 0;
      break;
    default:
      throw CVeyraException(
          err::PictureLayout, VEYRA_SOURCE_FILE, __LINE__,
          QStringLiteral("A JPEG of %1 colour components is not imported.").arg(cinfo_.num_components));
  }
  // The horizontal density counts both ways: a design has square pixels in its file.
  header_.resX = header_.resY = densityOf(cinfo_);
}

void JpegDecoder::decode(PixelSink& sink) {
  if (!jpegGuarded(&cinfo_, &startStep, nullptr)) fail(QStringLiteral("The JPEG cannot be decoded."), __LINE__);
  if (cinfo_.output_width != header_.width || cinfo_.output_height != header_.height || cinfo_.output_components != 4)
    fail(QStringLiteral("The JPEG decodes to another size than its header's."), __LINE__);
  const std::size_t rowBytes = std::size_t(header_.width) * 4;
  const std::uint32_t batch = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, header_.height));
  std::vector<std::uint8_t> pixels(rowBytes * batch);
  std::vector<JSAMPROW> rows(batch);
  for (std::uint32_t r = 0; r < batch; ++r) rows[r] = pixels.data() + r * rowBytes;
  for (std::uint32_t first = 0; first < header_.height;) {
    Rows want{rows.data(), std::min(batch, header_.height - first)};
    if (!jpegGuarded(&cinfo_, &rowsStep, &want))
      fail(QStringLiteral("Row %1 of the JPEG cannot be decoded.").arg(cinfo_.output_scanline), __LINE__);
    if (want.wanted == 0) fail(QStringLiteral("The JPEG ends before its last row."), __LINE__);
    const std::size_t bytes = rowBytes * want.wanted;
    if (invertedInks_)
      for (std::size_t i = 0; i < bytes; ++i) pixels[i] = std::uint8_t(255 - pixels[i]);
    sink.rect(first, 0, want.wanted, header_.width, std::span(pixels.data(), bytes));
    first += want.wanted;
  }
  // The pixels are whole; what follows the last scan (markers, the end marker) does not count.
  if (!jpegGuarded(&cinfo_, &finishStep, nullptr)) jpeg_abort_decompress(&cinfo_);
}

}  // namespace veyra::import
