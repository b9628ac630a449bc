// The edit list of a package, the selected models of the current package, and the parts a
// design makes on request: extra repeaters and the quick mask manager.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"

namespace veyra::pattern {

HRESULT CPattern::GetEditProperties(unsigned short package, unsigned short* count, _EditProperties** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(out);
  *count = 0;
  *out = nullptr;
  Call call(*this);
  const auto props = modelProperties(package);
  TaskMem<_EditProperties> list(taskArray<_EditProperties>(props.size()));
  for (std::size_t i = 0; i < props.size(); ++i) {
    _EditProperties& e = list.get()[i];
    e = {static_cast<_EModelType>(props[i].usModelType), 0, 0, 0, 1, static_cast<char>(props[i].boVirtual)};
    if (props[i].boTemporary) continue;
    _ESelectStatus visible = SelectStatus_Off, selected = SelectStatus_Off;
    modelState(package, static_cast<unsigned short>(i), e.eModelType, &e.usControlNr, &visible, &selected);
    e.boUIState = visible == SelectStatus_On ? 1 : 0;
    e.boSelected = selected == SelectStatus_On ? 1 : 0;
    e.boTemporary = 0;
  }
  *count = static_cast<unsigned short>(props.size());
  *out = list.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A failing container fetch answers its own code, without a record of this design.
HRESULT CPattern::GetSelectedModelProperties(unsigned short* currentPackage, unsigned short** modelNrs,
                                             unsigned int** values, _EPixmapType** types, unsigned short* count,
                                             short* alphaModel, unsigned short* nonTemporary, char includingVirtual) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(currentPackage);
  VEYRA_REQUIRE_OUT(modelNrs);
  VEYRA_REQUIRE_OUT(values);
  VEYRA_REQUIRE_OUT(types);
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(alphaModel);
  VEYRA_REQUIRE_OUT(nonTemporary);
  Call call(*this);
  const unsigned short package = currentPackage_;
  *currentPackage = package;
  *modelNrs = nullptr;
  *values = nullptr;
  *types = nullptr;
  *count = 0;
  *alphaModel = -1;
  *nonTemporary = 0;
  ComPtr<IImageModelContainer> c;
  if (const HRESULT hr = GetImageModelContainer(package, c.ReleaseAndGetAddressOf()); FAILED(hr)) return hr;
  const auto props = containerProperties(c.Get());
  std::vector<unsigned short> chosen;
  unsigned short counted = 0;
  for (std::size_t i = 0; i < props.size(); ++i) {
    if (props[i].boTemporary || (props[i].boVirtual && !includingVirtual)) continue;
    ++counted;
    const auto kind = static_cast<_EModelType>(props[i].usModelType);
    if (kind != ModelType_Screen && kind != ModelType_Mask && kind != ModelType_Picture) continue;
    _ESelectStatus status = SelectStatus_Off;
    VEYRA_CHECK(IsModelSelected(package, static_cast<unsigned short>(i), &status), static_cast<IPattern*>(this));
    if (status == SelectStatus_On) chosen.push_back(static_cast<unsigned short>(i));
  }
  TaskMem<unsigned short> nrs(taskArray<unsigned short>(chosen.size()));
  TaskMem<unsigned int> colors(taskArray<unsigned int>(chosen.size()));
  TaskMem<_EPixmapType> pixmaps(taskArray<_EPixmapType>(chosen.size()));
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const ComPtr<IImageModel> m = modelAt(package, chosen[k]);
    nrs.get()[k] = chosen[k];
    VEYRA_CHECK(m->GetModelColor(&colors.get()[k]), m.Get());
    pixmaps.get()[k] = static_cast<_EPixmapType>(props[chosen[k]].usPixmapType);
  }
  ComPtr<IMaskInfoHeader> maskHeader;
  VEYRA_CHECK(GetMaskInfoHeader(maskHeader.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  short alpha = -1;
  if (maskHeader) VEYRA_CHECK(maskHeader->GetAlphaMaskNrForPackage(package, &alpha), maskHeader.Get());
  if (alpha != -1) {
    ComPtr<IMaskInfo> masks;
    VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!masks) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(masks->GetImageModelPosition(static_cast<unsigned short>(alpha), alphaModel), masks.Get());
  }
  *count = static_cast<unsigned short>(chosen.size());
  *nonTemporary = counted;
  *modelNrs = nrs.release();
  *values = colors.release();
  *types = pixmaps.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CreateAdditionalRepeater(IRepeater** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  if (!raw_) VEYRA_THROW(CVeyraException::Unexpected);
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw_->GetDropKind(&kind), raw_.get());
  *out = newRepeater(kind, nullptr, 0).Detach();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CreateAdditionalRepeaterWithSpecialDropKind(IRepeater** out, _EDropKind kind) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  Call call(*this);
  *out = newRepeater(kind, nullptr, 0).Detach();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::CreateAdditionalRepeaterWithSpecialRawData(IRepeater** out, IRawData* raw, char noObserver) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  VEYRA_REQUIRE_IN(raw);
  *out = nullptr;
  Call call(*this);
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetDropKind(&kind), raw);
  *out = newRepeater(kind, raw, noObserver).Detach();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetQuickMaskMgr(IQuickMaskMgr** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  VEYRA_COM_TRY
  Call call(*this);
  if (!quickMaskMgr_) {
    ComPtr<IQuickMaskMgr> made = create<IQuickMaskMgr>(CLSID_QuickMaskMgr);
    VEYRA_CHECK(made->BindToQuickMaskOfPattern(this), made.Get());
    quickMaskMgr_ = made;
  }
  *out = quickMaskMgr_.Get();
  (*out)->AddRef();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern

namespace veyra::pattern {

Repeat repeatOf(IRawData* raw) {
  Repeat r;
  VEYRA_CHECK(raw->GetWidthPixel(&r.width), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&r.height), raw);
  VEYRA_CHECK(raw->GetDropmm(&r.dropMM), raw);
  VEYRA_CHECK(raw->GetResX(&r.resX), raw);
  VEYRA_CHECK(raw->GetResY(&r.resY), raw);
  VEYRA_CHECK(raw->GetDropKind(&r.kind), raw);
  return r;
}

unsigned short CPattern::currentColorway() {
  if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned short current = 0;
  VEYRA_CHECK(colorInfo_->GetCurrentColorway(&current), colorInfo_.Get());
  return current;
}

ComPtr<IColorwayHeader> CPattern::colorwayHeader(unsigned short colorway) {
  if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(colorInfo_->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), colorInfo_.Get());
  if (!header) VEYRA_THROW(CVeyraException::Unexpected);
  return header;
}

ComPtr<IColorwayHeader> CPattern::currentColorwayHeader() { return colorwayHeader(currentColorway()); }

ComPtr<IColorwayHeader> CPattern::currentColorwayHeaderIfAny() {
  if (!colorInfo_) return {};
  unsigned short current = 0;
  if (const HRESULT hr = colorInfo_->GetCurrentColorway(&current); !patternCarries(hr))
    return {};
  else
    VEYRA_CHECK(hr, colorInfo_.Get());
  ComPtr<IColorwayHeader> header;
  const HRESULT hr = colorInfo_->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
  if (!patternCarries(hr)) return {};
  VEYRA_CHECK(hr, colorInfo_.Get());
  return header;
}

std::vector<unsigned short> CPattern::printSequence(IColorwayHeader* colorway) {
  unsigned short count = 0;
  unsigned short* raw = nullptr;
  VEYRA_CHECK(colorway->GetSequence(0, &count, &raw, 1), colorway);
  const TaskMem<unsigned short> held(raw);
  checkedCount(count, kMaxSequence);
  if (count > 0 && !raw) VEYRA_THROW(CVeyraException::Unexpected);
  return std::vector<unsigned short>(raw, raw + count);
}

ComPtr<IImageModel> CPattern::alphaMaskModel(IMaskInfoHeader* header, IMaskInfo* masks, unsigned short package) {
  if (!header || !masks) return {};
  short alpha = -1;
  VEYRA_CHECK(header->GetAlphaMaskNrForPackage(package, &alpha), header);
  if (alpha < 0) return {};
  short pos = -1;
  VEYRA_CHECK(masks->GetImageModelPosition(static_cast<unsigned short>(alpha), &pos), masks);
  if (pos < 0) return {};
  return modelAt(package, static_cast<unsigned short>(pos));
}

}  // namespace veyra::pattern
