#pragma once
// One list of the group tree: ordered group records, each optionally owning the nested
// list of its sub-groups. The root list has one record per package (package order); a
// nested list keeps its records in ascending start order, inside its owning record.
#include <QString>
#include <cstdint>
#include <vector>

#include "framework/interfaces/vector_grp_list.h"
#include "framework/qv_error.h"
#include "group_tree_owner_p.h"
#include "platform/com_object.h"

namespace veyra::vectorlist {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

class CGroupInfoList;

struct GroupRec {
  std::uint32_t start = kNoIndex;
  std::uint32_t end = kNoIndex;
  bool clipped = false;
  bool expanded = false;
  unsigned char selected = 0;
  QString name;
  ComPtr<CGroupInfoList> nested;

  bool empty() const { return start == kNoIndex; }
  bool contains(std::uint32_t i) const { return !empty() && start <= i && i <= end; }
  std::uint32_t size() const { return end - start + 1; }
  void makeEmpty() { start = end = kNoIndex; }
};

// Where a group lies: its list and its index there.
struct GroupRef {
  CGroupInfoList* list = nullptr;
  std::uint32_t idx = kNoIndex;
  GroupRec& rec() const;
};

// The result of the selection analysis.
struct SelectionAnalysis {
  std::vector<std::uint32_t> sorted;
  GroupRef enclosing;
  bool wholeFlag = false;
  std::vector<GroupRef> wholes;
};

// How far a tree may be read: the end of its record and the stored version.
struct TreeReadLimits {
  std::uint64_t end = 0;
  short version = 0;
};

// Answered only by the lists of this library: how a list handed in is known as one of ours.
struct IGroupInfoListSelf : IUnknown {
  VEYRA_INTERFACE(IGroupInfoListSelf, IUnknown, "{4E8B2C71-D05A-4A3F-9B16-7C2E9F0A5D38}")
  virtual CGroupInfoList* self() = 0;
};

class CGroupInfoList : public ComObject<CGroupInfoList, IVectorGrpList, IGroupInfoListSelf, CQVErrorImpl> {
 public:
  CGroupInfoList(GroupTreeOwner* owner, CGroupInfoList* parent, std::uint32_t parentIdx);
  ~CGroupInfoList() override;

  // IVectorGrpList
  HRESULT GroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx, char u_boClipping, const QString& u_bstrName,
                       _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs, char* u_pboResult) override;
  HRESULT UnGroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) override;
  HRESULT ReleaseClipping(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) override;
  HRESULT RemoveGroup(unsigned int u_uiIdx) override;
  HRESULT GetNrOfGroups(unsigned int* u_puiCount) override;
  HRESULT GetGroupInfo(unsigned int u_uiIdx, _SimpleGroupInfo* u_pInfo) override;
  HRESULT GetGroupLevelOfObject(unsigned int u_uiObjIdx, unsigned int* u_puiLevel) override;
  HRESULT GetGroupListAndIdxOfObject(_EGroupType u_eType, unsigned int u_uiObjIdx, IVectorGrpList** u_ppList,
                                     unsigned int* u_puiIdx) override;
  HRESULT SetExpanded(unsigned int u_uiIdx, char u_boExpanded) override;
  HRESULT GetExpanded(unsigned int u_uiIdx, char* u_pboExpanded) override;
  HRESULT SetSelected(unsigned int u_uiIdx, unsigned char u_boSelected) override;
  HRESULT GetSelected(unsigned int u_uiIdx, unsigned char* u_pboSelected) override;
  HRESULT GetParentGroupInfoList(IVectorGrpList** u_ppParent) override;
  HRESULT GetParentGroupInfoListIdx(unsigned int* u_puiIdx) override;
  HRESULT CopyTreeFrom(IVectorGrpList* u_pOther) override;
  HRESULT CheckRepairSubGroupPointers() override;
  HRESULT SetGroupName(unsigned int u_uiIdx, const QString& u_bstrName) override;
  HRESULT GetTreeSavedBytes(std::uint64_t* u_pui64Bytes) override;
  HRESULT SaveTree(CBinFileArchiver* u_pArchiver) override;

  CGroupInfoList* self() override { return this; }
  // The list behind an interface of this library, or null.
  static CGroupInfoList* implOf(IVectorGrpList* list);
  CGroupInfoList* rootOfTree();

  // The tree's own calls, for the vector list and the tree itself; they throw.
  std::vector<GroupRec>& records() { return records_; }
  const std::vector<GroupRec>& records() const { return records_; }
  CGroupInfoList* parent() const { return parent_; }
  std::uint32_t parentIdx() const { return parentIdx_; }
  GroupTreeOwner* owner() const { return owner_; }
  // Forgets the owner in the whole tree: the vector list is going.
  void detachOwner();
  // Drops the records from `keep` on; nested lists held elsewhere forget this list.
  void clearRecords(std::size_t keep);
  // Points every nested list at its record again after records moved.
  void relink();
  ComPtr<CGroupInfoList> newNested(std::uint32_t parentIdx);

  std::uint64_t treeSavedBytes() const;
  void saveTree(CBinFileArchiver* a) const;
  // Returns the objects the root covers; throws 4137 for a tree beyond its record and
  // 4138 for top-level ranges that do not chain from 0.
  std::uint64_t loadTree(CBinFileArchiver* a, const TreeReadLimits& limits);

  void removeGroupLocal(std::uint32_t idx, bool forceTopLevel);
  void removeObjectIdx(std::uint32_t i);
  void removeObjectIdxInRange(std::uint32_t a, std::uint32_t b, bool forceTopLevel);
  void removeGroupInfosInRange(std::uint32_t a, std::uint32_t b);
  GroupRec* findDeepest(std::uint32_t i, unsigned* level);
  GroupRef findDeepestListAndIdx(std::uint32_t i);
  GroupRef groupListAndIdxOfObject(_EGroupType type, std::uint32_t i);
  void incInRange(std::uint32_t a, std::uint32_t b);
  void decInRange(std::uint32_t a, std::uint32_t b);
  void moveInvolved(std::uint32_t a, std::uint32_t b, std::uint32_t size);
  void adaptForAppendAfter(std::uint32_t a);
  void incAll();
  void adaptForInsertAt(std::uint32_t a, CGroupInfoList* g, std::uint32_t k);
  // Applies index records to this list's tree (the two shift kinds; others are error 6).
  void applyRecords(const std::vector<_SimpleIndexOPRec>& recs, std::size_t from = 0);
  void makeGroup(const std::vector<std::uint32_t>& sorted, const std::vector<std::uint32_t>* sizes, bool clipping,
                 const QString& name, bool subGrouping, bool singleGroupOnly, std::vector<_SimpleIndexOPRec>& recs);
  SelectionAnalysis analyseSelection(const unsigned int* idx, unsigned int n);
  void copyTreeFrom(const CGroupInfoList& other);
  // Inserts a copy of rec moved to start at `start` at position pos (kNoIndex: at the end).
  void applyTree(std::uint32_t pos, std::uint32_t start, const GroupRec& rec);
  // Removes every group below the top level that holds one object, depth first.
  void dissolveSingleObjectGroups();
  bool isRoot() const { return parent_ == nullptr; }
  // Releases every nested list without records, depth first; answers how many went.
  std::size_t releaseEmptyNested();

 private:
  void loadRecords(CBinFileArchiver* a, const TreeReadLimits& limits, const GroupRec* parentRec, int depth);
  void checkIndex(std::uint32_t idx) const;
  QString defaultName() const { return owner_ ? owner_->defaultGroupName() : QString(); }

  std::vector<GroupRec> records_;
  GroupTreeOwner* owner_;
  CGroupInfoList* parent_;
  std::uint32_t parentIdx_;
};

// Hands index records out in COM task memory (none when the list is empty).
void handOutRecords(const std::vector<_SimpleIndexOPRec>& recs, _SimpleIndexOPRec** out, unsigned int* count);

}  // namespace veyra::vectorlist
