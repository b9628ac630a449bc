// The change kinds of the vector tools applied to the design's list: adding at the view's
// vector focus, modifying in place, removing, the drawing order, grouping and renaming.
#include "error_numbers.h"
#include "platform/memory.h"
#include "vector_cmd_p.h"

namespace veyra::commands {
namespace {

using OwnedRecords = std::unique_ptr<_SimpleIndexOPRec, decltype(&CoTaskMemFree)>;

// The objects the list holds at the indices are saved for kinds 1 and 2; the group tree
// whenever the change can touch it.
bool keepsTree(VectorChange kind, _EObjRenderMode mode) {
  return mode != ObjRenderMode_Annotation && kind != VectorChange_Modified;
}

ComPtr<IVectorGrpList> groupsOf(IVectorObjList* list) {
  ComPtr<IVectorGrpList> groups;
  VEYRA_CHECK(list->GetVectorGrpList(groups.ReleaseAndGetAddressOf()), list);
  if (!groups) VEYRA_THROW(CVeyraException::NullPointer);
  return groups;
}

}  // namespace

void CCommandMgr::saveStateBefore(const VectorChangeArgs& a, IVectorObjList* list, VectorUndoData& undo) {
  _EObjRenderMode mode = ObjRenderMode_Vector;
  VEYRA_CHECK(a.object->GetObjRenderMode(&mode), a.object);
  // Removed objects are saved from where they stand now, in the order of their removal.
  if (a.kind == VectorChange_Modified || a.kind == VectorChange_Removed)
    saveObjects(a.cmdId, true, list, std::vector<unsigned int>(a.indices, a.indices + undo.indices.size()));
  if (keepsTree(a.kind, mode)) saveTree(a.cmdId, true, list);
}

void CCommandMgr::applyVectorChange(const VectorChangeArgs& a, CVectorObjParam& record, IVectorObjList* list,
                                    const std::vector<IVectorObj*>& objects, VectorUndoData& undo) {
  const bool vector = record.renderMode() != ObjRenderMode_Annotation;
  const bool byHost = record.changeUndoMode() == UndoMode_AllByHost;
  const auto count = static_cast<unsigned int>(undo.indices.size());
  switch (a.kind) {
    case VectorChange_Added: {
      const InsertPlace place = vector ? focusPlace(a.view, list) : InsertPlace{};
      if (!place.focused) {
        for (IVectorObj* obj : objects) {
          unsigned int at = 0;
          ComPtr<IVectorObj> stored;
          VEYRA_CHECK(list->AppendAndGetObject(obj, &at, stored.ReleaseAndGetAddressOf()), list);
          undo.indices.push_back(at);
        }
        break;
      }
      const bool cloneGroups = a.selected && a.selectedCount > 0;
      if (cloneGroups)
        VEYRA_CHECK(list->PrepareGroupInfosToClone(a.selected, a.selectedCount, place.groups.Get()), list);
      std::vector<IVectorObj*> adding(objects);
      VEYRA_CHECK(list->InsertObjects(adding.data(), static_cast<unsigned int>(adding.size()), place.index,
                                      place.groups.Get(), place.groupIdx),
                  list);
      for (unsigned int i = 0; i < adding.size(); ++i) undo.indices.push_back(place.index + i);
      if (cloneGroups) VEYRA_CHECK(list->CopyPreparedTreeTo(place.index, place.groups.Get(), place.groupIdx), list);
      break;
    }
    case VectorChange_Modified:
      if (vector) {
        for (unsigned int i = 0; i < count; ++i)
          VEYRA_CHECK(list->CopyVecObjHandlerDataTo(i < objects.size() ? objects[i] : a.object, undo.indices[i]), list);
      } else if (count > 0) {
        // An annotation changes by its controlling object taking the old one's place.
        VEYRA_CHECK(list->DestroyObject(undo.indices[0]), list);
        VEYRA_CHECK(list->InsertObject(a.object, undo.indices[0], nullptr, 0), list);
      }
      break;
    case VectorChange_Removed:
      for (unsigned int at : undo.indices) VEYRA_CHECK(list->DestroyObject(at), list);
      break;
    case VectorChange_ZOrderUp:
    case VectorChange_ZOrderDown:
    case VectorChange_ZOrderTop:
    case VectorChange_ZOrderBottom:
    case VectorChange_Grouped:
    case VectorChange_GroupedClipping: {
      _SimpleIndexOPRec* recs = nullptr;
      unsigned int nrOfRecs = 0;
      HRESULT hr = S_OK;
      IUnknown* source = list;
      ComPtr<IVectorGrpList> groups;
      if (isZOrderChange(a.kind)) {
        hr = list->ModifyZOrder(static_cast<_EModifyZOrder>(a.kind), undo.indices.data(), count, &recs, &nrOfRecs);
      } else {
        groups = groupsOf(list);
        source = groups.Get();
        char grouped = 0;
        hr = groups->GroupObjects(undo.indices.data(), count, a.kind == VectorChange_GroupedClipping ? 1 : 0,
                                  a.groupName, &recs, &nrOfRecs, &grouped);
      }
      const OwnedRecords owned(recs, &CoTaskMemFree);
      // The records say how far the list got, also when it failed part way.
      if (byHost) saveIndexRecords(a.cmdId, recs, recs ? nrOfRecs : 0);
      VEYRA_CHECK(hr, source);
      break;
    }
    case VectorChange_Ungrouped:
    case VectorChange_ClippingReleased: {
      const ComPtr<IVectorGrpList> groups = groupsOf(list);
      VEYRA_CHECK(a.kind == VectorChange_Ungrouped ? groups->UnGroupObjects(undo.indices.data(), count)
                                                   : groups->ReleaseClipping(undo.indices.data(), count),
                  groups.Get());
      break;
    }
    case VectorChange_GroupRenamed: {
      ComPtr<IVectorGrpList> groups;
      unsigned int index = 0xFFFFFFFF;
      if (!a.view) break;
      const HRESULT hr = a.view->GetVectorFocusInfo(groups.ReleaseAndGetAddressOf(), &index);
      if (hr == E_NOTIMPL) break;
      VEYRA_CHECK(hr, a.view);
      if (groups && index != 0xFFFFFFFF) VEYRA_CHECK(groups->SetGroupName(index, a.groupName), groups.Get());
      break;
    }
  }
}

HRESULT CCommandMgr::OnModifyObjectZOrder(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                          unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                          unsigned int* u_puiIndexOfObjects, _EModifyZOrder u_eModifyZOrder,
                                          unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex,
                                          int u_inPluginID) {
  VEYRA_COM_TRY
  if (u_eModifyZOrder < ModifyZOrder_Up || u_eModifyZOrder > ModifyZOrder_Bottom) VEYRA_THROW(err::UnknownName);
  recordVectorChange({static_cast<VectorChange>(u_eModifyZOrder), u_pView, u_pPattern, u_pObject, u_uiNrOfObjects,
                      u_ppObjects, u_puiIndexOfObjects, u_uiEditToolCmdID, u_uiPluginIndex, u_inPluginID});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                   unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                   unsigned int* u_puiIndexOfObjects, char u_boMakeClipping,
                                   const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID,
                                   unsigned int u_uiPluginIndex, int u_inPluginID) {
  VEYRA_COM_TRY
  VectorChangeArgs args{u_boMakeClipping ? VectorChange_GroupedClipping : VectorChange_Grouped,
                        u_pView,
                        u_pPattern,
                        u_pObject,
                        u_uiNrOfObjects,
                        u_ppObjects,
                        u_puiIndexOfObjects,
                        u_uiEditToolCmdID,
                        u_uiPluginIndex,
                        u_inPluginID};
  args.groupName = u_bstrGroupName;
  recordVectorChange(args);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnUnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                     unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                     unsigned int* u_puiIndexOfObjects, char u_boReleaseClipping,
                                     unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) {
  VEYRA_COM_TRY
  recordVectorChange({u_boReleaseClipping ? VectorChange_ClippingReleased : VectorChange_Ungrouped, u_pView, u_pPattern,
                      u_pObject, u_uiNrOfObjects, u_ppObjects, u_puiIndexOfObjects, u_uiEditToolCmdID, u_uiPluginIndex,
                      u_inPluginID});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnRenameGroup(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                   const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID,
                                   unsigned int u_uiPluginIndex, int u_inPluginID) {
  VEYRA_COM_TRY
  VectorChangeArgs args{VectorChange_GroupRenamed, u_pView,         u_pPattern,  u_pObject, 0, nullptr, nullptr,
                        u_uiEditToolCmdID,         u_uiPluginIndex, u_inPluginID};
  args.groupName = u_bstrGroupName;
  recordVectorChange(args);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::commands
