#pragma once
// How the module manager initialises the objects it owns: the command manager with the
// module manager and the storage object, host access with the command manager (the
// storage object has IStorageAdmin). Each object answers these through QueryInterface; an
// object without them needs no initialisation.
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"

struct ICommandMgrInit : IUnknown {
  VEYRA_INTERFACE(ICommandMgrInit, IUnknown, "{38BBFA70-CAA7-4593-ABFB-C103EE0444A0}")
  virtual HRESULT Init(IModuleMgr* u_pModuleMgr, IUnknown* u_pStorage) = 0;
  // Looks up the module indices of the command manager's special modules after loading.
  virtual HRESULT InitModuleIndices() = 0;
};

// Host access: it resolves a command handle through the command manager.
struct ICmdMgrClientInit : IUnknown {
  VEYRA_INTERFACE(ICmdMgrClientInit, IUnknown, "{57D2762E-BA6F-49E6-9E17-15E022B21E80}")
  virtual HRESULT Init(IAdminCmdMgr* u_pCmdMgr) = 0;
};
