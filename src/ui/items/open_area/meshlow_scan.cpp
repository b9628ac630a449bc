// The open-area window's scan: the pixel scan under its progress window, then each listed
// screen's number and open area, the open areas stored in the design and the two shares.
#include <QApplication>
#include <memory>

#include "framework/handler_catch.h"
#include "framework/interfaces/color_text_item.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/cancel_flag.h"
#include "ui/items/open_area/design_screens.h"
#include "ui/items/open_area/meshlow_dlg.h"
#include "ui/items/open_area/open_area_scan.h"
#include "ui/items/open_area/scan_progress_dlg.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::open_area {

void CMeshlowDlg::scan() {
  VEYRA_HANDLER_TRY
  runScan();
  VEYRA_HANDLER_CATCH
}

// The scan runs here, on the window's thread: the progress window is application modal, so
// the events let through between lines reach only it, and only when the percentage moves.
void CMeshlowDlg::runScan() {
  if (!design_) return;
  // A window manager passes over a tool window when the progress window goes and gives the
  // keyboard to the main window: it comes back here, where the scan was started.
  const bool wasActive = isActiveWindow();
  std::unique_ptr<CScanProgressDlg> progress(new CScanProgressDlg(this));
  progress_ = progress.get();
  progress->show();
  clearCancel();
  int shown = -1;
  const ScanTables t = scanOpenAreas(design_.Get(), minimumDotOn_, [&](unsigned int, int percent) {
    if (percent != shown) {
      shown = percent;
      progress->setProgress(percent);
      QApplication::processEvents();
    }
    return cancelRequested();
  });
  progress.reset();
  if (wasActive) activateWindow();
  counts_.assign(t.counts.begin(), t.counts.end());
  sums_.assign(t.counts.size(), 0.0);
  for (std::size_t i = 0; i < t.counts.size(); ++i) sums_[i] = t.sum(static_cast<unsigned short>(i));
  // Every screen of the package in its order; the open area of each goes into the design.
  const DesignScreens d = designScreens(design_.Get());
  const ComPtr<IScreenInfo> info = screenInfoOf(design_.Get());
  const auto n = static_cast<unsigned short>(t.counts.size());
  for (unsigned short i = 0; i < n; ++i) {
    const int position = d.positionOf(i);
    if (position < 0 || position > n - 1) continue;
    VEYRA_CHECK(info->SetMeshlow(i, percentOf(sums_[i], t.total)), info.Get());
  }
  for (int r = 0; r < itemCount(); ++r) {
    IColorTextItem* row = itemAt(r);
    short s = 0;
    VEYRA_CHECK(row->GetScreenNr(&s), row);
    if (s >= 0 && s < n) showScreen(row, static_cast<unsigned short>(s), t.total);
  }
  inkCoverage_->SetValueDb(fieldShare(t.inked, t.total));
  coveredArea_->SetValueDb(fieldShare(t.covered, t.total));
  VEYRA_CHECK(design_->SetModifiedFlag(1), design_.Get());
}

}  // namespace veyra::open_area
