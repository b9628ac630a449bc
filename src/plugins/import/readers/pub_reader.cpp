/*
 * Imports PUB pictures and separations line by line. Reading the header settles the pixel kind,
 * size, resolution and palette on which the later calls depend; an unknown kind gets through that
 * step and is refused before the lines. A stored line runs along the height, so width_ is the
 * number of lines and height_ the pixels in each. OnImportLine seeks by line number, then picks
 * the decoding for the kind.
 */
#include "pub_reader.h"

#include <array>

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/line_data.h"
#include "line_decoders.h"
#include "picture/picture_decoder.h"
#include "ravelin_records.h"
#include "tagfile/error_numbers.h"

namespace veyra::import {
namespace {

std::array<std::uint16_t, 256> inkOfGrey() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) t[v] = std::uint16_t(255 - v);
  return t;
}

}  // namespace

std::unique_ptr<CImportFilterBase> makePubReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters&) {
  return std::make_unique<CImportFilterPUB>(owner, path);
}

CImportFilterPUB::CImportFilterPUB(CImportFilter& owner, const QString& path) : CImportFilterBase(owner, path) {}

CImportFilterPUB::~CImportFilterPUB() = default;

// Computed in 64 bits, so four bytes times a large height cannot overflow. A two-level line is
// rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
std::uint64_t CImportFilterPUB::lineBytes() const {
  const std::uint64_t h = height_;
  switch (kind_) {
    case Rgb15: return 2 * h;
    case Grey:
    case Palette: return h;
    case BiLevel: return (h + 7) / 8;  // (h - 1) / 8 + 1 without its wrap at 0
    case Rgb32: return 4 * h;
    default: return 0;
  }
}

void CImportFilterPUB::OnReadImportHeader() {
  try {
    if (!file_.IsOpen()) VEYRA_THROW_TEXT(tagfile::err::OpenFailed, path_);
    // The byte order must be set before readHeader loads its first value.
    file_.SetIntel(true);
    readHeader();
    if (kind_ == Palette) readPalette();
    // Every line is stored whole after the header: a size the file cannot hold makes no design.
    if (known()) seekInFile(file_, kHeaderSize, lineBytes() * width_, "pixel lines");
  } catch (CVeyraException& e) {
    // Only an empty first slot is filled, so a number set closer to the failure is kept.
    if (e.additionalInfo()[0] == 0) e.setAdditionalInfo(0, 4098);
    throw;
  }
}

void CImportFilterPUB::readHeader() {
  seekInFile(file_, 0, kHeaderSize, "PUB header");
  std::uint32_t v[6] = {};  // fields at 0, 4, ... 20
  // Each load moves the file position on, so the loop order gives the offsets: width at 4, height
  // at 8, drop in pixels at 12, and the two resolutions at 16 and 20.
  for (std::uint32_t& f : v) file_.LoadValue(f);
  file_.Seek(32, 0);
  file_.LoadValue(kind_);
  // The size is checked before it is stored, because offsets and line buffers are later computed
  // from it.
  checkPictureSize(v[1], v[2], __FILE__, __LINE__);
  width_ = v[1];
  height_ = v[2];
  // Pixels per metre; a resolution of 0 is read as the standard reader reads it.
  resX_ = clampResolution(v[4] * 0.001);
  resY_ = clampResolution(v[5] * 0.001);
  // Has to follow resY_, by which it divides: 150 pixels at 10 per millimetre make a drop of 15
  // mm.
  drop_ = v[3] / resY_;
}

void CImportFilterPUB::readPalette() {
  std::array<std::uint8_t, kPaletteBytes> rgb{};
  // The palette starts right behind the pixels, one byte each: with 200 lines of 300 pixels it
  // lies at 100 + 60000 = 60100.
  seekInFile(file_, kHeaderSize + std::uint64_t(width_) * height_, kPaletteBytes, "palette");
  file_.LoadValueA(rgb.data(), int(kPaletteBytes));
  // With 256 entries, every one-byte pixel value has a colour.
  palette_.resize(256);
  for (std::size_t i = 0; i < 256; ++i)
    palette_[i] = std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

void CImportFilterPUB::OnPreImportLines() {
  // A pixel kind the reader does not know would import an empty picture.
  if (!known())
    VEYRA_THROW_TEXT(err::UnknownColourData, QStringLiteral("%1: the pixel kind %2 is unknown.").arg(path_).arg(kind_));
  IPatternProxy& p = proxy();
  VEYRA_CHECK(p.SetPatternOpacity(separation() ? 10 : 0, false), &p);
  SetUpScreens();
}

void CImportFilterPUB::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short,
                                    char* compressError) {
  *compressError = 0;
  if (!known()) VEYRA_THROW(err::UnknownColourData);
  if (line >= width_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: no line %2.").arg(path_).arg(line));
  const std::uint64_t bytes = lineBytes();
  seekInFile(file_, kHeaderSize + bytes * line, bytes, "pixel line");
  if (kind_ == Grey || kind_ == BiLevel) {
    // Separations fill one byte per pixel, the picture kinds below four.
    const std::span<std::uint8_t> out(expandedLine(data, height_, 1), height_);
    if (kind_ == Grey) {
      // The table turns stored grey into ink, 0 to 255 and 255 to 0; it is built once, at the
      // first grey line.
      static const std::array<std::uint16_t, 256> kInk = inkOfGrey();
      ReadIndexedLine(file_, height_, out, kInk, 0);
      return;
    }
    std::vector<std::uint8_t> packed(bytes);
    file_.LoadValueA(packed.data(), static_cast<int>(bytes));
    // The highest bit of a byte is the leftmost pixel: pixel 10 is in byte 1 at shift 7 - 2 = 5. A
    // set bit becomes full ink.
    for (std::uint32_t i = 0; i < height_; ++i) out[i] = (packed[i / 8] >> (7 - i % 8) & 1) ? 255 : 0;
    return;
  }
  const std::span<std::uint32_t> out(reinterpret_cast<std::uint32_t*>(expandedLine(data, height_, 4)), height_);
  if (kind_ == Rgb15)
    ReadRGB15Line(file_, height_, out);
  else if (kind_ == Palette)
    ReadPaletteLine(file_, height_, out, palette_, 0);
  else
    ReadRGB32Line(file_, height_, out);
}

void CImportFilterPUB::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  *halftone = kind_ == Grey ? HalftoneMode_256 : kind_ == BiLevel ? HalftoneMode_2 : HalftoneMode_None;
  *compress = CompressMode_Default;
  *isVirtual = 0;
}

_EColorMode CImportFilterPUB::ColorMode() {
  switch (kind_) {
    case Rgb15:
    case Rgb32: return ColorMode_TrueColor;
    case Palette: return ColorMode_IndexColor;
    default: return ColorMode_GreyShade;
  }
}

void CImportFilterPUB::FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) {
  // Screen 0 keeps the colour the caller passed in; the other is set to black.
  if (screen != 0) VEYRA_CHECK(colour->SetXYZ(0, 0, 0), colour);
}

unsigned short CImportFilterPUB::GetFileScreenShades(unsigned short) {
  return kind_ == Grey ? 256 : kind_ == BiLevel ? 2 : 0;
}

}  // namespace veyra::import
