#pragma once
// The storage object: reads and writes the parameter and undo storage archives that the
// command manager keeps for each command. It keeps nothing of a command itself beyond a
// one-entry cache of each archive.
//
// Plug-ins call it from their dialogs and their worker threads: one call runs at a time
// (the line buffers are shared). The command manager's ForgetCmd and its Destroy event take
// only the cache's own lock, so the command manager may call them while a job is inside
// the storage; an operation keeps its own reference to the archive it works on.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/interfaces/storage.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "host/storage/line_buffers_p.h"
#include "platform/com_object.h"
#include "tagfile/bin_archiver.h"

namespace veyra::storage {

class UndoFile;

class CStorage : public ComObject<CStorage, IUndoRedoStorage, IParameterStorage, IStorageAdmin, CQVErrorImpl,
                                  CObserverImpl<CStorage>> {
 public:
  CStorage();
  // Makes the line buffers of the configured width; E_OUTOFMEMORY when that fails.
  HRESULT finalConstruct();

  // IParameterStorage
  HRESULT SaveBool(_CmdHandle* u_pCmdHandle, char u_boValue) override;
  HRESULT SaveShort(_CmdHandle* u_pCmdHandle, short u_shValue) override;
  HRESULT SaveLong(_CmdHandle* u_pCmdHandle, int u_lValue) override;
  HRESULT SaveLongLong(_CmdHandle* u_pCmdHandle, long long u_llValue) override;
  HRESULT SaveFloat(_CmdHandle* u_pCmdHandle, float u_flValue) override;
  HRESULT SaveDouble(_CmdHandle* u_pCmdHandle, double u_dblValue) override;
  HRESULT SaveString(_CmdHandle* u_pCmdHandle, const QString& u_bstrValue) override;
  HRESULT SaveBuffer(_CmdHandle* u_pCmdHandle, const char* u_pchData, unsigned int u_uiSize) override;
  HRESULT LoadBool(_CmdHandle* u_pCmdHandle, char* u_pboValue) override;
  HRESULT LoadShort(_CmdHandle* u_pCmdHandle, short* u_pshValue) override;
  HRESULT LoadLong(_CmdHandle* u_pCmdHandle, int* u_plValue) override;
  HRESULT LoadLongLong(_CmdHandle* u_pCmdHandle, long long* u_pllValue) override;
  HRESULT LoadFloat(_CmdHandle* u_pCmdHandle, float* u_pflValue) override;
  HRESULT LoadDouble(_CmdHandle* u_pCmdHandle, double* u_pdblValue) override;
  HRESULT LoadString(_CmdHandle* u_pCmdHandle, QString* u_pbstrValue) override;
  HRESULT LoadBuffer(_CmdHandle* u_pCmdHandle, char** u_ppchBuffer, unsigned int* u_puiSize) override;
  HRESULT Rewind(_CmdHandle* u_pCmdHandle) override;

  // IUndoRedoStorage
  HRESULT CopyBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                             unsigned short u_ushModel, int u_inStartX, int u_inStartY, unsigned int u_uiWidth,
                             unsigned int u_uiHeight) override;
  HRESULT CopySameRedoBlocksToStorageAsUndoBlocksAreStored(_CmdHandle* u_pCmdHandle) override;
  HRESULT CopyBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo) override;
  HRESULT CopyTagObjToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) override;
  HRESULT CopyTagObjFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IUnknown* u_pTagObj) override;
  HRESULT CopyBufferToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID, const char* u_pchData,
                              unsigned int u_uiSize) override;
  HRESULT CopyBufferFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned int u_uiBufferID, char** u_ppchBuffer,
                                unsigned int* u_puiSize) override;
  HRESULT CopyMMBlockToStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, unsigned short u_ushPackage,
                               unsigned short u_ushModel, int u_inStartX, int u_inStartY, unsigned int u_uiWidth,
                               unsigned int u_uiHeight, IMemMappedFile* u_pMMFile) override;
  HRESULT CopyMMBlocksFromStorage(_CmdHandle* u_pCmdHandle, char u_boUndo, IMemMappedFile* u_pMMFile) override;

  // IStorageAdmin
  HRESULT Init(ICommandMgrStorageAccess* u_pCmdMgr) override;
  HRESULT ForgetCmd(unsigned int u_uiCmdID) override;

  // IObserverSink
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  ~CStorage() override = default;
  friend class ComObject<CStorage, IUndoRedoStorage, IParameterStorage, IStorageAdmin, CQVErrorImpl,
                         CObserverImpl<CStorage>>;

  struct CachedArchive {
    unsigned int cmdId = kNoCmdID;
    ComPtr<CBinFileArchiver> archive;
  };
  using ArchiveGetter = HRESULT (ICommandMgrStorageAccess::*)(unsigned int, CBinFileArchiver**);

  // The command's archive, cached by command id; an unknown command is error 4574.
  ComPtr<CBinFileArchiver> archiveOf(const _CmdHandle* handle, CachedArchive& cache, ArchiveGetter get);
  ComPtr<CBinFileArchiver> parameterArchive(const _CmdHandle* handle);
  ComPtr<CBinFileArchiver> undoArchive(const _CmdHandle* handle);
  ComPtr<IPattern> patternOf(_CmdHandle* handle);
  void forget(CachedArchive& cache, unsigned int cmdId);

  template <class T>
  HRESULT saveValue(int line, _CmdHandle* handle, T value);
  template <class T>
  HRESULT loadValue(int line, _CmdHandle* handle, T* value);
  // Runs body(undoFile) under the boundary's catch.
  template <class Body>
  HRESULT withUndoFile(int line, _CmdHandle* handle, Body&& body);

  std::recursive_mutex callLock_;  // one call at a time; taken before cacheLock_
  std::mutex cacheLock_;
  std::atomic<ICommandMgrStorageAccess*> cmdMgr_{nullptr};  // not counted: it outlives every call
  unsigned long cmdMgrSource_ = 0;
  CachedArchive parameters_;
  CachedArchive undos_;
  std::unique_ptr<LineBuffers> lines_;
};

}  // namespace veyra::storage
