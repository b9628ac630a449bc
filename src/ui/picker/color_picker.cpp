/*
 * Keeps one current colour, with its names and properties, in step with the dialog, the pick
 * target and the spectrophotometer. The interface calls that touch this state run their bodies
 * through onUiThread, so the private helpers can count on the user-interface thread and may throw.
 * Colours come in through the setters, from the target in pullTargetColour and from the device in
 * handleEvent; they go out through the dialog's ShowColor and the target's SetColorXYZ.
 * finalConstruct makes the dialog and ReleaseAllInterfaces deletes it, so the calls test dialog_
 * before they use it.
 */
#include "color_picker.h"

#include <QApplication>
#include <QMainWindow>
#include <QThread>
#include <cstring>

#include "color_dialog.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/spectro_photometer.h"
#include "platform/class_table.h"
#include "platform/com_creation.h"
#include "services/service_registry/service_registry.h"

namespace veyra::picker {

namespace {

constexpr unsigned long kBlack = 0;
constexpr unsigned long kDialogFlags = 258;

// The application's main window: the first main window among the top-level windows.
QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  return nullptr;
}

// Identifies an object by its observer id instead of its pointer. An event names its source by
// this id, and SetPattern uses it to see that two pointers mean the same design.
unsigned long observerIdOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  VEYRA_CHECK(queryInterface(object, &sink), object);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

bool onTheUiThread() {
  // Without an application object there is no queue to post to, so the calling thread counts as
  // the right one.
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace

VEYRA_REGISTER_CLASS(CColorPicker, "{5118685F-307E-11D4-953E-00902788D7C1}", "Dabblepot.ColorPicker.1",
                     "Dabblepot.ColorPicker", "")

CColorPicker::CColorPicker() : ComObject(true) {}

CColorPicker::~CColorPicker() {
  // Goes through onUiThread, so the dialog is deleted on its own thread even when the last
  // reference is dropped on another one.
  ReleaseAllInterfaces();
  RemoveAllObservers();
}

HRESULT CColorPicker::finalConstruct() {
  try {
    fetchSpectro();
    dialog_ = new CVeyraColorDialog(kBlack, kDialogFlags, mainWindow());
    // The dialog can go before the picker does; the picker then carries on without a window.
    dialog_->gone = [this] { dialog_ = nullptr; };
    dialog_->SetColorPicker(this);
    return S_OK;
  } catch (...) {
    (void)recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    // Whatever was caught, the caller sees this one code; the details are in the recorded
    // exception.
    return E_OUTOFMEMORY;
  }
}

// Runs the body directly on the user-interface thread, where a blocking post to itself would
// deadlock. From another thread it posts itself, so that the body's exceptions are caught inside
// the posted call and come back as its HRESULT. The caller blocks until then, which keeps the
// captured references alive; it must not hold a lock that the user-interface thread may be waiting
// for.
template <class Body>
HRESULT CColorPicker::onUiThread(Body&& body) {
  if (onTheUiThread()) {
    VEYRA_COM_TRY
    body();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  // Stays E_FAIL if the posted call is never run.
  HRESULT hr = E_FAIL;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&] { hr = onUiThread(body); }, Qt::BlockingQueuedConnection);
  return hr;
}

void CColorPicker::clearNames() {
  name_ = QString();
  setName_ = QString();
}

void CColorPicker::fetchSpectro() {
  // The result is not checked: having no device is a normal state, and callers test spectro_.
  // While it is null, the next call tries again.
  if (!spectro_) DllGetLumetra(spectro_.ReleaseAndGetAddressOf());
}

void CColorPicker::showInDialog(bool passToPickTarget) {
  if (dialog_) dialog_->ShowColor(xyz_, name_, setName_, properties_, true, true, passToPickTarget, false);
}

// Needs a target. The names are emptied first, so those of the previous colour cannot stay behind
// if the target sets none.
void CColorPicker::pullTargetColour() {
  clearNames();
  VEYRA_CHECK(target_->GetColorXYZ(&xyz_[0], &xyz_[1], &xyz_[2], &name_, &setName_, &properties_), target_.Get());
}

HRESULT CColorPicker::SetColor(unsigned long color) {
  return onUiThread([&] {
    xyz_ = packedToXyz(color);
    if (dialog_) dialog_->ShowColor(xyz_, emptyName(), emptyName(), 0, true, true, false, false);
  });
}

HRESULT CColorPicker::GetColor(unsigned long* color) {
  return onUiThread([&] {
    VEYRA_REQUIRE_OUT(color);
    *color = xyzToPacked(xyz_);
  });
}

HRESULT CColorPicker::ShowWindow(char show) {
  return onUiThread([&] {
    // The target may have changed its colour since the last exchange, so it is read again before
    // the dialog shows it.
    if (target_) pullTargetColour();
    fetchSpectro();
    if (show) {
      showInDialog(false);
      if (dialog_) {
        dialog_->show();
        dialog_->raise();
      }
      if (spectro_) AddObserverTo(spectro_.Get(), 1);
    } else {
      // Observing ends before the dialog hides, the reverse of the order used for showing.
      if (spectro_) RemoveObserverFrom(spectro_.Get(), 1);
      if (dialog_) dialog_->hide();
    }
  });
}

// Changing from target A to target B takes the focus from A, gives it to B, then pulls B's colour
// into the picker and the dialog. A null target only lets go of A. Observers are told at the end
// in both cases, and also when B declines.
HRESULT CColorPicker::SetPickTarget(IColorPickTarget* target) {
  return onUiThread([&] {
    const ComPtr<IColorPickTarget> incoming(target);  // the same pointer again outlives its release
    if (target_) {
      VEYRA_CHECK(target_->SetColorPickerFocus(0), target_.Get());
      target_.Reset();
      clearNames();
      properties_ = 0;
    }
    target_ = incoming;
    if (target_) {
      const HRESULT hr = target_->SetColorPickerFocus(1);
      VEYRA_CHECK(hr, target_.Get());
      // S_FALSE is a success code, so it passes the check above: the target declines the focus and
      // the picker is left without one.
      if (hr == S_FALSE) {
        target_.Reset();
      } else {
        pullTargetColour();
        showInDialog(false);
      }
    }
    VEYRA_CHECK(InformObservers(ObserverEvent_ColorPickTargetChanged, nullptr, 0), self());
  });
}

// The caller owns the reference it gets and must release it. With no target set, it gets null.
HRESULT CColorPicker::GetPickTarget(IColorPickTarget** target) {
  return onUiThread([&] {
    if (!target) return;
    *target = target_.Get();
    if (*target) (*target)->AddRef();
  });
}

// A null argument gives 0 even while no target is set.
HRESULT CColorPicker::IsPickTarget(IColorPickTarget* target, char* is) {
  return onUiThread([&] {
    VEYRA_REQUIRE_OUT(is);
    *is = target_ && target_.Get() == target ? 1 : 0;
  });
}

HRESULT CColorPicker::ReleasePickTarget(IColorPickTarget* target) {
  return onUiThread([&] {
    // A late release by a former target must not take the focus from the one that followed it.
    if (!target_ || target_.Get() != target) return;
    // The member is emptied before the target is called, so a call back into the picker already
    // finds no target; the local reference keeps the object alive until the end.
    const ComPtr<IColorPickTarget> gone = std::move(target_);
    VEYRA_CHECK(gone->SetColorPickerFocus(0), gone.Get());
    clearNames();
    properties_ = 0;
    VEYRA_CHECK(InformObservers(ObserverEvent_ColorPickTargetChanged, nullptr, 0), self());
  });
}

HRESULT CColorPicker::SetColorForPickTarget(unsigned long color) {
  return onUiThread([&] {
    // The picker's own state is set before the target is called, so it holds the new colour even
    // if the target fails. The dialog is not called.
    xyz_ = packedToXyz(color);
    clearNames();
    properties_ = 0;
    if (target_) VEYRA_CHECK(target_->SetColorXYZ(xyz_[0], xyz_[1], xyz_[2], QString(), QString(), 0), target_.Get());
  });
}

HRESULT CColorPicker::SetColorForPickTargetXYZ(float x, float y, float z, const QString& name, const QString& setName,
                                               long properties) {
  return onUiThread([&] {
    xyz_ = roundXyz(x, y, z);
    name_ = name;
    setName_ = setName;
    properties_ = properties;
    // The target gets the values as they were given, while xyz_ keeps the rounded ones that
    // GetColorXYZ returns.
    if (target_) VEYRA_CHECK(target_->SetColorXYZ(x, y, z, name, setName, properties), target_.Get());
  });
}

HRESULT CColorPicker::SetColorXYZ(float x, float y, float z, const QString& name, const QString& setName,
                                  long properties) {
  return onUiThread([&] {
    xyz_ = roundXyz(x, y, z);
    name_ = name;
    setName_ = setName;
    properties_ = properties;
    showInDialog(false);
  });
}

HRESULT CColorPicker::GetColorXYZ(float* x, float* y, float* z, QString* name, QString* setName, long* properties) {
  return onUiThread([&] {
    VEYRA_REQUIRE_OUT(x && y && z && name && setName && properties);
    *x = xyz_[0], *y = xyz_[1], *z = xyz_[2];
    *name = name_;
    *setName = setName_;
    *properties = properties_;
  });
}

HRESULT CColorPicker::SetColorXYZAndPickTarget(float x, float y, float z, const QString& name, const QString& setName,
                                               long properties) {
  return onUiThread([&] {
    xyz_ = roundXyz(x, y, z);
    name_ = name;
    setName_ = setName;
    properties_ = properties;
    // The target is not called here: the flag goes to the dialog with the colour, so nothing is
    // passed on without a dialog.
    showInDialog(true);
  });
}

HRESULT CColorPicker::IsWindowShown(char* shown) {
  return onUiThread([&] {
    VEYRA_REQUIRE_OUT(shown);
    *shown = dialog_ && dialog_->isVisible() ? 1 : 0;
  });
}

HRESULT CColorPicker::AddToSPMObserver() {
  return onUiThread([&] {
    fetchSpectro();
    // The device is observed only while the dialog is visible, so the call does nothing for a
    // hidden one.
    if (spectro_ && dialog_ && dialog_->isVisible()) AddObserverTo(spectro_.Get(), 1);
  });
}

HRESULT CColorPicker::RemoveFromSPMObserver() {
  return onUiThread([&] {
    fetchSpectro();
    if (spectro_) RemoveObserverFrom(spectro_.Get(), 1);
  });
}

// The picker stays usable afterwards, but without a window: ShowWindow then shows nothing and
// IsWindowShown gives 0.
HRESULT CColorPicker::ReleaseAllInterfaces() {
  return onUiThread([&] {
    fetchSpectro();
    if (spectro_) {
      RemoveObserverFrom(spectro_.Get(), 1);
      spectro_.Reset();
    }
    target_.Reset();
    clearNames();
    properties_ = 0;
    if (dialog_) {
      // The dialog's reference to the picker goes with it.
      CVeyraColorDialog* dialog = dialog_;
      // Both links are cut before the delete, so code that runs during it finds no dialog in the
      // picker and does not call back through gone.
      dialog_ = nullptr;
      dialog->gone = nullptr;
      delete dialog;
    }
    if (colorInfo_) RemoveObserverFrom(colorInfo_.Get(), 1);
    if (pattern_) RemoveObserverFrom(pattern_.Get(), 1);
  });
}

// Observing ends before each reference is given up, because the removal needs the object.
void CColorPicker::dropPattern() {
  if (colorInfo_) RemoveObserverFrom(colorInfo_.Get(), 1);
  colorInfo_.Reset();
  if (pattern_) RemoveObserverFrom(pattern_.Get(), 1);
  pattern_.Reset();
  if (dialog_) dialog_->SetPattern(nullptr);
}

HRESULT CColorPicker::SetPattern(IPattern* pattern) {
  return onUiThread([&] {
    // The same design again changes nothing, even through another interface pointer.
    if (pattern && pattern_ && observerIdOf(pattern) == observerIdOf(pattern_.Get())) return;
    // The old design goes before the new one is tested: if A is held and an invalid B is given,
    // the picker ends up with none and still returns S_OK.
    if (pattern_) dropPattern();
    if (!pattern) return;
    char valid = 0;
    VEYRA_CHECK(pattern->IsValid(&valid), pattern);
    if (!valid) return;
    if (dialog_) dialog_->SetPattern(pattern);
    AddObserverTo(pattern, 0);
    pattern_ = ComPtr<IPattern>(pattern);
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(pattern->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern);
    AddObserverTo(info.Get(), 0);
    colorInfo_ = std::move(info);
  });
}

HRESULT CColorPicker::IsOnline(char* online) {
  return onUiThread([&] {
    VEYRA_REQUIRE_OUT(online);
    *online = dialog_ && dialog_->online() ? 1 : 0;
  });
}

long CColorPicker::PreTranslateMessage(QEvent*) { return 0; }

HRESULT CColorPicker::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  // The sender's buffer need not outlive this call, so a queued event carries its own copy. A null
  // pointer or a size of 0 or less gives an empty one.
  const QByteArray copy = data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray();
  if (onTheUiThread()) {
    VEYRA_COM_TRY
    handleEvent(source, event, copy);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  // The picker works on the user-interface thread: an event of another thread waits in its
  // queue, in order, with the picker kept alive.
  const ComPtr<CColorPicker> kept(this);
  QMetaObject::invokeMethod(QCoreApplication::instance(), [kept, source, event, copy] {
    VEYRA_HANDLER_TRY
    kept->handleEvent(source, event, copy);
    VEYRA_HANDLER_CATCH
  });
  // The event is only queued at this point; an error in handling it does not reach the sender.
  return S_OK;
}

void CColorPicker::handleEvent(unsigned long source, _EObserverEvent event, const QByteArray& data) {
  switch (event) {
    case ObserverEvent_Destroy:
      // Other observed objects can announce their end too; only that of the held design matters
      // here.
      if (!pattern_ || observerIdOf(pattern_.Get()) != source) return;
      RemoveObserverFrom(pattern_.Get(), 1);
      pattern_.Reset();
      if (colorInfo_) RemoveObserverFrom(colorInfo_.Get(), 1);
      return;
    case ObserverEvent_AddScreen:
    case ObserverEvent_RemoveScreen:
    case ObserverEvent_UndoRedoListChanged:
    case ObserverEvent_CurrentPackageChanged:
    case ObserverEvent_CMYKPropertyChanged:
      if (dialog_) dialog_->RefreshPattern(pattern_.Get());
      return;
    case ObserverEvent_ColorInfoModeChanged:
      // A payload too short for an int is ignored. The copy by memcpy avoids reading an int from
      // bytes that may not be aligned for it.
      if (dialog_ && data.size() >= int(sizeof(int))) {
        int mode = 0;
        memcpy(&mode, data.constData(), sizeof mode);
        dialog_->SetColorInfoMode(mode);
      }
      return;
    case ObserverEvent_LumetraNewColor: {
      if (!spectro_) return;
      float xyz[3] = {};
      VEYRA_CHECK(spectro_->GetXYZColor(xyz), spectro_.Get());
      // A measured colour has no names. It is stored and shown in the dialog with the pass-on flag
      // off.
      VEYRA_CHECK(SetColorXYZ(xyz[0], xyz[1], xyz[2], emptyName(), emptyName(), 0), self());
      return;
    }
    case ObserverEvent_PatternValidityChanged:
      // A first byte of 0 says that the design is no longer valid; an empty payload says nothing
      // and is ignored.
      if (!data.isEmpty() && data[0] == 0 && pattern_) VEYRA_CHECK(SetPattern(nullptr), self());
      return;
    case ObserverEvent_CMYKProfileChanged:
      // Calls the dialog directly, because the picker's own SetPattern returns early for the
      // design it already holds.
      if (pattern_ && dialog_) dialog_->SetPattern(pattern_.Get());
      return;
    default: return;
  }
}

}  // namespace veyra::picker
