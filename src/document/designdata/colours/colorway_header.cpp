/*
 * Builds a colorway, ties it to its pattern and colour info, and keeps its general settings such
 * as name, blotch, properties, status and lock. The constructor needs only the text manager;
 * Create must follow, because it takes the pattern and colour info, registers as their observer
 * and makes the first records. Changes that concern the design go out through the pattern, as
 * events and as its modified flag. When the pattern or the colour info announces its end, the
 * reference is dropped and the Destroy event passed on to the colorway's own observers.
 */
#include "colorway_header.h"

#include "document/designdata/class_registration_p.h"
#include "document/designdata/error_numbers.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

namespace {

constexpr int kColorwayNameText = 56;
constexpr int kKitchenText = 62;
// Characters of the name text that are kept. A text of 11 characters is cut to 8 and becomes a
// name of 10 with the " 1" behind it; a shorter text is kept whole.
constexpr int kNameStemLength = 8;

QString text(ITextManager* tm, int number) {
  QString s;
  VEYRA_CHECK(tm->GetString(number, &s), tm);
  return s;
}

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CColorwayHeader, "{932A654F-C271-11D3-AB96-00902788CDDD}", "Dyerun.ColorwayHeader.1",
                                 "Dyerun.ColorwayHeader")

CColorwayHeader::CColorwayHeader() : ComObject(kMainID, kSubID, kVersion), sequence_(kMaxRecords, 0) {
  GetObserver();
  records_.reserve(kMaxRecords);
  ComPtr<ITextManager> tm;
  DllGetLexivar(tm.ReleaseAndGetAddressOf(), true);
  name_ = text(tm.Get(), kColorwayNameText).left(kNameStemLength) + QStringLiteral(" 1");
  const QString kitchen = text(tm.Get(), kKitchenText);
  // The three parts of the key start with the same text.
  kitchen_ = {kitchen, kitchen, kitchen};
  holdSelf();
}

CColorwayHeader::~CColorwayHeader() = default;

// The bytes must hold a complete _ColorwayCreateInfo with both pointers set. On a new colorway
// count_ is 1, so a single record is made, the one for the background.
HRESULT CColorwayHeader::Create(unsigned char* u_pbyCreateInfo, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  _ColorwayCreateInfo info;
  // Copied out because a plain byte buffer need not be aligned for the structure.
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  VEYRA_REQUIRE_IN(info.pPattern);
  VEYRA_REQUIRE_IN(info.pColorInfo);
  colorwayNr_ = info.usColorwayNr;
  AddObserverTo(info.pPattern, 0);
  AddObserverTo(info.pColorInfo, 0);
  pattern_ = ComPtr<IPattern>(info.pPattern);
  colorInfo_ = ComPtr<IColorInfo>(info.pColorInfo);
  // Old records go first, so a second Create replaces them instead of adding to them.
  records_.clear();
  for (unsigned short i = 0; i < count_; ++i) {
    auto r = std::make_unique<CColorwayColor>();
    r->setPattern(pattern_.Get());
    r->colorwayNr = colorwayNr_;
    records_.push_back(std::move(r));
    // The sequence starts as the identity: record 0 at place 0, record 1 at place 1.
    sequence_[i] = i;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both limits are needed: count_ is 1 from construction on, but records_ stays empty until Create.
// The background is reached here too, at index count_ - 1.
CColorwayColor& CColorwayHeader::record(unsigned short screen) {
  // Screens beyond the records would reach past them: refused as out of range.
  if (screen >= count_ || screen >= records_.size()) VEYRA_THROW(err::ModelNotRemovable);
  return *records_[screen];
}

// Callers run this before their first change, so a refused call leaves the colorway as it was.
void CColorwayHeader::refuseWhenLocked() const {
  if (locked_) VEYRA_THROW(err::ColorwayLocked);
}

// Sends the event to the observers of the pattern, not to those of the colorway, which
// InformObservers on this object serves.
void CColorwayHeader::informPattern(_EObserverEvent e, unsigned char* data, int size) {
  ComPtr<IObserving> o;
  VEYRA_CHECK(queryInterface(pattern_.Get(), &o), pattern_.Get());
  VEYRA_CHECK(o->InformObservers(e, data, size), o.Get());
}

IPattern& CColorwayHeader::design() {
  if (!pattern_) VEYRA_THROW(framework::err::Unexpected);
  return *pattern_.Get();
}

void CColorwayHeader::setModified() { VEYRA_CHECK(pattern_->SetModifiedFlag(1), pattern_.Get()); }

HRESULT CColorwayHeader::GetBlotch(char* u_pboBlotch) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboBlotch);
  *u_pboBlotch = blotch_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetBlotch(char u_boBlotch, char u_boUpdate) {
  VEYRA_COM_TRY
  const bool blotch = u_boBlotch != 0;
  // Setting the same value again sends no event and does not mark the design as modified.
  if (blotch == blotch_) return S_OK;
  // Sent while blotch_ still holds the old value, and also when u_boUpdate is 0. The
  // recalculation, the BlotchChanged event and the modified flag follow only with u_boUpdate.
  informPattern(ObserverEvent_BeforeDocChanged);
  blotch_ = blotch;
  if (u_boUpdate) {
    VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
    unsigned char data[2] = {static_cast<unsigned char>(blotch ? 1 : 0), 0};
    informPattern(ObserverEvent_BlotchChanged, data, sizeof data);
    setModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetOffsetToNextColorway(std::uint64_t* u_pui64Offset) {
  return putOut(*this, u_pui64Offset, nextColorway_);
}

HRESULT CColorwayHeader::SetOffsetToNextColorway(std::uint64_t u_ui64Offset) {
  nextColorway_ = u_ui64Offset;
  return S_OK;
}

HRESULT CColorwayHeader::SetName(const QString& u_bstrName) {
  VEYRA_COM_TRY
  name_ = u_bstrName;
  setModified();
  unsigned short current = 0;
  VEYRA_CHECK(colorInfo_->GetCurrentColorway(&current), colorInfo_.Get());
  // The event carries the number of the current colorway as the colour info gives it, not
  // colorwayNr_.
  informPattern(ObserverEvent_ColorwayNameChanged, reinterpret_cast<unsigned char*>(&current), sizeof current);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetName(QString* u_pbstrName) { return putOut(*this, u_pbstrName, name_); }

HRESULT CColorwayHeader::SetDescription(const QString& u_bstrDescription) {
  description_ = u_bstrDescription;
  return S_OK;
}

HRESULT CColorwayHeader::GetDescription(QString* u_pbstrDescription) {
  return putOut(*this, u_pbstrDescription, description_);
}

HRESULT CColorwayHeader::SetProperty(unsigned int u_uiProperty, char u_boSendEvent) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  // Bits are added to those already set: 0x1 followed by 0x4 gives 0x5. ResetProperty with 0x1
  // then leaves 0x4.
  property_ |= u_uiProperty;
  setModified();
  if (!u_boSendEvent) return S_OK;
  ComPtr<IObserving> o;
  VEYRA_CHECK(queryInterface(pattern_.Get(), &o), pattern_.Get());
  return o->InformObservers(ObserverEvent_ColorwayPropertyChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetProperty(unsigned int* u_puiProperty) { return putOut(*this, u_puiProperty, property_); }

HRESULT CColorwayHeader::SetCalculationProperty(int u_inProperty) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  calculationProperty_ = u_inProperty;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetCalculationProperty(int* u_pinProperty) {
  return putOut(*this, u_pinProperty, calculationProperty_);
}

HRESULT CColorwayHeader::ResetProperty(unsigned int u_uiProperty, char) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  property_ &= ~u_uiProperty;
  setModified();
  ComPtr<IObserving> o;
  VEYRA_CHECK(queryInterface(pattern_.Get(), &o), pattern_.Get());
  return o->InformObservers(ObserverEvent_ColorwayPropertyChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::CheckProperty(char* u_pboSet, unsigned int u_uiProperty) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSet);
  *u_pboSet = static_cast<char>((property_ & u_uiProperty) & 0xFF);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetStatus(_EColorwayStatus u_eStatus) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  status_ = u_eStatus;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetStatus(_EColorwayStatus* u_peStatus) { return putOut(*this, u_peStatus, status_); }

HRESULT CColorwayHeader::SetKitchen(_KitchenKey u_Kitchen) {
  VEYRA_COM_TRY
  refuseWhenLocked();
  kitchen_ = std::move(u_Kitchen);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::GetKitchen(_KitchenKey* u_pKitchen) { return putOut(*this, u_pKitchen, kitchen_); }

// The observer link is removed while the pointer is still held. The records have pattern
// references of their own, so each is cleared as well, or they would keep the pattern alive.
void CColorwayHeader::letGoOfPattern() {
  if (!pattern_) return;
  RemoveObserverFrom(pattern_.Get(), 1);
  pattern_.Reset();
  for (auto& r : records_) r->setPattern(nullptr);
}

void CColorwayHeader::letGoOfColorInfo() {
  if (!colorInfo_) return;
  RemoveObserverFrom(colorInfo_.Get(), 1);
  colorInfo_.Reset();
}

HRESULT CColorwayHeader::Destroy() {
  VEYRA_COM_TRY
  if (FAILED(InformObservers(ObserverEvent_Destroy, nullptr, 0))) return E_FAIL;
  if (pattern_) {
    RemoveObserverFrom(pattern_.Get(), 1);
    pattern_.Reset();
  }
  letGoOfColorInfo();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  VEYRA_COM_TRY
  if (u_eReason != ObserverEvent_Destroy) return S_OK;
  // The source is compared only with a partner still held, so a second Destroy from the same one
  // falls through to the plain S_OK.
  if (pattern_ && IsSameObserver(u_ulInfoSource, pattern_.Get())) {
    letGoOfPattern();
  } else if (colorInfo_ && IsSameObserver(u_ulInfoSource, colorInfo_.Get())) {
    letGoOfColorInfo();
  } else {
    return S_OK;
  }
  // A colorway cannot go on without either partner, so its own observers are told that it ends
  // too.
  return InformObservers(ObserverEvent_Destroy, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CColorwayHeader::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CColorwayHeader::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  *u_ppFinalDestroy = static_cast<IFinalDestroy*>(this);
  // The reference belongs to the caller, who must release it.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SetColorwayNr(unsigned short u_usNr) {
  colorwayNr_ = u_usNr;
  return S_OK;
}

HRESULT CColorwayHeader::GetColorwayNr(unsigned short* u_pusNr) { return putOut(*this, u_pusNr, colorwayNr_); }

HRESULT CColorwayHeader::GetNrOfScreens(unsigned short* u_pusCount, char* u_pboBlotch) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_pboBlotch);
  *u_pusCount = screens();
  *u_pboBlotch = blotch_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Any value other than 0 locks. The call is not itself refused on a locked colorway, so the lock
// can be taken off again.
HRESULT CColorwayHeader::SetLockColorway(char u_boLock) {
  locked_ = u_boLock != 0;
  return S_OK;
}

HRESULT CColorwayHeader::GetLockColorway(char* u_pboLock) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboLock);
  *u_pboLock = locked_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::IsErrStringConversion(char* u_pboError) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboError);
  *u_pboError = stringConversionError_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
