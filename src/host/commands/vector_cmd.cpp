// Vector object changes recorded as commands: the change is applied to the design's vector
// or annotation list, the state before it goes into the change's undo storage, and the
// design's command list gets the entry.
#include "vector_cmd_p.h"

#include "error_numbers.h"
#include "framework/observer_events.h"
#include "host/storage/scratch_files.h"
#include "platform/log_hook.h"

namespace veyra::commands {

// Each removal renumbers the indices after it, so the objects go one after the other.
std::vector<unsigned int> renumberedForRemoval(std::vector<unsigned int> indices) {
  for (std::size_t i = 0; i < indices.size(); ++i)
    for (std::size_t j = i + 1; j < indices.size(); ++j)
      if (indices[i] < indices[j]) --indices[j];
  return indices;
}

void announce(IPattern* pattern, _EObserverEvent event) {
  ComPtr<IObserving> observing;
  if (pattern && SUCCEEDED(queryInterface(pattern, observing.ReleaseAndGetAddressOf())) && observing)
    VEYRA_CHECK(observing->InformObservers(event, nullptr, 0), observing.Get());
}

void CCommandMgr::recordVectorChange(const VectorChangeArgs& a) {
  VEYRA_REQUIRE_IN(a.pattern);
  VEYRA_REQUIRE_IN(a.object);
  const bool rename = a.kind == VectorChange_GroupRenamed;
  if (!rename && a.kind != VectorChange_Added) VEYRA_REQUIRE_IN(a.indices);
  CVectorObjParam& record = [&]() -> CVectorObjParam& {
    const auto changed = changing();
    return vectorCmds_.emplace_back();
  }();
  VectorUndoData undo{a.kind, {}};
  ComPtr<IVectorObjList> list;
  bool stateSaved = false;
  try {
    int editIndex = a.pluginId;
    if (editIndex == -1 && moduleMgr_ &&
        FAILED(moduleMgr_->GetEditPlugInIndex(static_cast<int>(a.pluginIndex), &editIndex)))
      editIndex = -1;
    {
      const auto changed = changing();  // lookups read the id
      record.SetCmdID(a.cmdId);
    }
    record.SetTargetCmdID(a.cmdId);
    record.SetModuleIndex(editIndex);
    record.SetPattern(a.pattern);
    record.SetView(a.view);
    const auto [resX, resY] = resolutionOf(a.pattern);
    _EObjRenderMode mode = ObjRenderMode_Vector;
    VEYRA_CHECK(a.object->GetObjRenderMode(&mode), a.object);
    record.setRenderMode(mode);
    std::vector<IVectorObj*> objects;
    const unsigned int nrOfObjects = rename ? 0 : a.objects ? a.count : 1;
    for (unsigned int i = 0; i < nrOfObjects; ++i) objects.push_back(a.objects ? a.objects[i] : a.object);
    // Every index counts, also where the controlling object stands for all objects.
    const unsigned int count = rename || a.kind == VectorChange_Added ? 0 : a.count;
    list = targetList(a.pattern, mode);
    const ComPtr<IPatternCmds> cmds = record.GetPatternCmds();

    record.setUndoArchive(storage::createUndoStorageArchive(scratchDir_, a.cmdId));
    checkDiskSpace(cmds.Get());
    if (!rename) {
      for (IVectorObj* obj : objects) uniteObjectArea(record, obj, resX, resY);
      for (unsigned int i = 0; i < count; ++i) {
        ComPtr<IVectorObj> held;
        VEYRA_CHECK(list->GetObject(a.indices[i], held.ReleaseAndGetAddressOf()), list.Get());
        if (held) uniteObjectArea(record, held.Get(), resX, resY);
      }
    }
    if (a.kind == VectorChange_Removed) record.SetUpdateMode(UpdateMode_All);

    _EUndoMode undoMode = UndoMode_AllByHost;
    if (undoMode_ != UndoMode_None && !rename) undoMode = toolUndoMode(a.object);
    record.setChangeUndoMode(undoMode);
    if (count > 0) undo.indices.assign(a.indices, a.indices + count);
    if (a.kind == VectorChange_Removed) undo.indices = renumberedForRemoval(undo.indices);
    const bool byHost = undoMode == UndoMode_AllByHost;
    if (byHost) {
      saveStateBefore(a, list.Get(), undo);
      stateSaved = true;
    }
    if (undoMode == UndoMode_All) {
      VEYRA_CHECK(a.object->PrepareForUndo(), a.object);
      record.SetUndoPrepared(true);
    }
    applyVectorChange(a, record, list.Get(), objects, undo);
    if (byHost) {
      saveChange(a.cmdId, true, undo);
      record.SetUndoPrepared(true);
    }
    VEYRA_CHECK(a.pattern->SetModifiedFlag(1), a.pattern);
    if (undoMode != UndoMode_None && cmds) {
      QString ignored;
      unsigned int entryId = a.cmdId;
      if (FAILED(a.object->GetCommandNameAndID(&ignored, &entryId))) entryId = a.cmdId;
      VEYRA_CHECK(cmds->AddCmdEntry(vectorCommandName(a.object, a.kind), entryId), cmds.Get());
    }
  } catch (...) {
    // Nothing names the change any more: what the list took in goes back out.
    if (stateSaved) {
      try {
        saveChange(a.cmdId, true, undo);
        undoByHost(a.cmdId, list.Get(), record.renderMode());
      } catch (const CVeyraException&) {
        VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: A failed vector change could not be taken back."));
      }
    }
    dropVectorCmd(record);
    throw;
  }
  // The change is recorded: what follows only tells the tool, the view and the observers.
  _CmdHandle next{newVectorCmdId(), 0};
  initTool(a.object, &next, JobKind_UI);
  updateViewFor(a.view, record);
  announce(a.pattern, ObserverEvent_VectorObjectSet);
  record.SetTerminated();
}

HRESULT CCommandMgr::OnAddObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                 unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects, unsigned int u_uiEditToolCmdID,
                                 unsigned int u_uiPluginIndex, int u_inPluginID, unsigned int* u_puiSelectedObjectIdx,
                                 unsigned int u_uiNrOfSelectedObjects) {
  VEYRA_COM_TRY
  if (u_uiNrOfObjects == 0) return S_OK;
  recordVectorChange({VectorChange_Added, u_pView, u_pPattern, u_pObject, u_uiNrOfObjects, u_ppObjects, nullptr,
                      u_uiEditToolCmdID, u_uiPluginIndex, u_inPluginID, u_puiSelectedObjectIdx,
                      u_uiNrOfSelectedObjects});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnModifyObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                    unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                    unsigned int* u_puiIndexOfModifiedObjects, unsigned int u_uiEditToolCmdID,
                                    unsigned int u_uiPluginIndex, int u_inPluginID) {
  VEYRA_COM_TRY
  recordVectorChange({VectorChange_Modified, u_pView, u_pPattern, u_pObject, u_uiNrOfObjects, u_ppObjects,
                      u_puiIndexOfModifiedObjects, u_uiEditToolCmdID, u_uiPluginIndex, u_inPluginID});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandMgr::OnRemoveObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                    unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                    unsigned int* u_puiIndexOfRemovedObjects, unsigned int u_uiEditToolCmdID,
                                    unsigned int u_uiPluginIndex, int u_inPluginID) {
  VEYRA_COM_TRY
  recordVectorChange({VectorChange_Removed, u_pView, u_pPattern, u_pObject, u_uiNrOfObjects, u_ppObjects,
                      u_puiIndexOfRemovedObjects, u_uiEditToolCmdID, u_uiPluginIndex, u_inPluginID});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CCommandMgr::dropVectorCmd(CVectorObjParam& record) {
  std::list<CVectorObjParam> gone;  // ends outside the lock
  const auto changed = changing();
  gone.splice(gone.end(), vectorCmds_,
              std::ranges::find_if(vectorCmds_, [&](CVectorObjParam& r) { return &r == &record; }));
}

CVectorObjParam* CCommandMgr::findVectorCmd(unsigned int cmdId) {
  for (CVectorObjParam& r : vectorCmds_)
    if (r.GetCmdID() == cmdId) return &r;
  return nullptr;
}

void CCommandMgr::releaseVectorCmd(unsigned int cmdId) {
  std::list<CVectorObjParam> gone;
  {
    const auto changed = changing();
    for (auto it = vectorCmds_.begin(); it != vectorCmds_.end();) {
      const auto next = std::next(it);
      if (it->GetCmdID() == cmdId || it->GetRelatedCmdID() == cmdId) gone.splice(gone.end(), vectorCmds_, it);
      it = next;
    }
  }
  ComPtr<IStorageAdmin> admin;
  if (!gone.empty() && storage_ && SUCCEEDED(queryInterface(storage_, admin.ReleaseAndGetAddressOf())) && admin)
    for (CVectorObjParam& r : gone) admin->ForgetCmd(r.GetCmdID());
}

}  // namespace veyra::commands
