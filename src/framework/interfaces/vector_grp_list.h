#pragma once
// The group tree of a design's vector objects: group lists of named groups of consecutive
// object indexes, nested to any depth; the root list holds one record per package.
#include <QString>

#include "framework/interfaces/vector_index_op.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"

class CBinFileArchiver;
struct IVectorGrpList;

// One group: objects m_uiStartIdx .. m_uiEndIdx (inclusive); both 0xFFFFFFFF when empty.
struct _SimpleGroupInfo {
  unsigned int m_uiStartIdx = 0xFFFFFFFF;
  unsigned int m_uiEndIdx = 0xFFFFFFFF;
  char m_boClippedGroup = 0;
  char m_boIsExpanded = 0;
  // Written by the views, never stored; 0xFF marks a group selected as a whole.
  unsigned char m_boIsSelected = 0;
  QString m_bstrName;
  ComPtr<IVectorGrpList> m_pVectorGroupList;  // the nested groups, or none
};

enum _EGroupType : int {
  GroupType_Deepest = 0,
  GroupType_TopButNotLayer = 1,
};

struct IVectorGrpList : IUnknown {
  VEYRA_INTERFACE(IVectorGrpList, IUnknown, "{C6A2F0B7-1E49-4D83-A5C3-7B9E24D8016F}")
  // Groups the objects (indexes in any order); the moves it made come back as index
  // records in COM task memory, also when it fails part way.
  virtual HRESULT GroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx, char u_boClipping,
                               const QString& u_bstrName, _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs,
                               char* u_pboResult) = 0;
  virtual HRESULT UnGroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) = 0;
  virtual HRESULT ReleaseClipping(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) = 0;
  virtual HRESULT RemoveGroup(unsigned int u_uiIdx) = 0;
  virtual HRESULT GetNrOfGroups(unsigned int* u_puiCount) = 0;
  virtual HRESULT GetGroupInfo(unsigned int u_uiIdx, _SimpleGroupInfo* u_pInfo) = 0;
  virtual HRESULT GetGroupLevelOfObject(unsigned int u_uiObjIdx, unsigned int* u_puiLevel) = 0;
  virtual HRESULT GetGroupListAndIdxOfObject(_EGroupType u_eType, unsigned int u_uiObjIdx, IVectorGrpList** u_ppList,
                                             unsigned int* u_puiIdx) = 0;
  virtual HRESULT SetExpanded(unsigned int u_uiIdx, char u_boExpanded) = 0;
  virtual HRESULT GetExpanded(unsigned int u_uiIdx, char* u_pboExpanded) = 0;
  virtual HRESULT SetSelected(unsigned int u_uiIdx, unsigned char u_boSelected) = 0;
  virtual HRESULT GetSelected(unsigned int u_uiIdx, unsigned char* u_pboSelected) = 0;
  virtual HRESULT GetParentGroupInfoList(IVectorGrpList** u_ppParent) = 0;
  virtual HRESULT GetParentGroupInfoListIdx(unsigned int* u_puiIdx) = 0;
  virtual HRESULT CopyTreeFrom(IVectorGrpList* u_pOther) = 0;
  virtual HRESULT CheckRepairSubGroupPointers() = 0;
  virtual HRESULT SetGroupName(unsigned int u_uiIdx, const QString& u_bstrName) = 0;
  virtual HRESULT GetTreeSavedBytes(std::uint64_t* u_pui64Bytes) = 0;
  virtual HRESULT SaveTree(CBinFileArchiver* u_pArchiver) = 0;
};
