// Undo and redo of recorded vector object changes by the host, from the change's undo
// storage: the undo side holds the state before the change, the redo side the state after.
#include <cstring>

#include "error_numbers.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/tag_object.h"
#include "framework/observer_events.h"
#include "platform/memory.h"
#include "vector_cmd_p.h"

namespace veyra::commands {
namespace {

// The sub id under which a change's objects are stored as a list.
constexpr short kSavedObjectsSubId = 10000;

// Clone lists end with the final-destroy protocol.
struct ListEnd {
  void operator()(IVectorObjList* list) const {
    list->Destroy();
    list->Release();
  }
};
using OwnedList = std::unique_ptr<IVectorObjList, ListEnd>;

OwnedList emptyCloneOf(IVectorObjList* list) {
  IVectorObjList* clone = nullptr;
  VEYRA_CHECK(list->CloneEmpty(&clone), list);
  OwnedList owned(clone);
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(clone, tag.ReleaseAndGetAddressOf()), clone);
  VEYRA_CHECK(tag->SetSubID_COM(kSavedObjectsSubId), tag.Get());
  return owned;
}

std::vector<char> readBuffer(IUndoRedoStorage* storage, unsigned int cmdId, bool undo, int index) {
  _CmdHandle h{cmdId, 0};
  char* data = nullptr;
  unsigned int size = 0;
  VEYRA_CHECK(storage->CopyBufferFromStorage(&h, undo ? 1 : 0, index, &data, &size), storage);
  const std::unique_ptr<char, decltype(&CoTaskMemFree)> owned(data, &CoTaskMemFree);
  if (size && !data) VEYRA_THROW(err::UndoDataIncomplete);
  return std::vector<char>(data, data + size);
}

ComPtr<IVectorObj> objectAt(IVectorObjList* list, unsigned int index) {
  ComPtr<IVectorObj> obj;
  VEYRA_CHECK(list->GetObject(index, obj.ReleaseAndGetAddressOf()), list);
  if (!obj) VEYRA_THROW(err::UndoDataIncomplete);
  return obj;
}

}  // namespace

ComPtr<IVectorObjList> targetList(IPattern* pattern, _EObjRenderMode mode) {
  ComPtr<IVectorObjList> list;
  if (mode == ObjRenderMode_Annotation)
    VEYRA_CHECK(pattern->GetAnnotationObjList(list.ReleaseAndGetAddressOf()), pattern);
  else
    VEYRA_CHECK(pattern->GetVectorObjList(list.ReleaseAndGetAddressOf()), pattern);
  if (!list) VEYRA_THROW(CVeyraException::NullPointer);
  return list;
}

void replaceObject(IVectorObjList* list, unsigned int index, IVectorObj* obj) {
  // The object goes in first, so the group of the object it replaces takes it.
  VEYRA_CHECK(list->InsertObject(obj, index, nullptr, 0), list);
  VEYRA_CHECK(list->DestroyObject(index + 1), list);
}

ComPtr<IUndoRedoStorage> CCommandMgr::undoStorage() {
  ComPtr<IUndoRedoStorage> storage;
  if (storage_) VEYRA_CHECK(queryInterface(storage_, storage.ReleaseAndGetAddressOf()), storage_);
  if (!storage) VEYRA_THROW(CVeyraException::NullPointer);
  return storage;
}

void CCommandMgr::saveObjects(unsigned int cmdId, bool undo, IVectorObjList* list,
                              const std::vector<unsigned int>& indices) {
  const OwnedList saved = emptyCloneOf(list);
  for (unsigned int index : indices) VEYRA_CHECK(saved->AppendObject(objectAt(list, index).Get()), saved.get());
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjToStorage(&h, undo ? 1 : 0, saved.get()), storage.Get());
}

void CCommandMgr::loadObjects(unsigned int cmdId, bool undo, IVectorObjList* into) {
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjFromStorage(&h, undo ? 1 : 0, into), storage.Get());
}

void CCommandMgr::saveChange(unsigned int cmdId, bool undo, const VectorUndoData& data) {
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  int kind = data.kind;
  VEYRA_CHECK(storage->CopyBufferToStorage(&h, undo ? 1 : 0, 0, reinterpret_cast<char*>(&kind), sizeof kind),
              storage.Get());
  std::vector<char> bytes(data.indices.size() * 4);
  if (!bytes.empty()) std::memcpy(bytes.data(), data.indices.data(), bytes.size());
  VEYRA_CHECK(storage->CopyBufferToStorage(&h, undo ? 1 : 0, 1, bytes.data(), static_cast<unsigned int>(bytes.size())),
              storage.Get());
}

VectorUndoData CCommandMgr::loadChange(unsigned int cmdId, bool undo) {
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  const std::vector<char> kind = readBuffer(storage.Get(), cmdId, undo, 0);
  const std::vector<char> indices = readBuffer(storage.Get(), cmdId, undo, 1);
  if (kind.size() != 4 || indices.size() % 4 != 0) VEYRA_THROW(err::UndoDataIncomplete);
  VectorUndoData data{};
  int k = 0;
  std::memcpy(&k, kind.data(), 4);
  if (k < VectorChange_Added || k > VectorChange_Removed) VEYRA_THROW(err::UndoDataIncomplete);
  data.kind = static_cast<VectorChange>(k);
  data.indices.resize(indices.size() / 4);
  if (!indices.empty()) std::memcpy(data.indices.data(), indices.data(), indices.size());
  return data;
}

void CCommandMgr::undoByHost(unsigned int cmdId, IVectorObjList* list) {
  const VectorUndoData data = loadChange(cmdId, true);
  switch (data.kind) {
    case VectorChange_Added:
      for (auto it = data.indices.rbegin(); it != data.indices.rend(); ++it)
        VEYRA_CHECK(list->DestroyObject(*it), list);
      break;
    case VectorChange_Modified:
    case VectorChange_Removed: {
      const OwnedList saved = emptyCloneOf(list);
      loadObjects(cmdId, true, saved.get());
      unsigned int count = 0;
      VEYRA_CHECK(saved->GetNrOfObjects(&count), saved.get());
      if (count != data.indices.size()) VEYRA_THROW(err::UndoDataIncomplete);
      for (unsigned int i = count; i-- > 0;) {
        const ComPtr<IVectorObj> obj = objectAt(saved.get(), i);
        if (data.kind == VectorChange_Modified)
          replaceObject(list, data.indices[i], obj.Get());
        else
          VEYRA_CHECK(list->InsertObject(obj.Get(), data.indices[i], nullptr, 0), list);
      }
      break;
    }
  }
}

void CCommandMgr::storeRedoByHost(unsigned int cmdId, IVectorObjList* list) {
  const VectorUndoData data = loadChange(cmdId, true);
  if (data.kind != VectorChange_Removed) saveObjects(cmdId, false, list, data.indices);
  saveChange(cmdId, false, data);
}

void CCommandMgr::redoByHost(unsigned int cmdId, IVectorObjList* list) {
  const VectorUndoData data = loadChange(cmdId, false);
  if (data.kind == VectorChange_Removed) {
    for (unsigned int at : data.indices) VEYRA_CHECK(list->DestroyObject(at), list);
    return;
  }
  const OwnedList saved = emptyCloneOf(list);
  loadObjects(cmdId, false, saved.get());
  unsigned int count = 0;
  VEYRA_CHECK(saved->GetNrOfObjects(&count), saved.get());
  if (count != data.indices.size()) VEYRA_THROW(err::UndoDataIncomplete);
  for (unsigned int i = 0; i < count; ++i) {
    const ComPtr<IVectorObj> obj = objectAt(saved.get(), i);
    if (data.kind == VectorChange_Modified)
      replaceObject(list, data.indices[i], obj.Get());
    else
      VEYRA_CHECK(list->InsertObject(obj.Get(), data.indices[i], nullptr, 0), list);
  }
}

CCommandParam* CCommandMgr::undoRedoVectorCmd(bool undo, unsigned int cmdId, CCommandParam* previous,
                                              IVeyraView* view, IPattern* pattern, unsigned int index,
                                              unsigned int last, bool rollback) {
  if (previous && (!previous->IsTerminated() || previous->GetException()))
    VEYRA_THROW(undo ? err::UndoOfUnfinishedJob : err::RedoOfUnfinishedJob);
  CVectorObjParam* done = findVectorCmd(cmdId);
  if (!done) return nullptr;
  if (undo && !done->IsUndoPrepared()) VEYRA_THROW(err::UndoDataIncomplete);
  const ComPtr<IPattern> design = done->GetPattern() ? done->GetPattern() : ComPtr<IPattern>(pattern);
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);

  const unsigned int id = newVectorCmdId();
  CVectorObjParam& job = [&]() -> CVectorObjParam& {
    const auto changed = changing();
    CVectorObjParam& r = vectorCmds_.emplace_back();
    r.SetCmdID(id);
    return r;
  }();
  job.SetRelatedCmdID(cmdId);
  job.SetModuleIndex(done->GetModuleIndex());
  job.SetPattern(design.Get());
  job.SetView(view);
  job.setUndoArchive(done->undoArchive());
  job.setRenderMode(done->renderMode());
  job.UniteUpdateArea(done->GetUpdateMode(), done->GetCorner1(), done->GetCorner2());
  if (previous) job.UniteUpdateArea(previous->GetUpdateMode(), previous->GetCorner1(), previous->GetCorner2());
  job.SetUndoPrepared(done->IsUndoPrepared());
  job.SetRedoPrepared(done->IsRedoPrepared());
  if (index != last) job.ClearLockFlag();
  const ComPtr<IPatternCmds> cmds = job.GetPatternCmds();
  const bool first = !(index > 0 && previous);
  job.SetTargetCmdID(first ? id : previous->GetTargetCmdID());
  if (first && cmds && !rollback) VEYRA_CHECK(cmds->LockByCmd(id), cmds.Get());
  try {
    const ComPtr<IVectorObjList> list = targetList(design.Get(), done->renderMode());
    if (undo) {
      if (!done->IsRedoPrepared() && !rollback) {
        storeRedoByHost(cmdId, list.Get());
        done->SetRedoPrepared(true);
      }
      undoByHost(cmdId, list.Get());
      if (!rollback && cmds) VEYRA_CHECK(cmds->SetLastDoneToUndone(job.GetTargetCmdID()), cmds.Get());
    } else {
      if (!done->IsRedoPrepared()) VEYRA_THROW(err::UndoDataIncomplete);
      redoByHost(cmdId, list.Get());
      if (cmds) VEYRA_CHECK(cmds->SetLastUndoneToDone(job.GetTargetCmdID()), cmds.Get());
    }
    announce(design.Get(), ObserverEvent_VectorObjIdxChanged);
    if (job.IsLockFlagSet() || rollback) {
      if (view) VEYRA_CHECK(view->UpdateView(), view);
      announce(design.Get(), ObserverEvent_EditUndo);
    }
  } catch (const CVeyraException& e) {
    job.SetException(std::make_shared<const CVeyraException>(e));
  } catch (...) {
    job.SetException(std::make_shared<const CVeyraException>(CVeyraException::Unexpected, "CommandMgr", __LINE__));
  }
  job.SetTerminated();
  // A failure ends the chain here, so the design is unlocked here too.
  const bool unlock = job.IsLockFlagSet() || (job.GetException() && !rollback);
  if (unlock && cmds) VEYRA_CHECK(cmds->TerminateLocking(job.GetTargetCmdID()), cmds.Get());
  if (const auto e = job.GetException()) throw CVeyraException(*e);
  return &job;
}

}  // namespace veyra::commands
