/*
 * Copies a print job's settings into members, then works out the printer's facts and the page grid
 * and prints one document per colorway. VeyraSetJob has to come before VeyraStartJob, which reads
 * the stored members and not the job. The page list is kept as a pointer, not a copy, so its
 * memory must stay valid until the run ends. The grid is computed once and shared by all
 * colorways.
 */
#include "print_engine.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/scope_exit.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ulvaran_texts.h"

namespace veyra::print {

namespace {
// Atomic because one thread sets it while the print worker reads it; 1080 holds until a positive
// height is set.
std::atomic<int> screenHeight{1080};
}  // namespace

void SetScreenHeightForPrinting(int pixels) {
  if (pixels > 0) screenHeight = pixels;
}
int ScreenHeightForPrinting() { return screenHeight; }

HRESULT CUlvaran::VeyraSetJob(IPrinterJob* job) {
  VEYRA_COM_TRY
  setJob(job);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CUlvaran::VeyraStartJob() {
  VEYRA_COM_TRY
  startJob();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The interfaces are dropped before anything is read, so a job that fails halfway does not leave
// the previous printer or design behind for startJob.
void CUlvaran::setJob(IPrinterJob* job) {
  VEYRA_REQUIRE_IN(job);
  printer_.Reset();
  design_.Reset();
  progress_.Reset();
  VEYRA_CHECK(job->GetPagesToPrint(&pages_, &pageCount_), job);
  // A negative count, or a count without a list, becomes 0, which selected() takes as all pages.
  if (pageCount_ < 0 || (pageCount_ > 0 && !pages_)) pageCount_ = 0;
  VEYRA_CHECK(job->GetPrinterObj(printer_.ReleaseAndGetAddressOf()), job);
  VEYRA_CHECK(job->GetFenwarp(progress_.ReleaseAndGetAddressOf(), &cmdId_), job);
  VEYRA_CHECK(job->GetPattern(design_.ReleaseAndGetAddressOf()), job);
  VEYRA_CHECK(job->GetFontName(&fontName_), job);
  VEYRA_CHECK(job->GetTitle(&title_), job);
  VEYRA_CHECK(job->GetComment(&comment_), job);
  VEYRA_CHECK(job->GetPOHeightFP(&poHeight_), job);
  VEYRA_CHECK(job->GetPOWidthFP(&poWidth_), job);
  VEYRA_CHECK(job->GetStartXFP(&startX_), job);
  VEYRA_CHECK(job->GetStartYFP(&startY_), job);
  VEYRA_CHECK(job->GetScaleFactor(&scale_), job);
  long on = 0, other = 0;
  VEYRA_CHECK(job->IsHeaderToPrint(&on), job);
  header_ = on != 0;
  VEYRA_CHECK(job->IsColorBlockToPrint(&on), job);
  colourBlock_ = on != 0;
  VEYRA_CHECK(job->IsColorNameToPrint(&on), job);
  colourName_ = on != 0;
  VEYRA_CHECK(job->IsMeshlowToPrint(&on), job);
  meshlow_ = on != 0;
  VEYRA_CHECK(job->IsOnePageUsed(&on), job);
  onePage_ = on != 0;
  VEYRA_CHECK(job->IsGammutToPrint(&on, &other), job);
  printerGamut_ = on != 0;
  monitorGamut_ = other != 0;
  VEYRA_CHECK(job->GetFontFactor(&fontFactor_), job);
  int colorways = 0;
  VEYRA_CHECK(job->GetNumberOfColorwaysToPrint(&colorways), job);
  VEYRA_CHECK(job->GetHeaderCells(cells_.data()), job);
  VEYRA_CHECK(job->GetHeaderFonts(fonts_.data()), job);
  std::uint32_t colours[kHeaderLines] = {};
  VEYRA_CHECK(job->GetHeaderColors(colours), job);
  // Splits each 32-bit colour into four bytes, lowest first, whatever the machine's byte order:
  // 0x00112233 is stored as 33 22 11 00.
  for (int i = 0; i < kHeaderLines; ++i)
    for (int b = 0; b < 4; ++b) colourBytes_[std::size_t(4 * i + b)] = (colours[i] >> (8 * b)) & 0xFF;
  VEYRA_CHECK(job->GetHeaderHeightMM(&headerMm_), job);
  VEYRA_CHECK(job->GetLogo(&logoPath_, &logoOrientation_), job);
  // Sized before the call because GetColorwaysToPrint gets a bare pointer to fill. A negative
  // count gives an empty list, and startJob then returns at once.
  colorways_.assign(std::size_t(std::max(0, colorways)), 0);
  if (!colorways_.empty()) VEYRA_CHECK(job->GetColorwaysToPrint(colorways_.data()), job);
}

void CUlvaran::startJob() {
  if (colorways_.empty()) return;  // nothing to print, and no surface
  VEYRA_REQUIRE_IN(printer_.Get());
  VEYRA_REQUIRE_IN(design_.Get());
  Printer pr;
  char flag = 0;
  VEYRA_CHECK(printer_->IsFilePrinter(&flag), printer_.Get());
  pr.file = flag != 0;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  double offX = 0, offY = 0;
  VEYRA_CHECK(printer_->GetPrintableAreaInfo(&offX, &offY, &pr.widthIn, &pr.heightIn), printer_.Get());
  VEYRA_CHECK(printer_->IsLab(&flag), printer_.Get());
  pr.lab = flag != 0;
  // A file printer reports fractional resolutions, a queue whole ones; both go on as double, so
  // the geometry has one path.
  if (pr.file) {
    VEYRA_CHECK(printer_->GetResolutionDbDPI(&pr.dpiX, &pr.dpiY), printer_.Get());
  } else {
    unsigned int x = 0, y = 0;
    VEYRA_CHECK(printer_->GetResolutionDPI(&x, &y), printer_.Get());
    pr.dpiX = x;
    pr.dpiY = y;
  }
  GeometryInput in;
  in.dpiX = pr.dpiX;
  in.dpiY = pr.dpiY;
  VEYRA_CHECK(raw->GetResX(&in.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&in.resY), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&in.heightPix), raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&in.widthPix), raw.Get());
  in.scale = scale_;
  in.startX = startX_;
  in.startY = startY_;
  in.printedWidth = poWidth_;
  in.printedHeight = poHeight_;
  in.headerMm = headerMm_;
  in.printableWidthIn = pr.widthIn;
  in.printableHeightIn = pr.heightIn;
  const PageGeometry g = ComputeGeometry(in);
  if (!g.printable())
    VEYRA_THROW_TEXT(err::NothingToPrint, QStringLiteral("The printable area or the printed area is empty."));
  const std::vector<Tile> tiles = ComputeTiles(g);
  if (pr.file) {
    VEYRA_CHECK(printer_->IsUsedPaperSize(&flag), printer_.Get());
    // A bare print-out without paper, or on one page, makes the file exactly as large as the
    // printed area. Otherwise the file has the page's size, and headerDev is added back because
    // pageH was reduced by it: a pageH of 6800 with a header of 200 gives 7000.
    if ((!flag || onePage_) && !header_ && !colourBlock_)
      VEYRA_CHECK(printer_->SetFilePixel(unsigned(g.W), unsigned(g.H)), printer_.Get());
    else
      VEYRA_CHECK(printer_->SetFilePixel(unsigned(g.pageW), unsigned(g.pageH + g.headerDev)), printer_.Get());
  }
  VEYRA_CHECK(printer_->GetUseICC(&flag), printer_.Get());
  pr.useICC = flag != 0;
  // The surface goes with the job, whether it ended or failed.
  const ScopeExit release([this] { surface_.Reset(); });
  // A throw from one colorway ends the job, and the colorways after it are not printed.
  for (const int c : colorways_) printColorway(c, pr, g, tiles);
}

}  // namespace veyra::print
