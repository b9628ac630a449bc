/*
 * Keeps the masks of a design as numbered records, together with their sequence and the current
 * ordinary mask. A mask's number is its index in the list, while its sequence number is its place
 * in the order, and the two change independently. Create ties the header to a pattern and a colour
 * info, which it observes; when either is destroyed the header lets go of it and tells its own
 * observers. The mask count is kept apart from the list and can be set alone, so loops and lookups
 * are bounded by both. Clone makes a second header and fills it through CopyTo.
 */
#include "mask_info_header.h"

#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/error_numbers.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/error_numbers.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Must stay equal to the id in the registration below, since Clone creates the new header by it.
constexpr GUID kMaskInfoHeaderClsid = GUID::parse("{65853701-2737-11d4-ABE1-00902788CDDD}");

// Ends a header that was made but not handed out.
struct EndHeader {
  // The raw pointer carries the reference that Clone detached. It is taken over here without
  // adding another.
  void operator()(IMaskInfoHeader* p) const {
    CFinalDestroyPtr<IMaskInfoHeader> end(ComPtr<IMaskInfoHeader>::adopt(p));
    end.reset();
  }
};

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CMaskInfoHeader, "{65853701-2737-11d4-ABE1-00902788CDDD}", "Selvenor.MaskInfoHeader.1",
                                 "Selvenor.MaskInfoHeader")

CMaskInfoHeader::CMaskInfoHeader() : ComObject(kMainID, kSubID, kVersion) {
  GetObserver();
  holdSelf();
}

CMaskInfoHeader::~CMaskInfoHeader() = default;

// The bytes must hold a whole _MaskInfoHeaderCreateInfo with both pointers set. A null in either
// one fails the call.
HRESULT CMaskInfoHeader::Create(unsigned char* u_pbyCreateInfo, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  _MaskInfoHeaderCreateInfo info;
  // Copied out because a byte pointer need not be aligned for the struct.
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  VEYRA_REQUIRE_IN(info.pPattern);
  VEYRA_REQUIRE_IN(info.pColorInfo);
  AddObserverTo(info.pPattern, 0);
  design_ = ComPtr<IPattern>(info.pPattern);
  AddObserverTo(info.pColorInfo, 0);
  colorInfo_ = ComPtr<IColorInfo>(info.pColorInfo);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reacts only to the destruction of the two observed objects and answers S_OK to other events. The
// source number tells which of the two is going.
HRESULT CMaskInfoHeader::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  if (design_ && IsSameObserver(u_ulInfoSource, design_.Get())) {
    // The observer is taken off while the pointer is still held, because the call needs the
    // object. Clearing the pointer afterwards also makes Destroy skip it.
    RemoveObserverFrom(design_.Get(), 1);
    design_ = nullptr;
    InformObservers(ObserverEvent_Destroy, nullptr, 0);
  } else if (colorInfo_ && IsSameObserver(u_ulInfoSource, colorInfo_.Get())) {
    RemoveObserverFrom(colorInfo_.Get(), 1);
    colorInfo_ = nullptr;
    InformObservers(ObserverEvent_Destroy, nullptr, 0);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Observers hear of the end while pattern and colour info are still held. If informing them fails,
// the call stops with E_FAIL and both stay in place. A second call finds the pointers empty and
// only informs again.
HRESULT CMaskInfoHeader::Destroy() {
  VEYRA_COM_TRY
  if (FAILED(InformObservers(ObserverEvent_Destroy, nullptr, 0))) return E_FAIL;
  if (design_) RemoveObserverFrom(design_.Get(), 1);
  design_ = nullptr;
  if (colorInfo_) RemoveObserverFrom(colorInfo_.Get(), 1);
  colorInfo_ = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CMaskInfoHeader::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CMaskInfoHeader::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  *u_ppFinalDestroy = this;
  // The caller's reference, which is the one extra that FinalDestroy allows for before it warns.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Outstanding references are only logged. The destruction goes ahead in the base class either way.
HRESULT CMaskInfoHeader::FinalDestroy() {
  // The object's own references and the caller's final-destroy pointer.
  if (refCount() > ULONG(kSelfReferences) + 1)
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: One or more outstanding reference during Mask Info Header destruction !"));
  return CTagObjectFrame::FinalDestroy();
}

// --- the list ---

CMaskInfoRecord& CMaskInfoHeader::mask(unsigned short nr) {
  // A raised count can run past the list, so the number is held against both, and an empty entry
  // is refused too. CopyTo uses this lookup for its own loop.
  if (nr >= n_ || nr >= masks_.size() || !masks_[nr]) VEYRA_THROW(framework::err::Unexpected);
  return *masks_[nr];
}

CMaskInfoRecord& CMaskInfoHeader::listedMask(unsigned short nr) {
  // The same test as in mask, but a wrong number counts as the caller's error and gets its own
  // error number.
  if (nr >= n_ || nr >= masks_.size() || !masks_[nr]) VEYRA_THROW(err::MaskOutOfRange);
  return *masks_[nr];
}

// Shared by the two sequence getters: allocates one number per mask and lets pick fill them. Count
// and array are written last, so an exception does not hand out a half-made result. The caller
// owns the array and frees it with CoTaskMemFree. With no masks the count is 0 and the array null.
template <class Pick>
HRESULT CMaskInfoHeader::handOutArray(unsigned short* count, unsigned short** array, Pick&& pick) {
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(array);
  const unsigned short n = n_;
  unsigned short* out = nullptr;
  if (n) {
    out = static_cast<unsigned short*>(CoTaskMemAlloc(sizeof(unsigned short) * n));
    if (!out) VEYRA_THROW(framework::err::OutOfMemory);
    pick(out, n);
  }
  *count = n;
  *array = out;
  return S_OK;
}

HRESULT CMaskInfoHeader::GetNrOfMasks(unsigned short* u_pusOrdinary, unsigned short* u_pusAlpha) {
  if (!u_pusOrdinary || !u_pusAlpha) return E_POINTER;
  unsigned short ordinary = 0, alpha = 0;
  // A mask that is not ordinary counts as alpha.
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i) (masks_[i]->isOrdinary() ? ordinary : alpha)++;
  *u_pusOrdinary = ordinary;
  *u_pusAlpha = alpha;
  return S_OK;
}

HRESULT CMaskInfoHeader::GetNrOfOrdinaryMasks(unsigned short* u_pusCount, unsigned short** u_ppusMasks) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppusMasks);
  std::vector<unsigned short> found;
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (masks_[i]->isOrdinary()) found.push_back(i);
  *u_pusCount = static_cast<unsigned short>(found.size());
  // Without an ordinary mask the count is 0 and nothing is allocated.
  if (found.empty()) return S_OK;
  auto* out = static_cast<unsigned short*>(CoTaskMemAlloc(sizeof(unsigned short) * found.size()));
  if (!out) VEYRA_THROW(framework::err::OutOfMemory);
  std::memcpy(out, found.data(), sizeof(unsigned short) * found.size());
  *u_ppusMasks = out;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Changes the number alone and neither makes nor frees a record. Lowering it hides the masks at
// the end until AddMask cuts them off.
HRESULT CMaskInfoHeader::SetNrOfMasks(unsigned short u_usCount) {
  n_ = u_usCount;
  return S_OK;
}

HRESULT CMaskInfoHeader::GetOffsetToFirstMaskInfo(unsigned long long* u_pui64Offset) {
  return putOrPointer(u_pui64Offset, firstOffset_);
}

HRESULT CMaskInfoHeader::SetOffsetToFirstMaskInfo(unsigned long long u_ui64Offset) {
  firstOffset_ = u_ui64Offset;
  return S_OK;
}

HRESULT CMaskInfoHeader::AddMask(unsigned short u_usModelNr) {
  VEYRA_COM_TRY
  if (n_ >= kMaxMasks) VEYRA_THROW(err::TooManyMasks);
  // Made before the list is changed, so a failed allocation leaves the masks as they were.
  auto added = std::make_unique<CMaskInfoRecord>(n_, static_cast<short>(u_usModelNr));
  // Entries at and beyond N are empty: a lowered count leaves none behind.
  masks_.resize(n_);
  masks_.push_back(std::move(added));
  ++n_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Removing a mask moves the numbers of all later masks down by one, so mask numbers held by
// callers become stale.
HRESULT CMaskInfoHeader::RemoveMask(unsigned short u_usMaskNr) {
  VEYRA_COM_TRY
  const unsigned short sequence = listedMask(u_usMaskNr).sequenceNr;
  masks_.erase(masks_.begin() + u_usMaskNr);
  --n_;
  // Closes the gap in the order. With the sequences 2, 0, 1, removing mask 2 leaves 2, 0, which
  // becomes 1, 0.
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (masks_[i]->sequenceNr > sequence) --masks_[i]->sequenceNr;
  // The current mask follows its record: when mask 1 goes, a current 3 becomes 2. If the current
  // mask itself goes, -1 stands for none.
  if (currentOrdinary_ == static_cast<short>(u_usMaskNr))
    currentOrdinary_ = -1;
  else if (currentOrdinary_ > static_cast<short>(u_usMaskNr))
    --currentOrdinary_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Moves one place in the order and shifts the masks between by one. Moving 0 to 2 turns the
// sequences 0, 1, 2 into 2, 0, 1. The records stay where they are, so mask numbers remain valid.
HRESULT CMaskInfoHeader::ChangeSequence(unsigned short u_usOldPosition, unsigned short u_usNewPosition) {
  VEYRA_COM_TRY
  if (u_usOldPosition == u_usNewPosition) return S_OK;
  if (u_usOldPosition >= n_ || u_usNewPosition >= n_) VEYRA_THROW(err::MaskOutOfRange);
  CMaskInfoRecord* moved = nullptr;
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i) {
    CMaskInfoRecord& m = *masks_[i];
    const unsigned short s = m.sequenceNr;
    if (s == u_usOldPosition && !moved)
      moved = &m;
    else if (u_usNewPosition < u_usOldPosition && s >= u_usNewPosition && s < u_usOldPosition)
      ++m.sequenceNr;
    else if (u_usNewPosition > u_usOldPosition && s > u_usOldPosition && s <= u_usNewPosition)
      --m.sequenceNr;
  }
  // Written after the loop, so the moved mask cannot be mistaken for one of those being shifted.
  if (moved) moved->sequenceNr = u_usNewPosition;
  // Old and new position fill the first four bytes in the machine's byte order, and the last two
  // stay 0.
  unsigned char data[6] = {};
  std::memcpy(data, &u_usOldPosition, 2);
  std::memcpy(data + 2, &u_usNewPosition, 2);
  informDesign(ObserverEvent_MaskSequenceChanged, data, sizeof data);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Answers by position which mask stands there: the sequences 2, 0, 1 give the masks 1, 2, 0. If
// two masks carry the same position, the lower mask number is given.
HRESULT CMaskInfoHeader::GetSequence(unsigned short* u_pusCount, unsigned short** u_ppusMasks) {
  VEYRA_COM_TRY
  return handOutArray(u_pusCount, u_ppusMasks, [&](unsigned short* out, unsigned short n) {
    // A position no mask carries answers 0xFFFF.
    std::fill(out, out + n, static_cast<unsigned short>(0xFFFF));
    for (unsigned short i = 0; i < n && i < masks_.size(); ++i)
      if (masks_[i]->sequenceNr < n && out[masks_[i]->sequenceNr] == 0xFFFF) out[masks_[i]->sequenceNr] = i;
  });
  VEYRA_COM_CATCH(*this)
}

// Answers by mask at which position it stands, the reverse of GetSequence. A number beyond the
// list gives 0xFFFF.
HRESULT CMaskInfoHeader::GetSequenceInverse(unsigned short* u_pusCount, unsigned short** u_ppusSequence) {
  VEYRA_COM_TRY
  return handOutArray(u_pusCount, u_ppusSequence, [&](unsigned short* out, unsigned short n) {
    for (unsigned short i = 0; i < n; ++i) out[i] = i < masks_.size() ? masks_[i]->sequenceNr : 0xFFFF;
  });
  VEYRA_COM_CATCH(*this)
}

// The first mask of that name is taken. Finding none is no error: the result is -1 with S_OK.
HRESULT CMaskInfoHeader::GetMaskNr(const QString& u_bstrName, short* u_pshMaskNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pshMaskNr);
  *u_pshMaskNr = -1;
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (masks_[i]->name == u_bstrName) {  // a null name equals the empty one
      *u_pshMaskNr = static_cast<short>(i);
      break;
    }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Model number and package must both match. The model number is compared as a short, so 65535
// finds a stored -1.
HRESULT CMaskInfoHeader::GetMaskNrFromPosition(unsigned short u_usModelNr, unsigned short u_usPackageNr,
                                               short* u_pshMaskNr) {
  if (!u_pshMaskNr) return E_POINTER;
  *u_pshMaskNr = -1;
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (masks_[i]->modelPosition == static_cast<short>(u_usModelNr) && masks_[i]->modelPackage() == u_usPackageNr) {
      *u_pshMaskNr = static_cast<short>(i);
      break;
    }
  return S_OK;
}

HRESULT CMaskInfoHeader::GetAlphaMaskNrForPackage(unsigned short u_usPackageNr, short* u_pshMaskNr) {
  if (!u_pshMaskNr) return E_POINTER;
  *u_pshMaskNr = -1;
  for (unsigned short i = 0; i < n_ && i < masks_.size(); ++i)
    if (masks_[i]->packageNr == static_cast<short>(u_usPackageNr)) {
      *u_pshMaskNr = static_cast<short>(i);
      break;
    }
  return S_OK;
}

HRESULT CMaskInfoHeader::GetCurrentOrdinaryMask(short* u_pshMaskNr) {
  return putOrPointer(u_pshMaskNr, currentOrdinary_);
}

// The number is not checked against the list. 65535 becomes -1 and so clears the choice, which
// CopyTo relies on when no mask is current.
HRESULT CMaskInfoHeader::SetCurrentOrdinaryMask(unsigned short u_usMaskNr) {
  currentOrdinary_ = static_cast<short>(u_usMaskNr);
  return S_OK;
}

HRESULT CMaskInfoHeader::GetModelNrForCurrentOrdinaryMask(short* u_pshModelNr) {
  if (!u_pshModelNr) return E_POINTER;
  // The current number may lie outside the list, since its setter takes any value. In that case
  // the answer is -1.
  const bool held = currentOrdinary_ >= 0 && currentOrdinary_ < n_ && size_t(currentOrdinary_) < masks_.size();
  *u_pshModelNr = held ? masks_[currentOrdinary_]->modelPosition : short(-1);
  return S_OK;
}

// Does not choose another mask: it gives the current one a new model position. With no current
// mask nothing happens and S_OK is returned.
HRESULT CMaskInfoHeader::SetCurrentOrdinaryMaskOfModelNr(unsigned short u_usModelNr) {
  if (currentOrdinary_ >= 0 && currentOrdinary_ < n_ && size_t(currentOrdinary_) < masks_.size())
    masks_[currentOrdinary_]->modelPosition = static_cast<short>(u_usModelNr);
  return S_OK;
}

// --- copies ---

HRESULT CMaskInfoHeader::CopyTo(IMaskInfoHeader* u_pDestination) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pDestination);
  ComPtr<IMaskInfo> to;
  VEYRA_CHECK(queryInterface(u_pDestination, &to), u_pDestination);
  // The destination has to start without masks, because the setters address its masks by the
  // source's numbers.
  for (unsigned short i = 0; i < n_; ++i) {
    const CMaskInfoRecord& m = mask(i);
    VEYRA_CHECK(u_pDestination->AddMask(static_cast<unsigned short>(m.modelPosition)), u_pDestination);
    VEYRA_CHECK(to->SetSequenceNr(i, m.sequenceNr), to.Get());
    VEYRA_CHECK(to->SetName(i, m.name, 0), to.Get());
    VEYRA_CHECK(to->SetToggleStatusForMask(i, m.toggleStatus, 0), to.Get());
    VEYRA_CHECK(to->SetSelectedStatusForMask(i, m.selectedStatus), to.Get());
    VEYRA_CHECK(to->SetMaskOverview(i, m.overview.data()), to.Get());
    VEYRA_CHECK(to->SetPackageNrForAlphaMask(i, m.packageNr), to.Get());
    VEYRA_CHECK(to->SetSoftDistance(i, m.softDistance), to.Get());
    VEYRA_CHECK(to->SetFlagForAlphaMask(i, m.fromQuickMask ? 1 : 0), to.Get());
  }
  // Set after the masks exist. A current mask of -1 travels as 65535 and is turned back by the
  // setter.
  VEYRA_CHECK(u_pDestination->SetCurrentOrdinaryMask(static_cast<unsigned short>(currentOrdinary_)), u_pDestination);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskInfoHeader::Clone(IMaskInfoHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppClone);
  HRESULT hr = S_OK;
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(kMaskInfoHeaderClsid, &hr);
  if (FAILED(hr) || !create) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // From here on the new header ends unless it is handed out.
  ComPtr<IMaskInfoHeader> made;
  VEYRA_CHECK(queryInterface(create.Get(), &made), create.Get());
  std::unique_ptr<IMaskInfoHeader, EndHeader> clone(made.Detach());
  // Released early because it was declared before the clone and would outlive it on an exception,
  // leaving an outstanding reference while the clone is being ended.
  create = nullptr;
  _MaskInfoHeaderCreateInfo info{u_pPattern, u_pColorInfo};
  ComPtr<IVeyraCreate> creator;
  VEYRA_CHECK(queryInterface(clone.get(), &creator), clone.get());
  // Fails when pattern or colour info is null, and the clone is then ended on the way out.
  VEYRA_CHECK(creator->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), creator.Get());
  creator = nullptr;
  VEYRA_CHECK(CopyTo(clone.get()), static_cast<IMaskInfoHeader*>(this));
  *u_ppClone = clone.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- events ---

void CMaskInfoHeader::informDesign(_EObserverEvent event, const void* data, int size) {
  // Before Create and after the pattern is gone there is nobody to inform, and that is no error.
  if (!design_) return;
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design_.Get(), &observing), design_.Get());
  VEYRA_CHECK(observing->InformObservers(event, static_cast<unsigned char*>(const_cast<void*>(data)), size),
              observing.Get());
}

void CMaskInfoHeader::markDesignModified() {
  if (design_) VEYRA_CHECK(design_->SetModifiedFlag(1), design_.Get());
}

}  // namespace veyra::designdata
