#include "polygon_tag.h"

#include <memory>
#include <vector>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::designdata {

namespace {
struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
using TaskDoubles = std::unique_ptr<double, TaskMemFree>;
}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CPolygonTag, "{E2142B88-9E91-4063-A3FD-3E043D0B99C3}", "Dravint.PolygonTag.1",
                                 "Dravint.PolygonTag")

HRESULT CPolygonTag::QueryInterface(REFIID riid, void** ppv) {
  if (refusesFinalDestroy(riid, ppv)) return E_NOINTERFACE;
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT CPolygonTag::SetPolygon(ICoordPolygon* p) {
  polygon_ = ComPtr<ICoordPolygon>(p);
  return S_OK;
}

HRESULT CPolygonTag::GetPolygon(ICoordPolygon** out) {
  if (!out) return E_POINTER;
  *out = polygon_.Get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT CPolygonTag::SetPolyHdlMode(_EPolyHdlMode m) {
  mode_ = m;
  return S_OK;
}

HRESULT CPolygonTag::GetPolyHdlMode(_EPolyHdlMode* out) { return putOrPointer(out, mode_); }

int CPolygonTag::pointCount() const {
  VEYRA_REQUIRE_IN(polygon_.Get());
  int n = 0;
  VEYRA_CHECK(polygon_->GetNrOfPoints(&n), polygon_.Get());
  return n;
}

std::uint64_t CPolygonTag::GetSavedBytes() {
  SetLength(wideForm() ? kFixedBytes + 16 * std::uint64_t(std::max(0, pointCount())) : 0);
  return GetLength();
}

void CPolygonTag::SaveAsTagObj(CBinFileArchiver* a) {
  if (!wideForm()) return;
  const int n = pointCount();
  _ERoundMode round = RoundMode_None;
  double resX = 0, resY = 0;
  VEYRA_CHECK(polygon_->GetRoundMode(&round), polygon_.Get());
  VEYRA_CHECK(polygon_->GetResX(&resX), polygon_.Get());
  VEYRA_CHECK(polygon_->GetResY(&resY), polygon_.Get());
  // An empty polygon has no coordinate buffers to hand out.
  TaskDoubles x, y;
  if (n > 0) {
    unsigned int sizeX = 0, sizeY = 0;
    double* rawX = nullptr;
    double* rawY = nullptr;
    const HRESULT hrX = polygon_->GetPointBufferMMX(&sizeX, &rawX);
    x.reset(rawX);
    VEYRA_CHECK(hrX, polygon_.Get());
    const HRESULT hrY = polygon_->GetPointBufferMMY(&sizeY, &rawY);
    y.reset(rawY);
    VEYRA_CHECK(hrY, polygon_.Get());
    // A polygon handing out fewer coordinates than it counts cannot be written as announced.
    if (sizeX < unsigned(n) || sizeY < unsigned(n) || !x || !y) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  }
  a->SaveValue(static_cast<int>(mode_));
  a->SaveValue(n);
  a->SaveValue(static_cast<int>(round));
  a->SaveValue(resX);
  a->SaveValue(resY);
  a->SaveValueA(x.get(), n);
  a->SaveValueA(y.get(), n);
}

void CPolygonTag::LoadAsTagObj(CBinFileArchiver* a) {
  if (!wideForm()) return;
  const BodyBounds body(a, GetLength());
  polygon_ = nullptr;
  ComPtr<ICoordPolygon> polygon;
  VEYRA_CHECK(createInstance(CLSID_CoordPolygon, polygon.ReleaseAndGetAddressOf()), nullptr);
  int mode = 0, stored = 0, round = 0;
  double resX = 0, resY = 0;
  a->LoadValue(mode);
  a->LoadValue(stored);
  a->LoadValue(round);
  a->LoadValue(resX);
  a->LoadValue(resY);
  const std::uint32_t n = body.count(stored, 16);
  std::vector<double> x(n), y(n);
  a->LoadValueA(x.data(), static_cast<int>(n));
  a->LoadValueA(y.data(), static_cast<int>(n));
  VEYRA_CHECK(polygon->SetPointBuffersMM(x.data(), y.data(), n, static_cast<_ERoundMode>(round), resX, resY),
              polygon.Get());
  mode_ = static_cast<_EPolyHdlMode>(mode);
  polygon_ = polygon;
}

}  // namespace veyra::designdata
