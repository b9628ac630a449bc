/*
 * Turns a PDF file into one design: a picture that holds the pages' images, and vector objects for
 * their paths. The header step opens the document and fixes the design's size; the step before the
 * lines counts the pictures and draws them into a spool; the line step copies from that spool; the
 * step after the lines appends the paths, gives spot screens their tint curves and logs what was
 * left out. doc_, pictures_ and spool_ carry the results from one step to the next, so the steps
 * must run in this order, with clean-up last.
 */
#include "pdf_reader.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/colour_conversion/colour_space.h"
#include "pdf_callback.h"
#include "pdf_colour.h"
#include "pdf_page.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/error_numbers.h"
#include "plugins/import/readers/line_decoders.h"
#include "plugins/import/readers/picture/band_spool.h"
#include "plugins/import/readers/picture/chunk_workers.h"
#include "plugins/import/readers/picture/picture_decoder.h"
#include "services/service_registry/service_registry.h"

namespace veyra::import {
namespace {

constexpr double kMostDesignPixels = 1000000;  // a design's longest side, as checkPictureSize holds it
constexpr std::uint64_t kMB = 1 << 20;
constexpr unsigned kMostTurnHelpers = 7;

// The pictures' band and the part of their spool held in memory: a quarter of what the memory
// manager says is free, within 16 and 256 MB.
std::uint64_t pictureBudget() {
  // A missing manager, a failed call and an answer of 0 are treated alike: the budget is then the
  // upper bound.
  ComPtr<IMemMgr> memory;
  DllGetMemMgr(memory.ReleaseAndGetAddressOf());
  unsigned long freeMB = 0;
  if (!memory || FAILED(memory->GetAvailableMemory(&freeMB)) || freeMB == 0) return 256 * kMB;
  // The cast comes before the product, which could overflow where unsigned long has 32 bits. 400
  // MB free give 100 MB, 40 MB give 10 and are raised to 16, 8192 MB give 2048 and are cut to 256.
  return std::clamp<std::uint64_t>(std::uint64_t(freeMB) * kMB / 4, 16 * kMB, 256 * kMB);
}

}  // namespace

// Each spot screen the page made takes its colourant's tint curve, found by its name (the
// screen keeps the first kNameUnits of it).
void CImportFilterPDFReader::giveTintCurves(IPatternProxy& px, const pdf::PdfTintCurves& curves) {
  if (curves.empty()) return;
  IPattern* design = nullptr;  // the proxy's own reference, not counted
  VEYRA_CHECK(px.GetData(&design), &px);
  VEYRA_REQUIRE_IN(design);
  ComPtr<IScreenInfoHeader> header;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  ComPtr<IScreenTintCurve> tints;
  // Tint curves are an extra: where the screens do not offer the interface, the import goes on
  // without them.
  if (!header || !screens || FAILED(queryInterface(screens.Get(), &tints)) || !tints) return;
  constexpr int kNameUnits = 20;
  for (const auto& [name, xyz] : curves) {
    // Set anew for each colourant, so that a failed lookup cannot leave the previous one's screen
    // number behind.
    short screen = -1;
    // The full name is tried first, then its first 20 units: a name of 25 units is found by the
    // shortened form its screen keeps.
    if (FAILED(header->GetScreenNr(name, &screen)) || screen <= 0)
      if (FAILED(header->GetScreenNr(name.left(kNameUnits), &screen))) continue;
    if (screen <= 0) continue;  // a colourant whose paths all lay hidden made no screen
    // The curve is a flat run of X, Y and Z, so its number of points is a third of its values: 33
    // values make 11 points.
    VEYRA_CHECK(tints->SetTintCurve(static_cast<unsigned short>(screen), static_cast<unsigned short>(xyz.size() / 3),
                                    xyz.data()),
                tints.Get());
  }
}

std::unique_ptr<CImportFilterBase> makePdfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters&) {
  return std::make_unique<CImportFilterPDFReader>(owner, path);
}

CImportFilterPDFReader::CImportFilterPDFReader(CImportFilter& owner, const QString& path)
    : CImportFilterBase(owner, path) {}

// Defined here, where PdfDocument and ColumnBandSpool are complete types; the header just declares
// them, and unique_ptr needs the full type to delete its object.
CImportFilterPDFReader::~CImportFilterPDFReader() = default;

void CImportFilterPDFReader::OnReadImportHeader() {
  file_.Close();  // poppler reads the file itself
  doc_ = std::make_unique<pdf::PdfDocument>(path_);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  double res = 0.0;
  if (settings) VEYRA_CHECK(settings->GetImportRes(&res), settings.Get());
  resX_ = resY_ = clampResolution(res);
  // Pixels over pixels a millimetre give millimetres, and 72 / 25.4 turns those into points: at 10
  // pixels a millimetre the limit is about 283464 points. One pixel is held back because the
  // height is rounded up below.
  doc_->layOut((kMostDesignPixels - 1) / resY_ * 72.0 / 25.4);
  const double w = std::ceil(doc_->widthPt() * 25.4 / 72.0 * resX_);
  const double h = std::ceil(doc_->heightPt() * 25.4 / 72.0 * resY_);
  // Compared as doubles, before the casts: converting a double that the integer type cannot hold
  // is undefined.
  if (w > kMostDesignPixels || h > kMostDesignPixels)
    VEYRA_THROW_TEXT(
        err::PictureTooLarge,
        QStringLiteral("%1: its pages make a design of %2 x %3 pixels at %4 pixels a millimetre, more than "
                       "the %5 a side a design holds.")
            .arg(path_)
            .arg(w, 0, 'f', 0)
            .arg(h, 0, 'f', 0)
            .arg(resX_)
            .arg(kMostDesignPixels, 0, 'f', 0));
  checkPictureSize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), __FILE__, __LINE__);
  width_ = static_cast<std::uint32_t>(w);
  height_ = static_cast<std::uint32_t>(h);
  // The height goes back to points after rounding: 842 points at 10 pixels a millimetre are
  // 2970.39 pixels, so 2971, which make about 842.17 points. The layout is thus aligned to the
  // design's whole pixel rows.
  doc_->alignTop(h / resY_ * 72.0 / 25.4);
  drop_ = 0.0;
  dropKind_ = DropKind_Side;
}

// The pictures are drawn once into the spool, before the design's lines ask for them: the band
// and poppler's bitmap of it take a quarter of the budget each, beside the spool's memory.
void CImportFilterPDFReader::OnPreImportLines() {
  SetUpScreens();
  if (!doc_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: the header was not read.").arg(path_));
  pictures_ = doc_->countPictures(pixelsPerPoint());
  // Without a placed picture spool_ stays null, which OnImportLine takes as the sign to leave the
  // lines alone. pictures_ is kept for the messages after the import.
  if (pictures_.placed == 0) return;
  const std::uint64_t budget = pictureBudget();
  spool_ = std::make_unique<ColumnBandSpool>(width_, height_, 4,
                                             ColumnBandSpool::columnsFor(budget, width_, height_, 4), budget);
  doc_->drawPictures(pixelsPerPoint(), width_, height_, budget / 4,
                     [this](std::uint32_t row, std::uint32_t rows, std::span<const std::uint8_t> pixels) {
                       spool_->rect(row, 0, rows, width_, pixels);
                     });
  // Turned on after drawPictures has returned, when the bands are written and just reading is
  // left.
  spool_->turnOnHelpers(ChunkWorkers::helpersForThisMachine(kMostTurnHelpers));
}

// The picture's lines (four bytes a pixel) from the spool; the screens' stay as they are.
void CImportFilterPDFReader::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short,
                                          char* compressError) {
  *compressError = 0;
  short bytes = 0;
  VEYRA_CHECK(data->GetBytesPerPixel(&bytes), data);
  if (!spool_ || bytes != 4) return;
  // A design line is a column of the page: line counts across the width, and its height_ pixels
  // run down the page.
  if (line >= width_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: the line lies outside the design.").arg(path_));
  const std::span<const std::uint8_t> column = spool_->designColumn(line);
  std::memcpy(expandedLine(data, height_, 4), column.data(), std::size_t(height_) * 4);
}

// The design becomes valid only when the import has ended, and a list gives its packages their
// top-level groups only then: until it has them it drops every object it is handed, answering
// success. The page's objects need them now.
void CImportFilterPDFReader::prepareVectorList(IPatternProxy& px) {
  IPattern* design = nullptr;  // the proxy's own reference, not counted
  VEYRA_CHECK(px.GetData(&design), &px);
  VEYRA_REQUIRE_IN(design);
  ComPtr<IVectorObjList> list;
  VEYRA_CHECK(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(list.Get());
  VEYRA_CHECK(list->CreateTopLevelGroups(), list.Get());
}

void CImportFilterPDFReader::OnPostImportLines() {
  if (!doc_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: the header was not read.").arg(path_));
  IPatternProxy& px = proxy();
  prepareVectorList(px);
  const ComPtr<pdf::CPdfSupportCallback> callback = makeComObject<pdf::CPdfSupportCallback>();
  // The callback must be in place before the first path is appended. It is taken out again after
  // the last, so the proxy is not left with an object that belongs to this import.
  VEYRA_CHECK(px.SetPDFSupportCallback(callback.Get()), &px);
  pdf::PdfIdentityMatrix matrix;
  std::uint64_t paths = 0, unmapped = 0;
  const auto append = [&](pdf::PdfPaintedPath& p, _EVectorPDFPathOpFlags ops, pdf::PdfColour stroke,
                          pdf::PdfColour fill) {
    unsigned int howAdded = 0;
    std::uint64_t parseErrors = 0;
    VEYRA_CHECK(px.AppendPathObject(ops, reinterpret_cast<unsigned char*>(p.records.data()),
                                    static_cast<unsigned int>(p.records.size()), matrix.data(), sizeof matrix.m,
                                    p.pen.get(), stroke.space, stroke.values, stroke.separation, stroke.xyz, fill.space,
                                    fill.values, fill.separation, fill.xyz, 4294967295u, &howAdded, &parseErrors),
                &px);
    return parseErrors != 0;
  };
  const pdf::PdfSkipped skipped = doc_->paint([&](pdf::PdfPaintedPath& p) {
    bool failed = append(p, p.ops, p.stroke, p.fill);
    // A DeviceN colour's further spots: the same path once more on each one's screen.
    const auto fillOps = static_cast<_EVectorPDFPathOpFlags>(p.ops & (VectorPDFPathOp_Fill | VectorPDFPathOp_EoFill));
    // Masking ops splits the path's painting in two, so a further spot of the fill does not stroke
    // the path again, nor the other way round. Both fill bits are kept, so an even-odd fill stays
    // one.
    const auto strokeOps = static_cast<_EVectorPDFPathOpFlags>(p.ops & VectorPDFPathOp_Stroke);
    // append stands left of the || so that it runs even after a failure. A path with two further
    // fill spots and one further stroke spot is appended four times, yet counts once in paths and
    // at most once in unmapped.
    if (fillOps)
      for (const pdf::PdfSpot& spot : p.fill.spots)
        failed = append(p, fillOps, pdf::PdfColour{}, pdf::separationColour(spot)) || failed;
    if (strokeOps)
      for (const pdf::PdfSpot& spot : p.stroke.spots)
        failed = append(p, strokeOps, pdf::separationColour(spot), pdf::PdfColour{}) || failed;
    ++paths;
    if (failed) ++unmapped;
  });
  VEYRA_CHECK(px.SetPDFSupportCallback(nullptr), &px);
  // Comes after the painting, since the lookup by name needs the screens that the appended paths
  // have made.
  giveTintCurves(px, doc_->tintCurves());
  const auto counted = [](std::uint64_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
  };
  const QString glyphs = counted(skipped.glyphs, "glyph", "glyphs");
  const QString tooLarge = counted(pictures_.tooLarge, "picture", "pictures");
  // Both refusals need a file that gave neither a path nor a placed picture; damaged pictures just
  // choose the message. A picture that was scaled down counts as placed and so prevents them.
  if (paths == 0 && pictures_.placed == 0 && pictures_.damaged > 0)
    VEYRA_THROW_TEXT(err::PictureDecoder,
                     QStringLiteral("%1: its pages hold no vector path and no sound picture (%2 damaged: "
                                    "a size or colour space that cannot be drawn; %3 too large, %4 "
                                    "without an outline).")
                         .arg(path_, counted(pictures_.damaged, "picture", "pictures"), tooLarge, glyphs));
  if (paths == 0 && pictures_.placed == 0)
    VEYRA_THROW_TEXT(err::PictureDecoder,
                     QStringLiteral("%1: its pages hold no vector path and no picture that fits into memory (%2 "
                                    "too large, %3 without an outline).")
                         .arg(path_, tooLarge, glyphs));
  const int pagesLeft = doc_->pageCount() - doc_->pagesLaidOut();
  QStringList left;
  const auto leftOut = [&](std::uint64_t n, const char* one, const char* many) {
    if (n) left << counted(n, one, many);
  };
  // PictureDevice::fit raises tooLarge just where no window may be used, and drawImage asks for
  // that with colour-keyed inline pictures alone, so the text can name that kind.
  if (pictures_.tooLarge)
    left << QStringLiteral(
                "%1 inline %2 with mask colours of more than %3 pixels, in their stream or in the "
                "design")
                .arg(pictures_.tooLarge)
                .arg(QLatin1String(pictures_.tooLarge == 1 ? "picture" : "pictures"))
                .arg(pdf::PdfPictureCount::kMostDevicePixels, 0, 'f', 0);
  leftOut(pictures_.damaged, "damaged picture", "damaged pictures");
  leftOut(skipped.glyphs, "glyph without an outline", "glyphs without an outline");
  leftOut(skipped.patternPaints, "pattern paint", "pattern paints");
  if (skipped.overLimit)
    left << QStringLiteral("the paths after the first %1, the most a design takes from one file")
                .arg(pdf::PdfDocument::kMostPaths);
  leftOut(unmapped, "path without a colour the design can take", "paths without a colour the design can take");
  leftOut(static_cast<std::uint64_t>(pagesLeft), "page beyond the design's longest side",
          "pages beyond the design's longest side");
  // An import that left nothing out and scaled nothing down logs no warning.
  if (left.isEmpty() && !pictures_.scaled) return;
  QString warning = QStringLiteral("Warning: %1: %2 paths and %3 pictures imported from %4 of %5 pages")
                        .arg(path_)
                        .arg(paths)
                        .arg(pictures_.placed)
                        .arg(doc_->pagesLaidOut())
                        .arg(doc_->pageCount());
  if (!left.isEmpty()) warning += QStringLiteral("; left out: %1").arg(left.join(QStringLiteral(", ")));
  if (pictures_.scaled)
    warning += QStringLiteral(
                   "; scaled down: %1 pictures of more than %2 pixels in their stream, drawn from their "
                   "pixels sampled to the design's resolution")
                   .arg(pictures_.scaled)
                   .arg(pdf::PdfPictureCount::kMostSourcePixels, 0, 'f', 0);
  VEYRA_LOG(LogLevel::Warning, warning);
}

// Gives back the spool and the document. After this OnImportLine leaves lines untouched, and
// OnPostImportLines throws until a header is read again.
void CImportFilterPDFReader::OnCleanUp() {
  spool_.reset();
  doc_.reset();
}

// Lab 100, 0, 0 is the reference white, so whichever screen or colourway is asked for gets the XYZ
// of LabToXYZ's own white point.
void CImportFilterPDFReader::FillScreenColor(unsigned short, IBaseColor* colour, unsigned short) {
  const float white[3] = {100, 0, 0};
  float xyz[3] = {0, 0, 0};
  LabToXYZ(white, xyz);
  VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
}

}  // namespace veyra::import
