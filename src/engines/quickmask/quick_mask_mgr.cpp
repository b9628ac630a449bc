// The quick mask manager: binding to a design and following its events.
#include "quick_mask_mgr_p.h"

#include <cstring>

#include "framework/interfaces/coord.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"

namespace veyra::quickmask {

namespace {

// Events name their source by this number, so handle() can tell its three observed objects apart
// without touching them. An object that offers no observer sink throws: with the query's own
// failure code, or with E_NOINTERFACE when the query succeeded but gave nothing.
unsigned long idOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  const HRESULT hr = queryInterface(object, &sink);
  if (FAILED(hr) || !sink) ::MakeException(FAILED(hr) ? hr : E_NOINTERFACE, object, VEYRA_SOURCE_FILE, __LINE__);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

// Copies bytes because an event's payload has no promised alignment. The caller must have checked
// the size first: four bytes at offset 8 need a payload of at least 12.
template <class T>
T readAt(const unsigned char* data, std::size_t offset) {
  T v{};
  std::memcpy(&v, data + offset, sizeof v);
  return v;
}

}  // namespace

CQuickMaskMgr::~CQuickMaskMgr() = default;

// Collects everything into a local binding and leaves b_ alone, so a throw at any step changes
// nothing. Without a quick mask model the status is Off and the model null; with a model but no
// mask it stays Off and maskNr is negative; On needs a mask whose toggle is On.
Binding CQuickMaskMgr::find(IPattern* pattern) {
  Binding f;
  f.pattern = pattern;
  f.patternId = idOf(pattern);
  VEYRA_CHECK(pattern->GetColorInfo(f.colorInfo.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(f.colorInfo.Get());
  f.colorInfoId = idOf(f.colorInfo.Get());
  VEYRA_CHECK(pattern->GetImageModelContainer(0, f.container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(f.container.Get());
  f.containerId = idOf(f.container.Get());
  VEYRA_CHECK(pattern->GetRawData(f.raw.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(f.raw.Get());
  VEYRA_CHECK(f.container->GetQuickMask(f.model.ReleaseAndGetAddressOf(), &f.modelNr), f.container.Get());
  f.status = QuickMaskStatus_Off;
  if (f.modelNr == -1) {
    // Keeps the pair consistent: a model number of -1 goes with a null model, whatever the call
    // left in the pointer.
    f.model.Reset();
    return f;
  }
  // The mask information is asked, never kept: the colour information makes it anew when it
  // is loaded (an undo, a reopen), and a kept one would outlive it unseen.
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(header.As(masks.ReleaseAndGetAddressOf()), header.Get());
  VEYRA_CHECK(header->GetMaskNrFromPosition(static_cast<unsigned short>(f.modelNr), 0, &f.maskNr), header.Get());
  if (f.maskNr < 0) return f;
  _ESelectStatus toggle = SelectStatus_Off;
  VEYRA_CHECK(masks->GetToggleStatusForMask(static_cast<unsigned short>(f.maskNr), &toggle), masks.Get());
  if (toggle == SelectStatus_On) f.status = QuickMaskStatus_On;
  return f;
}

// Runs with lock_ held, both for a caller's bind and for a rebind from handle(). Binding the same
// design again touches only what changed: if just the colour information is new, that one object
// is added and the former one let go.
void CQuickMaskMgr::bind(IPattern* pattern) {
  Binding fresh = find(pattern);
  // Observe what is new before anything is let go; a failure takes back what it added.
  IUnknown* added[3] = {};
  int count = 0;
  try {
    for (IUnknown* o : {static_cast<IUnknown*>(fresh.pattern), static_cast<IUnknown*>(fresh.colorInfo.Get()),
                        static_cast<IUnknown*>(fresh.container.Get())}) {
      // Already observed through the current binding. Adding it again would register it twice, and
      // letGo() would not take the extra one back because the new binding holds it too.
      if (o == b_.pattern || o == b_.colorInfo.Get() || o == b_.container.Get()) continue;
      AddObserverTo(o, 1);
      // Counted only once the registration has succeeded, so the catch block removes exactly what
      // was added.
      added[count++] = o;
    }
  } catch (...) {
    for (int i = 0; i < count; ++i) RemoveObserverFrom(added[i], 1);
    throw;
  }
  // From here `fresh` holds the former binding. Its references last until the function ends, so
  // the former objects are still alive when letGo() unregisters from them.
  std::swap(b_, fresh);
  rectValid_ = false;
  // Makes a scan that is running without the lock discard its result, even if the new binding has
  // the same model.
  ++contentGeneration_;
  letGo(fresh, b_);
}

// Null members are skipped, so a caller may pass a binding with just the departing object filled
// in, as the Destroy event does.
void CQuickMaskMgr::letGo(const Binding& gone, const Binding& kept) {
  const auto keptHolds = [&](IUnknown* o) {
    return o == kept.pattern || o == kept.colorInfo.Get() || o == kept.container.Get();
  };
  for (IUnknown* o : {static_cast<IUnknown*>(gone.pattern), static_cast<IUnknown*>(gone.colorInfo.Get()),
                      static_cast<IUnknown*>(gone.container.Get())})
    if (o && !keptHolds(o)) RemoveObserverFrom(o, 1);
}

// The design, colour information and container stay bound and observed, so a later AddMask event
// can bind a new quick mask. contentGeneration_ is not raised: a running scan is turned down
// because its model no longer equals the null one here.
void CQuickMaskMgr::forgetQuickMask() {
  b_.model.Reset();
  b_.status = QuickMaskStatus_None;
  b_.modelNr = b_.maskNr = -1;
  rectValid_ = false;
}

HRESULT CQuickMaskMgr::BindToQuickMaskOfPattern(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pPattern);
  std::lock_guard g(lock_);
  bind(u_pPattern);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CQuickMaskMgr::IsQuickMasked(char* u_boQuickMasked) {
  if (!u_boQuickMasked) return E_POINTER;
  std::lock_guard g(lock_);
  *u_boQuickMasked = b_.status == QuickMaskStatus_On ? 1 : 0;
  return S_OK;
}

HRESULT CQuickMaskMgr::GetQuickMaskStatus(_EQuickMaskStatus* u_eQuickMaskStatus) {
  if (!u_eQuickMaskStatus) return E_POINTER;
  std::lock_guard g(lock_);
  *u_eQuickMaskStatus = b_.status;
  return S_OK;
}

// The copy takes a reference of its own and Detach hands it to the caller, who must release it.
// Without a quick mask the answer is null.
HRESULT CQuickMaskMgr::GetQuickMaskModel(IImageModel** u_ppImageModel) {
  if (!u_ppImageModel) return S_OK;
  std::lock_guard g(lock_);
  *u_ppImageModel = ComPtr<IImageModel>(b_.model).Detach();
  return S_OK;
}

// Without a quick mask the stored -1 comes out as 65535.
HRESULT CQuickMaskMgr::GetQuickMaskModelNr(unsigned short* u_pusModelNr) {
  if (!u_pusModelNr) return E_POINTER;
  std::lock_guard g(lock_);
  *u_pusModelNr = static_cast<unsigned short>(b_.modelNr);
  return S_OK;
}

HRESULT CQuickMaskMgr::SetQuickMaskToggleStatus(_ESelectStatus u_eSelectStatus, char u_boUpdate) {
  VEYRA_COM_TRY
  IPattern* pattern = nullptr;
  short mask = -1;
  {
    std::lock_guard g(lock_);
    pattern = b_.pattern;
    mask = b_.maskNr;
  }
  if (mask < 0 || !pattern) return S_OK;
  // The design's mask information of now; the manager's own status follows through the
  // toggle event.
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(pattern->GetMaskInfo(masks.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(masks.Get());
  VEYRA_CHECK(masks->SetToggleStatusForMask(static_cast<unsigned short>(mask), u_eSelectStatus, u_boUpdate),
              masks.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The corners are written only when the mode is UpdateMode_Rect; for other modes the caller must
// not read them. Without a mask, model or raw data the answer is UpdateMode_All.
HRESULT CQuickMaskMgr::GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCorner1);
  VEYRA_REQUIRE_IN(u_pCorner2);
  VEYRA_REQUIRE_OUT(u_peMode);
  std::unique_lock g(lock_);
  if (b_.maskNr < 0 || !b_.model || !b_.raw) {
    *u_peMode = UpdateMode_All;
    return S_OK;
  }
  UpdateRect r = rect_;
  if (!rectValid_) {
    // Counted copies, because an event may reset or replace the members of b_ while the lock is
    // released.
    const ComPtr<IImageModel> model = b_.model;
    const ComPtr<IRawData> raw = b_.raw;
    const std::uint64_t generation = contentGeneration_;
    g.unlock();
    r = scanQuickMask(model.Get(), raw.Get());
    g.lock();
    // Both tests are needed: content events and binds raise the generation, whereas
    // forgetQuickMask() only drops the model.
    if (generation == contentGeneration_ && model.Get() == b_.model.Get()) {
      rect_ = r;
      rectValid_ = true;
    }
  }
  *u_peMode = r.mode;
  if (r.mode != UpdateMode_Rect) return S_OK;
  VEYRA_CHECK(u_pCorner1->SetRes(r.resX, r.resY), u_pCorner1);
  VEYRA_CHECK(u_pCorner1->SetFP(r.x1, r.y1), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetRes(r.resX, r.resY), u_pCorner2);
  VEYRA_CHECK(u_pCorner2->SetFP(r.x2, r.y2), u_pCorner2);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CQuickMaskMgr::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                      int u_inDataSize) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  handle(u_ulInfoSource, u_eReason, u_pvData, u_inDataSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Runs under lock_. The pointer tests matter beside the numbers: after a Destroy event the
// object's pointer is gone but its ID may remain in b_, and must not match any more.
void CQuickMaskMgr::handle(unsigned long source, _EObserverEvent reason, const unsigned char* data, int size) {
  const bool fromPattern = b_.pattern && source == b_.patternId;
  const bool fromColorInfo = b_.colorInfo && source == b_.colorInfoId;
  const bool fromContainer = b_.container && source == b_.containerId;
  const auto holds = [&](int bytes) { return data && size >= bytes; };
  switch (reason) {
    case ObserverEvent_Destroy: {
      if (!fromPattern && !fromColorInfo && !fromContainer) return;
      Binding gone;
      if (fromPattern) {
        // With b_ empty, letGo() below also stops observing the colour information and the
        // container.
        std::swap(gone, b_);  // the design goes: nothing of it is kept
      } else if (fromColorInfo) {
        std::swap(gone.colorInfo, b_.colorInfo);
      } else {
        std::swap(gone.container, b_.container);
      }
      forgetQuickMask();
      letGo(gone, b_);
      return;
    }
    case ObserverEvent_AddMask:
      // The model type is the 32-bit value at offset 8; other kinds of mask do not concern the
      // manager.
      if (fromColorInfo && holds(12) && readAt<std::int32_t>(data, 8) == ModelType_QuickMask) bind(b_.pattern);
      return;
    case ObserverEvent_RemoveMask: {
      // Mask numbers close up after a removal. With the quick mask at 5, removing 5 forgets it,
      // removing 7 changes nothing, and removing 2 moves it to 4.
      if (!fromColorInfo || !holds(2) || b_.maskNr < 0) return;
      const auto removed = readAt<std::uint16_t>(data, 0);
      if (removed == static_cast<std::uint16_t>(b_.maskNr)) return forgetQuickMask();
      if (removed > b_.maskNr) return;
      --b_.maskNr;
      // The mask took its model along: the quick mask's model may have moved down too.
      if (b_.container) {
        ComPtr<IImageModel> model;
        short nr = -1;
        VEYRA_CHECK(b_.container->GetQuickMask(model.ReleaseAndGetAddressOf(), &nr), b_.container.Get());
        // The number is taken over only if the container still names the bound model; a different
        // model would not match the rest of the binding.
        if (model.Get() == b_.model.Get()) b_.modelNr = nr;
      }
      return;
    }
    case ObserverEvent_ColorInfoLoaded:
      if (fromPattern) bind(b_.pattern);
      return;
    case ObserverEvent_ToggleMask:
      // The payload holds the mask number in 16 bits at offset 0 and the new status in 32 bits at
      // offset 4, hence at least 8 bytes.
      if (fromPattern && holds(8) && b_.maskNr >= 0 &&
          readAt<std::uint16_t>(data, 0) == static_cast<std::uint16_t>(b_.maskNr))
        b_.status = readAt<std::int32_t>(data, 4) == SelectStatus_On ? QuickMaskStatus_On : QuickMaskStatus_Off;
      return;
    case ObserverEvent_MaskContentChanged:
      if (!fromPattern) return;
      rectValid_ = false;
      ++contentGeneration_;
      return;
    case ObserverEvent_MaskContentEmpty:
      if (!fromPattern) return;
      // No scan is needed: a default rectangle has UpdateMode_None and is kept as valid. Raising
      // the generation stops a scan begun before this event from overwriting it.
      rect_ = UpdateRect{};
      rectValid_ = true;
      ++contentGeneration_;
      return;
    default: return;
  }
}

}  // namespace veyra::quickmask

using veyra::quickmask::CQuickMaskMgr;
VEYRA_REGISTER_CLASS(CQuickMaskMgr, "{A4C7E2D9-5B13-4F80-8E6A-2D9F01C3B745}", "Fencemark.QuickMaskMgr.1",
                     "Fencemark.QuickMaskMgr", "")
