/*
 * Connects a design with its open-area window. SetPattern takes the design and its colour
 * information and subscribes to both; ShowDialog creates or reuses the window and fills its list.
 * Events then arrive through InformedAction, are moved to the application's thread if needed, and
 * end in handle, which turns them into list changes. The two observing flags record the
 * subscriptions: they prevent a double one and let removal be repeated. Observers must be removed
 * while the pointers are still held.
 */
#include "ui/items/open_area/meshlow_display.h"

#include <QApplication>
#include <QByteArray>
#include <QMainWindow>
#include <QThread>
#include <cstring>

#include "framework/catching.h"
#include "framework/observer_events.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "ui/items/open_area/error_numbers.h"
#include "ui/items/open_area/meshlow_dlg.h"

namespace veyra::open_area {
namespace {

// The guarded pointer turns null when the widget is destroyed, so mainWindow then searches the
// top-level widgets again.
QPointer<QWidget>& testParent() {
  static QPointer<QWidget> parent;
  return parent;
}

QWidget* mainWindow() {
  if (testParent()) return testParent();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  return nullptr;
}

// The i-th 16-bit value of an event's data; false when the data is shorter.
bool valueAt(const unsigned char* data, int size, int i, unsigned short* out) {
  // Value i needs 2 × (i + 1) bytes: the third value, i = 2, needs 6.
  if (!data || size < int(sizeof(unsigned short)) * (i + 1)) return false;
  // Copied bytewise, since event data need not be aligned for a 16-bit read.
  std::memcpy(out, data + sizeof(unsigned short) * std::size_t(i), sizeof(unsigned short));
  return true;
}

}  // namespace

CMeshlowDisplay::CMeshlowDisplay() : ComObject(true) {}

CMeshlowDisplay::~CMeshlowDisplay() {
  // The window goes first, while the design and colour information it works on are still held
  // here.
  delete dialog_.data();
  // An exception must not leave the destructor, and the removal needs both pointers, so it comes
  // before the resets.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QString(), [&] { removeObservers(); });
  design_.Reset();
  info_.Reset();
}

void CMeshlowDisplay::setParentForTests(QWidget* parent) { testParent() = parent; }

HRESULT CMeshlowDisplay::SetPattern(IPattern* design) {
  VEYRA_COM_TRY
  if (!design) VEYRA_THROW(err::NoDesign);
  // Another design: the old one is no longer followed (it may be going away).
  if (design_ && design_.Get() != design) {
    // Clears both flags, so the new design and its colour information are subscribed below.
    removeObservers();
    if (dialog_) dialog_->releaseDesign();
  }
  design_ = ComPtr<IPattern>(design);
  // Giving the same design twice does not subscribe twice. After RemoveObservers the flag is off,
  // and giving the design again resumes the observation.
  if (!observingDesign_) {
    AddObserverTo(design, 0);
    observingDesign_ = true;
  }
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  info_ = info;
  if (!observingInfo_) {
    AddObserverTo(info.Get(), 0);
    observingInfo_ = true;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMeshlowDisplay::ShowDialog() {
  VEYRA_COM_TRY
  if (!design_) VEYRA_THROW(err::NoDesign);
  // Null on the first call and also after the main window has destroyed the dialog with itself;
  // both cases create a new one.
  if (!dialog_) dialog_ = new CMeshlowDlg(this, mainWindow(), design_.Get());
  dialog_->setDesign(design_.Get());
  dialog_->show();
  dialog_->raise();
  // Filled at each call, since closing the window empties its list and setDesign does nothing for
  // the design already set.
  dialog_->rebuildList();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Does nothing for a subscription that is already gone, so closing, releasing and destruction can
// each call it in turn.
void CMeshlowDisplay::removeObservers() {
  if (observingDesign_ && design_) RemoveObserverFrom(design_.Get(), 0);
  observingDesign_ = false;
  if (observingInfo_ && info_) RemoveObserverFrom(info_.Get(), 0);
  observingInfo_ = false;
}

HRESULT CMeshlowDisplay::RemoveObservers() {
  VEYRA_COM_TRY
  removeObservers();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The window object stays, without design or rows; ShowDialog fails with NoDesign until SetPattern
// is called again.
HRESULT CMeshlowDisplay::ReleaseAllComPointers() {
  VEYRA_COM_TRY
  removeObservers();
  design_.Reset();
  info_.Reset();
  if (dialog_) dialog_->releaseDesign();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A worker's data lives only during its call: the copy travels with the event, queued to the
// window's thread in order; the component stays alive until it is handled.
HRESULT CMeshlowDisplay::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    // Null data or a size that is not positive gives an empty copy, which valueAt later rejects.
    const QByteArray copy(reinterpret_cast<const char*>(data), data && size > 0 ? size : 0);
    ComPtr<IMeshlowDisplay> self(this);
    QMetaObject::invokeMethod(
        app,
        [self, source, event, copy] {
          auto* display = static_cast<CMeshlowDisplay*>(self.Get());
          display->handle(source, event, reinterpret_cast<const unsigned char*>(copy.constData()), int(copy.size()));
        },
        Qt::QueuedConnection);
    return S_OK;
  }
  // On the application's thread, or without an application, the event is handled before the call
  // returns.
  handle(source, event, data, size);
  return S_OK;
}

// Package 0 gets a new list. In another package the list stays empty, observation ends and the
// window is hidden, so later events no longer reach it.
void CMeshlowDisplay::packageOrColorwayChanged() {
  if (dialog_) dialog_->emptyList();
  unsigned short package = 0;
  VEYRA_CHECK(design_->GetCurrentPackage(&package), design_.Get());
  if (package == 0) {
    if (dialog_) dialog_->rebuildList();
    return;
  }
  removeObservers();
  if (dialog_) dialog_->hide();
}

void CMeshlowDisplay::handle(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  InformedActionGuard guard(*this);
  // Queued events can arrive after the design was released; they end here.
  if (!guard.entered() || !design_ || !info_) return;
  try {
    unsigned short current = 0;
    VEYRA_CHECK(design_->GetCurrentPackage(&current), design_.Get());
    const bool fromDesign = IsSameObserver(source, design_.Get());
    const bool fromInfo = !fromDesign && IsSameObserver(source, info_.Get());
    unsigned short a = 0, b = 0, c = 0;
    switch (event) {
      case ObserverEvent_Destroy:
        // The design or its colour information ends: nothing of it stays held here, where it
        // would outlive it (a new SetPattern binds again).
        if (fromDesign || fromInfo) {
          // Before the resets, because the removal goes through the pointers.
          removeObservers();
          if (dialog_) dialog_->releaseDesign();
          design_.Reset();
          info_.Reset();
        }
        break;
      case ObserverEvent_ScreenSequenceChanged:
      case ObserverEvent_ColorInfoLoaded:
        if (fromDesign && dialog_) dialog_->rebuildList();
        break;
      case ObserverEvent_ColorwayChanged:
      case ObserverEvent_CurrentPackageChanged:
        if (fromDesign || fromInfo) packageOrColorwayChanged();
        break;
      case ObserverEvent_AddScreen:
        // The data are package, screen and position. The third value is read first, so data
        // shorter than 6 bytes are rejected at once.
        if (fromInfo && dialog_ && valueAt(data, size, 2, &c) && valueAt(data, size, 0, &a) &&
            valueAt(data, size, 1, &b) && a == current)
          dialog_->addItemForScreen(short(b), short(c));
        break;
      case ObserverEvent_RemoveScreen:
        // The data are package and screen. A removal in package 0 counts in whichever package is
        // current, one in another package only there.
        if (fromInfo && dialog_ && valueAt(data, size, 1, &b) && valueAt(data, size, 0, &a) && (a == current || a == 0))
          dialog_->removeItemOfScreen(short(b));
        break;
      case ObserverEvent_ScreenNameChanged:
      case ObserverEvent_ScreenShadingChanged:
        if (fromDesign && dialog_ && valueAt(data, size, 0, &a)) dialog_->refreshItemOfScreen(short(a));
        break;
      case ObserverEvent_BaseColorChanged:
      case ObserverEvent_BaseColorForColorwayNrChanged: {
        // The screen is the second value here, not the first as for name and shading.
        if (!fromInfo || !dialog_ || !valueAt(data, size, 1, &b)) break;
        unsigned short screens = 0;
        VEYRA_CHECK(info_->GetNumberOfScreens(0, &screens), info_.Get());
        if (b < screens) dialog_->refreshItemOfScreen(short(b));
        break;
      }
      default: break;
    }
  } catch (...) {
    // Handling may run from Qt's event loop, which exceptions must not cross, so the error is
    // recorded on the component instead.
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra::open_area

using veyra::open_area::CMeshlowDisplay;
VEYRA_REGISTER_CLASS(CMeshlowDisplay, "{D0C2E10E-72D5-4534-8FA9-44448F5660AF}", "Meshlow.MeshlowDisplay.1",
                     "Meshlow.MeshlowDisplay", "")
