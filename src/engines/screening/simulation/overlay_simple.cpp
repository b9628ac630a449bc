// The overlay calculator's slots: calculators, their energy copies and their notifications.
#include "overlay_simple_p.h"

#include <mutex>
#include <numeric>

#include "engines/screening/error_numbers.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::screening {

// Fills and empties the layer slots that a simulation reads. Setting a calculator registers the
// overlay as its observer and fetches a copy of its energy table; later notifications fetch the
// table again or drop the slot. The interface methods change slots under the exclusive lock, and
// cloning reads them under the shared one. The tables are COM task memory owned by the slot, hence
// this deleter.
void COverlaySimple::EnergyCopy::operator()(float* p) const { CoTaskMemFree(p); }

COverlaySimple::COverlaySimple() : ComObject(true) {
  // Without prepared layers, layer i is printed by slot i.
  std::iota(layerMap_.begin(), layerMap_.end(), 0);
}

COverlaySimple::~COverlaySimple() { dropAll(); }

// The caller holds the exclusive lock. Without a table the levels become 0, and a simulation that
// needs the slot is refused.
void COverlaySimple::fetchEnergy(Slot& slot) {
  float* table = nullptr;
  unsigned int levels = 0;
  slot.calculator->getFastEnergyTable(&table, &levels);
  slot.energy.reset(table);
  slot.levels = table ? levels : 0;
}

// Does nothing on an empty slot. The registration is removed first, while the calculator is still
// referenced.
void COverlaySimple::drop(Slot& slot) {
  if (!slot.calculator) return;
  try {
    RemoveObserverFrom(slot.calculator.Get(), 1);
  } catch (const CVeyraException&) {
    // A calculator that can no longer be observed is dropped all the same.
  }
  slot.energy.reset();
  slot.levels = 0;
  slot.calculator.Reset();
}

void COverlaySimple::dropAll() {
  for (Slot& slot : slots_) drop(slot);
}

HRESULT COverlaySimple::setHalftoneCalculator(int u_iLayer, ICOMHalftone* u_pHTCalc) {
  VEYRA_COM_TRY
  if (u_iLayer < 0 || u_iLayer >= kLayers) VEYRA_THROW(err::OverlayFailed);
  std::unique_lock g(lock_);
  Slot& slot = slots_[static_cast<std::size_t>(u_iLayer)];
  // The old calculator goes first, so a null argument simply empties the slot.
  drop(slot);
  if (!u_pHTCalc) return S_OK;
  // Registers before storing: if this throws, the slot stays empty.
  AddObserverTo(u_pHTCalc, 1);
  slot.calculator = ComPtr<ICOMHalftone>(u_pHTCalc);
  fetchEnergy(slot);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT COverlaySimple::prepareLayers(int u_iSize, const int* u_piLayers) {
  VEYRA_COM_TRY
  if (u_iSize < 0 || u_iSize > kLayers) VEYRA_THROW(err::OverlayFailed);
  if (u_iSize > 0) VEYRA_REQUIRE_IN(u_piLayers);
  // All indexes are checked before the map is touched, so a refused call changes nothing.
  for (int i = 0; i < u_iSize; ++i)
    if (u_piLayers[i] < 0 || u_piLayers[i] >= kLayers) VEYRA_THROW(err::OverlayFailed);
  std::unique_lock g(lock_);
  // Only the first u_iSize entries change. On a fresh overlay {3, 1} prints layer 0 by slot 3, and
  // layer 2 stays with slot 2.
  std::copy(u_piLayers, u_piLayers + u_iSize, layerMap_.begin());
  if (u_iSize >= 1) layersPrepared_ = true;
  for (int i = 0; i < u_iSize; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(u_piLayers[i])];
    if (slot.calculator) VEYRA_CHECK(slot.calculator->getProperty(&slot.property), slot.calculator.Get());
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT COverlaySimple::CloneButUseSameHTCalculator(ICOMOverlay** u_ppIOverlay) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppIOverlay);
  *u_ppIOverlay = nullptr;
  ComPtr<ICOMOverlay> clone(makeComObject<COverlaySimple>().Get());
  std::vector<ComPtr<ICOMHalftone>> calculators;
  {
    std::shared_lock g(lock_);
    for (const Slot& slot : slots_) {
      // Cloning ends at the first gap: with slots 0, 1 and 3 filled, the clone gets 0 and 1. Its
      // layer map is the default one.
      if (!slot.calculator) break;
      calculators.push_back(slot.calculator);
    }
  }
  for (std::size_t i = 0; i < calculators.size(); ++i)
    VEYRA_CHECK(clone->setHalftoneCalculator(static_cast<int>(i), calculators[i].Get()), clone.Get());
  *u_ppIOverlay = clone.Detach();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT COverlaySimple::Destroy() {
  VEYRA_COM_TRY
  std::unique_lock g(lock_);
  dropAll();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Every notification is handled: one from another thread waits for the slots.
HRESULT COverlaySimple::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  // Other reasons return before the lock is taken and so never wait for a running simulation.
  VEYRA_COM_TRY
  if (u_eReason != ObserverEvent_Destroy && u_eReason != ObserverEvent_HalftoneXYZChanged) return S_OK;
  std::unique_lock g(lock_);
  for (Slot& slot : slots_) {
    if (!slot.calculator || !IsSameObserver(u_ulInfoSource, slot.calculator.Get())) continue;
    if (u_eReason == ObserverEvent_Destroy)
      drop(slot);
    else
      fetchEnergy(slot);
    break;
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::screening

using veyra::screening::COverlaySimple;
VEYRA_REGISTER_CLASS(COverlaySimple, "{CB356116-0BC8-11D4-92ED-0050041CE3D6}", "Overlith.OverlaySimple.1",
                     "Overlith.OverlaySimple", "")
