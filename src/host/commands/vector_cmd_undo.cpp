// Undo and redo of recorded vector object changes by the host, from the change's undo
// storage: the undo side holds the state before the change, the redo side the state after.
#include <cstring>
#include <optional>

#include "error_numbers.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/tag_object.h"
#include "framework/observer_events.h"
#include "framework/plugin_end.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "vector_cmd_p.h"

namespace veyra::commands {
namespace {

// The sub id under which a change's objects are stored as a list.
constexpr short kSavedObjectsSubId = 10000;

// Clone lists end with the final-destroy protocol: Destroy, the final-destroy part, the
// holder's release, then FinalDestroy, which lets go of the list's hold on itself.
struct ListEnd {
  void operator()(IVectorObjList* list) const {
    list->Destroy();
    IFinalDestroy* part = nullptr;
    // The final-destroy part is asked for while the holder's reference still stands; after the
    // release the list pointer is not used again, and the part's own reference carries the rest.
    const HRESULT hr = list->GetFinalDestroy(&part);
    list->Release();
    if (SUCCEEDED(hr) && part) {
      part->FinalDestroy();
      part->Release();
    }
  }
};
using OwnedList = std::unique_ptr<IVectorObjList, ListEnd>;

OwnedList emptyCloneOf(IVectorObjList* list) {
  IVectorObjList* clone = nullptr;
  VEYRA_CHECK(list->CloneEmpty(&clone), list);
  // Ownership starts before the calls that can throw, so a failing tag query still ends the clone
  // through ListEnd.
  OwnedList owned(clone);
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(clone, tag.ReleaseAndGetAddressOf()), clone);
  // saveObjects and putBack both get their list here, so the list that is written and the list
  // that is read into carry the same sub id.
  VEYRA_CHECK(tag->SetSubID_COM(kSavedObjectsSubId), tag.Get());
  return owned;
}

// Reads one stored buffer of a change: index 0 is the kind, 1 the object indices, 2 the index
// operation records. Side 1 of the storage is the undo side, side 0 the redo side. The storage
// hands over a buffer that must be freed with CoTaskMemFree; the unique_ptr does so on a throw as
// well.
std::vector<char> readBuffer(IUndoRedoStorage* storage, unsigned int cmdId, bool undo, int index) {
  _CmdHandle h{cmdId, 0};
  char* data = nullptr;
  unsigned int size = 0;
  VEYRA_CHECK(storage->CopyBufferFromStorage(&h, undo ? 1 : 0, index, &data, &size), storage);
  const std::unique_ptr<char, decltype(&CoTaskMemFree)> owned(data, &CoTaskMemFree);
  // A size of zero is a valid empty buffer and gives an empty vector, with or without a pointer.
  if (size && !data) VEYRA_THROW(err::UndoDataIncomplete);
  return std::vector<char>(data, data + size);
}

// A list that reports success but hands back no object counts as incomplete undo data, so callers
// may use the result without a null test.
ComPtr<IVectorObj> objectAt(IVectorObjList* list, unsigned int index) {
  ComPtr<IVectorObj> obj;
  VEYRA_CHECK(list->GetObject(index, obj.ReleaseAndGetAddressOf()), list);
  if (!obj) VEYRA_THROW(err::UndoDataIncomplete);
  return obj;
}

// Undoing restores the objects' order after kinds 0 and 2 to 8; redoing tells the order
// and the grouping after 3 to 8 and the grouping after 9 and 10.
void announceTakenBack(IPattern* design, VectorChange kind, bool undo) {
  if (undo) {
    // Undoing a removal (2) or a grouping (7) announces the index change; undoing a modification
    // (1) or the kinds 9 to 11 announces nothing here.
    if (kind != VectorChange_Modified && kind <= VectorChange_GroupedClipping)
      announce(design, ObserverEvent_VectorObjIdxChanged);
    return;
  }
  if (movesObjects(kind)) announce(design, ObserverEvent_VectorObjIdxChanged);
  // After a redo of kind 3 both events go out, after kind 9 the grouping event alone, and after
  // kinds 0, 1, 2 and 11 neither.
  if (kind >= VectorChange_ZOrderUp && kind <= VectorChange_ClippingReleased)
    announce(design, ObserverEvent_VectorObjGroupingChanged);
}

// The record's area; a pattern that multiplies its vector objects shows them everywhere.
void updateAfterUndo(IVeyraView* view, IPattern* design, CCommandParam& job) {
  // Stays 0 when the pattern cannot answer, so the rectangle is then kept. An area of
  // UpdateMode_None is not widened.
  char multiply = 0;
  if (job.GetUpdateMode() == UpdateMode_Rect && SUCCEEDED(design->GetMultiplyVectorObjs(&multiply)) && multiply)
    job.SetUpdateMode(UpdateMode_All);
  updateViewFor(view, job);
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
  // The insertion pushed the old object up by one: with index 4 the new object is at 4 and the old
  // one at 5. Destroying 5 leaves the other objects at the indices they had.
  VEYRA_CHECK(list->DestroyObject(index + 1), list);
}

// Throws when the manager has no storage, so the save and load methods below can use the result
// directly.
ComPtr<IUndoRedoStorage> CCommandMgr::undoStorage() {
  ComPtr<IUndoRedoStorage> storage;
  if (storage_) VEYRA_CHECK(queryInterface(storage_, storage.ReleaseAndGetAddressOf()), storage_);
  if (!storage) VEYRA_THROW(CVeyraException::NullPointer);
  return storage;
}

// Stores the objects that stand at the indices now, in the order of the indices. putBack later
// pairs object i with index i, so this order must match the indices that saveChange writes for the
// same side.
void CCommandMgr::saveObjects(unsigned int cmdId, bool undo, IVectorObjList* list,
                              const std::vector<unsigned int>& indices) {
  const OwnedList saved = emptyCloneOf(list);
  for (unsigned int index : indices) VEYRA_CHECK(saved->AppendObject(objectAt(list, index).Get()), saved.get());
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjToStorage(&h, undo ? 1 : 0, saved.get()), storage.Get());
}

// The target must be an empty list from emptyCloneOf; the storage fills it and the caller reads
// the objects from there.
void CCommandMgr::loadObjects(unsigned int cmdId, bool undo, IVectorObjList* into) {
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjFromStorage(&h, undo ? 1 : 0, into), storage.Get());
}

// Writes the kind as one int to buffer 0 and the indices as raw four-byte values to buffer 1. A
// removal of the objects 2 and 5 recorded with the indices {2, 4} gives a first buffer of 4 bytes
// holding 2 and a second of 8 bytes.
void CCommandMgr::saveChange(unsigned int cmdId, bool undo, const VectorUndoData& data) {
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  int kind = data.kind;
  VEYRA_CHECK(storage->CopyBufferToStorage(&h, undo ? 1 : 0, 0, reinterpret_cast<char*>(&kind), sizeof kind),
              storage.Get());
  std::vector<char> bytes(data.indices.size() * 4);
  // The data pointer of an empty vector may be null, which memcpy must not get even for zero
  // bytes. The empty buffer is still written below, because loadChange reads buffer 1 for each
  // kind.
  if (!bytes.empty()) std::memcpy(bytes.data(), data.indices.data(), bytes.size());
  VEYRA_CHECK(storage->CopyBufferToStorage(&h, undo ? 1 : 0, 1, bytes.data(), static_cast<unsigned int>(bytes.size())),
              storage.Get());
}

VectorUndoData CCommandMgr::loadChange(unsigned int cmdId, bool undo) {
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  const std::vector<char> kind = readBuffer(storage.Get(), cmdId, undo, 0);
  const std::vector<char> indices = readBuffer(storage.Get(), cmdId, undo, 1);
  // Rejects torn data before anything is copied: 8 bytes of indices are two entries, 6 bytes
  // throw.
  if (kind.size() != 4 || indices.size() % 4 != 0) VEYRA_THROW(err::UndoDataIncomplete);
  VectorUndoData data{};
  int k = 0;
  std::memcpy(&k, kind.data(), 4);
  // Checked before the cast, so the switches on the kind in undoByHost and redoByHost see known
  // values and their default branch stands for the kinds 3 to 11.
  if (k < VectorChange_Added || k > VectorChange_GroupRenamed) VEYRA_THROW(err::UndoDataIncomplete);
  data.kind = static_cast<VectorChange>(k);
  data.indices.resize(indices.size() / 4);
  if (!indices.empty()) std::memcpy(data.indices.data(), indices.data(), indices.size());
  return data;
}

// Stores the list's grouping as it is at the call, so it must run before the step that alters the
// grouping.
void CCommandMgr::saveTree(unsigned int cmdId, bool undo, IVectorObjList* list) {
  ComPtr<IUnknown> tree;
  VEYRA_CHECK(list->GetGroupTreeTagObject(tree.ReleaseAndGetAddressOf()), list);
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjToStorage(&h, undo ? 1 : 0, tree.Get()), storage.Get());
}

// The storage writes into the tree object that the list itself hands out, so no further call is
// needed to give the tree back to the list.
void CCommandMgr::loadTree(unsigned int cmdId, bool undo, IVectorObjList* list) {
  ComPtr<IUnknown> tree;
  VEYRA_CHECK(list->GetGroupTreeTagObject(tree.ReleaseAndGetAddressOf()), list);
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyTagObjFromStorage(&h, undo ? 1 : 0, tree.Get()), storage.Get());
}

// The records are kept on the undo side alone: undoing rewinds them and redoing plays the same
// records forward, so there is no redo copy to keep in step.
void CCommandMgr::saveIndexRecords(unsigned int cmdId, const _SimpleIndexOPRec* recs, unsigned int count) {
  // The records are stored as raw bytes; the size written here and the division in
  // loadIndexRecords both rely on 16 bytes each.
  static_assert(sizeof(_SimpleIndexOPRec) == 16);
  _CmdHandle h{cmdId, 0};
  const ComPtr<IUndoRedoStorage> storage = undoStorage();
  VEYRA_CHECK(storage->CopyBufferToStorage(&h, 1, 2, reinterpret_cast<const char*>(recs), count * 16), storage.Get());
}

std::vector<_SimpleIndexOPRec> CCommandMgr::loadIndexRecords(unsigned int cmdId) {
  const std::vector<char> bytes = readBuffer(undoStorage().Get(), cmdId, true, 2);
  // 48 bytes are three records; a remainder means the buffer does not hold whole records.
  if (bytes.size() % 16 != 0) VEYRA_THROW(err::UndoDataIncomplete);
  std::vector<_SimpleIndexOPRec> recs(bytes.size() / 16);
  if (!recs.empty()) std::memcpy(recs.data(), bytes.data(), bytes.size());
  return recs;
}

namespace {

// Modifying objects leaves the grouping as it is, and for annotations no tree is stored.
// storeRedoByHost and redoByHost both ask here, so a redo does not look for a tree that was not
// saved; a new kind must give both the same answer.
bool treeKept(VectorChange kind, _EObjRenderMode mode) {
  return mode != ObjRenderMode_Annotation && kind != VectorChange_Modified;
}

}  // namespace

// The saved objects go back in: copied into the list's objects, or inserted (last first
// when undoing a removal, so every index means what it meant at the removal).
void CCommandMgr::putBack(unsigned int cmdId, bool undo, IVectorObjList* list, const VectorUndoData& data,
                          bool insert) {
  const OwnedList saved = emptyCloneOf(list);
  loadObjects(cmdId, undo, saved.get());
  unsigned int count = 0;
  VEYRA_CHECK(saved->GetNrOfObjects(&count), saved.get());
  // One saved object belongs to each index. The test comes before the first change to the list, so
  // a mismatch leaves the list untouched.
  if (count != data.indices.size()) VEYRA_THROW(err::UndoDataIncomplete);
  for (unsigned int k = 0; k < count; ++k) {
    // With the indices {2, 4} an undo handles i = 1 first and fills place 4, then i = 0 and place
    // 2. A redo runs 0, 1, the reverse of the order in which undoByHost destroys added objects.
    const unsigned int i = undo ? count - 1 - k : k;
    const ComPtr<IVectorObj> obj = objectAt(saved.get(), i);
    // Undoing a removal and redoing an addition insert; for a modification the objects stay in the
    // list and take over the saved data, so the list's length does not change.
    if (insert)
      VEYRA_CHECK(list->InsertObject(obj.Get(), data.indices[i], nullptr, 0), list);
    else
      VEYRA_CHECK(list->CopyVecObjHandlerDataTo(obj.Get(), data.indices[i]), list);
  }
}

// Takes the change back with the undo side of the storage and returns its kind for the
// announcements. The list must stand as the change left it, since the stored indices and records
// refer to that state.
VectorChange CCommandMgr::undoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode) {
  const VectorUndoData data = loadChange(cmdId, true);
  switch (data.kind) {
    case VectorChange_Added:
      // From the last index to the first, so a removal does not shift those still to come: for {3,
      // 4} object 4 goes first and 3 still names the right one.
      for (auto it = data.indices.rbegin(); it != data.indices.rend(); ++it)
        VEYRA_CHECK(list->DestroyObject(*it), list);
      break;
    case VectorChange_Modified:
    case VectorChange_Removed: putBack(cmdId, true, list, data, data.kind == VectorChange_Removed); break;
    default:
      // The kinds 3 to 8 moved objects and are rewound by their records. The kinds 9 to 11 have
      // none, so the tree loaded below is all that takes them back.
      if (movesObjects(data.kind)) {
        std::vector<_SimpleIndexOPRec> recs = loadIndexRecords(cmdId);
        VEYRA_CHECK(list->RewindIndexOperationRecords(recs.data(), static_cast<unsigned int>(recs.size())), list);
      }
      break;
  }
  // The tree comes last: inserting and destroying objects can change the groups as well, and the
  // saved tree must have the final word.
  if (treeKept(data.kind, mode)) loadTree(cmdId, true, list);
  return data.kind;
}

// Captures the state after the change for a later redo. It must run before undoByHost, because it
// reads the objects and the tree from the list while the change is still in place.
void CCommandMgr::storeRedoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode) {
  VectorUndoData data = loadChange(cmdId, true);
  // Added and modified objects are needed in their later state to be put back by a redo. A removal
  // needs no objects, as redoing it destroys them again by index.
  if (data.kind == VectorChange_Added || data.kind == VectorChange_Modified)
    saveObjects(cmdId, false, list, data.indices);
  if (treeKept(data.kind, mode)) saveTree(cmdId, false, list);
  // The kinds 3 to 11 are redone from the index records and the tree, so their indices are not
  // needed; additions, modifications and removals keep theirs.
  if (data.kind > VectorChange_Removed) data.indices.clear();
  saveChange(cmdId, false, data);
}

// The counterpart of undoByHost on the redo side. It needs the list as the undo left it and the
// data that storeRedoByHost wrote before that undo.
VectorChange CCommandMgr::redoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode) {
  const VectorUndoData data = loadChange(cmdId, false);
  switch (data.kind) {
    case VectorChange_Added:
    case VectorChange_Modified: putBack(cmdId, false, list, data, data.kind == VectorChange_Added); break;
    case VectorChange_Removed:
      // In stored order, each index counted in the list as shortened by the removals before it:
      // {2, 4} destroys 2, then what is at 4 by then. putBack undoes this in the opposite order.
      for (unsigned int at : data.indices) VEYRA_CHECK(list->DestroyObject(at), list);
      break;
    default:
      if (movesObjects(data.kind)) {
        std::vector<_SimpleIndexOPRec> recs = loadIndexRecords(cmdId);
        VEYRA_CHECK(list->PlayIndexOperationRecords(recs.data(), static_cast<unsigned int>(recs.size())), list);
      }
      break;
  }
  if (treeKept(data.kind, mode)) loadTree(cmdId, false, list);
  return data.kind;
}

// Makes a new instance of the tool that made the change, for the job with the given id. Returns
// null when there is no module manager, no module index or no such class; undoRedoVectorCmd then
// works by the recorded undo mode. Failures after the creation are thrown, except for E_NOTIMPL.
ComPtr<IVectorObj> CCommandMgr::makeUndoTool(CVectorObjParam& done, unsigned int id, _EJobKind kind, IVeyraView* view,
                                             IPattern* pattern) {
  GUID clsid{};
  if (!moduleMgr_ || done.GetModuleIndex() < 0 || FAILED(moduleMgr_->GetEditPlugInCLSID(done.GetModuleIndex(), &clsid)))
    return nullptr;
  ComPtr<IVectorObj> tool;
  if (FAILED(createInstance<IVectorObj>(clsid, tool.ReleaseAndGetAddressOf())) || !tool) return nullptr;
  _CmdHandle handle{id, 0};
  initTool(tool.Get(), &handle, kind);
  // The fresh tool reaches the host as the drawing one did: the design's editing host, the
  // storage of the change's data and the recording of further changes.
  ComPtr<IEditBasicModule> editHost;
  if (pattern)
    VEYRA_CHECK(GetEditBasicModule(pattern, editHost.ReleaseAndGetAddressOf()), static_cast<IAdminCmdMgr*>(this));
  ComPtr<IUndoRedoStorage> storage;
  // Unlike undoStorage, a missing storage is accepted here and the tool gets a null pointer.
  if (storage_) VEYRA_CHECK(queryInterface(storage_, storage.ReleaseAndGetAddressOf()), storage_);
  const HRESULT hr = tool->SetCallBackInterfaces(view, pattern, nullptr, nullptr, nullptr, nullptr, editHost.Get(),
                                                 storage.Get(), static_cast<ICommandMgrForVecObjs*>(this));
  if (FAILED(hr) && hr != E_NOTIMPL) VEYRA_CHECK(hr, tool.Get());
  return tool;
}

void endUndoTool(ComPtr<IVectorObj>& tool) {
  ComPtr<IPlugIn> plugIn;
  if (!tool || FAILED(queryInterface(tool.Get(), plugIn.ReleaseAndGetAddressOf())) || !plugIn) return;
  // The tool's reference goes before the final destroy, which leaves the plug-in interface as the
  // one reference held here. The caller's pointer is null afterwards.
  tool = nullptr;
  try {
    finalDestroy(plugIn);
  } catch (const CVeyraException&) {
    // The change is already taken back at this point; a throw would mark the job as failed
    // although the list has changed, so the failure is just logged.
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The tool of an undone vector change did not end cleanly."));
  }
}

// Undoes or redoes one vector change as step index of a chain that ends at last, under a new job
// record, which it returns. Null means that cmdId is no vector command. A failure in the work is
// first kept in the record, so that the job still terminates and the design is unlocked, and is
// thrown at the end.
CCommandParam* CCommandMgr::undoRedoVectorCmd(bool undo, unsigned int cmdId, CCommandParam* previous, IVeyraView* view,
                                              IPattern* pattern, unsigned int index, unsigned int last, bool rollback) {
  // A step builds on the list state left by the step before it, so an unfinished or failed
  // predecessor stops the chain before a new record is made.
  if (previous && (!previous->IsTerminated() || previous->GetException()))
    VEYRA_THROW(undo ? err::UndoOfUnfinishedJob : err::RedoOfUnfinishedJob);
  CVectorObjParam* done = findVectorCmd(cmdId);
  if (!done) return nullptr;
  if (undo && !done->IsUndoPrepared()) VEYRA_THROW(err::UndoDataIncomplete);
  // The design recorded with the change comes before the one passed in, which serves when the
  // record no longer holds one.
  const ComPtr<IPattern> design = done->GetPattern() ? done->GetPattern() : ComPtr<IPattern>(pattern);
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);

  const unsigned int id = newVectorCmdId();
  // The guard covers just the insertion and the id. Both the new record and done, found before the
  // insertion, are used afterwards, so vectorCmds_ must keep its elements in place when it grows.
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
  // The area grows along the chain, so the one redraw at the last step covers what the earlier
  // steps touched.
  if (previous) job.UniteUpdateArea(previous->GetUpdateMode(), previous->GetCorner1(), previous->GetCorner2());
  job.SetUndoPrepared(done->IsUndoPrepared());
  job.SetRedoPrepared(done->IsRedoPrepared());
  // The last step alone keeps the lock flag, which decides below on the redraw, the undo event and
  // the unlocking. With last = 2 the steps 0 and 1 clear it.
  if (index != last) job.ClearLockFlag();
  const ComPtr<IPatternCmds> cmds = job.GetPatternCmds();
  const bool first = !(index > 0 && previous);
  // The steps of a chain share the id of the first job, under which the design is locked: jobs 7,
  // 8 and 9 all have the target 7, and the last one unlocks with 7. A rollback takes no lock here.
  job.SetTargetCmdID(first ? id : previous->GetTargetCmdID());
  if (first && cmds && !rollback) VEYRA_CHECK(cmds->LockByCmd(id), cmds.Get());
  try {
    ComPtr<IVectorObj> tool = makeUndoTool(*done, id, undo ? JobKind_UndoCmd : JobKind_RedoCmd, view, design.Get());
    // A tool of the change tells who takes it back; without one, whoever stored its data.
    _EUndoMode mode = done->changeUndoMode();
    if (tool && mode != UndoMode_None) mode = toolUndoMode(tool.Get());
    // Just UndoMode_All leaves the work to the tool; any other mode goes through the host's
    // storage. The list is then fetched, and it stays null when the tool works, so it may be used
    // in the host branches alone.
    const bool byTool = mode == UndoMode_All;
    if (byTool && !tool) VEYRA_THROW(err::UndoDataIncomplete);
    const ComPtr<IVectorObjList> list = byTool ? nullptr : targetList(design.Get(), done->renderMode());
    std::optional<VectorChange> kind;
    if (undo) {
      // The redo data must be taken before the undo destroys the later state. It is stored once
      // per change: after a redo and another undo the flag on done skips this. A rollback is not
      // meant to be redone and stores nothing.
      if (!done->IsRedoPrepared() && !rollback) {
        if (byTool)
          VEYRA_CHECK(tool->PrepareForRedo(), tool.Get());
        else
          storeRedoByHost(cmdId, list.Get(), done->renderMode());
        done->SetRedoPrepared(true);
      }
      if (byTool)
        VEYRA_CHECK(tool->UndoRender(), tool.Get());
      else
        kind = undoByHost(cmdId, list.Get(), done->renderMode());
      if (!rollback && cmds) VEYRA_CHECK(cmds->SetLastDoneToUndone(job.GetTargetCmdID()), cmds.Get());
    } else {
      // The redo data comes from an earlier undo of the same change; without it there is nothing
      // to redo from.
      if (!done->IsRedoPrepared()) VEYRA_THROW(err::UndoDataIncomplete);
      if (byTool)
        VEYRA_CHECK(tool->RedoRender(), tool.Get());
      else
        kind = redoByHost(cmdId, list.Get(), done->renderMode());
      if (cmds) VEYRA_CHECK(cmds->SetLastUndoneToDone(job.GetTargetCmdID()), cmds.Get());
    }
    // The kind is empty when the tool did the work, so the index and grouping events are sent for
    // host changes alone.
    if (kind) announceTakenBack(design.Get(), *kind, undo);
    if (job.IsLockFlagSet() || rollback) {
      updateAfterUndo(view, design.Get(), job);
      announce(design.Get(), ObserverEvent_EditUndo);
    }
    endUndoTool(tool);
  } catch (...) {
    job.SetException(std::make_shared<const CVeyraException>(caughtExceptionRecord("CommandMgr", __LINE__)));
  }
  // Set after a failure too, so the record does not stay behind as a running job; its exception
  // makes a following step refuse it.
  job.SetTerminated();
  // A failure ends the chain here, so the design is unlocked here too.
  const bool unlock = job.IsLockFlagSet() || (job.GetException() && !rollback);
  if (unlock && cmds) VEYRA_CHECK(cmds->TerminateLocking(job.GetTargetCmdID()), cmds.Get());
  if (const auto e = job.GetException()) throw CVeyraException(*e);
  return &job;
}

}  // namespace veyra::commands
