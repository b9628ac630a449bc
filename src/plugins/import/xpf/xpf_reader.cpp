/*
 * Reads run-coded picture files in which a line is a row of 16-bit codes, a value and a run length
 * in one word. The header step sets the byte order and takes size, drop and kind; the preparation
 * then follows the trailer at the file's end to the pixel data and checks the layout before
 * screens are added. Lines have no index and differ in length, so starts_ collects their offsets
 * as they are decoded, which lets lines be asked in any order after the two earlier steps. A line
 * that fails closes the file, and later requests fail too.
 */
#include "xpf_reader.h"

#include <algorithm>

#include "framework/interfaces/base_color.h"
#include "funclib/colour_conversion/colour_space.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/line_decoders.h"
#include "plugins/import/readers/picture/picture_decoder.h"
#include "plugins/import/readers/ravelin_records.h"
#include "tagfile/error_numbers.h"

namespace veyra::import {
namespace {

constexpr std::uint64_t kTrailer = 20;  // the data-offset word's position, from the end
// The table has kind_ entries of 4 bytes: it ends at 1101 for 256 greys and at 85 for bi-level.
constexpr std::uint64_t kColourTable = 77;

}  // namespace

// Returns the number of codes used, or 0 when they end before the pixels are full; pixels written
// until then stay. A run longer than the line is cut and its rest dropped, not carried into the
// next line.
std::size_t decodeXpfRuns(std::span<const std::uint16_t> codes, bool biLevel, std::span<std::uint8_t> pixels) {
  std::size_t at = 0, used = 0;
  while (at < pixels.size()) {
    if (used == codes.size()) return 0;
    const std::uint16_t c = codes[used++];
    const std::size_t run = biLevel ? (c >> 6) + 1u : (c >> 9) + 1u;
    const std::uint8_t value = biLevel ? ((c & 1) ? 255 : 0) : std::uint8_t(c & 0xFF);
    const std::size_t n = std::min(run, pixels.size() - at);
    std::fill_n(pixels.begin() + std::ptrdiff_t(at), n, value);
    at += n;
  }
  return used;
}

std::unique_ptr<CImportFilterBase> makeXpfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters&) {
  return std::make_unique<CImportFilterXPF>(owner, path);
}

CImportFilterXPF::CImportFilterXPF(CImportFilter& owner, const QString& path) : CImportFilterBase(owner, path) {}

CImportFilterXPF::~CImportFilterXPF() = default;

std::int32_t CImportFilterXPF::s32At(std::uint64_t offset, const char* what) {
  seekInFile(file_, offset, 4, what);
  std::int32_t v = 0;
  file_.LoadValue(v);
  return v;
}

std::uint32_t CImportFilterXPF::u32At(std::uint64_t offset, const char* what) {
  seekInFile(file_, offset, 4, what);
  std::uint32_t v = 0;
  file_.LoadValue(v);
  return v;
}

void CImportFilterXPF::OnReadImportHeader() {
  if (!file_.IsOpen()) VEYRA_THROW_TEXT(tagfile::err::OpenFailed, path_);
  starts_.clear();
  char mark[4] = {};
  seekInFile(file_, 0, 4, "byte-order mark");
  file_.LoadBuffer(mark, 4);
  // Must come before the first s32At, as it decides how LoadValue orders the bytes. A mark other
  // than PRRU reads as big-endian.
  file_.SetIntel(std::equal(mark, mark + 4, "PRRU"));
  const std::int32_t height = s32At(16, "height");
  const std::int32_t width = s32At(20, "width");
  const std::int32_t drop = s32At(52, "drop");
  s32At(56, "header");
  kind_ = s32At(72, "kind");
  // A negative size is passed as 0, which is refused; cast directly, -3 would become a huge
  // number.
  checkPictureSize(std::uint64_t(std::max(width, 0)), std::uint64_t(std::max(height, 0)), __FILE__, __LINE__);
  width_ = std::uint32_t(width);
  height_ = std::uint32_t(height);
  resX_ = resY_ = kResolution;
  drop_ = drop * 0.1;
}

void CImportFilterXPF::OnPreImportLines() {
  // Comes first because kind_ is the colour table's length in the checks that follow.
  if (!known())
    VEYRA_THROW_TEXT(err::UnknownColourData, QStringLiteral("%1: the kind %2 is unknown.").arg(path_).arg(kind_));
  const std::uint64_t length = file_.GetLength();
  if (length < kTrailer) seekInFile(file_, 0, kTrailer, "trailer");  // the file's own error
  const std::uint32_t p = u32At(length - kTrailer, "trailer");
  data_ = u32At(p, "data offset");
  seekInFile(file_, kColourTable, 4 * std::uint64_t(kind_), "colour table");
  // Must pass before starts_ and the screens are set, so that a refused file adds no screen.
  checkLayout(length, p);
  seekInFile(file_, data_, 0, "pixel data");
  starts_.assign(1, data_);
  SetUpScreens();
  IPatternProxy& px = proxy();
  VEYRA_CHECK(px.SetPatternOpacity(10, true), &px);
}

// The trailer is found from the file's end, so a file cut short or grown reads some other
// word as P: the data-offset word must stand between the colour table and the trailer, and
// the pixel data (2 bytes a line at least) after the colour table and clear of both, or the
// lines would be decoded from whatever bytes P and D happen to point at.
void CImportFilterXPF::checkLayout(std::uint64_t length, std::uint64_t p) {
  const std::uint64_t header = kColourTable + 4 * std::uint64_t(kind_), trailer = length - kTrailer;
  const std::uint64_t leastData = 2 * std::uint64_t(width_);
  const auto refuse = [&](const QString& what) {
    VEYRA_THROW_TEXT(
        tagfile::err::EndOfFile,
        QStringLiteral("%1: %2; the file of %3 bytes is cut short or damaged.").arg(path_, what).arg(length));
  };
  if (p < header || p + 4 > trailer)
    refuse(QStringLiteral("the trailer's data-offset position %1 lies outside %2 ... %3")
               .arg(p)
               .arg(header)
               .arg(trailer - 4));
  // Data before the data-offset word ends at that word; data placed after it ends at the trailer.
  dataEnd_ = data_ < p ? p : trailer;
  if (data_ < header || (data_ < p + 4 && data_ >= p) || std::uint64_t(data_) + leastData > dataEnd_)
    refuse(QStringLiteral("the pixel data at %1 cannot hold %2 lines before %3").arg(data_).arg(width_).arg(dataEnd_));
}

std::uint64_t CImportFilterXPF::decodeLineAt(std::uint64_t start, std::span<std::uint8_t> pixels) {
  // Each code fills one pixel at least: a line never takes more than 2 x height bytes, and
  // never reaches past the end of the pixel data.
  const std::uint64_t length = dataEnd_;
  const std::uint64_t rest = start <= length ? length - start : 0;
  // The mask drops an odd last byte, so whole codes are read: for a height of 300 at most 600
  // bytes.
  const std::uint64_t bytes = std::min<std::uint64_t>(2 * std::uint64_t(height_), rest) & ~1ull;
  seekInFile(file_, start, bytes, "pixel line");
  codes_.resize(bytes / 2);
  if (!codes_.empty()) file_.LoadValueA(codes_.data(), int(codes_.size()));
  const std::size_t used = decodeXpfRuns(codes_, kind_ == BiLevel, pixels);
  if (used == 0)
    VEYRA_THROW_TEXT(tagfile::err::EndOfFile,
                     QStringLiteral("%1: the runs of a line reach the end of the file.").arg(path_));
  return start + 2 * std::uint64_t(used);
}

void CImportFilterXPF::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short,
                                    char* compressError) {
  *compressError = 0;
  if (!known()) return;
  try {
    if (starts_.empty() || !file_.IsOpen())
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: the lines are not prepared.").arg(path_));
    if (line >= width_)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: no line %2.").arg(path_).arg(line));
    scratch_.resize(height_);
    while (starts_.size() <= line) starts_.push_back(decodeLineAt(starts_.back(), scratch_));
    const std::uint64_t end = decodeLineAt(starts_[line], {expandedLine(data, height_, 1), height_});
    // Adds the next start just when this line was the last known one; for an earlier line it is
    // already kept, and adding it again would shift the index.
    if (starts_.size() == line + 1) starts_.push_back(end);
  } catch (...) {
    file_.Close();
    throw;
  }
}

void CImportFilterXPF::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  *halftone = known() ? HalftoneMode_256 : HalftoneMode_None;
  *compress = CompressMode_Default;
  *isVirtual = 0;
}

_EColorMode CImportFilterXPF::ColorMode() {
  return kind_ == Grey ? ColorMode_GreyShade : kind_ == BiLevel ? ColorMode_BiLevel : ColorMode_None;
}

void CImportFilterXPF::FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) {
  float xyz[3] = {0, 0, 0};
  if (screen == 0) {
    // Lab lightness 100 is white; the other screens keep XYZ 0, black.
    const float white[3] = {100, 0, 0};
    LabToXYZ(white, xyz);
  }
  VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
}

}  // namespace veyra::import
