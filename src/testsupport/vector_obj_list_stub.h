#pragma once
// A vector object list answering E_NOTIMPL everywhere, for fakes that override only what a test needs.
// Generated from the method list of framework/interfaces/vector_obj_list.h.
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_object.h"

namespace veyra::test {

// Must follow the interface: a changed signature fails to compile at its override, and a new pure
// virtual method makes the fakes built on this stub abstract until it is added here.
class VectorObjListStub : public IVectorObjList {
 public:
  using com_interfaces = veyra::Interfaces<IVectorObjList>;
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  // Releases nothing; a fake that owns objects has to override this if the tested code ends the
  // list through it.
  HRESULT Destroy() override { return E_NOTIMPL; }
  HRESULT Clone(IVectorObjList**) override { return E_NOTIMPL; }
  HRESULT CopyTo(IVectorObjList*) override { return E_NOTIMPL; }
  // Takes no reference to the object, so its count is the same after the call. A fake that
  // overrides only this method still fails for RawAppendObject, AppendObjects and
  // AppendAndGetObject, because none of them is forwarded here.
  HRESULT AppendObject(IVectorObj*) override { return E_NOTIMPL; }
  HRESULT RawAppendObject(IVectorObj*) override { return E_NOTIMPL; }
  // Failure does not mean an empty list: the count is not set to 0. A caller whose variable held 7
  // still sees 7 and must go by the result code.
  HRESULT GetNrOfObjects(unsigned int*) override { return E_NOTIMPL; }
  // The output pointer is not set to null. A fake usually overrides this together with
  // GetNrOfObjects, so that the count and the valid indexes agree.
  HRESULT GetObject(unsigned int, IVectorObj**) override { return E_NOTIMPL; }
  HRESULT RemoveObject(unsigned int) override { return E_NOTIMPL; }
  HRESULT DestroyObject(unsigned int) override { return E_NOTIMPL; }
  HRESULT RawDestroyObject(unsigned int) override { return E_NOTIMPL; }
  // Does not search through GetObject, so a fake that supplies objects still has no index lookup
  // until it overrides this too.
  HRESULT GetIndexOfObject(IVectorObj*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT InsertObject(IVectorObj*, unsigned int, IVectorGrpList*, unsigned int) override { return E_NOTIMPL; }
  HRESULT RawInsertObject(IVectorObj*, unsigned int) override { return E_NOTIMPL; }
  HRESULT ForcedRawInsertObject(IVectorObj*, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetNrOfInvalidObjects(unsigned int*) override { return E_NOTIMPL; }
  HRESULT DeselectModelInAllObjects(unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT UpdateModelNrs(unsigned short, unsigned short) override { return E_NOTIMPL; }
  HRESULT CleanUp() override { return E_NOTIMPL; }
  HRESULT CloneEmpty(IVectorObjList**) override { return E_NOTIMPL; }
  HRESULT HasModelVectorObjs(unsigned short, unsigned short, char*) override { return E_NOTIMPL; }
  // Neither the record array nor its count is written. A caller that frees the array afterwards
  // needs to have set its pointer to null before the call.
  HRESULT ModifyZOrder(_EModifyZOrder, unsigned int*, unsigned int, _SimpleIndexOPRec**, unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT PlayIndexOperationRecords(_SimpleIndexOPRec*, unsigned int) override { return E_NOTIMPL; }
  HRESULT RewindIndexOperationRecords(_SimpleIndexOPRec*, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetIndexesOfObjects(IVectorObj**, unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT RemoveAllVectorObjects() override { return E_NOTIMPL; }
  // Allocates no index array, so the caller has nothing to free after this failure.
  HRESULT GetIndexesOfModels(unsigned short, unsigned int, unsigned short*, unsigned int*, unsigned int**) override {
    return E_NOTIMPL;
  }
  HRESULT GetVectorGrpList(IVectorGrpList**) override { return E_NOTIMPL; }
  HRESULT RemoveAllObjectsOfPackage(unsigned short, char) override { return E_NOTIMPL; }
  HRESULT AppendObjects(IVectorObj**, unsigned int) override { return E_NOTIMPL; }
  HRESULT CombineTopLevelGroups(unsigned short, unsigned short, unsigned short*, unsigned int, _SimpleIndexOPRec**,
                                unsigned int*) override {
    return E_NOTIMPL;
  }
  HRESULT DestroyObjects(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  // The flag stays unwritten, so an uninitialised char must not be read as an answer.
  HRESULT IsDuringRemoveModels(char*) override { return E_NOTIMPL; }
  HRESULT AppendAndGetObject(IVectorObj*, unsigned int*, IVectorObj**) override { return E_NOTIMPL; }
  HRESULT CreateTopLevelGroups() override { return E_NOTIMPL; }
  HRESULT ReorganizeObjects(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT EnableEventIndexChanged(char) override { return E_NOTIMPL; }
  HRESULT GetObjectNrsOfPackage(unsigned short, unsigned int*, unsigned int*) override { return E_NOTIMPL; }
  HRESULT PrepareGroupInfosToClone(unsigned int*, unsigned int, IVectorGrpList*) override { return E_NOTIMPL; }
  HRESULT CopyPreparedTreeTo(unsigned int, IVectorGrpList*, unsigned int) override { return E_NOTIMPL; }
  HRESULT ModifiedCopyTreeFrom(IVectorObjList*, unsigned int*, unsigned int) override { return E_NOTIMPL; }
  // Inserts none of the objects; there is no partial success to undo.
  HRESULT InsertObjects(IVectorObj**, unsigned int, unsigned int, IVectorGrpList*, unsigned int) override {
    return E_NOTIMPL;
  }
  HRESULT CopyVecObjHandlerDataTo(IVectorObj*, unsigned int) override { return E_NOTIMPL; }
  HRESULT GetGroupTreeTagObject(IUnknown**) override { return E_NOTIMPL; }
};

}  // namespace veyra::test
