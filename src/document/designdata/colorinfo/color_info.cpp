/*
 * Keeps the colour information of one pattern: a screen header, a mask header and a list of
 * colorway headers, which it creates and ends itself. Create ties the object to its pattern as an
 * observer and makes the children, each of which receives raw pointers to the pattern and to this
 * object. Private accessors such as design() and colorway() throw when their target is missing,
 * and the interface methods wrap their work in VEYRA_COM_TRY and VEYRA_COM_CATCH to answer with an
 * HRESULT. The tie ends through Destroy or through the pattern's own Destroy event, whichever
 * comes first.
 */
#include "color_info.h"

#include <cstring>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/error_numbers.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace veyra::designdata {

namespace {

constexpr CLSID kMaskInfoHeaderClsid = GUID::parse("{65853701-2737-11D4-ABE1-00902788CDDD}");

// The creation record of the screen and mask information headers.
struct HeaderRecord {
  // Handed over as raw bytes, so the order and types of the members are a contract with the class
  // that reads them. The pointers carry no reference of their own, and the record lives only for
  // the duration of the call.
  IPattern* pattern;
  IColorInfo* colorInfo;
};

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CColorInfo, "{B79636AF-ABC6-11D3-AB87-00902788CDDD}", "Hueledger.ColorInfo.1",
                                 "Hueledger.ColorInfo")

CColorInfo::CColorInfo() : ComObject(kMainID, kSubID, kVersion) {
  GetObserver();
  holdSelf();
}

CColorInfo::~CColorInfo() = default;

// The buffer must hold at least a pattern pointer at its start; its stated length is not looked
// at.
HRESULT CColorInfo::Create(unsigned char* u_pbyCreateInfo, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  IPattern* pattern = nullptr;
  // Copied by bytes because an unsigned char buffer promises no alignment for a pointer.
  std::memcpy(&pattern, u_pbyCreateInfo, sizeof pattern);
  VEYRA_REQUIRE_IN(pattern);
  AddObserverTo(pattern, 0);
  // Set only after the observer is registered, so a non-null design_ means there is a registration
  // to undo. letGoOfDesign relies on this.
  design_ = ComPtr<IPattern>(pattern);
  createHeaders();
  headers_.clear();
  // A new object starts with a single colorway header, number 0.
  headers_.emplace_back(createColorway(0));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Makes the object through its IVeyraCreate interface, initialises it with the record, then asks
// it for I. The creation pointer is released on return, which leaves the caller with the reference
// in out. Any failing step throws, so the result needs no null check.
template <class I>
ComPtr<I> CColorInfo::createChild(const CLSID& clsid, void* record, unsigned int bytes) {
  ComPtr<IVeyraCreate> create;
  const HRESULT hr = createInstance<IVeyraCreate>(clsid, create.ReleaseAndGetAddressOf());
  // The class id goes into the text, since the error number alone would not tell which child could
  // not be made.
  if (FAILED(hr) || !create) VEYRA_THROW_TEXT(framework::err::Unexpected, QString::fromStdString(clsid.toString()));
  VEYRA_CHECK(create->Create(static_cast<unsigned char*>(record), bytes), create.Get());
  ComPtr<I> out;
  VEYRA_CHECK(queryInterface(create.Get(), &out), create.Get());
  return out;
}

void CColorInfo::createHeaders(bool withMasks) {
  HeaderRecord record{design_.Get(), static_cast<IColorInfo*>(this)};
  screenHeader_ = CFinalDestroyPtr<IScreenInfoHeader>(
      createChild<IScreenInfoHeader>(CLSID_ScreenInfoHeader, &record, sizeof record));
  // Without masks, maskHeader_ stays as it was.
  if (!withMasks) return;
  maskHeader_ =
      CFinalDestroyPtr<IMaskInfoHeader>(createChild<IMaskInfoHeader>(kMaskInfoHeaderClsid, &record, sizeof record));
}

ComPtr<IColorwayHeader> CColorInfo::createColorway(unsigned short nr) {
  _ColorwayCreateInfo record{design_.Get(), static_cast<IColorInfo*>(this), nr};
  return createChild<IColorwayHeader>(CLSID_ColorwayHeader, &record, sizeof record);
}

void CColorInfo::destroyChildren() {
  screenHeader_.reset();
  maskHeader_.reset();
  // Later colorways first, so that none is asked about a colorway already gone.
  while (!headers_.empty()) headers_.pop_back();
}

void CColorInfo::letGoOfDesign() {
  // Makes a second call harmless: Destroy may come after the pattern's own Destroy event has
  // already cleared design_.
  if (!design_) return;
  RemoveObserverFrom(design_.Get(), 1);
  design_ = nullptr;
}

HRESULT CColorInfo::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                   int u_inDataSize) {
  InformedActionGuard guard(*this);
  // A notification that the guard does not let in is answered with S_OK and otherwise ignored.
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  if (u_eReason == ObserverEvent_EngravingModeChanged && u_pvData && u_inDataSize > 0) {
    // The first byte of the data is the new mode.
    engraving_ = u_pvData[0] != 0;
  } else if (u_eReason == ObserverEvent_Destroy && design_ && IsSameObserver(u_ulInfoSource, design_.Get())) {
    // The pattern is going away, so it is let go before this object's observers hear of it; from
    // here on design() throws. The children stay until Destroy.
    letGoOfDesign();
    informOwn(ObserverEvent_Destroy);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Observers are told first, while the pattern and the children can still be reached. The children
// go last, after the tie to the pattern is cut.
HRESULT CColorInfo::Destroy() {
  VEYRA_COM_TRY
  informOwn(ObserverEvent_Destroy);
  letGoOfDesign();
  destroyChildren();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CColorInfo::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CColorInfo::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  *u_ppFinalDestroy = this;
  // The caller receives a reference of its own and has to release it.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::FinalDestroy() {
  // The object's own references and the caller's final-destroy pointer.
  if (refCount() > ULONG(kSelfReferences) + 1)
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: One or more outstanding reference during Color Info destruction !"));
  return CTagObjectFrame::FinalDestroy();
}

// --- the design and the children ---

IPattern& CColorInfo::design() const {
  if (!design_) VEYRA_THROW(framework::err::Unexpected);
  return *design_.Get();
}

IScreenInfoHeader& CColorInfo::screenHeader() const {
  if (!screenHeader_) VEYRA_THROW(framework::err::Unexpected);
  return *screenHeader_.get();
}

ComPtr<IScreenInfo> CColorInfo::screenInfo() const {
  ComPtr<IScreenInfo> s;
  // The screen information is a second interface of the screen header object, not a separate
  // child.
  VEYRA_CHECK(queryInterface(&screenHeader(), &s), &screenHeader());
  return s;
}

IMaskInfoHeader& CColorInfo::maskHeader() const {
  if (!maskHeader_) VEYRA_THROW(framework::err::Unexpected);
  return *maskHeader_.get();
}

ComPtr<IMaskInfo> CColorInfo::maskInfo() const {
  ComPtr<IMaskInfo> m;
  VEYRA_CHECK(queryInterface(&maskHeader(), &m), &maskHeader());
  return m;
}

IColorwayHeader& CColorInfo::colorway(unsigned short nr) const {
  // The count and the list are separate members, so the number is checked against both, and an
  // empty entry is refused too. With colorways_ at 3 but two headers, number 2 throws instead of
  // reading past the list.
  if (nr >= colorways_ || nr >= headers_.size() || !headers_[nr]) VEYRA_THROW(err::ColorwayOutOfRange);
  return *headers_[nr].get();
}

ComPtr<IColorwayColor> CColorInfo::colorsOf(unsigned short nr) const {
  ComPtr<IColorwayColor> c;
  VEYRA_CHECK(queryInterface(&colorway(nr), &c), &colorway(nr));
  return c;
}

ComPtr<IImageModelContainer> CColorInfo::container(unsigned short package) const {
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(design().GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), &design());
  // A call that succeeds but delivers no container is a failure as well, so callers may use the
  // result unchecked.
  if (!c) VEYRA_THROW(framework::err::Unexpected);
  return c;
}

unsigned short CColorInfo::packageCount() const {
  unsigned short n = 0;
  VEYRA_CHECK(design().GetNrOfPackages(&n), &design());
  return n;
}

// Speaks to the pattern's observers, whereas informOwn speaks to those of this object.
void CColorInfo::informDesign(_EObserverEvent e, void* data, int size) {
  ComPtr<IObserving> o;
  VEYRA_CHECK(queryInterface(&design(), &o), &design());
  VEYRA_CHECK(o->InformObservers(e, static_cast<unsigned char*>(data), size), o.Get());
}

void CColorInfo::informOwn(_EObserverEvent e, void* data, int size) {
  VEYRA_CHECK(InformObservers(e, static_cast<unsigned char*>(data), size), static_cast<IColorInfo*>(this));
}

void CColorInfo::setModified() { VEYRA_CHECK(design().SetModifiedFlag(1), &design()); }

void CColorInfo::halftoneInitialize() { VEYRA_CHECK(design().HalftoneInitialize(), &design()); }

void CColorInfo::overlayInitialize() {
  const HRESULT hr = design().OverlayInitialize(0);
  // A result that patternCarries turns down is dropped; only the others are checked and can throw.
  if (patternCarries(hr)) VEYRA_CHECK(hr, &design());
}

void CColorInfo::selectScreen(unsigned short package, unsigned short screen, _ESelectStatus status, bool update) {
  VEYRA_CHECK(design().SelectScreen(package, screen, status, update ? 1 : 0), &design());
}

// --- plain getters and setters ---

HRESULT CColorInfo::GetScreenInfoHeader(IScreenInfoHeader** u_ppHeader) {
  if (!u_ppHeader) return E_POINTER;
  VEYRA_COM_TRY
  *u_ppHeader = screenHeader_.get();
  if (*u_ppHeader) (*u_ppHeader)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetMaskInfoHeader(IMaskInfoHeader** u_ppHeader) {
  if (!u_ppHeader) return E_POINTER;
  VEYRA_COM_TRY
  *u_ppHeader = maskHeader_.get();
  if (*u_ppHeader) (*u_ppHeader)->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetNumberOfScreens(unsigned short u_usPackageNr, unsigned short* u_pusCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  // Package 0 is answered from the count kept here; other packages are passed on to the screen
  // header.
  if (u_usPackageNr == 0)
    *u_pusCount = screens_;
  else
    VEYRA_CHECK(screenHeader().GetNrOfScreens(u_usPackageNr, u_pusCount), &screenHeader());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetNumberOfScreens(unsigned short u_usNrOfScreens) {
  // Only the number is stored; no screen is created or removed by it.
  screens_ = u_usNrOfScreens;
  return S_OK;
}

HRESULT CColorInfo::GetNumberOfMasks(unsigned short* u_pusCount) { return putOut(*this, u_pusCount, masks_); }

HRESULT CColorInfo::SetNumberOfMasks(unsigned short u_usNrOfMasks) {
  masks_ = u_usNrOfMasks;
  return S_OK;
}

HRESULT CColorInfo::SetEngravingMode(char boEngraving) {
  // Sets the same flag as the pattern's EngravingModeChanged event, without informing any
  // observer.
  engraving_ = boEngraving != 0;
  return S_OK;
}

HRESULT CColorInfo::GetEngravingMode(char* u_pboEngraving) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboEngraving);
  *u_pboEngraving = engraving_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::IsErrStringConversion(char* u_pboError) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboError);
  *u_pboError = stringConversionError_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetColorInfoMode(unsigned int* u_puiMode) { return putOut(*this, u_puiMode, mode_); }

// --- copying ---

HRESULT CColorInfo::CopyTo(IColorInfo* u_pTarget) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pTarget);
  VEYRA_CHECK(u_pTarget->SetNumberOfScreens(screens_), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetNumberOfMasks(masks_), u_pTarget);
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(u_pTarget->GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), u_pTarget);
  VEYRA_CHECK(screenHeader().CopyTo(screens.Get()), &screenHeader());
  ComPtr<IMaskInfoHeader> masks;
  VEYRA_CHECK(u_pTarget->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), u_pTarget);
  VEYRA_CHECK(maskHeader().CopyTo(masks.Get()), &maskHeader());
  // The number comes before the loop, which asks the target for each header by index: with 3
  // colorways it fetches and fills 0, 1 and 2.
  VEYRA_CHECK(u_pTarget->SetNumberOfColorways(colorways_), u_pTarget);
  for (unsigned short i = 0; i < colorways_; ++i) {
    ComPtr<IColorwayHeader> target;
    VEYRA_CHECK(u_pTarget->GetColorwayHeader(i, target.ReleaseAndGetAddressOf()), u_pTarget);
    VEYRA_CHECK(colorway(i).CopyTo(target.Get()), &colorway(i));
  }
  // Selected after the loop, when the colorway it names has been filled.
  VEYRA_CHECK(u_pTarget->SetCurrentColorway(current_, 0), u_pTarget);
  VEYRA_CHECK(u_pTarget->SetPictureProperties(static_cast<unsigned short>(pictures_.size()), pictures_.data()),
              u_pTarget);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The clone belongs to the pattern passed in, not to this object's own. The out pointer is null
// until the copy has succeeded.
HRESULT CColorInfo::Clone(IColorInfo** u_ppClone, IPattern* u_pIPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppClone);
  *u_ppClone = nullptr;
  _ColorInfoCreateInfo record{u_pIPattern};
  ComPtr<IColorInfo> clone = createChild<IColorInfo>(CLSID_ColorInfo, &record, sizeof record);
  // A clone that fails its copy is ended, not handed out half made.
  CFinalDestroyPtr<IColorInfo> pending(clone);
  VEYRA_CHECK(CopyTo(clone.Get()), static_cast<IColorInfo*>(this));
  // From here the caller owns the clone; without this, pending would end it on return.
  pending.disown();
  *u_ppClone = clone.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
