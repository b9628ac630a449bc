// What an annotation does not support: styles, colours, models, the matrix and the outline.
// Each answers E_NOTIMPL and writes only the outputs that callers read as "none".
#include "annotation_obj.h"

namespace veyra::annotations {

namespace {

template <class T>
HRESULT noneInto(T* out, T none) {
  if (out) *out = none;
  return E_NOTIMPL;
}

}  // namespace

HRESULT CAnnotationObjImpl::GetVectorJoiningMode(_EVectorJoiningMode* u_peMode) {
  return noneInto(u_peMode, static_cast<_EVectorJoiningMode>(0));
}

HRESULT CAnnotationObjImpl::GetVectorFillMode(_EVectorFillMode* u_peMode) {
  return noneInto(u_peMode, static_cast<_EVectorFillMode>(0));
}

HRESULT CAnnotationObjImpl::GetVectorDashCap(_EVectorDashCap* u_peCap) {
  return noneInto(u_peCap, static_cast<_EVectorDashCap>(0));
}

HRESULT CAnnotationObjImpl::IsObjectSelected(char* u_pboSelected) { return noneInto(u_pboSelected, char{0}); }

HRESULT CAnnotationObjImpl::GetVectorStrokeWidth(double* u_pdbWidth) { return noneInto(u_pdbWidth, 0.0); }

HRESULT CAnnotationObjImpl::GetVectorMiterLimit(double* u_pdbLimit) { return noneInto(u_pdbLimit, 0.0); }

HRESULT CAnnotationObjImpl::GetVectorLineCap(_EVectorLineCap* u_peStart, _EVectorLineCap* u_peEnd) {
  noneInto(u_peStart, static_cast<_EVectorLineCap>(0));
  return noneInto(u_peEnd, static_cast<_EVectorLineCap>(0));
}

HRESULT CAnnotationObjImpl::GetVectorPolygon(double** u_ppdbX, double** u_ppdbY, unsigned int* u_puiCount) {
  noneInto(u_ppdbX, static_cast<double*>(nullptr));
  noneInto(u_ppdbY, static_cast<double*>(nullptr));
  return noneInto(u_puiCount, 0u);
}

// The model count is 0; the three lists are left as they were.
HRESULT CAnnotationObjImpl::GetStrokeColor(unsigned short* u_pusCount, unsigned short**, unsigned int**,
                                           unsigned int**) {
  return noneInto(u_pusCount, static_cast<unsigned short>(0));
}

HRESULT CAnnotationObjImpl::GetFillColor(unsigned short* u_pusCount, unsigned short**, unsigned int**, unsigned int**) {
  return noneInto(u_pusCount, static_cast<unsigned short>(0));
}

HRESULT CAnnotationObjImpl::GetTransformationMatrixArray(double* u_adbMatrix) {
  if (u_adbMatrix)
    for (int i = 0; i < 6; ++i) u_adbMatrix[i] = 0.0;
  return E_NOTIMPL;
}

// An annotation lies in no model: an empty list, which is an answer.
HRESULT CAnnotationObjImpl::GetSelectedModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) {
  noneInto(u_pusCount, static_cast<unsigned short>(0));
  noneInto(u_ppusModels, static_cast<unsigned short*>(nullptr));
  return S_OK;
}

HRESULT CAnnotationObjImpl::GetSelectedFillModels(unsigned short* u_pusCount, unsigned short** u_ppusModels) {
  return GetSelectedModels(u_pusCount, u_ppusModels);
}

}  // namespace veyra::annotations
