/*
 * Reads a JPEG's header while the object is constructed and later delivers its pixels in batches
 * through an OrientingSink to the caller's sink. Both constructors end in start(), which sets up
 * the decompressor and its source and then calls readHeader(). Header reading, starting, row
 * reading and finishing are step functions run through jpegGuarded, with results passed in plain
 * structs, and the members turn a false return into an exception. decode() carries on with the
 * same cinfo_, relying on the output colour space and orientation that readHeader() chose.
 */
#include "jpeg_decoder.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/picture/orienting_sink.h"

namespace veyra::import {
namespace {

constexpr long kMaxDecoderMemory = 1L << 30;  // a progressive file's coefficients, at most
constexpr std::size_t kBatchBytes = std::size_t(4) << 20;

// What the steps inside the guard hand back; plain data only.
struct Icc {
  // Allocated by libjpeg with malloc; readHeader() copies it and frees it.
  JOCTET* data;
  unsigned int size;
};

struct Rows {
  JSAMPROW* rows;
  // In: the rows asked for. Out: the rows delivered, which may be fewer.
  JDIMENSION wanted;
};

// The markers must be asked for before jpeg_read_header, or libjpeg skips them: APP1 carries Exif,
// APP2 the ICC profile. The limit 0xFFFF keeps each one whole.
void readHeaderStep(jpeg_decompress_struct* cinfo, void* arg) {
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  auto* icc = static_cast<Icc*>(arg);
  if (!jpeg_read_icc_profile(cinfo, &icc->data, &icc->size)) icc->data = nullptr, icc->size = 0;
}

void startStep(jpeg_decompress_struct* cinfo, void*) { jpeg_start_decompress(cinfo); }

void rowsStep(jpeg_decompress_struct* cinfo, void* arg) {
  auto* r = static_cast<Rows*>(arg);
  JDIMENSION got = 0;
  // jpeg_read_scanlines may return fewer rows than asked, often just one, so the loop goes on
  // until the batch is full or the picture ends. Zero rows means no progress, and stopping there
  // avoids an endless loop.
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
  // Unit 1 is dots per inch, so 300 gives 300 / 25.4 = 11.8 per mm; unit 2 is dots per centimetre.
  // Unit 0 states only an aspect ratio and falls through to 0.
  if (c.density_unit == 1) return c.X_density / 25.4;
  if (c.density_unit == 2) return c.X_density / 10.0;
  return 0.0;
}

// The Orientation (tag 274) of an Exif APP1 marker's first directory; 1 without one. Every
// count and offset is checked against the marker's length before it is read.
int exifOrientation(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  // 14 bytes are the 6 of the Exif mark and the 8 of the TIFF header, so the reads at 2 and 4
  // below stay inside. Later offsets count from the TIFF header, not from the marker.
  if (size < 14 || std::memcmp(data, kExif, sizeof kExif) != 0) return 1;
  const std::uint8_t* tiff = data + 6;
  const std::size_t n = size - 6;
  const bool le = tiff[0] == 'I' && tiff[1] == 'I';
  if (!le && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  auto u16 = [&](std::size_t at) { return le ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1]; };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(le ? at + 2 : at)) << 16 | u16(le ? at : at + 2); };
  if (u16(2) != 42) return 1;
  // Held in 64 bits so that adding to an offset near 2^32 cannot wrap round and pass the length
  // check.
  const std::uint64_t ifd = u32(4);
  if (ifd + 2 > n) return 1;
  const unsigned entries = unsigned(u16(std::size_t(ifd)));
  for (unsigned e = 0; e < entries; ++e) {
    // An entry has 12 bytes: tag, type, count, then the value at 8. With the directory at 8, entry
    // 0 starts at 10 and its value at 18.
    const std::uint64_t at = ifd + 2 + std::uint64_t(e) * 12;
    if (at + 12 > n) return 1;
    if (u16(std::size_t(at)) != 274) continue;
    const int value = u16(std::size_t(at) + 2) == 3 ? u16(std::size_t(at) + 8) : 1;  // a SHORT
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

// A file may hold several APP1 markers, XMP among them. One that yields 1 does not end the search;
// the first other orientation wins.
int exifOrientation(const jpeg_decompress_struct& c) {
  for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1) {
      const int o = exifOrientation(m->data, m->data_length);
      if (o != 1) return o;
    }
  return 1;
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

// jpeg_mem_src keeps a pointer and makes no copy, so the bytes live in a member as long as the
// decompressor.
JpegDecoder::JpegDecoder(QByteArray data) : data_(std::move(data)) {
  if (data_.isEmpty()) throwPictureError(QStringLiteral("The JPEG holds no data."), __FILE__, __LINE__);
  start();
}

void JpegDecoder::start() {
  // The error handlers come first because jpeg_create_decompress already reports through them; the
  // memory limit comes after, because creation makes cinfo_.mem.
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

// Runs from the destructor or from a failed start(); the resets make a second call harmless.
void JpegDecoder::release() noexcept {
  if (created_) jpeg_destroy_decompress(&cinfo_);
  created_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void JpegDecoder::fail(const QString& what, int line) const {
  // The message is empty when this class, not libjpeg, found the failure; then the text stands
  // alone.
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
  orientation_ = exifOrientation(cinfo_);
  // An orientation that swaps the axes swaps the announced size too: 4000 x 3000 as stored becomes
  // 3000 x 4000. decode() still works in the stored size.
  const bool turn = OrientingSink::transposes(orientation_);
  header_.width = turn ? cinfo_.image_height : cinfo_.image_width;
  header_.height = turn ? cinfo_.image_width : cinfo_.image_height;
  // The output space must be set between reading the header and starting. Both choices give 4
  // bytes a pixel, which decode() counts on.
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
  const std::uint32_t width = cinfo_.image_width, height = cinfo_.image_height;  // as stored
  // The row buffers are sized from the header's width at 4 bytes a pixel, so any other output size
  // would not fit them.
  if (cinfo_.output_width != width || cinfo_.output_height != height || cinfo_.output_components != 4)
    fail(QStringLiteral("The JPEG decodes to another size than its header's."), __LINE__);
  OrientingSink out(sink, orientation_, width, height, 4);
  const std::size_t rowBytes = std::size_t(width) * 4;
  // At least one row, at most the picture: a width of 4000 makes 16000 bytes a row and 262 rows a
  // batch.
  const std::uint32_t batch = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, height));
  std::vector<std::uint8_t> pixels(rowBytes * batch);
  std::vector<JSAMPROW> rows(batch);
  for (std::uint32_t r = 0; r < batch; ++r) rows[r] = pixels.data() + r * rowBytes;
  for (std::uint32_t first = 0; first < height;) {
    Rows want{rows.data(), std::min(batch, height - first)};
    if (!jpegGuarded(&cinfo_, &rowsStep, &want))
      fail(QStringLiteral("Row %1 of the JPEG cannot be decoded.").arg(cinfo_.output_scanline), __LINE__);
    if (want.wanted == 0) fail(QStringLiteral("The JPEG ends before its last row."), __LINE__);
    const std::size_t bytes = rowBytes * want.wanted;
    // Turns the inks round in place, 255 becoming 0, over just the rows received.
    if (invertedInks_)
      for (std::size_t i = 0; i < bytes; ++i) pixels[i] = std::uint8_t(255 - pixels[i]);
    out.rows(first, want.wanted, std::span(pixels.data(), bytes));
    first += want.wanted;
  }
  out.finish();
  // The pixels are whole; what follows the last scan (markers, the end marker) does not count.
  if (!jpegGuarded(&cinfo_, &finishStep, nullptr)) jpeg_abort_decompress(&cinfo_);
}

}  // namespace veyra::import
