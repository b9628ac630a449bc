#pragma once
// The module manager's side of the storage object. Kept in a unit of its own: the storage
// header and the command list header both declare kNoCmdID.
#include "platform/unknown.h"

namespace veyra::host {

const IID& parameterStorageIid();
const IID& undoRedoStorageIid();

// Initialises the storage object with the command manager's archive services; S_OK when
// the storage object has no administration part, E_UNEXPECTED when it fails or the
// command manager offers no archives.
HRESULT initStorage(IUnknown* storage, IUnknown* cmdMgr);

}  // namespace veyra::host
