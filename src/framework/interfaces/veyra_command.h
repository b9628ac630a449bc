#pragma once
// A function plug-in as the module manager loads and queries it: its module description
// (IPlugInModule, also what an edit plug-in answers) and the command questions
// (IVeyraCommand). The command manager's calls are declared by the command manager.
#include <QString>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/plugin.h"

class QImage;  // module icons: only the answering side needs QtGui
class QMenu;
class QRect;
class QWidget;
struct ICoordPair;
struct IObserverSink;
struct IPattern;

enum _EPatternAllowed : short {
  PatternAllowed_False = 0,
  PatternAllowed_True = 1,
};

struct IPlugInModule : IPlugIn {
  VEYRA_INTERFACE(IPlugInModule, IPlugIn, "{666F274E-A87F-4F35-BD7D-576AF95C157F}")
  virtual HRESULT GetModuleNr(int* u_pinModuleNr) = 0;
  // The toolbar name "NONE" puts the module on no toolbar; menu and toolbar names may
  // carry "&" accelerator marks. The table of modules is sorted by the sequence number.
  virtual HRESULT GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName,
                                QString* u_pbstrToolTip, QString* u_pbstrStatusText, int* u_pinSequenceNr) = 0;
  // The module's own context menu, or null.
  virtual HRESULT GetModuleContextMenu(QMenu** u_ppMenu) = 0;
};

struct IVeyraCommand : IPlugInModule {
  VEYRA_INTERFACE(IVeyraCommand, IPlugInModule, "{D2841E5C-3FF6-4DC5-9F28-18C5B19A93F4}")
  virtual HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) = 0;
  virtual HRESULT SupportingNoSrcFile(char* u_pboSupporting) = 0;
  virtual HRESULT IsPackageAllowed(unsigned short u_usPackage, _EPatternAllowed* u_peAllowed) = 0;
  virtual HRESULT IsThisPatternAllowed(IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) = 0;
  // Called before the module manager disconnects the plug-in.
  virtual HRESULT PreDisconnect() = 0;

  // The job calls of the command manager and its worker; they answer E_NOTIMPL unless the
  // plug-in overrides them. A method that "may leave the value" is called with the value
  // preset and a plug-in that does not answer leaves it so.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // Runs the job; the job name names the command-list entry. Aborts come through the
  // progress manager.
  virtual HRESULT DoCmd(char u_boForeground, QString* u_pbstrJobName) { return E_NOTIMPL; }
  virtual HRESULT GetModificationState(_EPluginModificationMode* u_peMode) { return E_NOTIMPL; }
  // Fills the corners with the changed area.
  virtual HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) {
    return E_NOTIMPL;
  }
  virtual HRESULT IsResultingInNewDesign(char* u_pboResult, QString* u_pbstrDstPath, char* u_pboDisableOpen) {
    return E_NOTIMPL;
  }
  // Whether the done command is entered in the design's command list.
  virtual HRESULT IsUndoListSupported(char* u_pboSupported) { return E_NOTIMPL; }
  // Loads the command's parameters through the host's IParameterStorage.
  virtual HRESULT LoadParameter() { return E_NOTIMPL; }
  // Writes the current parameters through IParameterStorage into the command's archive.
  virtual HRESULT UpdateParameter() { return E_NOTIMPL; }
  // Stores the undo blocks of the area the job will change through IUndoRedoStorage.
  virtual HRESULT PrepareForUndo() { return E_NOTIMPL; }
  virtual HRESULT PrepareForRedo() { return E_NOTIMPL; }
  virtual HRESULT UndoCmd() { return E_NOTIMPL; }
  virtual HRESULT RedoCmd() { return E_NOTIMPL; }
  virtual HRESULT PreRenderBeforePreviewImage() { return S_OK; }
  virtual HRESULT SetPreviewDisplayMode(unsigned int u_uiMode) { return E_NOTIMPL; }
  // Runs the command without a dialog; the result is the fired command id.
  virtual int StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) { return -1; }
  virtual HRESULT IsPreviewed(char* u_pboPreviewed) { return E_NOTIMPL; }
  virtual HRESULT GetPreviewMode(_EPreviewMode* u_peMode) { return E_NOTIMPL; }
  virtual HRESULT TerminatePreview() { return E_NOTIMPL; }
  // Whether the parent closes its additional design together with this dialog.
  virtual HRESULT CloseAdditionalPattern(char* u_pboClose) { return E_NOTIMPL; }
  // The dialog's window rectangle on the screen and its client area (size, and as left and
  // top its offset inside the window); both empty without a dialog.
  virtual HRESULT GetPosition(QRect* u_prcWindow, QRect* u_prcClient) { return E_NOTIMPL; }
  virtual QWidget* GetHwnd() { return nullptr; }
  virtual HRESULT IsUsingQuickMask(char* u_pboUsing) { return E_NOTIMPL; }
  // Whether the command masks the source tiles before it works on them.
  virtual HRESULT UsingSrcTilePreMasking(char* u_pboUsing) { return E_NOTIMPL; }
  // Whether the command copies the design's vector objects into its destination design.
  virtual HRESULT VectorObjsCopiedToDst(char* u_pboCopied) { return E_NOTIMPL; }
#pragma GCC diagnostic pop
};

// Optional interface of a function plug-in that runs at start-up.
struct IStartupModule : IUnknown {
  VEYRA_INTERFACE(IStartupModule, IUnknown, "{3EC3EB94-60FD-46EC-AFDD-A6C5E74F6BAE}")
  virtual HRESULT RunStartup() = 0;
  // Whether the module offers its start-up interface to the application.
  virtual HRESULT IsStartupInterface(char* u_pboStartup) = 0;
};
