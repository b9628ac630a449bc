// The mask rows' toggle drags: a press on a row's edit or main toggle grabs the mouse, every
// main toggle the pointer passes takes the pressed state, and the release writes into the
// design the masks whose row now differs from it. An edit drag only follows the pointer. And
// leaving the window: the keyboard focus goes back to the design view.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/veyra_view.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

constexpr int kLeaveCheckMs = 100;

// The press, move and release handlers log what fails (nothing is shown) and end the drag.
template <class Body>
bool logged(const char* handler, int line, Body&& body) {
  try {
    body();
    return true;
  } catch (const CVeyraException&) {
    logCaughtException(
        VEYRA_SOURCE_FILE, line,
        QStringLiteral("Error: Veyra-Exception during CColorInfoDialog::%1").arg(QLatin1String(handler)));
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, line,
                       QStringLiteral("Error: Exception during CColorInfoDialog::%1").arg(QLatin1String(handler)));
  }
  return false;
}

struct MaskRow {
  ComPtr<IMaskItem> item;
  ComPtr<IMaskCtl> element;
};

MaskRow maskRowAt(controls::harrowgate::CHarrowgateCtrl* list, unsigned int position) {
  MaskRow r;
  ComPtr<IScrollContainerItem> row;
  if (!list || FAILED(list->GetItem(position, row.ReleaseAndGetAddressOf())) || !row) return r;
  queryInterface(row.Get(), r.item.ReleaseAndGetAddressOf());
  queryInterface(row.Get(), r.element.ReleaseAndGetAddressOf());
  return r;
}

ComPtr<IMaskInfo> maskInfoOf(IPattern* design) {
  ComPtr<IMaskInfo> info;
  VEYRA_CHECK(design->GetMaskInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  return info;
}

_ESelectStatus toggleStatus(IMaskInfo* info, unsigned short mask) {
  _ESelectStatus status = SelectStatus_Off;
  VEYRA_CHECK(info->GetToggleStatusForMask(mask, &status), info);
  return status;
}

}  // namespace

void CColorInfoDialog::collectToggleRects(bool edit) {
  toggleRects_.assign(maskCount_, QRect());
  for (unsigned short i = 0; i < maskCount_; ++i)
    if (const MaskRow row = maskRowAt(list_, i); row.item)
      VEYRA_CHECK(edit ? row.item->GetEditToggleRect(&toggleRects_[i]) : row.item->GetMainToggleRect(&toggleRects_[i]),
                  row.item.Get());
}

// 0x615: the status read checks the mask exists; the drag changes nothing.
void CColorInfoDialog::OnMaskEditPress(unsigned char value, unsigned short mask) {
  if (!design_) return;
  const bool pressed = logged("OnMaskItemEditLButtonDown", __LINE__, [&] {
    toggleStatus(maskInfoOf(design_.Get()).Get(), mask);
    editToggleValue_ = value;
    collectToggleRects(true);
    editDrag_ = true;
    grabMouse();
  });
  if (!pressed) releaseMouse(), editDrag_ = false;
}

// 0x618: the pressed row has taken the state already; the others follow the pointer.
void CColorInfoDialog::OnMaskMainPress(unsigned char value, unsigned short mask) {
  if (!design_) return;
  const bool pressed = logged("OnMaskItemMainLButtonDown", __LINE__, [&] {
    toggleStatus(maskInfoOf(design_.Get()).Get(), mask);
    mainToggleValue_ = value;
    collectToggleRects(false);
    mainDrag_ = true;
    grabMouse();
  });
  if (!pressed) releaseMouse(), mainDrag_ = false;
}

void CColorInfoDialog::OnToggleDragMove(const QPoint& global) {
  if (!toggleDragActive() || !design_) return;
  const bool moved = logged("OnMouseMove", __LINE__, [&] {
    const ComPtr<IMaskInfo> info = maskInfoOf(design_.Get());
    for (std::size_t i = 0; i < toggleRects_.size(); ++i) {
      if (!toggleRects_[i].contains(global)) continue;
      const MaskRow row = maskRowAt(list_, unsigned(i));
      if (!row.item || !row.element) continue;
      unsigned short mask = 0;
      VEYRA_CHECK(row.element->get_MaskNr(&mask), row.element.Get());
      if (editDrag_)
        toggleStatus(info.Get(), mask);
      else
        VEYRA_CHECK(row.item->SetMainState(mainToggleValue_), row.item.Get());
    }
  });
  if (!moved) releaseMouse(), editDrag_ = mainDrag_ = false, toggleRects_.clear();
}

// A row whose main toggle differs from its mask's status gives the mask the row's state.
void CColorInfoDialog::OnToggleDragRelease() {
  if (!toggleDragActive()) return;
  logged("OnLButtonDown", __LINE__, [&] {
    if (!mainDrag_ || !design_) return;
    const ComPtr<IMaskInfo> info = maskInfoOf(design_.Get());
    for (unsigned short i = 0; i < maskCount_; ++i) {
      const MaskRow row = maskRowAt(list_, i);
      if (!row.item || !row.element) continue;
      unsigned short mask = 0;
      long on = 0;
      VEYRA_CHECK(row.element->get_MaskNr(&mask), row.element.Get());
      VEYRA_CHECK(row.item->GetMainState(&on), row.item.Get());
      if ((on != 0) != (toggleStatus(info.Get(), mask) == SelectStatus_On))
        VEYRA_CHECK(info->SetToggleStatusForMask(mask, on ? SelectStatus_On : SelectStatus_Off, 1), info.Get());
    }
  });
  toggleRects_.clear();
  editDrag_ = mainDrag_ = false;
  releaseMouse();
  if (maskRowsPending_) {
    maskRowsPending_ = false;
    scheduleMaskRows();
  }
}

void CColorInfoDialog::mouseMoveEvent(QMouseEvent* e) {
  const QPoint global = e->globalPosition().toPoint();
  OnToggleDragMove(global);
  CResizingDialog::mouseMoveEvent(e);
  trackLeave(global);
}

void CColorInfoDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnToggleDragRelease();
  CResizingDialog::mouseReleaseEvent(e);
}

// A move of a pixel or more starts the check, which ends once the pointer is over another window.
void CColorInfoDialog::trackLeave(const QPoint& global) {
  const QPoint at = mapFromGlobal(global);
  const bool same = lastMouse_ != QPoint(-1, -1) && (at - lastMouse_).manhattanLength() == 0;
  lastMouse_ = at;
  if (same || leaveTimer_.isActive()) return;
  leaveTimer_.start(kLeaveCheckMs);
}

void CColorInfoDialog::checkLeave() {
  const QPoint p = QCursor::pos();
  QWidget* under = QApplication::widgetAt(p);
  if (rect().contains(mapFromGlobal(p)) && under && (under == this || isAncestorOf(under))) return;
  leaveTimer_.stop();
  OnMouseLeave();
}

// The focus goes to the design view only from one of the window's own controls.
void CColorInfoDialog::OnMouseLeave() {
  lastMouse_ = QPoint(-1, -1);
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != this && !isAncestorOf(focus))) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QWidget* window = nullptr;
    if (const ComPtr<IVeyraView> view = command_.HostView(); view && SUCCEEDED(view->GetHwnd(&window)) && window)
      window->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace veyra::colorinfo
