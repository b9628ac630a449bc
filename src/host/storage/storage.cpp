/*
 * Serves plug-ins' calls to save and load command parameters and undo or redo data. A call takes
 * callLock_, finds the command's archive through a one-entry cache or the command manager, and
 * hands the work to the parameter, block or tag record functions, with exceptions turned into an
 * HRESULT at the boundary. Init must have stored the command manager first; until then, and after
 * its Destroy event, lookups that miss the cache fail with CommandNotOpen. ForgetCmd and
 * InformedAction empty the cache under cacheLock_ alone.
 */
#include "host/storage/storage_p.h"

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/observer_events.h"
#include "host/storage/block_store_p.h"
#include "host/storage/error_numbers.h"
#include "host/storage/parameter_values_p.h"
#include "host/storage/tag_records_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::storage {

namespace {

// Goes from the registry to the general settings and from there to the memory settings; if either
// is absent the storage cannot be made and Unexpected is thrown.
unsigned int configuredBlockWidth() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  ComPtr<IMemorySettings> memory;
  if (settings) queryInterface(settings.Get(), &memory);
  if (!memory) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned int width = 0;
  VEYRA_CHECK(memory->GetUndoRedoStorageBlockWidth(&width), memory.Get());
  // A width of 0 would never finish a block.
  return std::max(width, 1u);
}

HRESULT createStorage(REFIID riid, void** ppv) { return createComObject<CStorage>(riid, ppv); }

// The initialiser runs for its side effect during static initialisation: it enters createStorage
// in the class table under the class id and both program ids.
const bool registered = ClassTable::instance().registerClass(
    {CLSID_Storage, QStringLiteral("Tamblin.Storage.1"), QStringLiteral("Tamblin.Storage"), {}, &createStorage, {}});

}  // namespace

CStorage::CStorage() : ComObject(true) {}

// The width is read once per storage object, so a later change of the setting does not reach line
// buffers already made.
HRESULT CStorage::finalConstruct() {
  lines_ = std::make_unique<LineBuffers>(configuredBlockWidth());
  return S_OK;
}

// --- archives -------------------------------------------------------------------------

ComPtr<CBinFileArchiver> CStorage::archiveOf(const _CmdHandle* handle, CachedArchive& cache, ArchiveGetter get) {
  VEYRA_REQUIRE_IN(handle);
  {
    // The cache holds one command: after command 5, a call for 7 replaces the entry, and the next
    // call for 5 asks the command manager again. The lock ends before that request because
    // cacheLock_ is not recursive, and a ForgetCmd arriving meanwhile must be able to take it.
    std::lock_guard guard(cacheLock_);
    if (cache.archive && cache.cmdId == handle->uiCmdID) return cache.archive;
  }
  // Read once into a local, so the null check and the call use the same pointer even if a Destroy
  // event clears cmdMgr_ in between.
  ICommandMgrStorageAccess* cmdMgr = cmdMgr_.load();
  if (!cmdMgr) VEYRA_THROW(err::CommandNotOpen);
  ComPtr<CBinFileArchiver> archive;
  VEYRA_CHECK((cmdMgr->*get)(handle->uiCmdID, &archive), cmdMgr);
  // Success without an archive counts as a command that is not open, so callers can dereference
  // the result unchecked.
  if (!archive) VEYRA_THROW(err::CommandNotOpen);
  std::lock_guard guard(cacheLock_);
  cache.cmdId = handle->uiCmdID;
  cache.archive = archive;
  return archive;
}

ComPtr<CBinFileArchiver> CStorage::parameterArchive(const _CmdHandle* handle) {
  return archiveOf(handle, parameters_, &ICommandMgrStorageAccess::GetParameterArchive);
}

ComPtr<CBinFileArchiver> CStorage::undoArchive(const _CmdHandle* handle) {
  // archiveOf checks the handle too, but the command id is already read here before that call.
  VEYRA_REQUIRE_IN(handle);
  if (handle->uiCmdID == kNoCmdID) VEYRA_THROW(err::UnknownName);
  return archiveOf(handle, undos_, &ICommandMgrStorageAccess::GetUndoStorageArchive);
}

// The pattern is asked for on each call and not cached, so ForgetCmd has nothing to drop for it.
ComPtr<IPattern> CStorage::patternOf(_CmdHandle* handle) {
  ICommandMgrStorageAccess* cmdMgr = cmdMgr_.load();
  if (!cmdMgr) VEYRA_THROW(err::CommandNotOpen);
  ComPtr<IPattern> pattern;
  VEYRA_CHECK(cmdMgr->GetPatternOfCmd(handle, &pattern), cmdMgr);
  if (!pattern) VEYRA_THROW(err::CommandNotOpen);
  return pattern;
}

void CStorage::forget(CachedArchive& cache, unsigned int cmdId) {
  ComPtr<CBinFileArchiver> dropped;  // released after the lock: that may remove its file
  std::lock_guard guard(cacheLock_);
  // The entry may already belong to another command: with 7 cached, forgetting 5 must leave it
  // alone.
  if (cache.cmdId != cmdId) return;
  dropped = std::move(cache.archive);
  cache.cmdId = kNoCmdID;
}

// --- parameters -----------------------------------------------------------------------

template <class T>
HRESULT CStorage::saveValue(int line, _CmdHandle* handle, T value) {
  // Held over both the lookup and the write, because the archive's position is shared. Nothing
  // here names a value: the position alone decides which one is read, so loads must follow the
  // order and types of the saves.
  std::lock_guard guard(callLock_);
  return comGuard(*this, VEYRA_SOURCE_FILE, line, [&] { parameterArchive(handle)->SaveValue(value); });
}

template <class T>
HRESULT CStorage::loadValue(int line, _CmdHandle* handle, T* value) {
  std::lock_guard guard(callLock_);
  return comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    // Checked before the archive is touched, so a null pointer does not move the read position.
    VEYRA_REQUIRE_OUT(value);
    parameterArchive(handle)->LoadValue(*value);
  });
}

// Each wrapper passes its own __LINE__, so an error is reported at the method that was called and
// not inside the shared template.
HRESULT CStorage::SaveBool(_CmdHandle* h, char v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::SaveShort(_CmdHandle* h, short v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::SaveLong(_CmdHandle* h, int v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::SaveLongLong(_CmdHandle* h, long long v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::SaveFloat(_CmdHandle* h, float v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::SaveDouble(_CmdHandle* h, double v) { return saveValue(__LINE__, h, v); }
HRESULT CStorage::LoadBool(_CmdHandle* h, char* v) { return loadValue(__LINE__, h, v); }
HRESULT CStorage::LoadShort(_CmdHandle* h, short* v) { return loadValue(__LINE__, h, v); }
HRESULT CStorage::LoadLong(_CmdHandle* h, int* v) { return loadValue(__LINE__, h, v); }
HRESULT CStorage::LoadLongLong(_CmdHandle* h, long long* v) { return loadValue(__LINE__, h, v); }
HRESULT CStorage::LoadFloat(_CmdHandle* h, float* v) { return loadValue(__LINE__, h, v); }
HRESULT CStorage::LoadDouble(_CmdHandle* h, double* v) { return loadValue(__LINE__, h, v); }

HRESULT CStorage::SaveString(_CmdHandle* u_pCmdHandle, const QString& u_bstrValue) {
  std::lock_guard guard(callLock_);
  VEYRA_COM_TRY
  saveParameterString(*parameterArchive(u_pCmdHandle), u_bstrValue);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A null pointer is accepted together with size 0, which stores an empty buffer.
HRESULT CStorage::SaveBuffer(_CmdHandle* u_pCmdHandle, const char* u_pchData, unsigned int u_uiSize) {
  std::lock_guard guard(callLock_);
  VEYRA_COM_TRY
  if (u_uiSize > 0) VEYRA_REQUIRE_IN(u_pchData);
  saveParameterBuffer(*parameterArchive(u_pCmdHandle), u_pchData, u_uiSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CStorage::LoadString(_CmdHandle* u_pCmdHandle, QString* u_pbstrValue) {
  std::lock_guard guard(callLock_);
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrValue);
  *u_pbstrValue = loadParameterString(*parameterArchive(u_pCmdHandle));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CStorage::LoadBuffer(_CmdHandle* u_pCmdHandle, char** u_ppchBuffer, unsigned int* u_puiSize) {
  std::lock_guard guard(callLock_);
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppchBuffer);
  // Both pointers are checked before either is written, and both results are cleared before the
  // archive is looked up. A failed load therefore leaves null and 0, never a stale pointer the
  // caller might free.
  VEYRA_REQUIRE_OUT(u_puiSize);
  *u_ppchBuffer = nullptr;
  *u_puiSize = 0;
  *u_ppchBuffer = loadParameterBuffer(*parameterArchive(u_pCmdHandle), u_puiSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Moves to the start of the archive, needed between saving parameters and loading them back. Saves
// and loads share this position, so a save straight after it writes from the start again.
HRESULT CStorage::Rewind(_CmdHandle* u_pCmdHandle) {
  std::lock_guard guard(callLock_);
  VEYRA_COM_TRY
  parameterArchive(u_pCmdHandle)->Seek(0, 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- undo and redo --------------------------------------------------------------------

template <class Body>
HRESULT CStorage::withUndoFile(int line, _CmdHandle* handle, Body&& body) {
  // Undo calls share this lock with the parameter calls, because lines_ is one set of buffers for
  // the whole object.
  std::lock_guard guard(callLock_);
  return comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    // This reference keeps the archive alive if ForgetCmd empties the cache while body runs.
    // UndoFile works on it by reference, so it is declared first and destroyed last.
    const ComPtr<CBinFileArchiver> archive = undoArchive(handle);
    UndoFile file(*archive);
    body(file);
  });
}

HRESULT CStorage::CopyBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                                     unsigned short u_ushModel, int u_inStartX, int u_inStartY, unsigned int u_uiWidth,
                                     unsigned int u_uiHeight) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    // Filled by position: package and model have the same type, as do the start and size pairs, so
    // the compiler would not notice a swapped order.
    const BlockRect r{u_ushPackage, u_ushModel, u_inStartX, u_inStartY, u_uiWidth, u_uiHeight};
    // The temporary pattern reference lives until the end of the full expression, so the raw
    // pointer stays valid throughout saveBlock.
    saveBlock(file, *lines_, patternOf(u_pCmdHandle).Get(), u_boUndo, r, BlockSource::Model);
  });
}

HRESULT CStorage::CopyMMBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                                       unsigned short u_ushModel, int u_inStartX, int u_inStartY,
                                       unsigned int u_uiWidth, unsigned int u_uiHeight, IMemMappedFile*) {
  // Differs from CopyBlockToStorage only in the source given to saveBlock.
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    const BlockRect r{u_ushPackage, u_ushModel, u_inStartX, u_inStartY, u_uiWidth, u_uiHeight};
    saveBlock(file, *lines_, patternOf(u_pCmdHandle).Get(), u_boUndo, r, BlockSource::MemoryMapped);
  });
}

HRESULT CStorage::CopySameRedoBlocksToStorageAsUndoBlocksAreStored(_CmdHandle* u_pCmdHandle) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    // The areas are collected before the first save, since saveBlock appends to the same file. Two
    // undo blocks thus give up to two redo blocks over the same areas.
    const std::vector<BlockRect> rects = undoBlockRects(file);
    if (rects.empty()) return;
    const ComPtr<IPattern> pattern = patternOf(u_pCmdHandle);
    for (const BlockRect& r : rects) {
      // A model the command removed has no lines to redo: the redo's package header removes it again.
      char deleted = 0;
      // Only a successful answer that says deleted skips the block; if the query fails, the block
      // is still saved.
      if (SUCCEEDED(pattern->IsModelDeleted(r.package, r.model, &deleted)) && deleted) continue;
      // Flag 0 marks a redo entry. The lines come from the model as it is now, so this call
      // belongs after the command has made its changes.
      saveBlock(file, *lines_, pattern.Get(), 0, r, BlockSource::Model);
    }
  });
}

HRESULT CStorage::CopyBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo) {
  return withUndoFile(__LINE__, u_pCmdHandle,
                      [&](UndoFile& file) { restoreBlocks(file, *lines_, patternOf(u_pCmdHandle).Get(), u_boUndo); });
}

HRESULT CStorage::CopyMMBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IMemMappedFile*) {
  // Restoring takes no block source, so blocks saved by either copy method come back through the
  // same path.
  return CopyBlocksFromStorage(u_pCmdHandle, u_boUndo);
}

HRESULT CStorage::CopyTagObjToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    // Runs inside the body, after the archive lookup: an unknown command is reported before a null
    // object.
    VEYRA_REQUIRE_IN(u_pTagObj);
    saveTagObject(file, u_boUndo, u_pTagObj);
  });
}

HRESULT CStorage::CopyTagObjFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    VEYRA_REQUIRE_IN(u_pTagObj);
    loadTagObject(file, u_boUndo, u_pTagObj);
  });
}

HRESULT CStorage::CopyBufferToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID,
                                      const char* u_pchData, unsigned int u_uiSize) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    if (u_uiSize > 0) VEYRA_REQUIRE_IN(u_pchData);
    saveUndoBuffer(file, u_boUndo, u_uiBufferID, u_pchData, u_uiSize);
  });
}

HRESULT CStorage::CopyBufferFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID,
                                        char** u_ppchBuffer, unsigned int* u_puiSize) {
  return withUndoFile(__LINE__, u_pCmdHandle, [&](UndoFile& file) {
    // The same contract as LoadBuffer: null and 0 on failure once both pointers have passed their
    // checks.
    VEYRA_REQUIRE_OUT(u_ppchBuffer);
    VEYRA_REQUIRE_OUT(u_puiSize);
    *u_ppchBuffer = nullptr;
    *u_puiSize = 0;
    *u_ppchBuffer = loadUndoBuffer(file, u_boUndo, u_uiBufferID, u_puiSize);
  });
}

// --- command manager ------------------------------------------------------------------

HRESULT CStorage::Init(ICommandMgrStorageAccess* u_pCmdMgr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdMgr);
  // Whatever fails while observing is set up leaves as a Veyra exception, with Unexpected as the
  // code handed over for the conversion.
  try {
    ComPtr<IObserving> observing;
    VEYRA_CHECK(queryInterface(u_pCmdMgr, &observing), u_pCmdMgr);
    AddObserverTo(u_pCmdMgr, 0);
    // The address of the IObserving interface serves as the sender's id, which InformedAction
    // compares with the source of an event.
    cmdMgrSource_ = reinterpret_cast<unsigned long>(observing.Get());
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, CVeyraException::Unexpected);
  }
  // Stored last, so a failed registration does not make the new command manager available to
  // calls.
  cmdMgr_.store(u_pCmdMgr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Does not take callLock_, so it need not wait for a running job. An id that is not cached is no
// error.
HRESULT CStorage::ForgetCmd(unsigned int u_uiCmdID) {
  forget(parameters_, u_uiCmdID);
  forget(undos_, u_uiCmdID);
  return S_OK;
}

HRESULT CStorage::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) {
  // Destroy events from other sources are ignored, as is a repeated one once cmdMgr_ is null.
  if (u_eReason == ObserverEvent_Destroy && cmdMgr_.load() && u_ulInfoSource == cmdMgrSource_) {
    // Cleared before the cache is emptied, so a call that then misses the cache finds no command
    // manager and fails instead of using a dying one.
    cmdMgr_.store(nullptr);
    ComPtr<CBinFileArchiver> parameters, undos;  // released after the lock
    std::lock_guard guard(cacheLock_);
    parameters = std::move(parameters_.archive);
    undos = std::move(undos_.archive);
    parameters_.cmdId = undos_.cmdId = kNoCmdID;
  }
  return S_OK;
}

}  // namespace veyra::storage
