#pragma once
// IRawData answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/raw_data.h.
#include "framework/interfaces/raw_data.h"
#include "platform/com_object.h"

namespace veyra::test {

class RawDataStub : public IRawData {
 public:
  using com_interfaces = veyra::Interfaces<IRawData>;
  HRESULT GetResX(double*) override { return E_NOTIMPL; }
  HRESULT SetResX(double) override { return E_NOTIMPL; }
  HRESULT GetResY(double*) override { return E_NOTIMPL; }
  HRESULT SetResY(double) override { return E_NOTIMPL; }
  HRESULT GetWidthmm(double*) override { return E_NOTIMPL; }
  HRESULT SetWidthmm(double, char) override { return E_NOTIMPL; }
  HRESULT GetHeightmm(double*) override { return E_NOTIMPL; }
  HRESULT SetHeightmm(double, char) override { return E_NOTIMPL; }
  HRESULT GetDropmm(double*) override { return E_NOTIMPL; }
  HRESULT SetDropmm(double) override { return E_NOTIMPL; }
  HRESULT GetDropKind(_EDropKind*) override { return E_NOTIMPL; }
  HRESULT SetDropKind(_EDropKind) override { return E_NOTIMPL; }
  HRESULT GetWidthPixel(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetWidthPixel(unsigned int, char) override { return E_NOTIMPL; }
  HRESULT GetHeightPixel(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SetHeightPixel(unsigned int, char) override { return E_NOTIMPL; }
  HRESULT GetDropPixel(int, int*) override { return E_NOTIMPL; }
  HRESULT GetAspectRatioX(unsigned int, unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetAspectRatioY(unsigned int, unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT HasFixedShading(char*) override { return E_NOTIMPL; }
  HRESULT SetFixedShading(char) override { return E_NOTIMPL; }
  HRESULT GetDescription(QString*) override { return E_NOTIMPL; }
  HRESULT SetDescription(const QString&) override { return E_NOTIMPL; }
  HRESULT GetIdentification(QString*) override { return E_NOTIMPL; }
  HRESULT SetIdentification(const QString&) override { return E_NOTIMPL; }
  HRESULT SetProjectIdentification(GUID) override { return E_NOTIMPL; }
  HRESULT GetProjectIdentification(GUID*) override { return E_NOTIMPL; }
  HRESULT CopyTo(IRawData*) override { return E_NOTIMPL; }
  HRESULT Clone(IRawData**) override { return E_NOTIMPL; }
  HRESULT SetSizePixelCalcDrop(unsigned int, unsigned int, char) override { return E_NOTIMPL; }
  HRESULT SetSizemmCalcDrop(double, double, char) override { return E_NOTIMPL; }
  HRESULT SetPixelCalcDrop(unsigned int, unsigned int, double, double, char) override { return E_NOTIMPL; }
  HRESULT SetmmCalcDrop(double, double, double, double, char) override { return E_NOTIMPL; }
  HRESULT SetAllPixel(unsigned int, unsigned int, double, _EDropKind, double, double) override { return E_NOTIMPL; }
  HRESULT SetAllmm(double, double, double, _EDropKind, double, double) override { return E_NOTIMPL; }
  HRESULT Check(_EPatternAccess) override { return E_NOTIMPL; }
  HRESULT SetPattern(IPattern*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT ChangeFileIdentification() override { return E_NOTIMPL; }
  HRESULT GetFileIdentification(GUID*) override { return E_NOTIMPL; }
  HRESULT SetVersionOfBackgroundStructure() override { return E_NOTIMPL; }
  HRESULT SetResolutionFactor(double) override { return E_NOTIMPL; }
  HRESULT GetResolutionFactor(double*) override { return E_NOTIMPL; }
  HRESULT SetJobSizeMode(_EJobSizeMode) override { return E_NOTIMPL; }
  HRESULT GetJobSizeMode(_EJobSizeMode*) override { return E_NOTIMPL; }
  HRESULT SetJobSize(double, double, double, double) override { return E_NOTIMPL; }
  HRESULT GetJobSize(double*, double*, double*, double*) override { return E_NOTIMPL; }
  HRESULT AdaptJobSizeParam(_EJobSizeMode, double, double, double, double) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
