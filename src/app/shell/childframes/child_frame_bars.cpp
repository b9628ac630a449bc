// The child frame's further docking bars and the placement of all its bars in the settings.
#include <QGuiApplication>
#include <QScreen>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/child_frame_placement.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/dialog_sizing_bar.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::app {

// Makes a bar for the given dialog, docks it on the side worked out from the stored style or the
// caller's place, and returns the index by which the other bar methods find it.
int CChildFrame::CreateDockingBar(int kind, QWidget* dialog, int dialogId, const QString& name,
                                  Qt::DockWidgetArea place) {
  // Without a settings store the style stays -1, which vectorInfoPlacement answers with the
  // caller's place.
  int style = -1, x = 0, y = 0;
  if (kind == kVectorInfoKind) {
    if (const auto s = settingsStoreOrNone()) {
      s->GetDockVectorInfoStyle(&style);
      s->GetDockVectorInfoPos(&x, &y);
    }
  }
  const BarPlacement p = kind == kVectorInfoKind ? vectorInfoPlacement(style, place) : BarPlacement{place, false};
  const int index = dockingBarCount();
  auto* bar = new CDialogSizingBar(dialog, dialogId, name, this);
  bar->setObjectName(QString::number(kFirstDockingBarId + index));
  bar->setAllowedAreas(Qt::AllDockWidgetAreas);
  bar->setShowListener([this](bool shown) { barShown(shown); });
  // Below the last bar on that side (or the colour-information bar), else on the side.
  CDialogSizingBar* above = nullptr;
  // The search runs from the newest bar back. Entries whose bar was deleted are null and passed
  // over; a hidden bar still counts, as only its side and floating state are asked.
  for (auto it = bars_.rbegin(); it != bars_.rend() && !above; ++it)
    if (*it && dockWidgetArea(*it) == p.area && !(*it)->isFloating()) above = *it;
  if (!above && dockWidgetArea(colorInfo_) == p.area && !colorInfo_->isFloating()) above = colorInfo_;
  if (above)
    splitDockWidget(above, bar, Qt::Vertical);
  else
    addDockWidget(p.area, bar);
  // Both lists grow together, because BroadcastToBars and DestroyWindow read the kind by the bar's
  // index.
  bars_.emplace_back(bar);
  kinds_.push_back(kind);
  if (p.floating) placeFloating(bar, QPoint(x, y));
  // The kind plays no part here. The view follows with ShowDockingBar, which shows the bar
  // whatever the design holds.
  bar->setVisible(designHasVectorObjects());
  return index;
}

// Null for -1, for an index past the end and for a bar already deleted, so showing or hiding such
// an index does nothing.
CDialogSizingBar* CChildFrame::dockingBar(int index) const {
  if (index < 0 || index >= dockingBarCount()) return nullptr;
  return bars_[static_cast<std::size_t>(index)];
}

void CChildFrame::ShowDockingBar(int index) {
  if (CDialogSizingBar* bar = dockingBar(index)) {
    UpdateCaptions();
    // Read before show(), which clears the hidden state; a bar that was already open keeps its
    // height.
    const bool opening = bar->isHidden();
    bar->show();
    if (opening) openAtContentHeight(bar);
  }
}

void CChildFrame::HideDockingBar(int index) {
  if (CDialogSizingBar* bar = dockingBar(index)) bar->hide();
}

bool CChildFrame::designHasVectorObjects() const {
  IPattern* design = view_->pattern();
  ComPtr<IVectorObjList> list;
  unsigned int n = 0;
  if (!design || FAILED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) || !list) return false;
  return SUCCEEDED(list->GetNrOfObjects(&n)) && n > 0;
}

void CChildFrame::DestroyWindow() {
  frameList().removeAll(this);
  const auto s = settingsStoreOrNone();
  if (!s) return;
  auto placementOf = [this](CDialogSizingBar* bar) { return BarPlacement{dockWidgetArea(bar), bar->isFloating()}; };
  const BarPlacement ci = placementOf(colorInfo_);
  // Only a floating bar has a position worth keeping; a docked one stores 0, 0.
  const QPoint at = ci.floating ? colorInfo_->pos() : QPoint();
  s->SetDockColorInfoStyle(colorInfoStyle(ci));
  s->SetDockColorInfoPos(at.x(), at.y());
  // Runs from last to first, so with vector bars at 0 and 2 the placement of bar 0 is written last
  // and stays.
  for (std::size_t i = bars_.size(); i-- > 0;) {
    if (!bars_[i] || kinds_[i] != kVectorInfoKind) continue;
    const BarPlacement p = placementOf(bars_[i]);
    const QPoint pos = p.floating ? bars_[i]->pos() : QPoint();
    s->SetDockVectorInfoStyle(vectorInfoStyle(p));
    s->SetDockVectorInfoPos(pos.x(), pos.y());
  }
}

}  // namespace veyra::app
