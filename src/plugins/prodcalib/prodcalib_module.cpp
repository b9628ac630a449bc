/*
 * Answers the host for a command without a preview or update rectangle, and ties the observation
 * of the simulation-process store to the life of its window. DoUI leaves creating and hiding the
 * window to the base class and switches the observation on or off after it. A change told by the
 * store becomes a queued refill of the tree. The observingStore_ flag keeps adding and removing
 * the sink in pairs.
 */
#include "prodcalib_module.h"

#include <QMetaObject>

#include "framework/catching.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/out_param.h"
#include "prodcalib_dialog.h"
#include "services/observer/error_numbers.h"
#include "services/service_registry/service_registry.h"

namespace veyra::prodcalib {

HRESULT CProdCalibModule::GetPreviewMode(_EPreviewMode* u_peMode) { return putOrPointer(u_peMode, PreviewMode_None); }

HRESULT CProdCalibModule::GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* u_peMode) {
  return putOrPointer(u_peMode, UpdateMode_None);
}

HRESULT CProdCalibModule::SupportingNoSrcFile(char* u_pboSupporting) { return putOrPointer(u_pboSupporting, 1); }

QWidget* CProdCalibModule::CreateDialog() {
  auto* d = new CProdCalibDialog(this, this);
  d->OnInitDialog();
  return d;
}

CProdCalibDialog* CProdCalibModule::calibrationDialog() const { return static_cast<CProdCalibDialog*>(ownDialog()); }

HRESULT CProdCalibModule::DoUI(_EUIJob u_eUIJob) {
  VEYRA_COM_TRY
  const bool created = u_eUIJob == UIJob_Create && !ownDialog();
  if (u_eUIJob == UIJob_Hide)
    if (CProdCalibDialog* d = calibrationDialog()) d->AskSaveCalibration();
  const HRESULT hr = CCommandPlugInImpl::DoUI(u_eUIJob);
  // The state was taken before the base call, because afterwards a new window looks like one that
  // existed already. A creation that left no window starts no observation.
  if (created && ownDialog()) observeStore(true);
  if (u_eUIJob == UIJob_Hide) observeStore(false);
  return hr;
  VEYRA_COM_CATCH(*this)
}

void CProdCalibModule::observeStore(bool on) {
  if (on == observingStore_) return;
  ComPtr<ISimulatorAccess> store;
  DllGetSimulatorAccess(store.ReleaseAndGetAddressOf());
  const ComPtr<IObserving> observing = store ? store.As<IObserving>() : ComPtr<IObserving>();
  if (!observing) return;
  auto* sink = static_cast<IObserverSink*>(this);
  if (on) {
    VEYRA_CHECK(observing->AddObserver(sink), observing.Get());
  } else {
    // A sink the store no longer holds is gone already.
    tolerating(observer::err::NotRegistered, [&] { VEYRA_CHECK(observing->RemoveObserver(sink), observing.Get()); });
  }
  // Set last, so a failed check above leaves the flag as it was and a later call tries again.
  observingStore_ = on;
}

void CProdCalibModule::ReleasePattern() {
  observeStore(false);
  CCommandPlugInImpl::ReleasePattern();
}

// The dialog is the context of the queued call, so Qt drops the call if the window is deleted
// before it runs.
void CProdCalibModule::OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char*, int) {
  if (event != ObserverEvent_PCPChanged) return;
  // The store may tell from any thread; the tree lives on the dialog's.
  if (CProdCalibDialog* d = calibrationDialog())
    QMetaObject::invokeMethod(
        d, [d] { d->OnRefreshTree(); }, Qt::QueuedConnection);
}

HRESULT CProdCalibModule::Destroy() {
  VEYRA_COM_TRY
  if (CProdCalibDialog* d = calibrationDialog()) {
    // Runs first, while the window and its pages still exist.
    d->EndCalibrationDialog();
    delete d;
  }
  return CCommandPlugInImpl::Destroy();
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::prodcalib
