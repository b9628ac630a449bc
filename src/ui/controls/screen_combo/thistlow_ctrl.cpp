// The screen combo's state, its interfaces and the selection messages from its drop-down.
#include "thistlow_ctrl.h"

#include <QMenu>

#include "combo_messages.h"
#include "drop_down.h"
#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/out_param.h"
#include "framework/scope_exit.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::thistlow {

VEYRA_REGISTER_CONTROL(CThistlowCtrl, CLSID_ThistlowCtrl, "Thistlow.ThistlowCtrl.1", "Thistlow.ThistlowCtrl")

namespace {

// A getter: the value through the out-parameter, error 7 recorded for none.
template <class T>
HRESULT hand(CQVErrorImpl& errors, T* out, const T& value) {
  // Getters that pass through here record this helper's line number with an error, not the line of
  // the getter.
  return comGuard(errors, VEYRA_SOURCE_FILE, __LINE__, [&] { put(out, value); });
}

}  // namespace

CThistlowCtrl::CThistlowCtrl(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background before a paint event, so the paint code has to cover the
  // whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  // The first move after a press starts the drag sequence also without the button.
  setMouseTracking(true);
  dropDown_ = new CDropDown(this);
  // The modes' defaults stand in this class; handing them over here makes both sides start alike,
  // and the setters below keep passing changes on.
  dropDown_->setSortMode(sort_);
  dropDown_->setCreateMode(create_);
  dropDown_->setType(type_);
  dropDown_->hide();
  menu_ = new QMenu(this);
  QAction* remove = menu_->addAction(QStringLiteral("Delete"));
  remove->setData(kDeleteCommand);
  QObject::connect(remove, &QAction::triggered, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { deleteSelected(); }); });
  setAcceptDrops(true);
  // Goes along with setAcceptDrops, so that RevokeDragDrop knows whether there is anything to
  // withdraw.
  dropTarget_ = true;
}

CThistlowCtrl::~CThistlowCtrl() {
  // The sinks must come off while info_ and design_ still hold their objects; these members
  // release them only after the destructor's body.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: the screen combo's design"), [&] {
    if (info_) observe(info_.Get(), observingInfo_, false);
    if (design_) observe(design_.Get(), observingDesign_, false);
  });
  // Deleted in the body, the drop-down goes while this class's members still exist; the base class
  // destructors run after those are gone.
  delete dropDown_;
}

// ---- IThistlowCtrl

HRESULT CThistlowCtrl::GetCurSelControlNr(short* out) { return hand(*this, out, selection_); }
// Same value as GetCurSelControlNr: a screen from 0 up, -1 for the picture, -2 for no selection.
HRESULT CThistlowCtrl::GetCurSelScreenNr(short* out) { return hand(*this, out, selection_); }

// Turns a selection number into the drop-down's call: -1 (the picture) goes as kind 2, 5 as kind 0
// with 5. Below -1, as with -2, nothing happens. selection_ isn't written here; onSelected does
// that when the Selected message comes in.
void CThistlowCtrl::confirm(short n) {
  if (n == -1)
    dropDown_->confirmSelection(2, -1);
  else if (n >= 0)
    dropDown_->confirmSelection(0, n);
}

HRESULT CThistlowCtrl::SetCurSelControlNr(short n) {
  VEYRA_COM_TRY
  confirm(n);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The picture is an entry but not a screen: with 5 entries, one of them the picture, this gives 4
// and GetNrOfItems 5.
HRESULT CThistlowCtrl::GetNrOfScreens(unsigned short* out) {
  VEYRA_COM_TRY
  const int n = dropDown_->itemCount() - (dropDown_->hasPicture() ? 1 : 0);
  put(out, static_cast<unsigned short>(n));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::GetNrOfItems(unsigned short* out) {
  VEYRA_COM_TRY
  put(out, static_cast<unsigned short>(dropDown_->itemCount()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::SetPackageNr(unsigned short package) {
  package_ = package;
  dropDown_->setPackage(package);
  return S_OK;
}

HRESULT CThistlowCtrl::GetPackageNr(unsigned short* out) { return hand(*this, out, package_); }

HRESULT CThistlowCtrl::AddScreen(unsigned short screen) {
  VEYRA_COM_TRY
  const auto n = static_cast<short>(screen);
  dropDown_->addScreen(n);
  // Set before confirm, so the new screen is already the current one for whatever confirm sets
  // off.
  selection_ = n;
  confirm(n);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Leaves selection_ alone; onRemoved adjusts it when a RemoveEntry message reaches this control.
HRESULT CThistlowCtrl::RemoveScreen(unsigned short screen) {
  VEYRA_COM_TRY
  ControlMessageEvent::send(dropDown_, msg::RemoveEntry, screen);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A repeated call, or one in another type, changes nothing and still returns S_OK, so this adds no
// second picture.
HRESULT CThistlowCtrl::AddPicture() {
  VEYRA_COM_TRY
  if (type_ != eThistlowType_ScreensAndPicture || dropDown_->hasPicture()) return S_OK;
  dropDown_->addPicture();
  selection_ = -1;
  confirm(-1);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::RemovePicture() {
  VEYRA_COM_TRY
  if (type_ == eThistlowType_ScreensAndPicture) ControlMessageEvent::send(dropDown_, msg::RemoveEntry, 0xFFFF);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// selection_ becomes -2 before the entries go. A RemoveEntry message arriving meanwhile for a
// screen or the picture then doesn't match it in onRemoved, and no remaining entry gets selected
// halfway through.
HRESULT CThistlowCtrl::RemoveAll() {
  VEYRA_COM_TRY
  selection_ = -2;
  dropDown_->removeScreenItems();
  ControlMessageEvent::send(dropDown_, msg::RemoveEntry, 0xFFFF);
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// -2 stands for every screen as far as the face is concerned. With screen 3 selected, 3 and -2
// repaint the face, while 5 reaches the drop-down only.
HRESULT CThistlowCtrl::UpdateUI(short screen) {
  VEYRA_COM_TRY
  if (screen == selection_ || screen == -2) update();
  dropDown_->removeStale();
  dropDown_->refresh(screen);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Observing ends before the pointers are reset, since observe needs the objects. A later
// SetPattern can attach a design again, but it doesn't turn drops back on.
HRESULT CThistlowCtrl::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  RevokeDragDrop();
  if (info_) observe(info_.Get(), observingInfo_, false);
  if (design_) observe(design_.Get(), observingDesign_, false);
  info_.Reset();
  design_.Reset();
  dropDown_->removeAllItems();
  dropDown_->setDesign(nullptr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::RevokeDragDrop() {
  VEYRA_COM_TRY
  if (dropTarget_) {
    setAcceptDrops(false);
    dropTarget_ = false;
  }
  dropDown_->revokeListDragDrop();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::SetAllModes(_EThistlowBoxSortMode sort, _EThistlowBoxCreateMode create, EThistlowBoxType type,
                                   _EThistlowBoxPackageChangeMode packageChange) {
  // The three setters also inform the drop-down; the package change mode is kept in this class
  // alone.
  SetSortMode(sort);
  SetCreateMode(create);
  SetType(type);
  packageChange_ = packageChange;
  return S_OK;
}

HRESULT CThistlowCtrl::GetAllModes(_EThistlowBoxSortMode* sort, _EThistlowBoxCreateMode* create, EThistlowBoxType* type,
                                   _EThistlowBoxPackageChangeMode* packageChange) {
  VEYRA_COM_TRY
  put(sort, sort_);
  put(create, create_);
  put(type, type_);
  put(packageChange, packageChange_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::SetSortMode(_EThistlowBoxSortMode mode) {
  sort_ = mode;
  dropDown_->setSortMode(mode);
  return S_OK;
}
HRESULT CThistlowCtrl::GetSortMode(_EThistlowBoxSortMode* out) { return hand(*this, out, sort_); }
HRESULT CThistlowCtrl::SetCreateMode(_EThistlowBoxCreateMode mode) {
  create_ = mode;
  dropDown_->setCreateMode(mode);
  return S_OK;
}
HRESULT CThistlowCtrl::GetCreateMode(_EThistlowBoxCreateMode* out) { return hand(*this, out, create_); }
HRESULT CThistlowCtrl::SetType(EThistlowBoxType type) {
  type_ = type;
  dropDown_->setType(type);
  return S_OK;
}
HRESULT CThistlowCtrl::GetType(EThistlowBoxType* out) { return hand(*this, out, type_); }
HRESULT CThistlowCtrl::SetPackageChangeMode(_EThistlowBoxPackageChangeMode mode) {
  packageChange_ = mode;
  return S_OK;
}
HRESULT CThistlowCtrl::GetPackageChangeMode(_EThistlowBoxPackageChangeMode* out) {
  return hand(*this, out, packageChange_);
}
HRESULT CThistlowCtrl::SetAllowBG(long allow) {
  allowBG_ = allow;
  return S_OK;
}
HRESULT CThistlowCtrl::GetAllowBG(long* out) { return hand(*this, out, allowBG_); }
HRESULT CThistlowCtrl::SetEnableControl(long enable) {
  // Kept as the raw long, so GetEnableControl returns exactly what was set, -1 as -1;
  // EnableContextMenu reduces its value to a bool.
  enabled_ = enable;
  update();
  return S_OK;
}
HRESULT CThistlowCtrl::GetEnableControl(long* out) { return hand(*this, out, enabled_); }
HRESULT CThistlowCtrl::EnableContextMenu(long enable) {
  contextMenuEnabled_ = enable != 0;
  return S_OK;
}
HRESULT CThistlowCtrl::SetAllowVirtual(long allow) {
  allowVirtual_ = allow;
  return S_OK;
}

// ---- ICustomThistlowCtrl

HRESULT CThistlowCtrl::GetPattern(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The temporary pointer takes a reference and Detach passes it to the caller, who must release
  // it. Without a design the result is null with S_OK.
  if (design_) *out = ComPtr<IUnknown>(design_.Get()).Detach();
  return S_OK;
}

// The new object is queried for IPattern before any state changes, so one that lacks the interface
// leaves the present design in place. Setting the same design again, or null when there is none,
// returns early without registering the sinks anew.
HRESULT CThistlowCtrl::SetPattern(IUnknown* unknown) {
  VEYRA_COM_TRY
  ComPtr<IPattern> design;
  if (unknown) VEYRA_CHECK(queryInterface(unknown, &design), unknown);
  if (design.Get() == design_.Get()) return S_OK;
  // Another design: the old one and its colour information are let go first, so no sink of
  // this control stays registered with them.
  if (info_) observe(info_.Get(), observingInfo_, false);
  if (design_) observe(design_.Get(), observingDesign_, false);
  info_.Reset();
  design_ = design;
  if (!design_) {
    dropDown_->setDesign(nullptr);
    return S_OK;
  }
  observe(design_.Get(), observingDesign_, true);
  VEYRA_CHECK(design_->GetColorInfo(info_.ReleaseAndGetAddressOf()), design_.Get());
  if (info_) observe(info_.Get(), observingInfo_, true);
  // Comes last, when design_ and info_ are both in place, so the drop-down never gets a design
  // this control hasn't taken over yet.
  dropDown_->setDesign(design_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- ITrashCB

HRESULT CThistlowCtrl::OnRemoveItem() {
  VEYRA_COM_TRY
  if (selection_ == -1 && dropDown_->hasPicture())
    ControlMessageEvent::send(dropDown_, msg::RemoveEntry, 0xFFFF);
  else if (selection_ >= 0 && dropDown_->contains(selection_))
    ControlMessageEvent::send(dropDown_, msg::RemoveEntry, static_cast<std::uint16_t>(selection_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CThistlowCtrl::OnQueryRemoveItem(int* allowed) { return putOrPointer(allowed, 1); }

// Hands out the current design only, and only under its own id; an id from a design replaced since
// then gets E_INVALIDARG and a null pointer.
HRESULT CThistlowCtrl::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (design_ && drag::isObject(design_.Get(), id)) return design_->QueryInterface(riid, ppv);
  return E_INVALIDARG;
}

// ---- the drop-down's messages

bool CThistlowCtrl::event(QEvent* e) {
  // Both checks must hold before the cast below, because other Qt events pass through here too.
  if (ControlMessageEvent::numberOf(e) >= 0 && e->type() >= QEvent::User) {
    auto& m = static_cast<ControlMessageEvent&>(*e);
    onMessage(m);
    return true;
  }
  return QWidget::event(e);
}

void CThistlowCtrl::onMessage(ControlMessageEvent& m) {
  // The low 16 bits are read as signed, undoing the senders' casts: 0xFFFF becomes -1 (the
  // picture), 0xFFFE becomes -2 (no selection), 3 stays 3.
  const auto n = static_cast<short>(static_cast<std::uint16_t>(m.wParam));
  switch (m.number) {
    case msg::FocusLost:
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
        open_ = false;
        killFocus_.fire();
      });
      break;
    case msg::RemoveEntry: handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onRemoved(n); }); break;
    case msg::Selected: onSelected(n); break;
    case msg::Added: handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onAdded(n); }); break;
    case msg::RightButton:
      if (contextMenuEnabled_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { showContextMenu(QCursor::pos()); });
      break;
    // An unknown number leaves the result as it was; known ones set it to 1, even a right click
    // while the menu is disabled.
    default: return;
  }
  m.result = 1;
}

void CThistlowCtrl::onRemoved(short n) {
  removeItem_.fire(selection_);
  if (n != selection_) return;
  // The first remaining entry takes over, so the removed one must have left the list by now. If 4
  // goes from 4 and 7, 7 is selected; an empty list gives -2. Sending Selected to this control
  // takes the same path as a user's choice, so hosts hear itemSelected, also with -2.
  const short first = dropDown_->itemCount() > 0 ? dropDown_->numberAt(0) : short(-2);
  ControlMessageEvent::send(this, msg::Selected, static_cast<std::uint16_t>(first));
  update();
}

void CThistlowCtrl::onSelected(short n) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    tolerating(err::Silent, [&] {
      // Stored before the event fires, so a host that asks for the selection in its handler gets
      // the new number.
      selection_ = n;
      dropDown_->setSelectionMark(n);
      // The mark lasts only while the hosts are told; the scope exit resets it to -1 even if one
      // of their handlers throws.
      ScopeExit unmark([&] { dropDown_->setSelectionMark(-1); });
      update();
      itemSelected_.fire(n);
    });
  });
}

void CThistlowCtrl::onAdded(short n) {
  // The added entry becomes the selection before hosts hear of it; itemSelected isn't fired here.
  selection_ = n;
  update();
  addItem_.fire(n);
}

}  // namespace veyra::controls::thistlow
