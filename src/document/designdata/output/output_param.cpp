/*
 * Ties a set of output parameters to the design and the screen record it was made from. Create
 * checks the kind, registers the object as an observer of both and builds the inner set, which
 * then answers for IOutputParam and ITagObject. Later events come in through InformedAction: a
 * changed drop is written into the set, and the end of either source is passed on to the object's
 * own observers. Create has to succeed before those two interfaces can be had, and it can succeed
 * once.
 */
#include "output_param.h"

#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/error_numbers.h"
#include "document/designdata/output/output_param_design_p.h"
#include "framework/error_numbers.h"
#include "platform/com_object.h"

namespace veyra::designdata {

namespace {

// The smallest drop event that is read: 8 bytes of drop followed by 4 bytes of kind, 12 in all.
constexpr std::size_t kDropChangedBytes = sizeof(double) + sizeof(std::int32_t);

// 10 gives a plot set, 20 and 30 both give an engraving set, and any other number is refused by
// throwing.
OutputKind kindOf(unsigned short kind) {
  if (kind == 10) return OutputKind::Plot;
  if (kind == 20 || kind == 30) return OutputKind::Engrave;
  VEYRA_THROW(err::OutputParamKind);
}

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(COutputParam, "{28565C83-B216-11D3-AB8D-00902788CDDD}", "Ostrelin.OutputParam.1",
                                 "Ostrelin.OutputParam")

COutputParam::COutputParam() { GetObserver(); }

COutputParam::~COutputParam() {
  // The set was built with a reference to this object, so it goes first, while the members are
  // still whole.
  set_.reset();
  unregister();
}

// A set released or refused without Destroy must not stay registered with the design.
void COutputParam::unregister() noexcept {
  if (ComPtr<IObserving> o; pattern_ && SUCCEEDED(queryInterface(pattern_.Get(), &o)) && o)
    o->TryRemoveObserver(static_cast<IObserverSink*>(this));
  // The Try form is used because this runs from the destructor and from a failed Create, where a
  // refusal cannot be reported. Null pointers are skipped, so it also works after a partial
  // registration.
  if (screenObserving_) screenObserving_->TryRemoveObserver(static_cast<IObserverSink*>(this));
  pattern_.Reset();
  screenObserving_.Reset();
  screenSink_.Reset();
}

HRESULT COutputParam::QueryInterface(REFIID riid, void** ppv) {
  if (riid == iid_of<IOutputParam>() || riid == iid_of<ITagObject>()) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Before a successful Create there is no set to ask, so both interfaces fail with a null
    // result.
    if (!set_) return E_POINTER;
    return set_->QueryInterface(riid, ppv);
  }
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT COutputParam::Create(unsigned char* u_pbyCreateInfo, unsigned int) {
  return comGuard(*this, kOutputParamFile, __LINE__, [&] {
    VEYRA_REQUIRE_IN(u_pbyCreateInfo);
    if (set_) VEYRA_THROW(framework::err::Unexpected);  // created once
    _OutputParamCreateInfo info;
    // Copied out because a byte buffer need not be aligned for the structure.
    std::memcpy(&info, u_pbyCreateInfo, sizeof info);
    // The kind is checked before registering, so that a refused set leaves no registration.
    const OutputKind kind = kindOf(info.usKind);
    kind_ = info.usKind;
    screen_ = info.usScreenNr;
    shades_ = info.usNrOfShades;
    VEYRA_REQUIRE_IN(info.pPattern);
    // Whatever throws after this point, the destructor takes back the registrations made so far.
    // Clearing self at the end of Create keeps them.
    struct UnregisterOnFailure {
      COutputParam* self;
      ~UnregisterOnFailure() {
        if (self) self->unregister();
      }
    } guard{this};
    AddObserverTo(info.pPattern, 0);
    pattern_ = ComPtr<IPattern>(info.pPattern);
    // The pointer is stored after AddObserver has succeeded, so unregister does not try to leave a
    // record that was not joined.
    if (!info.pScreenObserving || FAILED(info.pScreenObserving->AddObserver(static_cast<IObserverSink*>(this))))
      VEYRA_THROW(err::ScreenInfoNotObserved);
    screenObserving_ = ComPtr<IObserving>(info.pScreenObserving);
    screenSink_ = ComPtr<IObserverSink>(info.pScreenSink);
    auto set = std::make_unique<COutputParamSet>(*this, kind, screen_, shades_);
    // The design's drop, scaled from the design's size to the repeat on the medium.
    const DesignGeometry g = designGeometry(pattern_.Get());
    OutputParamValues& v = set->record().values();
    const bool side = g.dropKind == DropKind_Side;
    // A side drop is measured along the height, any other along the width. With a width of 600 mm,
    // a repeat of 300 mm and a drop of 100 mm the result is 300 * 100 / 600 = 50 mm. A design
    // without extent gives 0 instead of a division by zero.
    const double along = side ? g.heightmm : g.widthmm;
    v.drop = along > 0 ? (side ? v.repeatHeight : v.repeatWidth) * g.dropmm / along : 0;
    set_ = std::move(set);
    guard.self = nullptr;
  });
}

void COutputParam::leavePattern() {
  if (!pattern_) return;
  RemoveObserverFrom(pattern_.Get(), 1);
  pattern_.Reset();
}

void COutputParam::leaveScreenRecord() {
  // On failure the pointers are kept, so the destructor can still try to leave the record.
  if (screenObserving_ && FAILED(screenObserving_->RemoveObserver(static_cast<IObserverSink*>(this))))
    VEYRA_THROW(err::ScreenInfoNotLeft);
  screenObserving_.Reset();
  screenSink_.Reset();
}

HRESULT COutputParam::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                     int u_inDataSize) {
  return comGuard(*this, kOutputParamFile, __LINE__, [&]() -> HRESULT {
    if (u_eReason == ObserverEvent_DropChanged) {
      // A payload shorter than its drop and kind is not read.
      if (!set_ || !u_pvData || u_inDataSize < int(kDropChangedBytes)) return S_OK;
      double drop = 0;
      std::int32_t kind = 0;
      std::memcpy(&drop, u_pvData, sizeof drop);
      std::memcpy(&kind, u_pvData + sizeof drop, sizeof kind);
      // The drop is taken as sent, without the scaling to the repeat that Create does.
      set_->record().values().drop = drop;
      set_->record().values().dropKind = kind;
      return S_OK;
    }
    if (u_eReason != ObserverEvent_Destroy) return S_OK;
    unsigned long screenId = 0;
    // The source is compared with the two known ones. Its pointer is dropped before the observers
    // are told, so a second Destroy event from the same source finds no match and is not passed
    // on.
    if (pattern_ && IsSameObserver(u_ulInfoSource, pattern_.Get())) {
      leavePattern();
    } else if (screenSink_ && SUCCEEDED(screenSink_->GetObserverID(&screenId)) && screenId == u_ulInfoSource) {
      leaveScreenRecord();
    } else {
      return S_OK;
    }
    return InformObservers(ObserverEvent_Destroy, nullptr, 0);
  });
}

HRESULT COutputParam::destroy() {
  // The observers are told first, and the design is left only if that succeeds. The registration
  // with the screen record stays until that record ends or this object is destroyed.
  if (FAILED(InformObservers(ObserverEvent_Destroy, nullptr, 0))) return E_FAIL;
  return comGuard(*this, kOutputParamFile, __LINE__, [&] { leavePattern(); });
}

}  // namespace veyra::designdata
