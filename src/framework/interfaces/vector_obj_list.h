#pragma once
// The vector objects of one design in drawing order (index 0 is drawn first): the vector
// list, which owns the group tree, and the annotation list, which has none. Both hold
// copies they own and are stored as one record each in the design file.
#include <cstdint>

#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_index_op.h"
#include "framework/interfaces/vector_obj.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;

// The creation record of IVeyraCreate::Create.
struct _VectorObjListCreateInfo {
  IPattern* pPattern;
  unsigned int uiKind;  // 1: annotation list; anything else: vector list
};
inline constexpr unsigned int VectorObjListKind_Annotation = 1;

// Marks on the indexes of GetIndexesOfModels.
inline constexpr unsigned int ModelIndex_Multiple = 0x80000000;
inline constexpr unsigned int ModelIndex_TouchFit = 0x40000000;

struct IVectorObjList : IUnknown {
  VEYRA_INTERFACE(IVectorObjList, IUnknown, "{0F4B9C2E-7D31-4A68-B0E5-91C3A7F2D846}")
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT Destroy() = 0;
  // A list bound to no design holding copies of the objects in their order, with a copy
  // of the group tree when this list has one.
  virtual HRESULT Clone(IVectorObjList** u_ppList) = 0;
  // Replaces the destination's vector objects by copies of this list's objects and, for
  // the vector list, its group tree by a copy of this list's tree.
  virtual HRESULT CopyTo(IVectorObjList* u_pList) = 0;
  virtual HRESULT AppendObject(IVectorObj* u_pObj) = 0;
  virtual HRESULT RawAppendObject(IVectorObj* u_pObj) = 0;
  virtual HRESULT GetNrOfObjects(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetObject(unsigned int u_uiIdx, IVectorObj** u_ppObj) = 0;
  virtual HRESULT RemoveObject(unsigned int u_uiIdx) = 0;
  virtual HRESULT DestroyObject(unsigned int u_uiIdx) = 0;
  virtual HRESULT RawDestroyObject(unsigned int u_uiIdx) = 0;
  virtual HRESULT GetIndexOfObject(IVectorObj* u_pObj, unsigned int* u_puiIdx) = 0;
  // Without a group list the object joins the deepest group of the object at the index.
  virtual HRESULT InsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx, IVectorGrpList* u_pGroupList,
                               unsigned int u_uiGroupIdx) = 0;
  virtual HRESULT RawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) = 0;
  virtual HRESULT ForcedRawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) = 0;
  virtual HRESULT GetNrOfInvalidObjects(unsigned int* u_puiCount) = 0;
  // Takes the model out of every vector object of the package; an object left without
  // models is destroyed.
  virtual HRESULT DeselectModelInAllObjects(unsigned short u_usPackage, unsigned short u_usModel) = 0;
  // Renumbers the selected models of the package's objects after a model was deleted.
  virtual HRESULT UpdateModelNrs(unsigned short u_usPackage, unsigned short u_usDeletedModel) = 0;
  virtual HRESULT CleanUp() = 0;
  virtual HRESULT CloneEmpty(IVectorObjList** u_ppList) = 0;
  virtual HRESULT HasModelVectorObjs(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboHas) = 0;
  // Records in COM task memory, freed by the caller; handed out also when a later step fails.
  virtual HRESULT ModifyZOrder(_EModifyZOrder u_eMode, unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                               _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) = 0;
  virtual HRESULT PlayIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) = 0;
  virtual HRESULT RewindIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) = 0;
  virtual HRESULT GetIndexesOfObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int* u_puiIdx) = 0;
  virtual HRESULT RemoveAllVectorObjects() = 0;
  // The vector objects of the package lying in one of the models: their indexes, with
  // ModelIndex_Multiple and ModelIndex_TouchFit set as the object answered; COM task
  // memory freed by the caller, none when no object lies in the models.
  virtual HRESULT GetIndexesOfModels(unsigned short u_usPackage, unsigned int u_uiNrOfModels,
                                     unsigned short* u_pusModels, unsigned int* u_puiCount,
                                     unsigned int** u_ppuiIdx) = 0;
  virtual HRESULT GetVectorGrpList(IVectorGrpList** u_ppList) = 0;
  virtual HRESULT RemoveAllObjectsOfPackage(unsigned short u_usPackagePosition, char u_boRemoveGroup) = 0;
  virtual HRESULT AppendObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs) = 0;
  // u_pusModelPairs: u_uiNrOfValues 16-bit values, read as (source model, destination model).
  virtual HRESULT CombineTopLevelGroups(unsigned short u_usDstPosition, unsigned short u_usSrcPosition,
                                        unsigned short* u_pusModelPairs, unsigned int u_uiNrOfValues,
                                        _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) = 0;
  virtual HRESULT DestroyObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) = 0;
  virtual HRESULT IsDuringRemoveModels(char* u_pboRemoving) = 0;
  virtual HRESULT AppendAndGetObject(IVectorObj* u_pObj, unsigned int* u_puiIdx, IVectorObj** u_ppStored) = 0;
  virtual HRESULT CreateTopLevelGroups() = 0;
  virtual HRESULT ReorganizeObjects(unsigned int* u_puiPositions, unsigned int u_uiNrOfPositions) = 0;
  virtual HRESULT EnableEventIndexChanged(char u_boEnable) = 0;
  virtual HRESULT GetObjectNrsOfPackage(unsigned short u_usPackage, unsigned int* u_puiCount,
                                        unsigned int* u_puiStart) = 0;
  virtual HRESULT PrepareGroupInfosToClone(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                                           IVectorGrpList* u_pGroupList) = 0;
  virtual HRESULT CopyPreparedTreeTo(unsigned int u_uiDstIdx, IVectorGrpList* u_pGroupList,
                                     unsigned int u_uiGroupIdx) = 0;
  // Object i of this list is the other list's object at u_puiIdx[i]: the groups those
  // objects form whole in the other list are made again here.
  virtual HRESULT ModifiedCopyTreeFrom(IVectorObjList* u_pOther, unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) = 0;
  virtual HRESULT InsertObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int u_uiIdx,
                                IVectorGrpList* u_pGroupList, unsigned int u_uiGroupIdx) = 0;
  // The object at the index takes the source's handler data in place, keeping its groups;
  // a source that cannot hand its data over, or of another class, leaves a copy of itself
  // in that place.
  virtual HRESULT CopyVecObjHandlerDataTo(IVectorObj* u_pSrc, unsigned int u_uiIdx) = 0;
  // The vector list's group tree as a tag object of its own: saving writes the tree with
  // the number of objects it covers, loading replaces the tree when that number fits.
  virtual HRESULT GetGroupTreeTagObject(IUnknown** u_ppTagObject) = 0;
};

constexpr CLSID CLSID_VectorObjList = GUID::parse("{82EA41AD-1D38-4600-B1AA-25BEDE6E46DA}");
