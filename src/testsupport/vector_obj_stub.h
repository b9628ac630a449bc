/*
 * Describes an object without any stored properties: setters drop their values and getters fail
 * without writing their outputs. A set followed by a get therefore does not round-trip until a
 * fake overrides both and keeps the value itself. Interface methods that are not overridden here
 * run the interface's own bodies.
 */
#pragma once
// A vector object answering E_NOTIMPL everywhere (the edit-tool calls keep their defaults),
// for fakes that override only what a test needs.
#include "framework/interfaces/vector_obj.h"
#include "platform/com_object.h"

namespace veyra::test {

// Counting references is left to the ComObject that a fake wraps around this stub.
class VectorObjStub : public IVectorObj {
 public:
  using com_interfaces = veyra::Interfaces<IVectorObj>;
  HRESULT GetObjRenderMode(_EObjRenderMode*) override { return E_NOTIMPL; }
  HRESULT SetObjRenderMode(_EObjRenderMode) override { return E_NOTIMPL; }
  // After SetPackageNr(3) this still fails and leaves the caller's number alone, as no field lies
  // behind the pair.
  HRESULT GetPackageNr(unsigned short*) override { return E_NOTIMPL; }
  HRESULT SetPackageNr(unsigned short) override { return E_NOTIMPL; }
  HRESULT GetCLSID(CLSID*) override { return E_NOTIMPL; }
  // Creates no copy and leaves the output pointer as it was, so code that clones objects needs a
  // fake with its own override.
  HRESULT CloneForList(char, IVectorObj**, IPattern*) override { return E_NOTIMPL; }
  HRESULT SetVectorObjDataForCloneForList(_EVecObjCopyMode, IPattern*, CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT SetOffsetToNext(std::uint64_t) override { return E_NOTIMPL; }
  HRESULT GetOffsetToNext(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT SetDisplayObject(char) override { return E_NOTIMPL; }
  HRESULT GetDisplayObject(char*) override { return E_NOTIMPL; }
  HRESULT IsThisVectorInModel(unsigned short, unsigned short, char*, char*, char*) override { return E_NOTIMPL; }
  HRESULT DeselectModel(unsigned short, char*, char*) override { return E_NOTIMPL; }
  // Writes neither the count nor the array pointer; a failure is not the same as an empty
  // selection.
  HRESULT GetSelectedModels(unsigned short*, unsigned short**) override { return E_NOTIMPL; }
  HRESULT SetSelectedModels(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetSelectedFillModels(unsigned short*, unsigned short**) override { return E_NOTIMPL; }
  HRESULT SetSelectedFillModels(unsigned short, unsigned short*) override { return E_NOTIMPL; }
  HRESULT GetStrokeColor(unsigned short*, unsigned short**, unsigned int**, unsigned int**) override {
    return E_NOTIMPL;
  }
  HRESULT SetStrokeColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetFillColor(unsigned short*, unsigned short**, unsigned int**, unsigned int**) override { return E_NOTIMPL; }
  HRESULT SetFillColor(unsigned short, unsigned short*, unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  // The caller's array is not filled with an identity matrix; its old numbers remain.
  HRESULT GetTransformationMatrixArray(double*) override { return E_NOTIMPL; }
  HRESULT SetTransformationMatrix(double, double, double, double, double, double) override { return E_NOTIMPL; }
  HRESULT GetVectorStrokeWidth(double*) override { return E_NOTIMPL; }
  // A width of 2.5 passed here is discarded, and GetVectorStrokeWidth goes on failing.
  HRESULT SetVectorStrokeWidth(double) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
