#pragma once
// The simulation parameter component: the object through which the colour-information command
// shows the simulation parameter window for its current screen. It owns the window from the
// first show to ReleaseAllInterfaces, keeps the design, the screen, the callback and the view's
// pipeline for it, and passes on what the design and the calibration database announce.
#include <QPointer>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::outputparams {

class CSimulationParameterDialog;

class CSimulationParameter
    : public ComObject<CSimulationParameter, ISimulationParameter, CQVErrorImpl, CObserverImpl<CSimulationParameter>> {
 public:
  CSimulationParameter();
  ~CSimulationParameter() override;

  HRESULT ShowWindow(char u_boShow, QWidget* u_pParent) override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT SetPattern(IPattern* u_pPattern) override;
  HRESULT SetScreenNr(short u_shScreenNr) override;
  HRESULT SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) override;
  int PreTranslateMessage(void*) override { return 0; }
  HRESULT SetRenderPipeline(IRenderPipeline* u_pPipeline) override;

  // Events of the design and the calibration database, handled on the user-interface thread.
  HRESULT InformedAction(unsigned long u_ulSource, _EObserverEvent u_eEvent, unsigned char* u_pData,
                         int u_inSize) override;
  HRESULT GetObserverID(unsigned long* u_pulId) override;

  CSimulationParameterDialog* dialog() const { return dialog_.data(); }
  short screen() const { return screen_; }
  IPattern* design() const { return design_.Get(); }

 private:
  void handleEvent(_EObserverEvent event, unsigned char lock);
  void observeDesign(bool on);
  void observeCalibrations(bool on);

  void destroyDialog();

  // Owned from the first show to ReleaseAllInterfaces; a child of the host's top-level window,
  // and forgotten should that window take it along.
  QPointer<CSimulationParameterDialog> dialog_;
  ComPtr<IPattern> design_;
  ComPtr<IColorInfoModifierCB> callback_;
  ComPtr<IRenderPipeline> pipeline_;
  ComPtr<IObserving> calibrations_;  // observed from the first show
  short screen_ = -1;
};

}  // namespace veyra::outputparams
