/*
 * Reads pictures and separations whose kind follows from the file extension. OnReadImportHeader
 * loads either a separation header or a document header and fills the geometry, colours, palette
 * and overview that later calls share. OnPreImportLines then sets up the screens and builds the
 * lookup tables, after which OnImportLine seeks one line and hands it to the decoder for the kind.
 * The header must be read first, and the tables must be built before lines are imported. A line
 * runs along the height, so width_ counts the lines and height_ the pixels in each.
 */
#include "ravelin_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/line_data.h"
#include "funclib/colour_conversion/colour_space.h"
#include "line_decoders.h"
#include "picture/picture_decoder.h"
#include "platform/memory.h"
#include "selector.h"
#include "tagfile/error_numbers.h"

namespace veyra::import {
namespace {

// Overview and remarks of a document lie at fixed positions; the colour table lies at a fixed
// distance behind the base its header names.
constexpr std::uint64_t kDocOverviewAt = 256, kDocRemarksAt = 23524, kColourTableAfterBase = 2076;
// Besides being colour counts, these steer the line format: up to 256 colours take one byte a
// pixel, up to kHighColours two, more take four.
constexpr std::int64_t kTrueColours = 16777216, kHighColours = 32768;

// An extension outside the table is no error yet; OnCreationMode throws for Unknown.
int kindOf(const QString& path) {
  static const std::pair<const char*, int> kinds[] = {
      {".c08", CImportFilterRavelin::Indexed}, {".grt", CImportFilterRavelin::Grey},
      {".c15", CImportFilterRavelin::High},    {".c24", CImportFilterRavelin::True},
      {".sep", CImportFilterRavelin::BiLevel}, {".x24", CImportFilterRavelin::Xyz}};
  const QString e = selectionExtension(path);
  for (const auto& [extension, kind] : kinds)
    if (e == QLatin1String(extension)) return kind;
  return CImportFilterRavelin::Unknown;
}

}  // namespace

std::unique_ptr<CImportFilterBase> makeRavelinReader(CImportFilter& owner, const QString& path,
                                                     const _structImportParameters&) {
  return std::make_unique<CImportFilterRavelin>(owner, path);
}

CImportFilterRavelin::CImportFilterRavelin(CImportFilter& owner, const QString& path)
    : CImportFilterBase(owner, path) {}

CImportFilterRavelin::~CImportFilterRavelin() = default;

// Number of the first screen this file adds, counted from 1: with two screens present it is 3.
unsigned int CImportFilterRavelin::first() { return owner().existingScreens() + 1; }

// Folds the kinds into the line formats that the import steps branch on; the three picture kinds
// share one and are told apart by colourCount.
int CImportFilterRavelin::GetFormatCode() const {
  switch (kind_) {
    case Indexed:
    case High:
    case True: return Picture;
    case Grey: return GreySeparation;
    case BiLevel: return BiLevelSeparation;
    case Xyz: return XyzPicture;
    default: return None;
  }
}

// For an indexed picture the header's palette count goes before the colour table, and 0 means that
// neither is given. lineBytes and OnImportLine choose the pixel size by this number.
std::int64_t CImportFilterRavelin::colourCount() const {
  const bool table = header_.flags & CRavelinHeader::ColourTableInUse;
  switch (kind_) {
    case True:
    case Xyz: return kTrueColours;
    case High: return kHighColours;
    case BiLevel: return 2;
    case Grey: return table ? colours_.colourCount() : 256;
    case Indexed: return header_.paletteColours ? header_.paletteColours : table ? colours_.colourCount() : 0;
    default: return 0;
  }
}

void CImportFilterRavelin::setGeometry(std::uint64_t width, std::uint64_t height, double resX, double resY,
                                       double dropPixels) {
  // Checked while still 64 bits wide, before the casts below could cut a large value down.
  checkPictureSize(width, height, __FILE__, __LINE__);
  width_ = static_cast<std::uint32_t>(width);
  height_ = static_cast<std::uint32_t>(height);
  // A resolution of 0 is read as the standard reader reads it, and the drop from that.
  resX_ = clampResolution(resX);
  resY_ = clampResolution(resY);
  drop_ = dropPixels / resY_;
}

// Clears the results of an earlier read first. The kind must be known before either header is
// read, because both paths and LoadOverview branch on it.
void CImportFilterRavelin::OnReadImportHeader() {
  labList_.clear();
  sepLoaded_ = rasterLoaded_ = false;
  kind_ = kindOf(path_);
  if (!file_.IsOpen()) VEYRA_THROW_TEXT(tagfile::err::OpenFailed, path_);
  file_.Seek(0, 0);
  if (kind_ == BiLevel)
    readSeparationHeader();
  else
    readDocumentHeader();
}

void CImportFilterRavelin::readSeparationHeader() {
  sep_.Load(file_);
  // The geometry comes before the line lengths, as that table has width_ entries.
  setGeometry(sep_.width, sep_.height, sep_.resX, sep_.resY, sep_.drop);
  readLineLengths();
  LoadOverview();
  // Two single colours and no ranges: the two levels of the separation.
  colours_.singles = 2;
  colours_.ranges = colours_.shades = 0;
}

// Two-level lines differ in length, so their starts are summed up from a table of 16-bit lengths
// directly behind the header. Lengths 5, 0 and 7 give the starts 0, 5 and 5, relative to
// sep_.lineOffset. The members are replaced after the whole table has been read, so a failed read
// leaves them as they were.
void CImportFilterRavelin::readLineLengths() {
  seekInFile(file_, CRavelinSepHeader::kSize, 2 * std::uint64_t(width_), "line length table");
  std::vector<std::uint16_t> lengths(width_);
  file_.LoadValueA(lengths.data(), static_cast<int>(width_));
  std::vector<std::uint64_t> starts(width_);
  std::uint64_t at = 0;
  for (std::uint32_t i = 0; i < width_; ++i) {
    starts[i] = at;
    at += lengths[i];
  }
  lineLengths_ = std::move(lengths);
  lineStarts_ = std::move(starts);
}

void CImportFilterRavelin::readDocumentHeader() {
  header_.Load(file_);
  // Document headers store resolutions in thousandths: 10000 becomes 10.0.
  setGeometry(header_.width, header_.height, header_.resX * 0.001, header_.resY * 0.001, header_.drop);
  LoadOverview();
  // Summed as a signed 64-bit number, so that seekLine can recognise a start below zero.
  firstLine_ = std::int64_t(header_.lineOffset) + header_.addends[0] + header_.addends[1] + header_.addends[2];
  constexpr std::uint16_t kTable = CRavelinHeader::ColourTableRead | CRavelinHeader::ColourTableInUse;
  // Both bits must be set; one alone does not load the table.
  if ((header_.flags & kTable) == kTable) {
    seekInFile(file_, std::uint64_t(header_.colourTableBase) + kColourTableAfterBase, CRavelinColorTable::kSize,
               "colour table");
    colours_.Load(file_);
    // Grey documents get 125 shades whatever the table says, the same number as without a table.
    if (kind_ == Grey) colours_.shades = 125;
    LoadLabColorList();
  } else if (kind_ == Grey) {
    colours_.singles = colours_.ranges = 1;
    colours_.shades = 125;
    colours_.entries[0] = {255, 255, 255, 239, 0, 0};
  }
  // Pictures need neither raster record nor separation header, so whatever their header says about
  // these is ignored.
  if (GetFormatCode() == Picture) return;
  if (header_.rasterIndicator == 2) {
    seekInFile(file_, header_.rasterOffset, CRavelinRasterInfo::kSize, "raster record");
    raster_.Load(file_);
    rasterLoaded_ = true;
  }
  if (header_.flags & CRavelinHeader::SepHeader) {
    seekInFile(file_, header_.sepOffset, CRavelinSepHeader::kSize, "separation header");
    sep_.Load(file_);
    // Set after the load, so that prepareGreySeparation never uses a header that was read in part.
    sepLoaded_ = true;
  }
}

// An absent list leaves labList_ empty, which makes FillScreenColor turn to the colour table or
// the palette.
void CImportFilterRavelin::LoadLabColorList() {
  labList_.clear();
  if (!(header_.flags & CRavelinHeader::LabList)) return;
  seekInFile(file_, header_.labListOffset, CRavelinLabListHeader::kSize, "Lab list");
  CRavelinLabListHeader head;
  head.Load(file_);
  // The count comes from the file, so it is checked against the file before memory is reserved for
  // it.
  requireInFile(file_, std::uint64_t(head.count) * CRavelinLabColor::kSize, "Lab list");
  std::vector<CRavelinLabColor> list(head.count);
  for (CRavelinLabColor& c : list) c.Load(file_);
  labList_ = std::move(list);  // a count of 0 is no list
}

void CImportFilterRavelin::readPalette(std::uint64_t at) {
  seekInFile(file_, at, kPaletteBytes, "palette");
  file_.LoadBuffer(reinterpret_cast<char*>(palette_.data()), kPaletteBytes);
}

// True colour and XYZ overviews hold four bytes a pixel, the others one. The buffer starts zeroed,
// so a two-level file without an overview gives a black one.
void CImportFilterRavelin::LoadOverview() {
  const bool wide = kind_ == True || kind_ == Xyz;
  std::vector<std::uint8_t> bytes(std::size_t(kOverviewSide) * kOverviewSide * (wide ? 4 : 1));
  const auto read = [&](std::uint64_t at) {
    seekInFile(file_, at, bytes.size(), "overview");
    file_.LoadBuffer(reinterpret_cast<char*>(bytes.data()), static_cast<UINT>(bytes.size()));
  };
  if (kind_ != BiLevel) read(kDocOverviewAt);
  if (kind_ == BiLevel && (sep_.flags & CRavelinSepHeader::Overview)) read(sep_.overviewOffset);
  // The palette follows the overview directly and must be loaded before the conversion, which
  // looks indexed pixels up in it.
  if (kind_ == Indexed || kind_ == Grey) readPalette(kDocOverviewAt + bytes.size());
  convertOverview([&](std::size_t i) -> std::uint32_t {
    const std::uint32_t v = bytes[wide ? 4 * i : i];
    switch (kind_) {
      case Indexed: return paletteColour(v);
      case True:
      // The first three bytes form 0xRRGGBB and the fourth is left out: 0x12, 0x34, 0x56 become
      // 0x123456.
      case Xyz: return v << 16 | std::uint32_t(bytes[4 * i + 1]) << 8 | bytes[4 * i + 2];
      case BiLevel: return v ? 0xFFFFFFu : 0u;
      // Repeats the byte in all three channels: 0x80 becomes 0x808080.
      default: return v * 0x010101u;
    }
  });
  // These kinds load no palette, so the entries FillScreenColor may ask for are set here: white
  // for screen 0 and, for a two-level file, black for screen 1.
  if (kind_ == High || wide || kind_ == BiLevel) std::fill_n(palette_.begin(), 3, std::uint8_t{255});
  if (kind_ == BiLevel) std::fill_n(palette_.begin() + 3, 3, std::uint8_t{0});
}

// Answers 0xRRGGBB; an index past the palette gives black instead of reading beyond it.
std::uint32_t CImportFilterRavelin::paletteColour(std::uint32_t v) const {
  if (v >= kPaletteBytes / 3) return 0;
  return std::uint32_t(palette_[3 * v]) << 16 | std::uint32_t(palette_[3 * v + 1]) << 8 | palette_[3 * v + 2];
}

// Stored rows run from the opposite edge, so row 0 goes to the last row of overview_; columns keep
// their order.
void CImportFilterRavelin::convertOverview(const std::function<std::uint32_t(std::size_t)>& pixelOf) {
  for (std::size_t r = 0; r < kOverviewSide; ++r)
    for (std::size_t c = 0; c < kOverviewSide; ++c)
      overview_[(kOverviewSide - 1 - r) * kOverviewSide + c] = pixelOf(r * kOverviewSide + c);
}

// The caller receives its own copy and has to release it with CoTaskMemFree. The outputs are
// written once the allocation has succeeded.
void CImportFilterRavelin::CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height) {
  const std::size_t bytes = overview_.size() * sizeof(std::uint32_t);
  auto* copy = static_cast<unsigned int*>(CoTaskMemAlloc(bytes));
  if (!copy) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::memcpy(copy, overview_.data(), bytes);
  *buffer = copy;
  *width = *height = kOverviewSide;
}

void CImportFilterRavelin::TransferRemarks() {
  CRavelinRemarks remarks;
  bool stored = false;
  if (kind_ == Indexed || kind_ == Grey) {
    seekInFile(file_, kDocRemarksAt, CRavelinRemarks::kSize, "remark block");
    stored = true;
  } else if (kind_ == BiLevel && (sep_.flags & CRavelinSepHeader::Remarks)) {
    seekInFile(file_, sep_.remarkOffset, CRavelinRemarks::kSize, "remark block");
    stored = true;
  }
  if (stored) remarks.Load(file_);
  // Set in either case, so a file without a remark block gives empty remarks.
  VEYRA_CHECK(proxy().SetRemarks(stored ? remarks.text() : QString()), &proxy());
}

void CImportFilterRavelin::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  switch (kind_) {
    case Grey: *halftone = HalftoneMode_256; break;
    case BiLevel: *halftone = HalftoneMode_2; break;
    case Unknown: VEYRA_THROW(err::UnknownFileKind);
    default: *halftone = HalftoneMode_None;
  }
  *compress = CompressMode_Default;
  *isVirtual = 0;
}

// An indexed picture with a palette count is plain index colour; otherwise its colour table
// decides, which counts as defined colours if it lists any singles or ranges.
_EColorMode CImportFilterRavelin::ColorMode() {
  switch (kind_) {
    case Grey: return ColorMode_GreyShade;
    case High: return ColorMode_HighColor;
    case True: return ColorMode_TrueColor;
    case BiLevel: return ColorMode_BiLevel;
    case Xyz: return ColorMode_XYZColor;
    case Indexed:
      if (header_.paletteColours) return ColorMode_IndexColor;
      if (!(header_.flags & CRavelinHeader::ColourTableInUse)) return ColorMode_None;
      return std::int64_t(colours_.singles) + colours_.ranges > 0 ? ColorMode_DefinedColor : ColorMode_IndexColor;
    default: return ColorMode_None;
  }
}

// The sources are tried in order: Lab list, colour table, then palette, or plain white and black
// for grey.
void CImportFilterRavelin::FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) {
  const std::int64_t i = screen;
  if (!labList_.empty()) {
    float xyz[3];
    // Screens beyond the list take its last colour.
    LabToXYZ(labList_[std::min<std::size_t>(screen, labList_.size() - 1)].lab, xyz);
    VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
    return;
  }
  // Screens below the number of singles or of palette colours are not described by the table and
  // fall through to the palette.
  if ((header_.flags & CRavelinHeader::ColourTableInUse) && i >= colours_.singles && i >= header_.paletteColours) {
    // Table entries start behind the singles: with 3 singles and 2 ranges, screens 3 and 4 use
    // entries 0 and 1, and screen 5 is left alone.
    const std::int64_t j = i - colours_.singles;
    // An entry beyond the table's ranges or its 32 entries leaves the colour as it is.
    if (i >= std::int64_t(colours_.singles) + colours_.ranges || j >= CRavelinColorTable::kEntries) return;
    const CRavelinColourEntry& e = colours_.entries[std::size_t(j)];
    const float rgb[3] = {float(e.red), float(e.green), float(e.blue)};
    float xyz[3], lch[3];
    RGBToXYZ(rgb, xyz);
    XYZToLch(xyz, lch);
    // Lightness and chroma come from the entry's RGB value, but the hue is replaced by the stored
    // shade scaled to 0..1; a shade of 51 gives 0.2.
    lch[2] = float(e.shade) / 255.0f;
    LchToXYZ(lch, xyz);
    VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
    return;
  }
  std::uint32_t rgb = 0;
  if (kind_ == Grey)
    rgb = screen == 0 ? 0xFFFFFFu : 0u;
  else
    rgb = paletteColour(screen);
  // Swaps red and blue, as the low byte has to hold red: 0x123456 becomes 0x563412.
  const std::uint32_t value = (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) * 256 + (rgb & 0xFF) * 65536;
  VEYRA_CHECK(colour->SetRGBColor(value), colour);
}

// The separation steps address the screen first() and so follow SetUpScreens. prepareLineTables
// follows them because the calibrated grey table reads back the raster graph they wrote. Opacity
// of a separation and the remarks are set just when no screens exist yet, so that adding a file
// leaves those of the pattern alone.
void CImportFilterRavelin::OnPreImportLines() {
  IPatternProxy& p = proxy();
  const bool separation = kind_ == Grey || kind_ == BiLevel;
  if (!separation) VEYRA_CHECK(p.SetPatternOpacity(0, false), &p);
  if (separation && owner().existingScreens() == 0) VEYRA_CHECK(p.SetPatternOpacity(10, false), &p);
  SetUpScreens();
  const int code = GetFormatCode();
  if (code == GreySeparation) prepareGreySeparation();
  if (code == BiLevelSeparation) prepareBiLevelSeparation();
  if (owner().existingScreens() == 0) TransferRemarks();
  prepareLineTables();
  if (code == None) owner().AddError(err::NoLineSetUp, __LINE__, VEYRA_SOURCE_FILE);
}

// Inverts the grey values: 0 becomes 255 and 255 becomes 0.
void CImportFilterRavelin::FillGreyTable(std::vector<std::uint16_t>& table) {
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<std::uint16_t>(255 - v);
}

// Empties both tables first, so that nothing remains from an earlier run; kinds with direct
// colours and two-level files need neither.
void CImportFilterRavelin::prepareLineTables() {
  greyTable_.clear();
  colourTable_.clear();
  if (GetFormatCode() == GreySeparation) {
    greyTable_.assign(256, 0);
    if (calibrationSet_)
      FillCalibratedGreyTable(greyTable_);
    else
      FillGreyTable(greyTable_);
  } else if (GetFormatCode() == Picture && colourCount() <= 256) {
    colourTable_.resize(256);
    for (std::uint32_t v = 0; v < 256; ++v) colourTable_[v] = paletteColour(v);
  }
}

std::uint64_t CImportFilterRavelin::lineBytes() const {
  if (GetFormatCode() == XyzPicture) return 4 * std::uint64_t(height_);
  if (GetFormatCode() != Picture) return height_;
  const std::int64_t n = colourCount();
  return (n <= 256 ? 1 : n <= kHighColours ? 2 : 4) * std::uint64_t(height_);
}

// Places the file at the line and answers its stored size. Two-level lines are found through the
// length table, the others by multiplication since they are equally long.
std::uint64_t CImportFilterRavelin::seekLine(unsigned int line) {
  if (line >= width_)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("%1: line %2 is beyond the %3 lines of the file.").arg(path_).arg(line).arg(width_));
  std::uint64_t at = 0, size = 0;
  if (GetFormatCode() == BiLevelSeparation) {
    at = std::uint64_t(sep_.lineOffset) + lineStarts_.at(line);
    size = lineLengths_.at(line);
  } else {
    size = lineBytes();
    // Tested before the cast below, which would turn a negative start into a huge position.
    if (firstLine_ < 0)
      VEYRA_THROW_TEXT(tagfile::err::EndOfFile,
                       QStringLiteral("%1: the pixel lines start before the file.").arg(path_));
    at = std::uint64_t(firstLine_) + std::uint64_t(line) * size;
  }
  seekInFile(file_, at, size, "pixel line");
  return size;
}

// Relies on the tables from prepareLineTables. Separations expand to one byte a pixel, pictures
// and XYZ to four.
void CImportFilterRavelin::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short,
                                        char* compressError) {
  *compressError = 0;
  const int code = GetFormatCode();
  if (code == None) VEYRA_THROW(err::NoLineFormat);
  const std::uint64_t bytes = seekLine(line);
  if (code == GreySeparation) {
    ReadIndexedLine(file_, height_, {expandedLine(data, height_, 1), height_}, greyTable_, 0);
  } else if (code == BiLevelSeparation) {
    // The cast loses nothing, because two-level sizes come from the 16-bit length table.
    ReadBiLevelLine(file_, height_, {expandedLine(data, height_, 1), height_}, static_cast<std::uint16_t>(bytes),
                    sep_.flags & CRavelinSepHeader::RunLength);
  } else {
    const std::span<std::uint32_t> pixels(reinterpret_cast<std::uint32_t*>(expandedLine(data, height_, 4)), height_);
    // The limits must stay the same as in lineBytes; otherwise the decoder would expect another
    // pixel size than the one seekLine used to find the line.
    const std::int64_t n = colourCount();
    if (code == XyzPicture)
      ReadXYZLine(file_, height_, pixels);
    else if (n <= 256)
      ReadPaletteLine(file_, height_, pixels, colourTable_, static_cast<int>(n) - 1);
    else if (n <= kHighColours)
      ReadRGB15Line(file_, height_, pixels);
    else
      ReadRGB32Line(file_, height_, pixels);
  }
}

}  // namespace veyra::import
