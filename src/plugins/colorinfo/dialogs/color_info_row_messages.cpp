// What the rows of the item list and the list itself send the window (ControlMessageEvents):
// the rows send their clicks, toggle presses and drops to the window, their drag's start and
// end and the list its own drops to the list's pane, which hands them on.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>

#include "color_info_dialog.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/observer_events.h"
#include "package_dialog.h"
#include "ui/controls/frame/control_message.h"
#include "ui/items/rows/colorway_item.h"
#include "ui/items/rows/item.h"
#include "ui/items/rows/mask_item.h"

namespace veyra::colorinfo {

namespace {

using controls::ControlMessageEvent;

// Whether the point lies on a colorway or mask row: its own press brought up its menu already.
bool onItemRow(const QPoint& global) {
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
    if (dynamic_cast<items::CColorwayItem*>(w) || dynamic_cast<items::CMaskItem*>(w)) return true;
  return false;
}

}  // namespace

bool CColorInfoDialog::event(QEvent* e) {
  if (ControlMessageEvent::numberOf(e) >= 0 && e->type() != QEvent::Timer)
    if (auto* m = dynamic_cast<ControlMessageEvent*>(e); m && onMessage(m->number, m->wParam, m->lParam)) return true;
  return CResizingDialog::event(e);
}

bool CColorInfoDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == listPane_ && ControlMessageEvent::numberOf(e) >= 0 && e->type() != QEvent::Timer)
    if (auto* m = dynamic_cast<ControlMessageEvent*>(e); m && onMessage(m->number, m->wParam, m->lParam)) return true;
  return CResizingDialog::eventFilter(watched, e);
}

void CColorInfoDialog::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  if (e->reason() == QContextMenuEvent::Mouse && onItemRow(e->globalPos())) return;
  OnContextMenu(e->globalPos());
}

bool CColorInfoDialog::onMessage(int number, std::uintptr_t w, std::intptr_t l) {
  const auto guarded = [](auto&& body) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, body); };
  const auto nr = static_cast<unsigned short>(l);  // the colorway or the mask
  switch (number) {
    case items::item_msg::DragStart: guarded([&] { OnItemDragStart(unsigned(w), int(l)); }); return true;
    case items::item_msg::DragEnd: guarded([&] { OnItemDragEnd(); }); return true;
    case items::item_msg::DragEnter:
      guarded([&] { OnItemDragOver(reinterpret_cast<const QMimeData*>(w), reinterpret_cast<_ListDropNotify*>(l)); });
      return true;
    case items::item_msg::ItemDropped:
      guarded([&] { OnItemDrop(reinterpret_cast<const void*>(w), reinterpret_cast<const _ListDropNotify*>(l)); });
      return true;
    case items::item_msg::MouseMove: trackLeave(QCursor::pos()); return true;
    case items::colorway_msg::LeftPress: OnColorwayClicked(nr); return true;
    case items::colorway_msg::DoubleClick: OnColorwayDoubleClick(w != 0, nr); return true;
    case items::colorway_msg::RightPress: OnColorwayRightClick(nr); return true;
    case items::mask_msg::DoubleClick:
      guarded([&] { ShowMaskProperties(static_cast<unsigned short>(w)); });
      return true;
    case items::mask_msg::RightClick: OnMaskRightClick(static_cast<unsigned short>(w)); return true;
    case items::mask_msg::FocusChanged: OnMaskFocus(nr); return true;
    case items::mask_msg::EditPress: OnMaskEditPress(static_cast<unsigned char>(w & 0xFF), nr); return true;
    case items::mask_msg::MainPress: OnMaskMainPress(static_cast<unsigned char>(w & 0xFF), nr); return true;
    default: return false;
  }
}

// 0x5E0: the colorway becomes current; the current one's row is refreshed either way.
void CColorInfoDialog::OnColorwayClicked(unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!colorInfo_) return;
    if (colorway != currentColorway_) VEYRA_CHECK(colorInfo_->SetCurrentColorway(colorway, 1), colorInfo_.Get());
    RefreshColorwayItem(currentColorway_);
  });
}

// 0x5E1: in the thumbnail the colorway view opens; elsewhere the colorway's name window.
void CColorInfoDialog::OnColorwayDoubleClick(bool view, unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ != 0 || !design_) return;
    if (view)
      openColorwayView(colorway);
    else
      ShowColorwayProperties(colorway);
  });
}

void CColorInfoDialog::OnColorwayRightClick(unsigned short colorway) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ != 0) return;
    menuColorway_ = static_cast<short>(colorway);
    ShowColorwayMenu(QCursor::pos());
  });
}

// 0x61A: the menu of the row's mask.
void CColorInfoDialog::OnMaskRightClick(unsigned short mask) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    draggedMask_ = static_cast<short>(mask);
    ShowMaskMenu(QCursor::pos());
  });
}

// 0x61C: the mask is the focused one everywhere; the pages let go of their current items, and
// the current page puts the mask's window where its own property window was.
void CColorInfoDialog::OnMaskFocus(unsigned short mask) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    draggedMask_ = static_cast<short>(mask);
    for (CPackageDialog* page : pages_) {
      if (!page) continue;
      page->PrepareMaskChange();
      page->RefreshSelectedScreenItems();
      page->SetCurrentMask(static_cast<short>(mask));
    }
    ClearMaskItemFocus();
    SetMaskItemFocus(mask);
    OnPageSelectionKind(0, 0);
    if (CPackageDialog* page = packageDialog(currentPackage_)) page->ShowCurrentMask(true);
  });
}

void CColorInfoDialog::openColorwayView(unsigned short colorway) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(design_.As(&observing), design_.Get());
  unsigned short data = colorway;
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_OpenColorwayView, reinterpret_cast<unsigned char*>(&data),
                                         int(sizeof data)),
              observing.Get());
}

}  // namespace veyra::colorinfo
