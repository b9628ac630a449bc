/*
 * Hosts a mask control and two toggles in one row and turns their signals into messages for the
 * notify window. onInitItem makes the three controls, fills them from the design's mask
 * information and connects them last. The toggles hold their own state, so the getters and setters
 * read and write the controls. Geometry is worked out on demand: MoveItem marks it stale, and the
 * next paint, mouse move or toggle rectangle query runs layOut.
 */
#include "mask_item.h"

#include <QCursor>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/mask_info.h"
#include "item_parts.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/mask_tile/mask_tile.h"
#include "ui/controls/mask_tile/sub_mask_popup.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

using controls::flipmore::CFlipmoreCtrl;

CMaskItem::CMaskItem(int height, QWidget* notify, int model, short package, IPattern* design, short mask,
                     unsigned char option)
    : CItem(height, option, notify), model_(model), package_(package), mask_(mask) {
  setPattern(design);
}

CMaskItem::~CMaskItem() { ensureReleased(); }

HRESULT CMaskItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid == iid_of<IMaskItem>()) return *ppv = static_cast<IMaskItem*>(this), S_OK;
  // Before onInitItem has made the element, a request for IMaskCtl falls through to E_NOINTERFACE
  // with *ppv already null.
  if (riid == iid_of<IMaskCtl>() && element_) return element_->QueryInterface(riid, ppv);
  return E_NOINTERFACE;
}

void CMaskItem::onInitItem() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    IMaskCtl* ctl = nullptr;
    if (FAILED(controls::createControl(CLSID_MaskCtl, this, iid_of<IMaskCtl>(), reinterpret_cast<void**>(&ctl))) ||
        !ctl)
      VEYRA_THROW(err::CheckControlFailed);
    element_ = static_cast<controls::veilstone::CMaskCtl*>(ctl);
    element_->setObjectName(QStringLiteral("17007"));
    element_->setAccessibleName(QStringLiteral("Mask"));
    element_->show();
    // A row without a design stops here with the element made and both toggles still null, so the
    // methods below test each pointer before using it.
    if (!pattern()) VEYRA_THROW(err::NoDesign);
    ComPtr<IMaskInfo> info;
    VEYRA_CHECK(pattern()->GetMaskInfo(info.ReleaseAndGetAddressOf()), pattern());
    VEYRA_REQUIRE_IN(info.Get());
    // The number is stored signed but looked up unsigned, so -1 would ask for mask 65535.
    const auto nr = static_cast<unsigned short>(mask_);
    QString name;
    VEYRA_CHECK(info->GetName(nr, &name), info.Get());
    // GetMaskOverview gets a bare pointer and no length, so the buffer must have its full size
    // before the call.
    std::vector<unsigned char> overview(kMaskOverviewBytes);
    VEYRA_CHECK(info->GetMaskOverview(nr, overview.data()), info.Get());
    element_->put_MaskNr(nr);
    element_->put_MaskName(name);
    element_->SetMaskOverview(overview.data());
    _ESelectStatus toggle = SelectStatus_Off, selected = SelectStatus_Off;
    // The two statuses feed different toggles: the toggle status sets the main toggle, the
    // selected status the edit toggle.
    VEYRA_CHECK(info->GetToggleStatusForMask(nr, &toggle), info.Get());
    VEYRA_CHECK(info->GetSelectedStatusForMask(nr, &selected), info.Get());
    edit_ = makeToggle(this, 17005, QStringLiteral("MainToggle"), 17012, 17013);
    edit_->put_State(selected == SelectStatus_On);
    main_ = makeToggle(this, 17006, QStringLiteral("MainToggle"), 17010, 17011);
    main_->put_State(toggle == SelectStatus_On);
    element_->put_EnableFocus(1);
    // Connecting comes after the initial put_State calls, so a change signalled while the row is
    // being filled finds no listener and sends no message. It also needs all three pointers set.
    connectControls();
  });
  setItemKind(drag::ItemKind_Mask);
}

void CMaskItem::connectControls() {
  // The number is read from the element when a signal arrives, not captured here, so messages sent
  // after SetMaskNr carry the new mask.
  auto nr = [this] {
    unsigned short n = 0;
    element_->get_MaskNr(&n);
    return long(n);
  };
  element_->lButtonDoubleClicked().connect([this](long m) {
    if (tells(true)) sendToNotify(mask_msg::DoubleClick, std::uintptr_t(m), 0);
  });
  element_->rButtonClicked().connect([this](long m) {
    if (tells(true)) sendToNotify(mask_msg::RightClick, std::uintptr_t(m), 0);
  });
  // Focus changes pass tells(false) and so still go out in add-display mode, where the clicks and
  // toggle messages are held back; a locked row sends neither.
  element_->focusChanged().connect([this](long on, long m) {
    if (tells(false)) sendToNotify(mask_msg::FocusChanged, std::uintptr_t(on), m);
  });
  // A drag begun on the element drags the row.
  watchHostedMouse(element_);
  // Press, release and move go to the base item's drag handling and send no message. Only the move
  // is tested for the lock here.
  element_->lButtonClicked().connect([this](long) { pressFromHostedControl(); });
  element_->lButtonUp().connect([this](long) { releaseItem(); });
  element_->mouseMove().connect([this](long) {
    if (!locked()) moveFromHostedControl();
  });
  edit_->mouseButtonDown().connect([this, nr](short code) {
    // Other button codes are dropped. The state sent is the one the toggle holds when the press is
    // signalled.
    if (code == 1 && tells(true)) sendToNotify(mask_msg::EditPress, std::uintptr_t(toggleState(edit_)), nr());
  });
  edit_->stateChanged().connect([this, nr](long state) {
    if (tells(true)) sendToNotify(mask_msg::EditChanged, std::uintptr_t(state), nr());
  });
  main_->mouseButtonDown().connect([this, nr](short code) {
    if (code == 1 && tells(true)) sendToNotify(mask_msg::MainPress, std::uintptr_t(toggleState(main_)), nr());
  });
  main_->stateChanged().connect([this, nr](long state) {
    if (tells(true)) sendToNotify(mask_msg::MainChanged, std::uintptr_t(state), nr());
  });
}

// Within the class this member hides the free toggleState of item_parts.h, and it gives the same 0
// for a null toggle.
long CMaskItem::toggleState(CFlipmoreCtrl* t) const {
  long state = 0;
  if (t) t->get_State(&state);
  return state;
}

// ---- layout and painting

void CMaskItem::layOut() {
  // For a row 300 wide and 36 high, h is 18. The edit toggle spans x 2 to 21 and y 8 to 27, the
  // main toggle x 24 to 45 at the same height, and the element x 46 to 297 and y 2 to 33. A QRect
  // made from two points includes both corners, hence the + 1 after right() to reach the next free
  // column.
  const int h = height() / 2;
  editRect_ = QRect(QPoint(2, h - 10), QPoint(21, height() - h + 9));
  mainRect_ =
      QRect(QPoint(editRect_.right() + 1 + 2, editRect_.top()), QPoint(editRect_.right() + 24, editRect_.bottom()));
  elementRect_ = QRect(QPoint(mainRect_.right() + 1, 2), QPoint(width() - 3, height() - 3));
  if (edit_) edit_->setGeometry(editRect_);
  if (main_) main_->setGeometry(mainRect_);
  if (element_) element_->setGeometry(elementRect_);
  laidOut_ = true;
}

HRESULT CMaskItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // The hosted controls keep their old geometry until layOut runs again; update() schedules the
  // paint that does it.
  laidOut_ = false;
  update();
  return hr;
}

void CMaskItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
    if (!laidOut_) layOut();
  });
}

void CMaskItem::mouseMoveEvent(QMouseEvent* e) {
  // The hit test needs current rectangles, and a move may arrive before the first paint after
  // MoveItem.
  if (!laidOut_) layOut();
  // Moves outside the element's area, such as over the gap between the toggles, do not reach the
  // base class.
  if (enabled() && !locked() && elementRect_.contains(e->position().toPoint())) CItem::mouseMoveEvent(e);
}

// ---- the row's state

HRESULT CMaskItem::SetEnableItem(long enable) {
  VEYRA_COM_TRY
  setEnabledFlag(enable != 0);
  // Both toggles follow the row, which replaces whatever SetMainEnable or SetEditDisabled had set
  // before.
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->put_Enable(enable != 0);
  if (element_) VEYRA_CHECK(element_->put_EnableControl(enable != 0), static_cast<IMaskCtl*>(element_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskItem::SetAddDisplayMode(long mode) {
  CItem::SetAddDisplayMode(mode);
  // A non-zero mode disables both toggles and mode 0 enables both; the element is left alone.
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->put_Enable(mode == 0);
  return S_OK;
}

// Reads locked() instead of taking an argument, so the base's flag must have its new value before
// this runs.
void CMaskItem::onLockItem() {
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->LockControl(locked());
  if (element_) element_->LockControl(locked());
}

HRESULT CMaskItem::SetMainState(long state) {
  // The state is written only when it differs, with any non-zero value counting as 1: state 5 on a
  // toggle at 1 changes nothing.
  if (main_ && toggleState(main_) != (state != 0)) main_->put_State(state != 0);
  return S_OK;
}

HRESULT CMaskItem::GetMainState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(main_);
  return S_OK;
}

HRESULT CMaskItem::SetMainEnable(long enable) {
  long now = 0;
  // If the current flag can't be read, the toggle is left as it is.
  if (main_ && SUCCEEDED(main_->get_Enable(&now)) && (now != 0) != (enable != 0)) main_->put_Enable(enable != 0);
  return S_OK;
}

HRESULT CMaskItem::GetMainEnable(long* out) {
  if (!out) return E_POINTER;
  *out = 0;
  if (main_) main_->get_Enable(out);
  return S_OK;
}

HRESULT CMaskItem::SetEditState(long state) {
  if (edit_ && toggleState(edit_) != (state != 0)) edit_->put_State(state != 0);
  return S_OK;
}

HRESULT CMaskItem::GetEditState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(edit_);
  return S_OK;
}

HRESULT CMaskItem::SetEditDisabled(long disabled) {
  // The sense is inverted against SetMainEnable: a non-zero argument turns the toggle off.
  if (edit_) edit_->put_Enable(disabled == 0);
  return S_OK;
}

HRESULT CMaskItem::GetEditDisabled(long* out) {
  if (!out) return E_POINTER;
  // Starting at 1 makes a row without an edit toggle answer 0, not disabled.
  long enabled = 1;
  if (edit_) edit_->get_Enable(&enabled);
  *out = enabled == 0;
  return S_OK;
}

HRESULT CMaskItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern();
  return S_OK;
}

// The stored number goes into the drag record and the element's into the messages, so both are
// set. The name and overview stay those onInitItem loaded. Called before onInitItem, it decides
// which mask is loaded.
HRESULT CMaskItem::SetMaskNr(short mask) {
  mask_ = mask;
  if (element_) element_->put_MaskNr(static_cast<unsigned short>(mask));
  return S_OK;
}

HRESULT CMaskItem::GetEditToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  // Without this, a query between MoveItem and the next paint would return the rectangle of the
  // old size.
  if (!laidOut_) layOut();
  *out = globalRect(this, editRect_);
  return S_OK;
}

HRESULT CMaskItem::GetMainToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  if (!laidOut_) layOut();
  *out = globalRect(this, mainRect_);
  return S_OK;
}

// ---- the record

void CMaskItem::onSetDataObject(QMimeData* data) {
  drag::MaskItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.modelNumber = model_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  r.maskNumber = static_cast<std::uint16_t>(mask_);
  drag::writeDragRecord(data, drag::kMaskItem, r);
}

void CMaskItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  // A locked row refuses the drop before any data is read.
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  // Without a mask record in the data nothing is forwarded, and the effect stays as set above.
  if (const auto r = drag::readDragRecord<drag::MaskItemRecord>(data, source, drag::kMaskItem))
    forwardDrop(&*r, effect);
}

}  // namespace veyra::items
