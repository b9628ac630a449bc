#pragma once
// The command manager: ICommandMgr is what a plug-in fires through its outgoing connection
// point, IAdminCmdMgr what the application and the module manager call. Methods are
// declared as their callers need them; the command manager completes them.
#include "platform/unknown.h"

struct ICommandMgr : IUnknown {
  VEYRA_INTERFACE(ICommandMgr, IUnknown, "{AD369D50-82FC-11D3-8209-00508B03223A}")
};

struct IAdminCmdMgr : IUnknown {
  VEYRA_INTERFACE(IAdminCmdMgr, IUnknown, "{CFD6AA9D-0AE9-11D4-8256-00508B03223A}")
  // The module index of a command: -1 when unknown, -2 import, -3 export.
  virtual HRESULT GetModuleIndexOfCmd(unsigned int u_uiCmdID, int* u_pinModuleIndex) = 0;
};
