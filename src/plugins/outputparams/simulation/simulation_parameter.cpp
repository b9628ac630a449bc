/*
 * Keeps one simulation window across shows and hides and feeds it with the design, screen,
 * callback and pipeline that the host sets. The setters store a value first and then pass it to an
 * existing window, so what is set before the first show is handed over by ShowWindow. Observer
 * events take another path: InformedAction queues them, and handleEvent acts on the window later
 * on the application's thread. ReleaseAllInterfaces ends both observations, destroys the window
 * and drops the references, and the destructor runs it again.
 */
#include "plugins/outputparams/simulation/simulation_parameter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/observer_events.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "services/service_registry/service_registry.h"

namespace veyra::outputparams {

CSimulationParameter::CSimulationParameter() : ComObject(true) {}

CSimulationParameter::~CSimulationParameter() { (void)ReleaseAllInterfaces(); }

HRESULT CSimulationParameter::ShowWindow(char u_boShow, QWidget* u_pParent) {
  VEYRA_COM_TRY
  if (!u_boShow) {
    // close() ends in the window's closeEvent, which runs CloseWindow: the design's values replace
    // unapplied ones and the window is hidden, not destroyed.
    if (dialog_ && dialog_->isVisible()) dialog_->close();
    // CloseWindow drops the pipeline only when the window has a design, so it is taken away here
    // for the remaining case and for a window already hidden.
    if (dialog_) dialog_->SetRenderPipeline(nullptr);
    return S_OK;
  }
  if (!dialog_) {
    // The host's page may be rebuilt (an undo of the colour information makes its pages anew)
    // while the window stays: the window belongs to the page's top-level window.
    auto dialog = std::make_unique<CSimulationParameterDialog>(u_pParent ? u_pParent->window() : nullptr);
    // The unique_ptr holds the window until it is set up. If one of these calls throws, the window
    // is deleted, dialog_ stays empty and the next show starts anew.
    observeCalibrations(true);
    dialog->SetPattern(design_.Get());
    dialog->SetScreenNr(screen_);
    dialog->SetCallback(callback_.Get());
    dialog_ = dialog.release();
  }
  // Showing comes first because the window's SetScreenNr loads values and enables editing only
  // while it is visible. The values are passed again on each show, since a hidden window misses
  // screen changes and CloseWindow may have dropped its pipeline.
  dialog_->show();
  dialog_->SetRenderPipeline(pipeline_.Get());
  dialog_->SetPattern(design_.Get());
  dialog_->SetScreenNr(screen_);
  dialog_->SetCallback(callback_.Get());
  dialog_->raise();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulationParameter::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  observeDesign(false);
  screen_ = -1;
  observeCalibrations(false);
  // The window goes before the references below, so it takes its preview back from a pipeline that
  // is still held here.
  destroyDialog();
  pipeline_ = nullptr;
  callback_ = nullptr;
  design_ = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CSimulationParameter::destroyDialog() {
  if (!dialog_) return;
  const std::unique_ptr<CSimulationParameterDialog> dialog(dialog_.data());
  // Cleared before the calls that follow, so nothing reached from them finds a window that is
  // about to be deleted.
  dialog_ = nullptr;
  dialog->SetRenderPipeline(nullptr);
  dialog->ReleaseAll();
}

HRESULT CSimulationParameter::SetPattern(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  if (u_pPattern != design_.Get()) {
    // observeDesign works on design_, so the old design is left before the assignment and the new
    // one joined after it. The check for a different design prevents a second registration.
    observeDesign(false);
    design_ = u_pPattern;
    observeDesign(true);
  }
  if (dialog_) dialog_->SetPattern(design_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulationParameter::SetScreenNr(short u_shScreenNr) {
  VEYRA_COM_TRY
  screen_ = u_shScreenNr;
  // A hidden window is not told; the next ShowWindow hands it screen_.
  if (dialog_ && dialog_->isVisible()) dialog_->SetScreenNr(screen_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulationParameter::SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) {
  VEYRA_COM_TRY
  callback_ = u_pCallback;
  if (dialog_) dialog_->SetCallback(u_pCallback);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulationParameter::SetRenderPipeline(IRenderPipeline* u_pPipeline) {
  VEYRA_COM_TRY
  pipeline_ = u_pPipeline;
  if (dialog_) dialog_->SetRenderPipeline(u_pPipeline);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Events may come on a command's worker: they are handled later on the user-interface
// thread, with the object kept alive until then.
HRESULT CSimulationParameter::InformedAction(unsigned long, _EObserverEvent u_eEvent, unsigned char* u_pData,
                                             int u_inSize) {
  if (u_eEvent != ObserverEvent_Destroy && u_eEvent != ObserverEvent_PatternLockChanged &&
      u_eEvent != ObserverEvent_PCPChanged && u_eEvent != ObserverEvent_ColorInfoLoaded)
    return S_OK;
  // The byte is copied now, because nothing keeps u_pData valid until the queued call runs. No
  // data counts as 0, unlocked.
  const unsigned char lock = u_pData && u_inSize >= 1 ? u_pData[0] : 0;
  ComPtr<CSimulationParameter> self(this);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return S_OK;
  QMetaObject::invokeMethod(
      app,
      [self, u_eEvent, lock] {
        handlerGuard("SimulationParameter", __LINE__, [&] { self->handleEvent(u_eEvent, lock); });
      },
      Qt::QueuedConnection);
  return S_OK;
}

HRESULT CSimulationParameter::GetObserverID(unsigned long* u_pulId) {
  if (!u_pulId) return E_POINTER;
  *u_pulId = observerId();
  return S_OK;
}

void CSimulationParameter::handleEvent(_EObserverEvent event, unsigned char lock) {
  switch (event) {
    case ObserverEvent_Destroy:
      // This must precede clearing design_, as observeDesign does nothing without a design.
      observeDesign(false);
      design_ = nullptr;
      screen_ = -1;
      if (dialog_) dialog_->SetPattern(nullptr);
      break;
    case ObserverEvent_PatternLockChanged:
      if (dialog_) dialog_->SetLockState(lock != 0);
      break;
    case ObserverEvent_PCPChanged:
      if (dialog_) dialog_->RebuildProcessTree();
      break;
    // The colour information came back (an undo or redo): the shown window takes the screen's
    // values from the design again, so that neither it nor the view's preview keeps values
    // the design no longer holds.
    case ObserverEvent_ColorInfoLoaded:
      if (dialog_) dialog_->ReloadStoredValues();
      break;
    default: break;
  }
}

void CSimulationParameter::observeDesign(bool on) {
  if (!design_) return;
  if (on)
    AddObserverTo(design_.Get(), 1);
  else
    RemoveObserverFrom(design_.Get(), 1);
}

// The calibration database tells of changed customers, which the processes share.
void CSimulationParameter::observeCalibrations(bool on) {
  if (on) {
    // calibrations_ also marks that the observation is running, so a repeated call does not
    // register twice.
    if (calibrations_) return;
    ComPtr<ICalibrator> calibrator;
    DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
    if (!calibrator) return;
    calibrations_ = calibrator.As<IObserving>();
    if (calibrations_) AddObserverTo(calibrations_.Get(), 1);
    return;
  }
  if (!calibrations_) return;
  const ComPtr<IObserving> watched = std::move(calibrations_);
  RemoveObserverFrom(watched.Get(), 1);
}

VEYRA_REGISTER_CLASS(CSimulationParameter, "{961AEA2E-3795-4E03-8335-E7BB49F1B397}", "Grellow.SimulationParameter.1",
                     "Grellow.SimulationParameter", "SimulationParameter Class")

}  // namespace veyra::outputparams
