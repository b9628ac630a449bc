/*
 * Passes the command manager's archive interface to the storage object and supplies two storage
 * interface ids.
 */
#include "storage_link_p.h"

#include "framework/interfaces/storage.h"
#include "platform/com_ptr.h"

namespace veyra::host {

const IID& parameterStorageIid() { return iid_of<IParameterStorage>(); }
const IID& undoRedoStorageIid() { return iid_of<IUndoRedoStorage>(); }

HRESULT initStorage(IUnknown* storage, IUnknown* cmdMgr) {
  ComPtr<IStorageAdmin> admin;
  // A null storage counts as one without an administration part; cmdMgr is not queried then.
  if (!storage || FAILED(queryInterface(storage, admin.ReleaseAndGetAddressOf()))) return S_OK;
  ComPtr<ICommandMgrStorageAccess> archives;
  if (FAILED(queryInterface(cmdMgr, archives.ReleaseAndGetAddressOf()))) return E_UNEXPECTED;
  return FAILED(admin->Init(archives.Get())) ? E_UNEXPECTED : S_OK;
}

}  // namespace veyra::host
