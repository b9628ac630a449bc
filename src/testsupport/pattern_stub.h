#pragma once
// IPattern answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/pattern.h.
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"

namespace veyra::test {

class PatternStub : public IPattern {
 public:
  using com_interfaces = veyra::Interfaces<IPattern>;
  HRESULT GetArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetTmpArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetTagArchiver(CBinFileArchiver**) override { return E_NOTIMPL; }
  HRESULT GetRawData(IRawData**) override { return E_NOTIMPL; }
  HRESULT GetImageModelContainerHeader(IImageModelContainerHeader**) override { return E_NOTIMPL; }
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer**) override { return E_NOTIMPL; }
  HRESULT GetNrOfPackages(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetNrOfPackages(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetCurrentPackage(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetCurrentPackage(unsigned short, char) override { return E_NOTIMPL; }
  HRESULT SetModifiedFlag(char) override { return E_NOTIMPL; }
  HRESULT SetPointerOfBitmapFlag(long*) override { return E_NOTIMPL; }
  HRESULT SetFullModelInMemory(char) override { return E_NOTIMPL; }
  HRESULT UpdateStructForOverlayCalc(char) override { return E_NOTIMPL; }
  HRESULT IsValid(char*) override { return E_NOTIMPL; }
  HRESULT GetName(QString*) override { return E_NOTIMPL; }
  HRESULT CreateObjInPatternSTA(const CLSID&, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetVectorObjList(IVectorObjList**) override { return E_NOTIMPL; }
  HRESULT GetAnnotationObjList(IVectorObjList**) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
