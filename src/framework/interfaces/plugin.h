#pragma once
// The end of a plug-in object, as the holders of vector objects and annotations run it:
// Destroy, then the final-destroy part (GetFinalDestroy, or GetFinalDestroyUnMshld where
// that answers E_NOTIMPL), the holder's release, then IFinalDestroy::FinalDestroy.
//
// The command calls of a function plug-in answer E_NOTIMPL unless the plug-in overrides
// them, since every destroyable part of a design shares this interface.
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/final_destroy.h"
#include "platform/unknown.h"

class QString;
class QWidget;
class QEvent;

struct IPlugIn : IUnknown {
  VEYRA_INTERFACE(IPlugIn, IUnknown, "{5E1C7B42-93A0-4F6D-8E21-C4A9D07B3F15}")
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // The plug-in keeps the handle and the job kind for all later calls and host calls.
  virtual HRESULT InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) { return E_NOTIMPL; }
  virtual HRESULT SetParentHwnd(QWidget* u_pParent) { return E_NOTIMPL; }
  virtual HRESULT DoUI(_EUIJob u_eJob) { return E_NOTIMPL; }
  // Nonzero while the dialog is visible.
  virtual char IsVisible() { return 0; }
  // Nonzero when the plug-in handled the event.
  virtual long PreTranslateMessage(QEvent* u_pMsg) { return 0; }
  virtual HRESULT OnModuleContextMenuCmd(unsigned int u_uiID) { return E_NOTIMPL; }
  virtual char IsModuleContextMenuCmdEnabled(unsigned int u_uiID, char* u_pboCheck) { return 0; }
  virtual char SuppressModuleContextMenu() { return 1; }
  // True when the plug-in's jobs may run on any thread.
  virtual HRESULT IsThreadsafe(char* u_pboThreadsafe) { return E_NOTIMPL; }
  virtual HRESULT PreDoCommandUIThread() { return E_NOTIMPL; }
  // The module's page of the setup sheet: its tab name, resource id and resource instance;
  // null, 0 and null for none.
  virtual HRESULT GetModuleSetupDlg(QString* u_pbstrTabName, unsigned int* u_puiResourceID,
                                    void** u_phResourceInstance) {
    return E_NOTIMPL;
  }
#pragma GCC diagnostic pop
};
