/*
 * Reads an archive of fixed layout whose design lines are stored compressed. Reading the header
 * loads the records and settles kind_, on which nearly all later choices depend. OnPreImportLines
 * then loads the line offsets and creates the buffers, and OnImportLine fetches one line's bytes,
 * expands them and delivers them, two-level lines directly and others through a temporary line and
 * the flipper. The work buffers are members reused for each line, so calls of OnImportLine on one
 * object must not overlap.
 */
#include "ravelin_archive.h"

#include <algorithm>
#include <cstring>

#include "error_numbers.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/colour_conversion/colour_space.h"
#include "line_decoders.h"
#include "platform/class_table.h"
#include "selector.h"
#include "tagfile/error_numbers.h"

namespace veyra::import {
namespace {

// The fixed layout of an archive.
constexpr std::uint64_t kOverviewAt = 256, kPaletteAt = 22756, kColourTableAt = 26624, kRasterAt = 37888,
                        kRemarksAt = 40964, kIndexAt = 45836;
constexpr std::uint32_t kLinesAt = 65536, kSepHeaderAt = 38912, kColourTableBase = 24548;

[[noreturn]] void throwBadLine(const QString& file, unsigned int line, const QString& cause) {
  VEYRA_THROW_TEXT(tagfile::err::EndOfFile, QStringLiteral("%1: line %2: %3").arg(file).arg(line).arg(cause));
}

}  // namespace

// Expands byte codes into pixels: FA v fills the rest of the line, FD v lo hi repeats v by a
// 16-bit count, FE v n repeats it n times, and another byte is one pixel of its own value. On an
// eight-pixel line, 05 FE 07 03 FA 00 gives 5 7 7 7 0 0 0 0. A pixel of value FA, FD or FE can
// only be written as a run. A code cut off by the end of the bytes stops the decoding; the result
// is the number of pixels written.
std::size_t decodeRavelinRuns(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> line) {
  std::size_t at = 0, i = 0;
  const auto run = [&](std::uint8_t v, std::size_t n) {
    // Clips the run to what is left of the line; this also lets FA pass the full line length as
    // its count.
    n = std::min(n, line.size() - at);
    std::fill_n(line.begin() + std::ptrdiff_t(at), n, v);
    at += n;
  };
  while (i < bytes.size() && at < line.size()) {
    const std::uint8_t b = bytes[i];
    const std::size_t rest = bytes.size() - i - 1;
    if (b == 0xFA) {
      if (rest < 1) break;
      run(bytes[i + 1], line.size());
      i += 2;
    } else if (b == 0xFD) {
      if (rest < 3) break;
      // The count has its low byte first: 2C 01 is 300 pixels.
      run(bytes[i + 1], std::size_t(bytes[i + 2]) | std::size_t(bytes[i + 3]) << 8);
      i += 4;
    } else if (b == 0xFE) {
      if (rest < 2) break;
      run(bytes[i + 1], bytes[i + 2]);
      i += 3;
    } else {
      run(b, 1);
      ++i;
    }
  }
  return at;
}

// Expands two-level lines whose bytes hold eight pixels each. 00 and FF are followed by a repeat
// count and other bytes stand for themselves: FF 02 A0 00 03 becomes FF FF A0 00 00 00. Unlike
// decodeRavelinRuns it throws on too much data instead of clipping.
void decodeRavelinPacked(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> packed, const QString& file) {
  std::size_t at = 0;
  // A line that ends early leaves its remaining pixels at 0 instead of showing those of the line
  // before.
  std::fill(packed.begin(), packed.end(), std::uint8_t{0});
  const auto put = [&](std::uint8_t v, std::size_t n) {
    // Compared with the space left rather than by adding to the position; at never exceeds the
    // size, so the subtraction cannot wrap.
    if (n > packed.size() - at)
      VEYRA_THROW_TEXT(
          tagfile::err::EndOfFile,
          QStringLiteral("%1: a two-level line holds more than its %2 packed bytes.").arg(file).arg(packed.size()));
    std::fill_n(packed.begin() + std::ptrdiff_t(at), n, v);
    at += n;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b != 0x00 && b != 0xFF) {
      put(b, 1);
    } else if (i + 1 < bytes.size()) {
      // Steps over the count, so that it is not read as a code of its own; a count of 0 writes
      // nothing.
      put(b, bytes[++i]);
    }  // a run byte without its count ends the line
  }
}

std::unique_ptr<CImportFilterBase> makeRavelinArchiveReader(CImportFilter& owner, const QString& path,
                                                            const _structImportParameters&) {
  return std::make_unique<CImportFilterRavelinArchive>(owner, path);
}

CImportFilterRavelinArchive::CImportFilterRavelinArchive(CImportFilter& owner, const QString& path)
    : CImportFilterRavelin(owner, path) {}

CImportFilterRavelinArchive::~CImportFilterRavelinArchive() {
  flipper_ = nullptr;
  temporary_ = nullptr;
}

void CImportFilterRavelinArchive::OnReadImportHeader() {
  // Clears what an earlier read may have left, so a failure further down does not leave old
  // offsets or colours in place.
  labList_.clear();
  offsets_.clear();
  rasterLoaded_ = false;
  if (!file_.IsOpen()) VEYRA_THROW_TEXT(tagfile::err::OpenFailed, path_);
  file_.Seek(0, 0);
  archive_.Load(file_);
  setGeometry(archive_.width, archive_.height, archive_.resX * 0.001, archive_.resY * 0.001, archive_.drop);
  seekInFile(file_, kIndexAt, CRavelinArchiveIndex::kSize, "archive index");
  index_.Load(file_);
  // Sets kind_ from the index just loaded, so it must come before the overview, the shade count
  // and the Lab list, which all branch on it.
  fillDocumentHeader();
  LoadOverview();
  seekInFile(file_, kColourTableAt, CRavelinColorTable::kSize, "colour table");
  colours_.Load(file_);
  // Replaces the shade count of the stored table for grey archives.
  if (kind_ == Grey) colours_.shades = 125;
  LoadLabColorList();
  // The raster record is read only for separations that announce it; rasterLoaded_ tells whether
  // raster_ belongs to this file.
  if (GetFormatCode() != Picture && header_.rasterIndicator == 2) {
    seekInFile(file_, kRasterAt, CRavelinRasterInfo::kSize, "raster record");
    raster_.Load(file_);
    rasterLoaded_ = true;
  }
}

// Builds header_ and sep_ from the archive record and the fixed offsets instead of loading them
// from the file. Both are reset first, so fields not set here hold their defaults.
void CImportFilterRavelinArchive::fillDocumentHeader() {
  header_ = CRavelinHeader{};
  header_.lineOffset = kLinesAt;
  header_.width = archive_.width;
  header_.height = archive_.height;
  header_.drop = archive_.drop;
  header_.resX = archive_.resX;
  header_.resY = archive_.resY;
  header_.paletteColours = archive_.paletteColours;
  header_.flags = archive_.flags;
  header_.rasterIndicator = archive_.rasterIndicator;
  header_.rasterOffset = static_cast<std::uint32_t>(kRasterAt);
  header_.sepOffset = kSepHeaderAt;
  header_.colourTableBase = kColourTableBase;
  sep_ = CRavelinSepHeader{};
  sep_.lineOffset = kLinesAt;
  sep_.overviewOffset = static_cast<std::uint32_t>(kOverviewAt);
  // Another number does not fail here; OnCreationMode refuses it later and names it.
  switch (index_.kind) {
    case 0: kind_ = Indexed; break;
    case 2: kind_ = Grey; break;
    case 3: kind_ = BiLevel; break;
    default: kind_ = Unknown;
  }
}

void CImportFilterRavelinArchive::LoadOverview() {
  std::vector<std::uint8_t> bytes(std::size_t(kOverviewSide) * kOverviewSide);
  seekInFile(file_, kOverviewAt, bytes.size(), "overview");
  file_.LoadBuffer(reinterpret_cast<char*>(bytes.data()), static_cast<UINT>(bytes.size()));
  // Each palette component takes a 32-bit word of which only the low byte is kept, so the block is
  // four times as long as palette_.
  std::vector<std::uint32_t> palette(kPaletteBytes);
  seekInFile(file_, kPaletteAt, 4 * palette.size(), "palette");
  file_.LoadValueA(palette.data(), static_cast<int>(palette.size()));
  for (std::size_t k = 0; k < kPaletteBytes; ++k) palette_[k] = static_cast<std::uint8_t>(palette[k]);
  // A two-level overview ignores the palette: zero is white, the rest black. The other kinds look
  // up palette_, which therefore has to be filled before.
  if (kind_ == BiLevel)
    convertOverview([&](std::size_t i) { return bytes[i] ? 0u : 0xFFFFFFu; });
  else
    convertOverview([&](std::size_t i) { return paletteColour(bytes[i]); });
  if (kind_ != BiLevel) return;
  // Makes colour 0 white and colour 1 black for two-level archives. LoadLabColorList runs
  // afterwards and takes its first colour from here.
  std::fill_n(palette_.begin(), 3, std::uint8_t{255});
  std::fill_n(palette_.begin() + 3, 3, std::uint8_t{0});
}

// Gives a separation two Lab colours, the first from palette colour 0 and the second from the
// colour table. Without the marker 253 in the third entry, or for a colour picture, the list stays
// empty.
void CImportFilterRavelinArchive::LoadLabColorList() {
  labList_.clear();
  if ((kind_ != Grey && kind_ != BiLevel) || colours_.entries[2].marker != 253) return;
  std::vector<CRavelinLabColor> list(2);
  const float rgb[3] = {float(palette_[0]), float(palette_[1]), float(palette_[2])};
  float xyz[3];
  RGBToXYZ(rgb, xyz);
  XYZToLab(xyz, list[0].lab);
  const CRavelinColourEntry& e = colours_.entries[1];
  // Despite their names, these fields go into the Lab conversion as XYZ, stored in hundredths:
  // 9505 means 95.05.
  const float given[3] = {float(e.red * 0.01), float(e.green * 0.01), float(e.blue * 0.01)};
  XYZToLab(given, list[1].lab);
  list[1].byte12 = static_cast<std::uint8_t>(colours_.entries[0].code);
  labList_ = std::move(list);
}

void CImportFilterRavelinArchive::TransferRemarks() {
  CRavelinRemarks remarks;
  seekInFile(file_, kRemarksAt, CRavelinRemarks::kSize, "remark block");
  remarks.Load(file_);
  VEYRA_CHECK(proxy().SetRemarks(remarks.text()), &proxy());
}

// Spreads the values 1 to 239 linearly from 255 down to 0: 1 gives 255, 120 gives 255 - 119 * 255
// / 238 = 128 and 239 gives 0. Value 0 and those above 239 stay 0.
void CImportFilterRavelinArchive::FillGreyTable(std::vector<std::uint16_t>& table) {
  std::fill(table.begin(), table.end(), std::uint16_t{0});
  for (unsigned i = 1; i <= 239 && i < table.size(); ++i)
    table[i] = static_cast<std::uint16_t>(255 - (i - 1) * 255 / 238);
}

// Treats 1 to 239 as 0 to 100 percent, so 120 is 119 * 100 / 238 = 50, and looks that up in the
// inverted screen graph. Values outside the range take the graph's first entry. Without a graph
// the linear table is used.
void CImportFilterRavelinArchive::FillCalibratedGreyTable(std::vector<std::uint16_t>& table) {
  const std::optional<std::vector<std::uint16_t>> inverted = invertedScreenGraph();
  if (!inverted) return FillGreyTable(table);
  for (unsigned i = 0; i < table.size(); ++i)
    table[i] = i >= 1 && i <= 239 ? (*inverted)[graphValueAt((i - 1) * 100.0 / 238.0)] : (*inverted)[0];
}

void CImportFilterRavelinArchive::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  switch (kind_) {
    case Indexed: *halftone = HalftoneMode_None; break;
    case Grey: *halftone = HalftoneMode_256; break;
    case BiLevel: *halftone = HalftoneMode_2; break;
    default:
      VEYRA_THROW_TEXT(err::UnknownFileKind, QStringLiteral("the archive's image kind %1 is none of 0 (colour), "
                                                            "2 (grey) and 3 (two levels)")
                                                 .arg(index_.kind));
  }
  *compress = CompressMode_Compressed;
  *isVirtual = 0;
}

void CImportFilterRavelinArchive::OnPreImportLines() {
  CImportFilterRavelin::OnPreImportLines();
  readOffsets();
  createLineTools();
}

void CImportFilterRavelinArchive::readOffsets() {
  seekInFile(file_, index_.offsetTable, 4 * std::uint64_t(width_), "line offset table");
  std::vector<std::uint32_t> stored(width_);
  file_.LoadValueA(stored.data(), static_cast<int>(width_));
  std::vector<std::uint64_t> offsets(stored.begin(), stored.end());
  // The table holds only where lines start, and each line ends where the next begins, so the last
  // one needs an added end: the first offset plus the data length. With starts 65536 and 65600 and
  // a length of 200, that end is 65736 and the last line has 136 bytes. The sum is made in 64 bits
  // because two 32-bit values can exceed 32.
  offsets.push_back(std::uint64_t(index_.dataLength) + (stored.empty() ? 0 : stored[0]));
  offsets_ = std::move(offsets);
}

void CImportFilterRavelinArchive::createLineTools() {
  const bool picture = kind_ == Indexed;
  // The first number is 4 for pictures and 1 for separations, the same bytes per pixel that
  // OnImportLine uses when it fills this line.
  std::int32_t record[2] = {picture ? 4 : 1, 1};
  ComPtr<IVeyraCreate> creator;
  VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_LineData, creator.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(creator->Create(reinterpret_cast<unsigned char*>(record), sizeof record), creator.Get());
  ComPtr<ILineData> line;
  VEYRA_CHECK(creator.As(line.ReleaseAndGetAddressOf()), creator.Get());
  VEYRA_CHECK(line->InitLine(height_, 0), line.Get());
  temporary_ = line;
  prepareLineTables();
  flipper_ = nullptr;
  // Two-level separations are unpacked straight into the caller's line, so they get no flipper.
  if (GetFormatCode() != BiLevelSeparation) {
    std::int32_t type = picture ? PixmapType_TrCCompressed : PixmapType_L08Compressed;
    ComPtr<IVeyraCreate> maker;
    VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_LineFlipper, maker.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(maker->Create(reinterpret_cast<unsigned char*>(&type), sizeof type), maker.Get());
    VEYRA_CHECK(maker.As(flipper_.ReleaseAndGetAddressOf()), maker.Get());
  }
  // This size is also the limit that readStoredLine sets for the stored bytes of a line.
  compressed_.assign(height_, 0);
  packed_.assign((std::size_t(height_) + 7) / 8, 0);
  values_.assign(height_, 0);
}

// Loads the stored bytes of one line into compressed_ and returns their number. The offset list
// must have one entry more than there are lines, which holds only after readOffsets has run;
// otherwise the end of the last line could not be looked up.
std::size_t CImportFilterRavelinArchive::readStoredLine(unsigned int line) {
  if (line >= width_ || offsets_.size() != std::size_t(width_) + 1)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("%1: line %2 is beyond the %3 lines of the archive.").arg(path_).arg(line).arg(width_));
  const std::uint64_t at = offsets_[line], end = offsets_[line + 1];
  // Tested before the subtraction below, which is unsigned and would turn a decreasing pair into a
  // huge length.
  if (end < at) throwBadLine(path_, line, QStringLiteral("the line offsets decrease."));
  if (end - at > compressed_.size())
    throwBadLine(
        path_, line,
        QStringLiteral("%1 stored bytes are more than the line's %2 pixels.").arg(end - at).arg(compressed_.size()));
  const auto count = static_cast<std::size_t>(end - at);
  seekInFile(file_, at, count, "pixel line");
  // An empty line is valid: nothing is read, and the decoders then yield zeros.
  if (count) file_.LoadBuffer(reinterpret_cast<char*>(compressed_.data()), static_cast<UINT>(count));
  return count;
}

void CImportFilterRavelinArchive::decodeInto(std::uint8_t* pixels, std::size_t count, unsigned bytesPerPixel) {
  std::fill(values_.begin(), values_.end(), std::uint8_t{0});  // pixels no run reaches are 0
  decodeRavelinRuns({compressed_.data(), count}, values_);
  if (bytesPerPixel == 4) {
    auto* out = reinterpret_cast<std::uint32_t*>(pixels);
    // With an empty table the stored value itself is delivered; the grey branch below does the
    // same.
    for (std::size_t i = 0; i < values_.size(); ++i)
      out[i] = colourTable_.empty() ? values_[i] : colourTable_[values_[i]];
    return;
  }
  for (std::size_t i = 0; i < values_.size(); ++i)
    pixels[i] = greyTable_.empty() ? values_[i] : static_cast<std::uint8_t>(greyTable_[values_[i]]);
}

void CImportFilterRavelinArchive::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short,
                                               char* compressError) {
  *compressError = 0;
  // Refused before the file is touched, since the format decides which of the two decoders
  // applies.
  if (GetFormatCode() == None) VEYRA_THROW(err::NoLineFormat);
  const std::size_t count = readStoredLine(line);
  if (GetFormatCode() == BiLevelSeparation) {
    decodeRavelinPacked({compressed_.data(), count}, packed_, path_);
    std::uint8_t* out = expandedLine(data, height_, 1);
    // Bits run from the highest down: pixel 10 is bit 5 of byte 1. A set bit gives 255.
    for (std::uint32_t p = 0; p < height_; ++p) out[p] = (packed_[p / 8] >> (7 - p % 8) & 1) ? 255 : 0;
    return;
  }
  const unsigned bytes = kind_ == Indexed ? 4 : 1;
  // The pixels are expanded into the temporary line first, because the flipper reads from there
  // and writes the result to data. The two-level branch has returned by now, so flipper_ was
  // created for the formats that get here.
  decodeInto(expandedLine(temporary_.Get(), height_, bytes), count, bytes);
  VEYRA_CHECK(flipper_->Do(temporary_.Get(), data, 0, static_cast<int>(height_), OptimizeMode_None), flipper_.Get());
}

}  // namespace veyra::import
