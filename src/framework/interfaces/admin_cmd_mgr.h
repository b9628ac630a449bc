#pragma once
// The command manager: ICommandMgr is what a plug-in fires through its outgoing connection
// point, IAdminCmdMgr what the application, the design and the module manager call,
// ICommandMgrForVecObjs what the vector tools report their changes through. Methods that
// the command manager does not answer (yet) answer E_NOTIMPL, so small fakes stay small.
#include <QRect>

#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/vector_index_op.h"
#include "framework/qv_error.h"
#include "platform/unknown.h"

class QEvent;
class QWidget;
struct IEditBasicModule;
struct IObserverSink;
struct IPattern;
struct IUndoRedoStorage;
struct IVectorObj;
struct IVeyraCommand;
struct IVeyraView;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct ICommandMgr : IUnknown {
  VEYRA_INTERFACE(ICommandMgr, IUnknown, "{AD369D50-82FC-11D3-8209-00508B03223A}")
  // Starts the command's do job; the dialog goes on under a new command id.
  virtual HRESULT OnOk(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle,
                       IObserverSink* u_pObserverSinkForTerminationEvent, _ECmdMode u_eCmdMode,
                       unsigned int* u_puiFiredCmdID) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnCancel(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT OnParameterChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT PreparedForUndo(_CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT PreparedForRedo(_CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT PreviewStatusChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle, char u_boOn) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnFlattenObject(unsigned int u_uiEditBaseCmdID, IUnknown* u_pObject, unsigned int u_uiEditToolCmdID,
                                  unsigned int u_uiPluginIndex) {
    return E_NOTIMPL;
  }
  virtual HRESULT RegisterPreviewModes(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle,
                                       const QString& u_bstrPreviewModes, int u_iDefaultMode) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetCalculatedPreviewRect(_CmdHandle* u_pCmdHandle, int* u_pinPreviewSrcPosXFP,
                                           int* u_pinPreviewSrcPosYFP, unsigned int* u_puiPreviewSrcWidthFP,
                                           unsigned int* u_puiPreviewSrcHeightFP) {
    return E_NOTIMPL;
  }
};

struct IAdminCmdMgr : IUnknown {
  VEYRA_INTERFACE(IAdminCmdMgr, IUnknown, "{CFD6AA9D-0AE9-11D4-8256-00508B03223A}")
  // Start modes: 0 dialog, 1-5 colour information (docked, print preview, additional
  // design), 6 and 7 programmatic starts through StartCmd. u_pinCmdID gets the StartCmd
  // result, else -1.
  virtual HRESULT StartCommand(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection, int u_inModuleNr,
                               IPattern* u_pPattern, IVeyraView* u_pView, int u_inStartMode, void* u_pvParameter,
                               IObserverSink* u_pObserverSinkForTerminationEvent, _ECmdMode u_eCmdMode,
                               int* u_pinCmdID) {
    return E_NOTIMPL;
  }
  virtual HRESULT UndoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView,
                           IPattern* u_pPattern, char u_boRollback) {
    return E_NOTIMPL;
  }
  virtual HRESULT RedoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView,
                           IPattern* u_pPattern) {
    return E_NOTIMPL;
  }
  virtual HRESULT FindRunningCmd(int u_inModuleNr, const QString& u_bstrPath, IVeyraCommand** u_ppCmd) {
    return E_NOTIMPL;
  }
  virtual HRESULT ReleaseCmd(unsigned int u_uiCmdID) { return E_NOTIMPL; }
  virtual HRESULT GetViewOfCmd(unsigned int u_uiCmdID, IVeyraView** u_ppView) { return E_NOTIMPL; }
  // The error with which a job ended; an empty record when it ended without one.
  virtual HRESULT GetJobError(unsigned int u_uiCmdID, _QVComError* u_pError) { return E_NOTIMPL; }
  // The module index of a command: -1 when unknown, -2 import, -3 export.
  virtual HRESULT GetModuleIndexOfCmd(unsigned int u_uiCmdID, int* u_pinModuleIndex) = 0;
  virtual HRESULT ActivateView(IVeyraView* u_pView, char u_boActive) { return E_NOTIMPL; }
  virtual HRESULT GetResultPattern(IVeyraView* u_pView, int u_inModuleIndex, IPattern** u_ppPattern) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetPreviewSize(IVeyraView* u_pView, int u_inModuleIndex, int u_inWidth, int u_inHeight) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetPreviewSource(IVeyraView* u_pView, int u_inModuleIndex, int u_inPosX, int u_inPosY, int u_inWidth,
                                   int u_inHeight) {
    return E_NOTIMPL;
  }
  virtual HRESULT TerminatePreview(IVeyraView* u_pView, int u_inModuleIndex) { return E_NOTIMPL; }
  virtual HRESULT IsColorInfoKept(IPattern* u_pPattern, char* u_pboKept) { return E_NOTIMPL; }
  virtual long PreTranslateMessage(QEvent* u_pMsg) { return 0; }
  virtual HRESULT GetNewCmdID(unsigned int* u_puiCmdID) { return E_NOTIMPL; }
  virtual HRESULT GetNewVectorCmdID(unsigned int* u_puiCmdID) { return E_NOTIMPL; }
  virtual HRESULT GetEditBasicModule(IPattern* u_pPattern, IEditBasicModule** u_ppModule) { return E_NOTIMPL; }
  virtual HRESULT EndCmdsOfView(IVeyraView* u_pView) { return E_NOTIMPL; }
  virtual QRect GetPlugInPosition(IVeyraView* u_pView, QRect* u_prcClientRect) { return {}; }
  virtual HRESULT SelectPreviewMode(IVeyraView* u_pView, int u_inPreviewDisplayMode) { return E_NOTIMPL; }
  // Ends the command of the design (null: the command without design).
  virtual HRESULT EndCmdOfPattern(IPattern* u_pPattern) { return E_NOTIMPL; }
  // Ends every job: a job whose worker has not started ends aborted, a running one is aborted
  // and waited for. Shut-down calls it before the services go.
  virtual HRESULT EndAllJobs() { return E_NOTIMPL; }
  // Ends the design's active dialog command (null: the one without design); its running jobs
  // go on. Nothing when there is none.
  virtual HRESULT EndActivePlugIn(IPattern* u_pPattern) { return E_NOTIMPL; }
  virtual HRESULT GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) { return E_NOTIMPL; }
  virtual HRESULT SetUndoMode(_EUndoMode u_eUndoMode) { return E_NOTIMPL; }
  virtual char IsJobRunningInView(IVeyraView* u_pView) { return 0; }
  virtual QWidget* GetPlugInHwnd(IVeyraView* u_pView) { return nullptr; }
  virtual unsigned char IsNotUsingQuickMask(IVeyraView* u_pView) { return 2; }
  virtual HRESULT GetKeptColorInfo(IPattern* u_pPattern, IVeyraCommand** u_ppCmd) { return E_NOTIMPL; }
  // The command now running on the design (active, not ended), with a reference; *u_ppCmd
  // stays untouched when none runs.
  virtual HRESULT GetRunningCommand(IPattern* u_pPattern, IUnknown** u_ppCmd) { return E_NOTIMPL; }
  virtual int GetModuleNrOfView(IVeyraView* u_pView) { return 0; }
  virtual HRESULT OnPlugInContextCmd(IVeyraView* u_pView, unsigned int u_uiID) { return E_NOTIMPL; }
  virtual char IsPlugInContextCmdEnabled(IVeyraView* u_pView, unsigned int u_uiID, char* u_pboCheck) { return 0; }
  virtual char SuppressPlugInContextMenu(IVeyraView* u_pView) { return 1; }
  virtual char IsJobRunning(unsigned int u_uiCmdID) { return 0; }
  virtual HRESULT StartCommandForPattern(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection,
                                         int u_inModuleNr, IPattern* u_pPattern, int u_inStartMode,
                                         _ECmdMode u_eCmdMode) {
    return E_NOTIMPL;
  }
};

// How the vector tools report each change of vector objects: the command manager applies it
// to the design's list and records it as an undoable command. Objects are named by their
// list index; without an object array the controlling object is the one object.
struct ICommandMgrForVecObjs : IUnknown {
  VEYRA_INTERFACE(ICommandMgrForVecObjs, IUnknown, "{C156EE18-1672-4030-8133-8F54B88AEE56}")
  virtual HRESULT OnAddObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                              unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects, unsigned int u_uiEditToolCmdID,
                              unsigned int u_uiPluginIndex, int u_inPluginID, unsigned int* u_puiSelectedObjectIdx,
                              unsigned int u_uiNrOfSelectedObjects) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnModifyObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                 unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                 unsigned int* u_puiIndexOfModifiedObjects, unsigned int u_uiEditToolCmdID,
                                 unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnRemoveObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                 unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                 unsigned int* u_puiIndexOfRemovedObjects, unsigned int u_uiEditToolCmdID,
                                 unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnModifyObjectZOrder(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                       unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                       unsigned int* u_puiIndexOfObjects, _EModifyZOrder u_eModifyZOrder,
                                       unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                unsigned int* u_puiIndexOfObjects, char u_boMakeClipping,
                                const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID,
                                unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
  virtual HRESULT OnUnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                  unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                                  unsigned int* u_puiIndexOfObjects, char u_boReleaseClipping,
                                  unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
  // Renames the group in the view's vector focus.
  virtual HRESULT OnRenameGroup(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                                const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID,
                                unsigned int u_uiPluginIndex, int u_inPluginID) {
    return E_NOTIMPL;
  }
};
#pragma GCC diagnostic pop
