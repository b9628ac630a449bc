/*
 * Reads a PNG through libpng and hands it to a sink as rows of ink or BGRA. The constructor opens
 * the file, limits the chunks, reads the header and fixes the row transforms; decode then goes on
 * with the same libpng reader where the header ended, so it can run only once. A palette shorter
 * than its bit depth allows takes a path of its own, on which stored indices are looked up here
 * instead of in libpng. Header and row reading run as steps under pngGuarded, and fail turns their
 * recorded messages into the exception.
 */
#include "png_decoder.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "framework/veyra_exception.h"

namespace veyra::import {
namespace {

constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(64) << 20;  // a profile, inflated
constexpr png_uint_32 kMostAncillaryChunks = 1000;
// Rows are read in batches of about 4 MiB: a BGRA row 1000 pixels wide has 4000 bytes, which makes
// 1048 rows a batch.
constexpr std::size_t kBatchBytes = std::size_t(4) << 20;

// The steps are plain functions of the PngStep signature, so that libpng's jump passes over no C++
// object that needs destroying.
void readInfoStep(png_structp png, png_infop info, void*) { png_read_info(png, info); }
void updateInfoStep(png_structp png, png_infop info, void*) { png_read_update_info(png, info); }

// Carries the arguments of png_read_rows through the step's void pointer; it owns neither the rows
// nor the pointers to them.
struct Rows {
  png_bytepp rows;
  png_uint_32 count;
};
void readRowsStep(png_structp png, png_infop, void* arg) {
  auto* r = static_cast<Rows*>(arg);
  png_read_rows(png, r->rows, nullptr, r->count);
}

}  // namespace

bool PngDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  // The size is tested first because png_sig_cmp would otherwise read past a head shorter than the
  // 8 signature bytes.
  return head.size() >= 8 && png_sig_cmp(head.data(), 0, 8) == 0;
}

std::unique_ptr<PictureDecoder> PngDecoder::open(const QString& path) { return std::make_unique<PngDecoder>(path); }

PngDecoder::PngDecoder(const QString& path) {
  file_ = std::fopen(QFile::encodeName(path).constData(), "rbe");
  if (!file_) throwPictureError(QStringLiteral("The file cannot be opened."), __FILE__, __LINE__);
  // libpng keeps this pointer and writes to the record on each error or warning, so errors_ must
  // stay at its address as long as png_ lives.
  png_ = createPngReader(&errors_);
  if (png_) info_ = png_create_info_struct(png_);
  if (!png_ || !info_) {
    release();
    VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  // The limits have to be set before readHeader, since reading the header is what already parses
  // and stores chunks.
  limitChunks();
  png_init_io(png_, file_);
  try {
    readHeader();
  } catch (...) {
    release();  // a constructor that throws runs no destructor
    throw;
  }
}

PngDecoder::~PngDecoder() { release(); }

// libpng takes a chunk's declared length on trust: an oversized text chunk is only a warning,
// after which it allocates and reads the length anyway (gigabytes for a file of 57 bytes).
// The chunks a design never uses are skipped unread; the others may hold what a profile or
// a palette needs, and a file may hold only so many.
void PngDecoder::limitChunks() {
  // The design's sides are ours to tell (5162); libpng's own would only say "exceeds".
  png_set_user_limits(png_, 0x7FFFFFFF, 0x7FFFFFFF);
  // This bounds the memory for a single chunk; the next call bounds how many ancillary chunks are
  // kept.
  png_set_chunk_malloc_max(png_, kMaxChunkBytes);
  png_set_chunk_cache_max(png_, kMostAncillaryChunks);
  // Each entry is a four-letter chunk name and its NUL, five bytes together; the 45 bytes here
  // give the count of 9 passed below. A new name must keep that form.
  static const png_byte unused[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                    'p', 'C', 'A', 'L', '\0', 's', 'C', 'A', 'L', '\0', 's', 'P', 'L', 'T', '\0',
                                    'e', 'X', 'I', 'f', '\0', 'h', 'I', 'S', 'T', '\0', 't', 'I', 'M', 'E', '\0'};
  png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
}

// Copes with a half-built decoder, where any of the three may be null, and clears them so that a
// second call does nothing.
void PngDecoder::release() noexcept {
  if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
  png_ = nullptr;
  info_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void PngDecoder::fail(const QString& what, int line) const {
  QString text = what;
  // libpng's error follows the decoder's sentence and the last warning comes in brackets; either
  // is left out when its record is empty.
  if (errors_.message[0]) text += u' ' + QString::fromLocal8Bit(errors_.message);
  if (errors_.lastWarning[0]) text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(errors_.lastWarning));
  throwPictureError(text, __FILE__, line);
}

void PngDecoder::readHeader() {
  if (!pngGuarded(png_, info_, &readInfoStep, nullptr))
    fail(QStringLiteral("The PNG's header cannot be read."), __LINE__);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png_, info_, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  // Comes before any buffer is sized from the width or height, and rules out zero sides.
  checkPictureSize(width, height, __FILE__, __LINE__);
  header_.width = width;
  header_.height = height;
  interlaced_ = interlace == PNG_INTERLACE_ADAM7;
  png_uint_32 perX = 0, perY = 0;
  int unit = 0;
  // Without the metre unit pHYs gives only a pixel's aspect ratio, so the resolution stays 0. With
  // it, 11811 pixels per metre become 11.811 per millimetre.
  if (png_get_pHYs(png_, info_, &perX, &perY, &unit) && unit == PNG_RESOLUTION_METER && perX > 0 && perY > 0) {
    header_.resX = perX / 1000.0;
    header_.resY = perY / 1000.0;
  }
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileSize = 0;
  // The profile's memory belongs to libpng; QByteArray takes a copy that outlives the reader.
  if (png_get_iCCP(png_, info_, &name, &compression, &profile, &profileSize) && profile)
    header_.iccProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileSize));
  // A palette of one colour is no pair of ink and paper: its pixels are that colour.
  png_colorp palette = nullptr;
  int colours = 0;
  const bool paletted = type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png_, info_, &palette, &colours);
  const bool oneColour = paletted && colours == 1;
  // A 4-bit palette of 10 colours is short (10 < 16) and sets 10 here; a full one of 16 leaves 0
  // and is expanded by libpng. A short 1-bit palette has one colour, so this never meets the ink
  // layout.
  if (paletted && colours < (1 << depth)) paletteColours_ = colours;
  const bool twoColours = depth == 1 && !oneColour && (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_PALETTE);
  if (twoColours) {
    header_.colour = PictureColour::BiLevel;
    header_.layout = PixelLayout::Ink;
    chooseBiLevelInk();
    // Spreads the 1-bit pixels to a byte each, as the ink layout and toInk expect.
    png_set_packing(png_);
  } else {
    // Palette pixels count by index size, others by all channels: 8-bit grey is 8 (Defined), 8-bit
    // grey with alpha 16 (High), 8-bit RGB 24 (RGB).
    const int bits = type == PNG_COLOR_TYPE_PALETTE ? depth : depth * png_get_channels(png_, info_);
    header_.colour = bits <= 8 ? PictureColour::Defined : bits == 16 ? PictureColour::High : PictureColour::RGB;
    header_.layout = PixelLayout::BGRA;
    setPictureTransforms();
  }
  // Must follow all transform requests: only then does png_get_rowbytes report the size of the
  // transformed row.
  if (!pngGuarded(png_, info_, &updateInfoStep, nullptr))
    fail(QStringLiteral("The PNG's header cannot be read."), __LINE__);
  // readRows spaces its row pointers by this size, so a longer row from libpng would run into the
  // next one or past the buffer.
  if (png_get_rowbytes(png_, info_) != std::size_t(width) * (paletteColours_ ? 1 : layoutBytes(header_.layout)))
    fail(QStringLiteral("The PNG's rows do not decode to its width."), __LINE__);
}

// Ink is the darker of the two colours (grey: 0 is black); a transparent one is paper.
void PngDecoder::chooseBiLevelInk() {
  png_colorp palette = nullptr;
  int count = 0;
  // These stand for grey 0 and 1 when there is no palette.
  png_color colours[2] = {{0, 0, 0}, {255, 255, 255}};
  if (png_get_PLTE(png_, info_, &palette, &count) && palette)
    for (int i = 0; i < 2; ++i) colours[i] = i < count ? palette[i] : png_color{0, 0, 0};
  bool clear[2] = {false, false};
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_color_16p key = nullptr;
  // In a palette only an opacity of 0 counts as clear, and entries past the stored opacities are
  // opaque; in grey the one key value is clear.
  if (png_get_tRNS(png_, info_, &alphas, &alphaCount, &key)) {
    const bool paletted = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE;
    for (int i = 0; i < 2; ++i)
      clear[i] = paletted ? alphas && i < alphaCount && alphas[i] == 0 : key && key->gray == i;
  }
  const auto rgb = [](const png_color& c) { return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue; };
  ink_ = biLevelInk(rgb(colours[0]), rgb(colours[1]), clear[0], clear[1]);
}

void PngDecoder::setPictureTransforms() {
  // Type and depth are still the file's own here, because the info is updated only after this
  // method.
  const int type = png_get_color_type(png_, info_);
  const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
  header_.hasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
  // No colour transform is asked for on this path, so the rows arrive as bare indices.
  if (paletteColours_ > 0) return readIndices();
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
  // Scales the values as well: grey 15 of 4 bits becomes 255.
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png_, info_) < 8) png_set_expand_gray_1_2_4_to_8(png_);
  if (transparency) png_set_tRNS_to_alpha(png_);
  png_set_scale_16(png_);
  if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
  png_set_bgr(png_);
  // Pictures without alpha get their fourth byte here, which makes each pixel four bytes as BGRA
  // requires.
  if (!header_.hasAlpha) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
}

// A palette shorter than its bits can index: the indices are read as they are stored and
// looked up here (libpng would draw an index past the palette black, without a word).
void PngDecoder::readIndices() {
  if (png_get_bit_depth(png_, info_) < 8) png_set_packing(png_);
  png_colorp palette = nullptr;
  int count = 0;
  png_get_PLTE(png_, info_, &palette, &count);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  png_color_16p key = nullptr;
  if (!png_get_tRNS(png_, info_, &alphas, &alphaCount, &key)) alphas = nullptr;
  for (int i = 0; i < paletteColours_ && i < count; ++i) {
    const std::uint32_t a = alphas && i < alphaCount ? alphas[i] : 255;
    // Opaque red is 0xFFFF0000, which a little-endian machine stores as 00 00 FF FF: blue, green,
    // red, opacity.
    colours_[std::size_t(i)] = a << 24 | std::uint32_t(palette[i].red) << 16 | palette[i].green << 8 | palette[i].blue;
  }
}

void PngDecoder::readRows(std::uint8_t* pixels, std::uint32_t count, std::uint32_t columns) {
  const std::size_t rowBytes = std::size_t(header_.width) * layoutBytes(header_.layout);
  // Indices take one byte a pixel and go to a buffer of their own; otherwise libpng writes
  // straight into the caller's pixels.
  const std::size_t storedBytes = paletteColours_ ? header_.width : rowBytes;
  if (paletteColours_) indices_.resize(storedBytes * count);
  std::uint8_t* into = paletteColours_ ? indices_.data() : pixels;
  rowPointers_.resize(count);
  for (std::uint32_t r = 0; r < count; ++r) rowPointers_[r] = into + r * storedBytes;
  Rows rows{rowPointers_.data(), count};
  if (!pngGuarded(png_, info_, &readRowsStep, &rows))
    fail(QStringLiteral("The PNG's pixels cannot be read."), __LINE__);
  // Only the first `columns` indices of a row are looked up, since behind a pass's pixels may lie
  // leftovers that would be reported as damage.
  if (paletteColours_)
    for (std::uint32_t r = 0; r < count; ++r)
      lookUp(indices_.data() + r * storedBytes, pixels + r * rowBytes, std::min(columns, header_.width));
}

// An index past the palette names no colour: the file is damaged, as the readers of the
// other palette formats say.
void PngDecoder::lookUp(const std::uint8_t* indices, std::uint8_t* pixels, std::uint32_t count) const {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t index = indices[i];
    if (index >= paletteColours_)
      throwPictureError(QStringLiteral("A pixel of the PNG has the colour index %1, but its palette holds %2 %3.")
                            .arg(index)
                            .arg(paletteColours_)
                            .arg(QLatin1String(paletteColours_ == 1 ? "colour" : "colours")),
                        __FILE__, __LINE__);
    std::memcpy(pixels + std::size_t(i) * 4, &colours_[index], 4);  // blue, green, red, opacity in memory order
  }
}

void PngDecoder::toInk(std::uint8_t* pixels, std::size_t count) const {
  if (header_.layout != PixelLayout::Ink) return;
  // The mask keeps the index within the two entries of ink_. Each byte is replaced in place.
  for (std::size_t i = 0; i < count; ++i) pixels[i] = ink_[pixels[i] & 1];
}

void PngDecoder::decode(PixelSink& sink) {
  if (interlaced_)
    interlaced(sink);
  else
    sequential(sink);
}

void PngDecoder::sequential(PixelSink& sink) {
  const std::size_t rowBytes = std::size_t(header_.width) * layoutBytes(header_.layout);
  // A row above 4 MiB would give 0, so at least one row is taken, and never more than the picture
  // has.
  const std::uint32_t batch = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, header_.height));
  std::vector<std::uint8_t> pixels(rowBytes * batch);
  for (std::uint32_t first = 0; first < header_.height; first += batch) {
    const std::uint32_t count = std::min(batch, header_.height - first);
    readRows(pixels.data(), count);
    toInk(pixels.data(), rowBytes * count);
    // The next batch overwrites this buffer, so the span holds these rows only during the call.
    sink.rect(first, 0, count, header_.width, std::span(pixels.data(), rowBytes * count));
  }
}

}  // namespace veyra::import
