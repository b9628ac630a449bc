#pragma once
// The vector object list of one design (the vector list with its group tree, or the
// annotation list): the objects in drawing order, their placement in the top-level group
// of their package, the order operations and the list's record in the design file.
#include <QString>
#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/model_header_peers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "group_info_list_p.h"
#include "platform/com_object.h"

namespace veyra::vectorlist {

_EObjRenderMode renderModeOf(IVectorObj* obj);
std::uint16_t packageOf(IVectorObj* obj);

// A model of the source package and the model of the destination package that takes its
// colours when packages are merged.
struct ModelPair {
  std::uint16_t source;
  std::uint16_t destination;
};

class CVectorObjList : public ComObject<CVectorObjList, IVectorObjList, IVectorObjPackages, IVeyraCreate, CQVErrorImpl,
                                        CObserverImpl<CVectorObjList>, CTagObjectFrame<CVectorObjList>>,
                       public GroupTreeOwner {
 public:
  CVectorObjList();
  ~CVectorObjList() override;

  // IVeyraCreate
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

  // IVectorObjList
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT Destroy() override;
  HRESULT Clone(IVectorObjList** u_ppList) override;
  HRESULT CopyTo(IVectorObjList* u_pList) override;
  HRESULT AppendObject(IVectorObj* u_pObj) override;
  HRESULT RawAppendObject(IVectorObj* u_pObj) override;
  HRESULT GetNrOfObjects(unsigned int* u_puiCount) override;
  HRESULT GetObject(unsigned int u_uiIdx, IVectorObj** u_ppObj) override;
  HRESULT RemoveObject(unsigned int u_uiIdx) override;
  HRESULT DestroyObject(unsigned int u_uiIdx) override;
  HRESULT RawDestroyObject(unsigned int u_uiIdx) override;
  HRESULT GetIndexOfObject(IVectorObj* u_pObj, unsigned int* u_puiIdx) override;
  HRESULT InsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx, IVectorGrpList* u_pGroupList,
                       unsigned int u_uiGroupIdx) override;
  HRESULT RawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) override;
  HRESULT ForcedRawInsertObject(IVectorObj* u_pObj, unsigned int u_uiIdx) override;
  HRESULT GetNrOfInvalidObjects(unsigned int* u_puiCount) override;
  HRESULT DeselectModelInAllObjects(unsigned short u_usPackage, unsigned short u_usModel) override;
  HRESULT UpdateModelNrs(unsigned short u_usPackage, unsigned short u_usDeletedModel) override;
  HRESULT CleanUp() override;
  HRESULT CloneEmpty(IVectorObjList** u_ppList) override;
  HRESULT HasModelVectorObjs(unsigned short u_usModel, unsigned short u_usPackage, char* u_pboHas) override;
  HRESULT ModifyZOrder(_EModifyZOrder u_eMode, unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                       _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) override;
  HRESULT PlayIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) override;
  HRESULT RewindIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) override;
  HRESULT GetIndexesOfObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int* u_puiIdx) override;
  HRESULT RemoveAllVectorObjects() override;
  HRESULT GetIndexesOfModels(unsigned short u_usPackage, unsigned int u_uiNrOfModels, unsigned short* u_pusModels,
                             unsigned int* u_puiCount, unsigned int** u_ppuiIdx) override;
  HRESULT GetVectorGrpList(IVectorGrpList** u_ppList) override;
  HRESULT RemoveAllObjectsOfPackage(unsigned short u_usPackagePosition, char u_boRemoveGroup) override;
  // IVectorObjPackages: the container header takes a removed package's objects out and moves
  // those of the later packages one package down.
  HRESULT GetIndexesOfModels(unsigned short u_usPackage, unsigned short u_usNrOfModels, unsigned short* u_pusModels,
                             unsigned int* u_puiCount, unsigned int** u_ppuiIndexes) override {
    return GetIndexesOfModels(u_usPackage, static_cast<unsigned int>(u_usNrOfModels), u_pusModels, u_puiCount,
                              u_ppuiIndexes);
  }
  HRESULT AppendObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs) override;
  HRESULT CombineTopLevelGroups(unsigned short u_usDstPosition, unsigned short u_usSrcPosition,
                                unsigned short* u_pusModelPairs, unsigned int u_uiNrOfValues,
                                _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) override;
  HRESULT DestroyObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) override;
  HRESULT IsDuringRemoveModels(char* u_pboRemoving) override;
  HRESULT AppendAndGetObject(IVectorObj* u_pObj, unsigned int* u_puiIdx, IVectorObj** u_ppStored) override;
  HRESULT CreateTopLevelGroups() override;
  HRESULT ReorganizeObjects(unsigned int* u_puiPositions, unsigned int u_uiNrOfPositions) override;
  HRESULT EnableEventIndexChanged(char u_boEnable) override;
  HRESULT GetObjectNrsOfPackage(unsigned short u_usPackage, unsigned int* u_puiCount,
                                unsigned int* u_puiStart) override;
  HRESULT PrepareGroupInfosToClone(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                                   IVectorGrpList* u_pGroupList) override;
  HRESULT CopyPreparedTreeTo(unsigned int u_uiDstIdx, IVectorGrpList* u_pGroupList, unsigned int u_uiGroupIdx) override;
  HRESULT ModifiedCopyTreeFrom(IVectorObjList* u_pOther, unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) override;
  HRESULT InsertObjects(IVectorObj** u_ppObjs, unsigned int u_uiNrOfObjs, unsigned int u_uiIdx,
                        IVectorGrpList* u_pGroupList, unsigned int u_uiGroupIdx) override;

  HRESULT CopyVecObjHandlerDataTo(IVectorObj* u_pSrc, unsigned int u_uiIdx) override;
  HRESULT GetGroupTreeTagObject(IUnknown** u_ppTagObject) override;

  // The group tree's own record for undo storage (vector_obj_list_undo.cpp): the number of
  // objects it covers, then the tree in its stored form.
  std::uint64_t undoTreeBytes() const;
  void saveUndoTree(CBinFileArchiver* a) const;
  void loadUndoTree(CBinFileArchiver* a, std::uint64_t end);

  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The record's payload hooks
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetDeepSavedBytes() override { return GetSavedBytes(); }
  std::uint64_t GetSavedBytes_3_00() override;
  std::uint64_t GetDeepSavedBytes_3_00() override { return GetSavedBytes_3_00(); }
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;

  // GroupTreeOwner
  void moveObject(std::uint32_t from, std::uint32_t to) override;
  void destroyObjectAt(std::uint32_t index) override;
  void markModified() override;
  void informGroupingChanged(std::uint32_t index) override;
  QString designPath() override;
  QString defaultGroupName() override;
  void tellSubGroupsRepaired() override;

 private:
  // A group list handed in: null stays null; one outside this list's tree is error 6.
  CGroupInfoList* ownList(IVectorGrpList* list);
  bool isRaw() const;
  bool isVectorList() const;
  bool hasTree() const { return root_ != nullptr && isVectorList() && !isRaw(); }
  void checkSlot(std::uint32_t idx) const;
  void inform(_EObserverEvent event, const std::uint32_t* index = nullptr);
  ComPtr<IVectorObj> cloneOf(IVectorObj* obj);
  std::uint16_t positionOfPackage(std::uint16_t package);
  std::uint16_t packageAtPosition(std::uint16_t position);
  // The top-level record of a package position, or null when the root has none for it.
  GroupRec* topLevel(std::uint16_t position);
  // Places a clone by the placement rule; answers the insertion index or kNoIndex.
  std::uint32_t place(IVectorObj* obj, ComPtr<IVectorObj>* stored);
  ComPtr<IVectorObj> takeOut(std::uint32_t idx);
  void endObject(ComPtr<IVectorObj> obj);
  void endAllObjects();
  void followDesignGeometry();
  void removeEmptySlots(bool adaptTree);
  void ensureRoot();
  std::uint64_t headBytes() const;
  std::uint64_t objectRecordBytes(IVectorObj* obj, _EVersionToSave version) const;
  void loadObjects(CBinFileArchiver* a, std::uint32_t count, std::uint64_t first);
  ComPtr<IVectorObj> createStoredObject(CBinFileArchiver* a, std::uint64_t at);
  void adoptVersion500Objects();
  void collectWholeGroups(CGroupInfoList* list, const std::vector<std::uint32_t>& sel);
  void copyPreparedTreeTo(std::uint32_t dstIdx, CGroupInfoList* list, std::uint32_t groupIdx);
  void applyOrderRecord(const _SimpleIndexOPRec& rec, bool forward);
  // Plays the records forwards, or rewinds them last first; the design hears of it once.
  void replay(const _SimpleIndexOPRec* recs, unsigned int n, bool forward);
  void moveBlock(std::uint32_t from, std::uint32_t to, std::uint32_t size);
  std::int64_t zOrderDistance(_EModifyZOrder mode, const GroupRec& g, std::uint32_t start, std::uint32_t end,
                              std::uint32_t before, std::uint32_t after) const;
  void modifyZOrder(_EModifyZOrder mode, const unsigned int* idx, unsigned int n, std::vector<_SimpleIndexOPRec>& recs);
  void combine(std::uint16_t dst, std::uint16_t src, const std::vector<ModelPair>& pairs,
               std::vector<_SimpleIndexOPRec>& recs);
  // Gives the objects src .. end the package and moves their colours to the paired models.
  void moveColoursToPackage(std::uint32_t start, std::uint32_t end, std::uint16_t srcPackage, std::uint16_t dstPackage,
                            const std::vector<ModelPair>& pairs);
  bool isVectorObjOfPackage(IVectorObj* obj, std::uint16_t package) const;
  void modifiedCopyTreeFrom(IVectorObjList* other, const unsigned int* idx, unsigned int n);

  std::vector<ComPtr<IVectorObj>> objects_;
  ComPtr<IPattern> design_;
  ComPtr<CGroupInfoList> root_;
  std::uint64_t firstObjectOffset_ = 0;
  std::uint32_t invalidObjects_ = 0;
  std::uint32_t coveredCount_ = 0;
  bool removingModels_ = false;
  bool indexEventEnabled_ = true;
  bool defaultNameFetched_ = false;
  QString defaultName_;
  std::vector<GroupRec> preparedGroups_;
  std::vector<std::uint32_t> preparedSelection_;
};

}  // namespace veyra::vectorlist
