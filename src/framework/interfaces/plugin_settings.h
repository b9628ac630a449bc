#pragma once
// What the module manager and the main frame remember about plug-ins ("PlugIn Settings").
#include "platform/unknown.h"

struct IPlugInSettings : IUnknown {
  VEYRA_INTERFACE(IPlugInSettings, IUnknown, "{988949D0-7851-11D4-8290-00508B03223A}")

  virtual HRESULT GetNrOfPlugIns(unsigned int* u_puiNrOfPlugIns) = 0;
  virtual HRESULT GetDefaultNrOfPlugIns(unsigned int* u_puiNrOfPlugIns) = 0;
  // The list gets exactly that many entries (new ones 0).
  virtual HRESULT SetNrOfPlugIns(unsigned int u_uiNrOfPlugIns) = 0;
  virtual HRESULT SetDefaultNrOfPlugIns() = 0;
  // Copies the first min(u_uiNrOfPlugIns, count) module numbers into the caller's array.
  virtual HRESULT GetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) = 0;
  // The list becomes the u_uiNrOfPlugIns entries of the caller's array.
  virtual HRESULT SetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) = 0;
  virtual HRESULT GetNrOfPlugInToolbars(unsigned int* u_puiNrOfPlugInToolbars) = 0;
  virtual HRESULT SetNrOfPlugInToolbars(unsigned int u_uiNrOfPlugInToolbars) = 0;
  virtual HRESULT GetOutgoingCOMCallTimeOut(unsigned int* u_puiSeconds) = 0;
  virtual HRESULT SetOutgoingCOMCallTimeOut(unsigned int u_uiSeconds) = 0;

 protected:
  ~IPlugInSettings() = default;
};
