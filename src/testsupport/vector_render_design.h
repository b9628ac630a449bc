#pragma once
// The design a vector object renders against in a test: square pixels of one resolution, a
// pixel size, no drop unless a test sets one, package 0, both brush groups; no vector list and
// no colour information.
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::test {

struct VectorRenderRaw : ComObject<VectorRenderRaw, RawDataStub> {
  double res = 4.0;         // pixels per millimetre
  unsigned int side = 400;  // pixels, both ways
  double dropMM = 0;
  _EDropKind kind = DropKind_None;
  HRESULT GetResX(double* v) override { return *v = res, S_OK; }
  HRESULT GetResY(double* v) override { return *v = res, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = side, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = side, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = static_cast<int>(dropMM * res), S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = dropMM, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = kind, S_OK; }
};

struct VectorRenderDesign : ComObject<VectorRenderDesign, PatternStub, ObservingStub> {
  ComPtr<VectorRenderRaw> raw = makeComObject<VectorRenderRaw>();
  HRESULT GetVectorObjList(IVectorObjList** out) override { return *out = nullptr, S_OK; }
  HRESULT GetRawData(IRawData** out) override {
    *out = raw.Get();
    raw->AddRef();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
};

}  // namespace veyra::test
