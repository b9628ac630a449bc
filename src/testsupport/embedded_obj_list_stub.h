/*
 * Keeps no list and no state, so a call leaves nothing behind for a later one to find.
 */
#pragma once
// IZizEmbeddedObjList answering E_NOTIMPL everywhere, for fakes that override only what a
// test needs. Mirrors framework/interfaces/embedded_obj.h.
#include "framework/interfaces/embedded_obj.h"
#include "platform/com_object.h"

namespace veyra::test {

// Since each method is marked override, a signature changed in the interface stops the build here
// instead of leaving a stale overload.
class EmbeddedObjListStub : public IZizEmbeddedObjList {
 public:
  using com_interfaces = veyra::Interfaces<IZizEmbeddedObjList>;
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT Clone(IZizEmbeddedObjList**) override { return E_NOTIMPL; }
  HRESULT CopyTo(IZizEmbeddedObjList*) override { return E_NOTIMPL; }
  HRESULT AppendObject(IZizEmbeddedObject*) override { return E_NOTIMPL; }
  // The count is not written, not even as 0; a caller has to test the HRESULT before reading it.
  // The same holds for the other out parameters here.
  HRESULT GetNrOfObjects(unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetObject(unsigned int, IZizEmbeddedObject**) override { return E_NOTIMPL; }
  HRESULT RemoveObject(unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveAllObjects() override { return E_NOTIMPL; }
  HRESULT DestroyObject(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetIndexOfObject(IZizEmbeddedObject*, unsigned int*) override { return E_NOTIMPL; }
  // The object is neither stored nor referenced, so its lifetime stays wholly with the caller.
  HRESULT InsertObject(IZizEmbeddedObject*, unsigned int) override { return E_NOTIMPL; }
  HRESULT FindObject(unsigned int, CLSID, IZizEmbeddedObject**, unsigned int*) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
