// The simulation's lists of calculators, the substrate colour and the factory.
#include <algorithm>

#include "engines/screening/error_numbers.h"
#include "framework/interfaces/observer.h"
#include "platform/class_table.h"
#include "simulation_p.h"

namespace veyra::screening {

namespace {

// Called in a catch clause: a component's exception is recorded as it is, out of memory as
// error 1, any other failure as the method's own number.
HRESULT failedWith(CQVErrorImpl& store, int number, int line) noexcept {
  return recordCaughtException(store, VEYRA_SOURCE_FILE, line, number);
}

// Hands one reference to the caller through out. A creation that reports success but yields no
// object is thrown as E_FAIL.
template <class I>
void created(REFCLSID clsid, I** out) {
  HRESULT hr = S_OK;
  ComPtr<I> object = createInstance<I>(clsid, &hr);
  if (FAILED(hr) || !object) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  *out = object.Detach();
}

// Tells the calculator's observers that it goes, then lets go of the list's reference.
template <class I>
void dropFrom(std::vector<ComPtr<I>>& list, I* object) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const ComPtr<I>& p) { return p.Get() == object; });
  if (it == list.end()) return;
  // The list may hold the last reference, so held keeps the object alive while its observers are
  // told. It has left the list by then, and a failing notification does not put it back.
  ComPtr<I> held = std::move(*it);
  list.erase(it);
  ComPtr<IObserving> observing;
  if (SUCCEEDED(
          held->QueryInterface(iid_of<IObserving>(), reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf()))))
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_Destroy, nullptr, 0), observing.Get());
}

}  // namespace

// Releasing an overlay is not enough while its calculators hold it as an observer, so each is
// first made to let go of them.
CSimulation::~CSimulation() {
  for (auto& overlay : overlays_) overlay->Destroy();
}

// destroyHalftone gives back only the list's reference; the caller still has to release its own.
// Creation order matters, because getSubstrateColor reads the first calculator in the list. A null
// argument succeeds and creates nothing.
HRESULT CSimulation::createHalftone(ICOMHalftone** u_ppHalftone) {
  try {
    if (!u_ppHalftone) return S_OK;
    *u_ppHalftone = nullptr;
    std::lock_guard g(lock_);
    ICOMHalftone* made = nullptr;
    created(CLSID_HalftoneSimple, &made);
    halftones_.emplace_back(made);  // the list's reference
    *u_ppHalftone = made;           // and the caller's
  } catch (...) {
    return failedWith(*this, err::SimulationFailed, __LINE__);
  }
  return S_OK;
}

// Overlays that use the calculator empty their slot when told of its end. lock_ is held meanwhile
// and is not recursive, so an observer must not call back into this simulation from the
// notification. A calculator not in the list is ignored.
HRESULT CSimulation::destroyHalftone(ICOMHalftone* u_pHalftone) {
  try {
    if (!u_pHalftone) return S_OK;
    std::lock_guard g(lock_);
    dropFrom(halftones_, u_pHalftone);
  } catch (...) {
    return failedWith(*this, err::SimulationFailed, __LINE__);
  }
  return S_OK;
}

// Works like createHalftone, with the overlay's own error number for failures.
HRESULT CSimulation::createOverlay(ICOMOverlay** u_ppOverlay) {
  try {
    if (!u_ppOverlay) return S_OK;
    *u_ppOverlay = nullptr;
    std::lock_guard g(lock_);
    ICOMOverlay* made = nullptr;
    created(CLSID_OverlaySimple, &made);
    overlays_.emplace_back(made);
    *u_ppOverlay = made;
  } catch (...) {
    return failedWith(*this, err::SimulationOverlayFailed, __LINE__);
  }
  return S_OK;
}

// The overlay also lets go of its calculators: their observer registrations hold it.
HRESULT CSimulation::destroyOverlay(ICOMOverlay* u_pOverlay) {
  try {
    if (!u_pOverlay) return S_OK;
    std::lock_guard g(lock_);
    const bool listed = std::any_of(overlays_.begin(), overlays_.end(),
                                    [&](const ComPtr<ICOMOverlay>& p) { return p.Get() == u_pOverlay; });
    // An overlay of another simulation, or one already destroyed here, is left alone and reported
    // as success.
    if (!listed) return S_OK;
    dropFrom(overlays_, u_pOverlay);
    // The list's reference is gone by now, so the caller must still hold its own during this call.
    VEYRA_CHECK(u_pOverlay->Destroy(), u_pOverlay);
  } catch (...) {
    return failedWith(*this, err::SimulationOverlayFailed, __LINE__);
  }
  return S_OK;
}

// The oldest calculator still in the list stands for the substrate, asked for its colour at
// density 0; if it is destroyed, the next one takes its place. With an empty list the call
// succeeds and leaves the output untouched.
HRESULT CSimulation::getSubstrateColor(float** u_pplab) {
  try {
    std::lock_guard g(lock_);
    if (halftones_.empty()) return S_OK;
    VEYRA_CHECK(halftones_.front()->toCIELab(0, u_pplab), halftones_.front().Get());
  } catch (...) {
    return failedWith(*this, err::SimulationFailed, __LINE__);
  }
  return S_OK;
}

HRESULT CSimulation::getMattWhiteFactor(int intSet, _EMattWhiteFactors eFactor, double* pdblFactor) {
  if (!pdblFactor) return E_POINTER;
  // Both ranges include their limits. Anything outside is turned away before the lookup, and the
  // output is not written.
  if (intSet < 0 || intSet > 9 || eFactor < UpperLCorr0 || eFactor > LowerLCorrWhite) return E_INVALIDARG;
  try {
    *pdblFactor = mattWhiteFactor(intSet, eFactor);
  } catch (...) {
    return failedWith(*this, err::SimulationFailed, __LINE__);
  }
  return S_OK;
}

// The returned pointer carries no reference for the caller, who must not release it; the map's
// entry keeps it alive. Asking for the same name again gives the same simulation.
HRESULT COMOverlithFactory::createSimulation(const QString& u_bstrName, ICOMSimulation** u_ppSimulation) {
  try {
    if (!u_ppSimulation) return S_OK;
    *u_ppSimulation = nullptr;
    const auto it = simulations_.find(u_bstrName);
    if (it != simulations_.end()) {
      *u_ppSimulation = it->second.Get();  // lent
      return S_OK;
    }
    // An unknown name is no error: the call succeeds with a null result.
    if (u_bstrName != QLatin1String("simple")) return S_OK;
    ICOMSimulation* made = nullptr;
    created(CLSID_Simulation, &made);
    // Attach takes over the reference from created without adding one, and the move passes it to
    // the map, which ends up as the sole owner.
    ComPtr<ICOMSimulation> held;
    held.Attach(made);
    *u_ppSimulation = held.Get();
    simulations_.emplace(u_bstrName, std::move(held));
  } catch (...) {
    return failedWith(*this, err::SimulationFactoryFailed, __LINE__);
  }
  return S_OK;
}

// Ends the lent pointers too, unless someone took a reference of their own. With the last
// reference the simulation's destructor empties its overlays. An unknown name changes nothing.
HRESULT COMOverlithFactory::destroySimulation(const QString& u_bstrName) {
  simulations_.erase(u_bstrName);
  return S_OK;
}

}  // namespace veyra::screening

using veyra::screening::COMOverlithFactory;
using veyra::screening::CSimulation;
VEYRA_REGISTER_CLASS(COMOverlithFactory, "{CB356112-0BC8-11D4-92ED-0050041CE3D6}", "Overlith.OverlithFactory.1",
                     "Overlith.OverlithFactory", "")
VEYRA_REGISTER_CLASS(CSimulation, "{CB356114-0BC8-11D4-92ED-0050041CE3D6}", "Overlith.Simulation.1",
                     "Overlith.Simulation", "")
