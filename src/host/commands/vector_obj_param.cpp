// The job record of a change of vector objects.
#include "vector_obj_param.h"

#include "platform/log_hook.h"

namespace veyra::commands {

CVectorObjParam::CVectorObjParam(const CVectorObjParam& other)
    : CObservableCommandParam(other),
      view_(other.view_),
      renderMode_(other.renderMode_),
      changeUndoMode_(other.changeUndoMode_) {
  // The observer service must be there before SetPattern registers with it.
  GetObserver();
  // The design is not copied in the initialiser list: going through SetPattern gives the copy its
  // own registration, which its destructor removes again.
  if (other.pattern_) SetPattern(other.pattern_.Get());
}

CVectorObjParam::~CVectorObjParam() {
  if (!pattern_) return;
  try {
    RemoveObserverFrom(pattern_.Get(), 0);
  } catch (const CVeyraException&) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: A vector command did not observe its design any more."));
  }
}

void CVectorObjParam::SetPattern(IPattern* pattern) {
  // The new design is observed before the old one is let go, so a failed registration leaves the
  // record as it was. Null just drops the held design.
  if (pattern) AddObserverTo(pattern, 0);
  if (pattern_) RemoveObserverFrom(pattern_.Get(), 1);
  pattern_ = pattern;
}

ComPtr<IPatternCmds> CVectorObjParam::GetPatternCmds() const {
  ComPtr<IPatternCmds> cmds;
  if (!pattern_) return cmds;
  const HRESULT hr = queryInterface(pattern_.Get(), cmds.ReleaseAndGetAddressOf());
  // Null is returned for a record without a design; a design without a command list throws.
  if (FAILED(hr)) MakeException(hr, pattern_.Get(), "VectorObjParam", __LINE__);
  return cmds;
}

HRESULT CVectorObjParam::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  return comGuard(*this, "VectorObjParam", 128, [&] {
    if (!pattern_ || !IsSameObserver(u_ulInfoSource, pattern_.Get())) return;
    RemoveObserverFrom(pattern_.Get(), 1);
    // Cleared before the observers hear of it, so GetPattern already gives them null.
    pattern_ = nullptr;
    VEYRA_CHECK(InformObservers(ObserverEvent_Destroy, nullptr, 0), static_cast<IObserving*>(this));
  });
}

}  // namespace veyra::commands
