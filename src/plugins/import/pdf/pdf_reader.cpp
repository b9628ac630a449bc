#include "pdf_reader.h"

#include <QStringList>
#include <cmath>
#include <cstdint>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "funclib/cromvik/colour_space.h"
#include "pdf_callback.h"
#include "pdf_page.h"
#include "platform/log_hook.h"
#include "plugins/import/tollimar/error_numbers.h"
#include "plugins/import/tollimar/picture/picture_decoder.h"
#include "services/presker/service_registry.h"

namespace veyra::import {
namespace {

constexpr double kMostDesignPixels = 1000000;  // a design's longest side, as checkPictureSize holds it

}  // namespace

std::unique_ptr<CImportFilterBase> makePdfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters&) {
  return std::make_unique<CImportFilterPDFReader>(owner, path);
}

CImportFilterPDFReader::CImportFilterPDFReader(CImportFilter& owner, const QString& path)
    : CImportFilterBase(owner, path) {}

CImportFilterPDFReader::~CImportFilterPDFReader() = default;

void CImportFilterPDFReader::OnReadImportHeader() {
  file_.Close();  // poppler reads the file itself
  doc_ = std::make_unique<pdf::PdfDocument>(path_);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  double res = 0.0;
  if (settings) VEYRA_CHECK(settings->GetImportRes(&res), settings.Get());
  resX_ = resY_ = clampResolution(res);
  doc_->layOut((kMostDesignPixels - 1) / resY_ * 72.0 / 25.4);
  const double w = std::ceil(doc_->widthPt() * 25.4 / 72.0 * resX_);
  const double h = std::ceil(doc_->heightPt() * 25.4 / 72.0 * resY_);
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
  doc_->alignTop(h / resY_ * 72.0 / 25.4);
  drop_ = 0.0;
  dropKind_ = DropKind_Side;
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
  VEYRA_CHECK(px.SetPDFSupportCallback(callback.Get()), &px);
  pdf::PdfIdentityMatrix matrix;
  std::uint64_t paths = 0, unmapped = 0;
  const pdf::PdfSkipped skipped = doc_->paint([&](pdf::PdfPaintedPath& p) {
    unsigned int howAdded = 0;
    std::uint64_t parseErrors = 0;
    VEYRA_CHECK(
        px.AppendPathObject(p.ops, reinterpret_cast<unsigned char*>(p.records.data()),
                            static_cast<unsigned int>(p.records.size()), matrix.data(), sizeof matrix.m, p.pen.get(),
                            p.stroke.space, p.stroke.values, p.stroke.separation, p.stroke.xyz, p.fill.space,
                            p.fill.values, p.fill.separation, p.fill.xyz, 4294967295u, &howAdded, &parseErrors),
        &px);
    ++paths;
    if (parseErrors) ++unmapped;
  });
  VEYRA_CHECK(px.SetPDFSupportCallback(nullptr), &px);
  if (paths == 0)
    VEYRA_THROW_TEXT(err::PictureDecoder,
                     QStringLiteral("%1: its pages hold no vector path (%2 pictures, %3 glyphs without an outline): "
                                    "the design takes the pages' paths and text only.")
                         .arg(path_)
                         .arg(skipped.pictures)
                         .arg(skipped.glyphs));
  const int pagesLeft = doc_->pageCount() - doc_->pagesLaidOut();
  QStringList left;
  const auto leftOut = [&left](std::uint64_t n, const char* what) {
    if (n) left << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what));
  };
  leftOut(skipped.pictures, "pictures");
  leftOut(skipped.glyphs, "glyphs without an outline");
  leftOut(skipped.patternPaints, "pattern paints");
  if (skipped.overLimit)
    left << QStringLiteral("the paths after the first %1, the most a design takes from one file")
                .arg(pdf::PdfDocument::kMostPaths);
  leftOut(unmapped, "paths without a colour the design can take");
  leftOut(static_cast<std::uint64_t>(pagesLeft), "pages beyond the design's longest side");
  if (!left.isEmpty())
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: %1: %2 paths imported from %3 of %4 pages; left out: %5")
                                     .arg(path_)
                                     .arg(paths)
                                     .arg(doc_->pagesLaidOut())
                                     .arg(doc_->pageCount())
                                     .arg(left.join(QStringLiteral(", "))));
}

void CImportFilterPDFReader::OnCleanUp() { doc_.reset(); }

void CImportFilterPDFReader::FillScreenColor(unsigned short, IBaseColor* colour, unsigned short) {
  const float white[3] = {100, 0, 0};
  float xyz[3] = {0, 0, 0};
  LabToXYZ(white, xyz);
  VEYRA_CHECK(colour->SetXYZ(xyz[0], xyz[1], xyz[2]), colour);
}

}  // namespace veyra::import
