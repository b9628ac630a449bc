/*
 * Models nested groups as a chain of lists: each Groups object holds one level, and a group with
 * children points to another Groups through m_pVectorGroupList. Trees are built from the inside
 * out, with group() making the nodes and tree() wrapping the top level. Fold changes are written
 * into the stored records, so later queries on the same list see them.
 */
#pragma once
// A vector group tree for tests and benchmarks: the groups as given, their fold states kept,
// everything else E_NOTIMPL.
#include <utility>
#include <vector>

#include "framework/interfaces/vector_grp_list.h"
#include "platform/com_object.h"

namespace veyra::test {

class Groups : public ComObject<Groups, IVectorGrpList> {
 public:
  // Public, so a test can fill the level directly and inspect fold states afterwards without going
  // through the interface.
  std::vector<_SimpleGroupInfo> groups;
  HRESULT GroupObjects(unsigned int*, unsigned int, char, const QString&, _SimpleIndexOPRec**, unsigned int*,
                       char*) override {
    return E_NOTIMPL;
  }
  HRESULT UnGroupObjects(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT ReleaseClipping(unsigned int*, unsigned int) override { return E_NOTIMPL; }
  HRESULT RemoveGroup(unsigned int) override { return E_NOTIMPL; }
  HRESULT GetNrOfGroups(unsigned int* n) override {
    *n = unsigned(groups.size());
    return S_OK;
  }
  HRESULT GetGroupInfo(unsigned int i, _SimpleGroupInfo* info) override {
    // An index equal to the count is already refused, and *info is then left as it was.
    if (i >= groups.size()) return E_INVALIDARG;
    *info = groups[i];
    return S_OK;
  }
  HRESULT GetGroupLevelOfObject(unsigned int, unsigned int*) override { return E_NOTIMPL; }
  HRESULT GetGroupListAndIdxOfObject(_EGroupType, unsigned int, IVectorGrpList**, unsigned int*) override {
    return E_NOTIMPL;
  }
  // The index must be below the group count, as at() throws std::out_of_range instead of returning
  // an error code. A record fetched earlier through GetGroupInfo is a copy and keeps its old fold
  // state.
  HRESULT SetExpanded(unsigned int i, char on) override {
    groups.at(i).m_boIsExpanded = on;
    return S_OK;
  }
  HRESULT GetExpanded(unsigned int i, char* on) override {
    *on = groups.at(i).m_boIsExpanded;
    return S_OK;
  }
  HRESULT SetSelected(unsigned int, unsigned char) override { return E_NOTIMPL; }
  // Reports the flag stored in the record. SetSelected does not change it, so a test sets
  // m_boIsSelected in groups itself.
  HRESULT GetSelected(unsigned int i, unsigned char* on) override {
    *on = groups.at(i).m_boIsSelected;
    return S_OK;
  }
  HRESULT GetParentGroupInfoList(IVectorGrpList**) override { return E_NOTIMPL; }
  HRESULT GetParentGroupInfoListIdx(unsigned int*) override { return E_NOTIMPL; }
  HRESULT CopyTreeFrom(IVectorGrpList*) override { return E_NOTIMPL; }
  HRESULT CheckRepairSubGroupPointers() override { return E_NOTIMPL; }
  HRESULT SetGroupName(unsigned int, const QString&) override { return E_NOTIMPL; }
  HRESULT GetTreeSavedBytes(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT SaveTree(CBinFileArchiver*) override { return E_NOTIMPL; }
};

// Builds one node with its children. For example, group(0, 9, true, {group(2, 4, false)}) gives an
// expanded node over 0 and 9 whose child list holds one folded node.
inline _SimpleGroupInfo group(unsigned int start, unsigned int end, bool expanded,
                              std::vector<_SimpleGroupInfo> subs = {}, bool clipped = false) {
  _SimpleGroupInfo g;
  g.m_uiStartIdx = start;
  g.m_uiEndIdx = end;
  g.m_boIsExpanded = expanded;
  g.m_boClippedGroup = clipped;
  // A node without children gets no list object, so a leaf differs from a node with an empty list.
  if (!subs.empty()) {
    auto list = makeComObject<Groups>();
    list->groups = std::move(subs);
    g.m_pVectorGroupList = list;
  }
  return g;
}

// The caller holds the returned reference, which keeps the top level alive.
inline ComPtr<Groups> tree(std::vector<_SimpleGroupInfo> top) {
  auto list = makeComObject<Groups>();
  list->groups = std::move(top);
  return list;
}

}  // namespace veyra::test
