// Vector object changes recorded as commands: the change is applied to the design's vector
// or annotation list, the state before it goes into the change's undo storage, and the
// design's command list gets the entry.
#include "vector_cmd_p.h"

#include "error_numbers.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "host/storage/scratch_files.h"
#include "services/presker/service_registry.h"

namespace veyra::commands {
namespace {

// The text numbers of the command names of the change kinds 0 to 2.
constexpr int kKindTexts[] = {145, 146, 147};

QString commandName(VectorChange kind) {
  QString text;
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  if (texts) texts->GetString(kKindTexts[kind], &text);
  return text;
}

}  // namespace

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
  if (a.count && !a.indices && a.kind != VectorChange_Added) VEYRA_THROW(CVeyraException::NullPointer);
  CVectorObjParam& record = [&]() -> CVectorObjParam& {
    const auto changed = changing();
    return vectorCmds_.emplace_back();
  }();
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
    _EObjRenderMode mode = ObjRenderMode_Vector;
    VEYRA_CHECK(a.object->GetObjRenderMode(&mode), a.object);
    record.setRenderMode(mode);
    std::vector<IVectorObj*> objects;
    const unsigned int count = a.objects ? a.count : 1;
    for (unsigned int i = 0; i < count; ++i) objects.push_back(a.objects ? a.objects[i] : a.object);
    const ComPtr<IVectorObjList> list = targetList(a.pattern, mode);
    const ComPtr<IPatternCmds> cmds = record.GetPatternCmds();

    record.setUndoArchive(storage::createUndoStorageArchive(scratchDir_, a.cmdId));
    checkDiskSpace(cmds.Get());
    record.SetUpdateMode(UpdateMode_All);  // vector objects tell no area of their own here

    VectorUndoData undo{a.kind, {}};
    if (a.kind != VectorChange_Added) undo.indices.assign(a.indices, a.indices + count);
    if (a.kind == VectorChange_Removed) undo.indices = renumberedForRemoval(undo.indices);
    // Removed objects are saved from where they stand now, in the order of their removal.
    if (a.kind != VectorChange_Added)
      saveObjects(a.cmdId, true, list.Get(), std::vector<unsigned int>(a.indices, a.indices + count));
    switch (a.kind) {
      case VectorChange_Added:
        for (IVectorObj* obj : objects) {
          unsigned int at = 0;
          ComPtr<IVectorObj> stored;
          VEYRA_CHECK(list->AppendAndGetObject(obj, &at, stored.ReleaseAndGetAddressOf()), list.Get());
          undo.indices.push_back(at);
        }
        break;
      case VectorChange_Modified:
        for (unsigned int i = 0; i < count; ++i) replaceObject(list.Get(), undo.indices[i], objects[i]);
        break;
      case VectorChange_Removed:
        for (unsigned int at : undo.indices) VEYRA_CHECK(list->DestroyObject(at), list.Get());
        break;
    }
    saveChange(a.cmdId, true, undo);
    record.SetUndoPrepared(true);
    VEYRA_CHECK(a.pattern->SetModifiedFlag(1), a.pattern);
    if (cmds) VEYRA_CHECK(cmds->AddCmdEntry(commandName(a.kind), a.cmdId), cmds.Get());

    // The tool's next change comes under a new id.
    _CmdHandle next{newVectorCmdId(), 0};
    ComPtr<IPlugIn> tool;
    if (SUCCEEDED(queryInterface(a.object, tool.ReleaseAndGetAddressOf())) && tool) {
      const HRESULT hr = tool->InitCommand(&next, JobKind_UI);
      if (FAILED(hr) && hr != E_NOTIMPL) VEYRA_CHECK(hr, tool.Get());
    }
    if (a.view) VEYRA_CHECK(a.view->UpdateView(), a.view);
    announce(a.pattern, ObserverEvent_VectorObjectSet);
    record.SetTerminated();
  } catch (...) {
    std::list<CVectorObjParam> gone;
    {
      const auto changed = changing();
      gone.splice(gone.end(), vectorCmds_,
                  std::ranges::find_if(vectorCmds_, [&](CVectorObjParam& r) { return &r == &record; }));
    }
    throw;
  }
}

HRESULT CCommandMgr::OnAddObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                 unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects, unsigned int u_uiEditToolCmdID,
                                 unsigned int u_uiPluginIndex, int u_inPluginID, unsigned int*, unsigned int) {
  VEYRA_COM_TRY
  if (u_uiNrOfObjects == 0) return S_OK;
  recordVectorChange({VectorChange_Added, u_pView, u_pPattern, u_pObject, u_uiNrOfObjects, u_ppObjects, nullptr,
                      u_uiEditToolCmdID, u_uiPluginIndex, u_inPluginID});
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
