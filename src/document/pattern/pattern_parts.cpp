// Creating, handing out and ending the parts of a design.
#include "pattern_p.h"

#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"

namespace veyra::pattern {

namespace {

template <class I>
HRESULT handOut(I* p, I** out) {
  if (!out) return E_POINTER;
  *out = p;
  if (p) p->AddRef();
  return S_OK;
}

// The creation record of the colour information: its design.
struct ColorInfoCreateInfo {
  IPattern* pPattern;
};

}  // namespace

template <class I, class Record>
ComPtr<I> CPattern::createWith(const CLSID& clsid, const Record& record) {
  ComPtr<IVeyraCreate> creator = create<IVeyraCreate>(clsid);
  Record copy = record;
  VEYRA_CHECK(creator->Create(reinterpret_cast<unsigned char*>(&copy), sizeof copy), creator.Get());
  ComPtr<I> p;
  VEYRA_CHECK(queryInterface(creator.Get(), &p), creator.Get());
  return p;
}

void CPattern::createFixedParts() {
  if (!polygon_) polygon_ = create<IPolygonTag>(CLSID_PolygonTag);
  if (!autoCut_) autoCut_ = create<IAutoCutTag>(CLSID_AutoCutTag);
  if (!profile_)
    profile_ = CFinalDestroyPtr<IZizEmbeddedProfile>(create<IZizEmbeddedProfile>(CLSID_ZizEmbeddedProfile));
}

void CPattern::createLists() {
  if (!annotations_)
    annotations_ = CFinalDestroyPtr<IVectorObjList>(
        createWith<IVectorObjList>(CLSID_VectorObjList, _VectorObjListCreateInfo{this, VectorObjListKind_Annotation}));
  if (!vectors_)
    vectors_ = CFinalDestroyPtr<IVectorObjList>(
        createWith<IVectorObjList>(CLSID_VectorObjList, _VectorObjListCreateInfo{this, 0}));
  if (!embedded_)
    embedded_ = CFinalDestroyPtr<IZizEmbeddedObjList>(
        createWith<IZizEmbeddedObjList>(CLSID_ZizEmbeddedObjList, _ZizEmbeddedObjListCreateInfo{this}));
}

// The colour information ends like every owned part: Destroy (its children let go of the
// design), the owner's release, then FinalDestroy.
void CPattern::endColorInfo() { CFinalDestroyPtr<IColorInfo>(std::move(colorInfo_)).reset(); }

void CPattern::newColorInfo() {
  colorInfo_.Reset();
  colorInfo_ = createWith<IColorInfo>(kColorInfoClass, ColorInfoCreateInfo{this});
}

void CPattern::newHeader(_ELoadModelMode mode, char writeDirectly) {
  HeaderCreateInfo ci;
  ci.pPattern = this;
  ci.eLoadModelMode = mode;
  ci.inMinFileLines = -1;
  ci.boWriteDirectly = static_cast<unsigned char>(writeDirectly);
  header_ = CFinalDestroyPtr<IImageModelContainerHeader>(
      createWith<IImageModelContainerHeader>(CLSID_ImageModelContainerHeader, ci));
}

// Each part is ended with its own final destroy; the header first, since its models
// reach the other parts while they go.
void CPattern::endOwned() {
  header_.reset();
  endColorInfo();
  comments_.reset();
  annotations_.reset();
  vectors_.reset();
  embedded_.reset();
  profile_.reset();
  raw_.reset();
  overview_.Reset();
  polygon_.Reset();
  autoCut_.Reset();
}

HRESULT CPattern::SetRawData(IRawData* raw) {
  VEYRA_COM_TRY
  Call call(*this);
  raw_.reset();
  if (!raw) return S_OK;
  raw_ = CFinalDestroyPtr<IRawData>(ComPtr<IRawData>(raw));
  VEYRA_CHECK(raw->SetPattern(this), raw);
  inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  informDrop(raw);
  inform(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetOverview(IOverview** out) { return handOut(overview_.Get(), out); }
HRESULT CPattern::GetComments(IComments** out) { return handOut(comments_.get(), out); }
HRESULT CPattern::GetPolygonTag(IPolygonTag** out) { return handOut(polygon_.Get(), out); }
HRESULT CPattern::GetAutoCutTag(IAutoCutTag** out) { return handOut(autoCut_.Get(), out); }
HRESULT CPattern::GetProfile(IZizEmbeddedProfile** out) { return handOut(profile_.get(), out); }
HRESULT CPattern::GetColorInfo(IColorInfo** out) { return handOut(colorInfo_.Get(), out); }
HRESULT CPattern::GetEmbeddedObjList(IZizEmbeddedObjList** out) { return handOut(embedded_.get(), out); }

HRESULT CPattern::SetOverview(IOverview* p) {
  overview_ = ComPtr<IOverview>(p);
  return S_OK;
}

HRESULT CPattern::SetComments(IComments* p) {
  comments_.reset();
  comments_ = CFinalDestroyPtr<IComments>(ComPtr<IComments>(p));
  return S_OK;
}

HRESULT CPattern::SetPolygonTag(IPolygonTag* p) {
  polygon_ = ComPtr<IPolygonTag>(p);
  return S_OK;
}

HRESULT CPattern::SetAutoCutTag(IAutoCutTag* p) {
  autoCut_ = ComPtr<IAutoCutTag>(p);
  return S_OK;
}

HRESULT CPattern::SetImageModelContainerHeader(IImageModelContainerHeader* p) {
  VEYRA_COM_TRY
  Call call(*this);
  header_.reset();
  header_ = CFinalDestroyPtr<IImageModelContainerHeader>(ComPtr<IImageModelContainerHeader>(p));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetColorInfo(IColorInfo* p) {
  VEYRA_COM_TRY
  Call call(*this);
  endColorInfo();
  colorInfo_ = ComPtr<IColorInfo>(p);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The screen and mask information headers belong to the colour information; each also
// answers the interface for one screen or mask, which is handed out by querying it.
template <class Header, class I>
HRESULT CPattern::colorInfoPart(HRESULT (IColorInfo::*get)(Header**), I** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!colorInfo_) return S_OK;
  VEYRA_COM_TRY
  ComPtr<Header> header;
  VEYRA_CHECK((colorInfo_.Get()->*get)(header.ReleaseAndGetAddressOf()), colorInfo_.Get());
  if (header) VEYRA_CHECK(queryInterface(header.Get(), out), header.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetScreenInfoHeader(IScreenInfoHeader** out) {
  return colorInfoPart(&IColorInfo::GetScreenInfoHeader, out);
}
HRESULT CPattern::GetScreenInfo(IScreenInfo** out) { return colorInfoPart(&IColorInfo::GetScreenInfoHeader, out); }
HRESULT CPattern::GetMaskInfoHeader(IMaskInfoHeader** out) {
  return colorInfoPart(&IColorInfo::GetMaskInfoHeader, out);
}
HRESULT CPattern::GetMaskInfo(IMaskInfo** out) { return colorInfoPart(&IColorInfo::GetMaskInfoHeader, out); }

// Made on the first request, for the drop kind the design has then and its own raw data; it
// lives until the design is destroyed, whose Destroy event makes it let go of the design.
// A repeater of this design; raw data other than the design's own when given.
ComPtr<IRepeater> CPattern::newRepeater(_EDropKind kind, IRawData* raw, char noObserver) {
  _RepeaterCreateInfo info;
  info.eDropKind = kind;
  info.pPattern = this;
  info.pRawData = raw;
  info.boNoObserver = noObserver;
  return createWith<IRepeater>(CLSID_Repeater, info);
}

HRESULT CPattern::GetRepeater(IRepeater** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  VEYRA_COM_TRY
  Call call(*this);
  if (!repeater_) {
    if (!raw_) VEYRA_THROW(CVeyraException::Unexpected);
    _EDropKind kind = DropKind_None;
    VEYRA_CHECK(raw_->GetDropKind(&kind), raw_.get());
    repeater_ = newRepeater(kind, nullptr, 0);
  }
  return handOut(repeater_.Get(), out);
  VEYRA_COM_CATCH(*this)
}

HRESULT CPattern::SetMinRequiredNrOfFileLines(int lines) {
  VEYRA_COM_TRY
  if (header_) VEYRA_CHECK(header_->SetMinRequiredNrOfFileLines(lines), header_.get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Tells the observers the drop of the raw data: its drop in millimetres and its kind.
void CPattern::informDrop(IRawData* raw) {
  struct {
    double drop;
    int kind;
    int zero;
  } record{};
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetDropmm(&record.drop), raw);
  VEYRA_CHECK(raw->GetDropKind(&kind), raw);
  record.kind = kind;
  inform(ObserverEvent_DropChanged, &record, sizeof record);
}

}  // namespace veyra::pattern
