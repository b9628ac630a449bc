// A vector object drawn into the design's pixel models, recorded as a vector command that
// the object itself takes back.
#include "error_numbers.h"
#include "framework/observer_events.h"
#include "host/storage/scratch_files.h"
#include "vector_cmd_p.h"

namespace veyra::commands {

HRESULT CCommandMgr::OnFlattenObject(unsigned int u_uiEditBaseCmdID, IUnknown* u_pObject,
                                     unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pObject);
  const CActivePlugIn* open = findOpen(u_uiEditBaseCmdID);
  if (!open) VEYRA_THROW(err::CommandNotOpen);
  const ComPtr<IPattern> pattern = open->pattern;
  const ComPtr<IVeyraView> view = open->view;
  ComPtr<IVectorObj> obj;
  VEYRA_CHECK(queryInterface(u_pObject, obj.ReleaseAndGetAddressOf()), u_pObject);
  initTool(obj.Get(), nullptr, JobKind_DoCmd);
  _EObjRenderMode mode = ObjRenderMode_Bitmap;
  VEYRA_CHECK(obj->GetObjRenderMode(&mode), obj.Get());
  const bool temporary = mode == ObjRenderMode_TemporaryBitmap;
  const bool withUndo = undoMode_ != UndoMode_None;
  // Only a drawing into the design's own models is a command that can be undone.
  const bool kept = withUndo && mode == ObjRenderMode_Bitmap;

  std::list<CVectorObjParam> local;
  CVectorObjParam& record = [&]() -> CVectorObjParam& {
    if (!kept) return local.emplace_back();
    const auto changed = changing();
    CVectorObjParam& r = vectorCmds_.emplace_back();
    r.SetCmdID(u_uiEditToolCmdID);
    return r;
  }();
  try {
    record.SetCmdID(u_uiEditToolCmdID);
    record.SetTargetCmdID(u_uiEditToolCmdID);
    int editIndex = -1;
    if (moduleMgr_ && FAILED(moduleMgr_->GetEditPlugInIndex(static_cast<int>(u_uiPluginIndex), &editIndex)))
      editIndex = -1;
    record.SetModuleIndex(editIndex);
    record.setRenderMode(mode);
    record.setChangeUndoMode(UndoMode_All);
    if (!temporary) {
      record.SetPattern(pattern.Get());
      record.SetView(view.Get());
      VEYRA_CHECK(obj->SetUndoMode(undoMode_), obj.Get());
    }
    const auto [resX, resY] = resolutionOf(pattern.Get());
    uniteObjectArea(record, obj.Get(), resX, resY);
    const ComPtr<IPatternCmds> cmds = record.GetPatternCmds();
    if (kept) {
      record.setUndoArchive(storage::createUndoStorageArchive(scratchDir_, u_uiEditToolCmdID));
      checkDiskSpace(cmds.Get());
    }
    if (!temporary) {
      if (withUndo) VEYRA_CHECK(obj->PrepareForUndo(), obj.Get());
      record.SetUndoPrepared(kept && withUndo);
    }
    VEYRA_CHECK(obj->RenderIntoModels(), obj.Get());
    updateViewFor(view.Get(), record);
    if (!temporary) {
      if (withUndo && cmds) {
        QString name;
        unsigned int id = u_uiEditToolCmdID;
        if (FAILED(obj->GetCommandNameAndID(&name, &id))) id = u_uiEditToolCmdID;
        VEYRA_CHECK(cmds->AddCmdEntry(name, id), cmds.Get());
      }
      announce(pattern.Get(), ObserverEvent_ObjectFlattened);
    }
  } catch (...) {
    if (kept) dropVectorCmd(record);
    throw;
  }
  record.SetTerminated();
  if (kept) {
    _CmdHandle next{newVectorCmdId(), 0};
    initTool(obj.Get(), &next, JobKind_UI);
  } else {
    initTool(obj.Get(), nullptr, JobKind_UI);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::commands
