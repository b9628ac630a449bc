#pragma once
// The raw data of a design without drop: its size in pixels and one resolution, for the fake
// designs the vector tools' tests and benchmarks draw on.
#include "platform/com_object.h"
#include "testsupport/raw_data_stub.h"

namespace veyra::shapewright::test {

struct FixedRawData : ComObject<FixedRawData, veyra::test::RawDataStub> {
  unsigned int side = 400;  // pixels, both ways
  double res = 4.0;         // pixels per millimetre
  HRESULT GetResX(double* v) override { return *v = res, S_OK; }
  HRESULT GetResY(double* v) override { return *v = res, S_OK; }
  HRESULT GetWidthPixel(unsigned int* v) override { return *v = side, S_OK; }
  HRESULT GetHeightPixel(unsigned int* v) override { return *v = side, S_OK; }
  HRESULT GetDropPixel(int, int* v) override { return *v = 0, S_OK; }
  HRESULT GetDropmm(double* v) override { return *v = 0, S_OK; }
  HRESULT GetDropKind(_EDropKind* v) override { return *v = DropKind_None, S_OK; }
};

}  // namespace veyra::shapewright::test
