// How a design is shown and edited: blend opacity, display mode, protection display, quick
// mask display, annotations, brush groups, touch-fit focus, and the views' extra rendering
// objects. None of it is stored in the design file.
#include "pattern_p.h"

#include <algorithm>
#include <cstring>

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "framework/out_param.h"

namespace veyra::pattern {

namespace {

template <class T>
HRESULT readOut(T* out, T value) {
  return putOrPointer(out, value);
}

bool simulationMode(_EDisplayMode m) { return m == DisplayMode_Overlay || m == DisplayMode_OverlaySimulation; }

}  // namespace

HRESULT CPattern::GetBlendOpacity(unsigned short* out) {
  Call call(*this);
  return readOut(out, blendOpacity_);
}
HRESULT CPattern::GetAlternativeBlendOpacity(unsigned short* out) {
  Call call(*this);
  return readOut(out, alternativeOpacity_);
}
HRESULT CPattern::GetDisplayMode(_EDisplayMode* out) {
  Call call(*this);
  return readOut(out, displayMode_);
}
HRESULT CPattern::GetAlternativeDisplayMode(_EDisplayMode* out) {
  Call call(*this);
  return readOut(out, alternativeMode_);
}
HRESULT CPattern::GetOverlayProtection(char* out) {
  Call call(*this);
  return readOut(out, overlayProtection_);
}
HRESULT CPattern::GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* out) {
  Call call(*this);
  return readOut(out, quickMaskMode_);
}
HRESULT CPattern::GetAnnotationStatus(char* out) {
  Call call(*this);
  return readOut(out, annotationStatus_);
}
HRESULT CPattern::GetBrushGroupMode(_EBrushGroupMode* out) {
  Call call(*this);
  return readOut(out, brushGroupMode_);
}
HRESULT CPattern::GetMultiplyVectorObjs(char* out) {
  Call call(*this);
  return readOut(out, multiplyVectors_);
}
HRESULT CPattern::GetUIInstance(char* out) {
  Call call(*this);
  return readOut(out, uiInstance_);
}

HRESULT CPattern::SetMultiplyVectorObjs(char multiply) {
  Call call(*this);
  multiplyVectors_ = multiply;
  return S_OK;
}

HRESULT CPattern::SetUIInstance(char instance) {
  Call call(*this);
  uiInstance_ = instance;
  return S_OK;
}

// Pictures and screens enter or leave the overlay structure at the ends of the range, so
// only a change from or to 0 or 10 rebuilds it.
HRESULT CPattern::SetBlendOpacity(unsigned short opacity, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  if (opacity == blendOpacity_) return S_OK;
  if (update) inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  auto atEnd = [](unsigned short v) { return v == 0 || v == 10; };
  const bool layersChange = atEnd(blendOpacity_) || atEnd(opacity);
  blendOpacity_ = opacity;
  if (update) {
    inform(ObserverEvent_BlendOpacityChanged, &opacity, sizeof opacity);
    if (layersChange)
      UpdateStructForOverlayCalc(1);
    else
      inform(ObserverEvent_DocChanged, nullptr, 0);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetDisplayMode(_EDisplayMode mode, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  if (mode == displayMode_) return S_OK;
  if (update) inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  displayMode_ = mode;
  bool initialised = false;
  if (simulationMode(mode)) {
    overlayMethod_ = OverlayCalcMethod_XYZ_Remission;
    if (!overlay_) {
      if (!update) return S_OK;
      VEYRA_CHECK(OverlayInitialize(1), static_cast<IPattern*>(this));
      initialised = true;
    }
  } else {
    VEYRA_CHECK(OverlayDestroy(), static_cast<IPattern*>(this));
    overlayMethod_ = OverlayCalcMethod_AlphaBlend;
  }
  if (!update) return S_OK;
  const int value = mode;
  inform(ObserverEvent_DisplayModeChanged, &value, sizeof value);
  if (!initialised) inform(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetOverlayProtection(char protection, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  if (protection == overlayProtection_) return S_OK;
  overlayProtection_ = protection;
  if (update) inform(ObserverEvent_OverlayProtectionChanged, &protection, 1);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::ActivateProtectedScreens(char activate) {
  VEYRA_COM_TRY
  Call call(*this);
  if (activate == protectedScreensActive_) return S_OK;
  protectedScreensActive_ = activate;
  VEYRA_CHECK(OverlayInitialize(1), static_cast<IPattern*>(this));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetQuickMaskDisplayMode(_EQuickMaskDisplayMode mode, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  if (mode == quickMaskMode_) return S_OK;
  if (update) inform(ObserverEvent_BeforeDocChanged, nullptr, 0);
  quickMaskMode_ = mode;
  if (update) {
    const int value = mode;
    inform(ObserverEvent_QuickMaskDisplayModeChanged, &value, sizeof value);
    inform(ObserverEvent_DocChanged, nullptr, 0);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetAnnotationStatus(char status) {
  VEYRA_COM_TRY
  Call call(*this);
  if (status == annotationStatus_) return S_OK;
  annotationStatus_ = status;
  inform(ObserverEvent_AnnotationStatusChanged, &status, 1);
  inform(ObserverEvent_DocChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SetBrushGroupMode(_EBrushGroupMode mode) {
  VEYRA_COM_TRY
  Call call(*this);
  if (mode == brushGroupMode_) return S_OK;
  brushGroupMode_ = mode;
  const int value = mode;
  return InformObservers(ObserverEvent_BrushGroupChanged, reinterpret_cast<unsigned char*>(const_cast<int*>(&value)),
                         sizeof value);
  VEYRA_COM_CATCH(*this)
}

HRESULT CPattern::SetTouchFitFocus(unsigned short package, short screen) {
  VEYRA_COM_TRY
  Call call(*this);
  if (package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  if (touchFitFocus_.size() < packages_) touchFitFocus_.resize(checkedCount(packages_.load(), kMaxPackages), -2);
  if (touchFitFocus_[package] == screen) return S_OK;
  touchFitFocus_[package] = screen;
  inform(ObserverEvent_TouchFitFocusChanged, nullptr, 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetTouchFitFocus(unsigned short package, short* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  if (package >= packages_ || package >= touchFitFocus_.size()) VEYRA_THROW(err::PackageOutOfRange);
  *out = touchFitFocus_[package];
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::AddRenderingObj(IRenderingObj* obj, unsigned int* index) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(obj);
  VEYRA_REQUIRE_OUT(index);
  Call call(*this);
  auto free = std::find_if(renderingObjs_.begin(), renderingObjs_.end(), [](const auto& p) { return !p; });
  if (free == renderingObjs_.end()) free = renderingObjs_.insert(renderingObjs_.end(), ComPtr<IRenderingObj>());
  *free = obj;
  *index = static_cast<unsigned int>(free - renderingObjs_.begin());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::RemoveRenderingObj(unsigned int index) {
  Call call(*this);
  if (index < renderingObjs_.size()) renderingObjs_[index].Reset();
  return S_OK;
}

HRESULT CPattern::GetRenderingObjList(unsigned int* count, IRenderingObj*** objs) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(objs);
  Call call(*this);
  TaskMem<IRenderingObj*> list(taskArray<IRenderingObj*>(renderingObjs_.size()));
  for (std::size_t i = 0; i < renderingObjs_.size(); ++i) {
    list.get()[i] = renderingObjs_[i].Get();
    if (list.get()[i]) list.get()[i]->AddRef();
  }
  *count = static_cast<unsigned int>(renderingObjs_.size());
  *objs = list.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) {
  if (event == ObserverEvent_RenderingColorSpaceChanged && data && size >= static_cast<int>(sizeof(int))) {
    Call call(*this);
    std::memcpy(&renderingColorSpace_, data, sizeof(int));
  }
  return S_OK;
}

}  // namespace veyra::pattern
