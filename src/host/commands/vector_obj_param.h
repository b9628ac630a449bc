#pragma once
// The job record of one change of vector objects: the common record without locking, the
// design whose objects changed (observed while held) and the view the change was made in.
#include "command_param.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/veyra_view.h"

namespace veyra::commands {

class CVectorObjParam
    : public CObservableCommandParam<CVectorObjParam, FakeCriticalSection, CObserverImpl<CVectorObjParam>> {
 public:
  // Both fetch the observer service once and keep it.
  CVectorObjParam() { GetObserver(); }
  // The copy observes the original's design as well.
  CVectorObjParam(const CVectorObjParam& other);
  ~CVectorObjParam() override;

  // Observes the design (a second registration is an error) and keeps it.
  void SetPattern(IPattern* pattern);
  ComPtr<IPattern> GetPattern() const { return pattern_; }
  // Throws the command list's failure.
  ComPtr<IPatternCmds> GetPatternCmds() const;
  void SetView(IVeyraView* view) { view_ = view; }
  ComPtr<IVeyraView> GetView() const { return view_; }

  // How the change met its list: annotation or vector objects.
  _EObjRenderMode renderMode() const { return renderMode_; }
  void setRenderMode(_EObjRenderMode mode) { renderMode_ = mode; }
  // Who took the undo data of the change: nobody, the tool or the host.
  _EUndoMode changeUndoMode() const { return changeUndoMode_; }
  void setChangeUndoMode(_EUndoMode mode) { changeUndoMode_ = mode; }

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  ComPtr<IPattern> pattern_;
  ComPtr<IVeyraView> view_;
  _EObjRenderMode renderMode_ = ObjRenderMode_Vector;
  _EUndoMode changeUndoMode_ = UndoMode_AllByHost;
};

}  // namespace veyra::commands
