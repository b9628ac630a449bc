#pragma once
// The module manager: loads every plug-in once, keeps the module tables, answers the
// questions about modules and connects each plug-in instance that runs a command to the
// host's call-back objects.
//
// Module numbers: 4096 the application, 4102 the import command, 4120 the export command.
// Module indices: a position in the module table; -1 no module, -2 import, -3 export.
#include <QString>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/unknown.h"

class QImage;  // module icons: only the answering side needs QtGui
class QMenu;
struct IAdminCmdMgr;
struct ICAMDevice;
struct ICAMDeviceForCAD;
struct IPattern;
struct IProgressPainter;
struct IUndoRedoStorage;

// Every method answers E_NOTIMPL unless the implementation overrides it, so the small
// module managers of other components' tests need not spell out the whole interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct IModuleMgr : IUnknown {
  VEYRA_INTERFACE(IModuleMgr, IUnknown, "{93A9E621-04A0-11D4-8252-00508B03223A}")

  // Loading and the function module table. Texts are written only where the pointer is
  // not null.
  virtual HRESULT LoadPlugIns() { return E_NOTIMPL; }
  virtual HRESULT GetNrOfLoadedModules(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetNrOfModules(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetModuleDesc(int u_inIndex, QString* u_pbstrMenuName, short* u_psToolbar, QString* u_pbstrToolTip,
                                QString* u_pbstrStatusText, QImage* u_pIcon, int* u_pinModuleNr) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetToolbarButtonDesc(short u_sToolbar, short u_sPosition, QString* u_pbstrMenuName,
                                       QString* u_pbstrToolTip, QString* u_pbstrStatusText, QImage* u_pIcon,
                                       int* u_pinModuleNr) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetPlugInContextMenu(int u_inIndex, QMenu** u_ppMenu, int* u_pinModuleNr) { return E_NOTIMPL; }
  virtual HRESULT GetEditPlugInContextMenu(int u_inEditIndex, QMenu** u_ppMenu, int* u_pinModuleNr) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetNrOfToolbars(short* u_psNr) { return E_NOTIMPL; }
  virtual HRESULT GetToolbarName(short u_sIndex, QString* u_pbstrName) { return E_NOTIMPL; }
  virtual HRESULT GetNrOfToolbarButtons(short u_sToolbar, short* u_psNr) { return E_NOTIMPL; }

  // Connection of a plug-in instance to host access, command manager and storage.
  virtual HRESULT ConnectPlugIn(IVeyraCommand* u_pPlugIn, int* u_pinConnection) { return E_NOTIMPL; }
  virtual HRESULT DisconnectPlugIn(int u_inConnection) { return E_NOTIMPL; }
  virtual HRESULT GetCommandMgr(IAdminCmdMgr** u_ppCmdMgr) { return E_NOTIMPL; }

  // Modules by index and by number.
  virtual HRESULT GetModuleCLSID(int u_inIndex, GUID* u_pCLSID) { return E_NOTIMPL; }
  virtual HRESULT GetModuleMenuName(int u_inIndex, QString* u_pbstrMenuName) { return E_NOTIMPL; }
  virtual HRESULT GetModuleFlags(int u_inModuleNr, char* u_pcFlags) { return E_NOTIMPL; }
  virtual HRESULT GetModuleIndex(int u_inModuleNr, int* u_pinIndex) { return E_NOTIMPL; }
  virtual HRESULT GetModuleNrOfIndex(int u_inIndex, int* u_pinModuleNr) { return E_NOTIMPL; }
  virtual HRESULT GetModuleNrOfCommand(unsigned int u_uiCmdID, int* u_pinModuleNr) { return E_NOTIMPL; }

  // Plug-ins the last run did not know.
  virtual HRESULT GetNrOfNewPlugIns(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetNewPlugInIndex(int u_inI, int* u_pinIndex) { return E_NOTIMPL; }
  virtual HRESULT StoreKnownPlugIns() { return E_NOTIMPL; }

  // Import and export filters.
  virtual HRESULT GetImportSuffixes(QString* u_pbstrSuffixes) { return E_NOTIMPL; }
  virtual HRESULT GetExportSuffixes(QString* u_pbstrSuffixes) { return E_NOTIMPL; }
  virtual HRESULT GetImportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) { return E_NOTIMPL; }
  virtual HRESULT GetExportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) { return E_NOTIMPL; }

  // Edit plug-ins (vector tools and annotations).
  virtual HRESULT GetNrOfEditPlugIns(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetNrOfLoadedEditPlugIns(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetEditPlugInDesc(int u_inEditIndex, QString* u_pbstrToolTip, QString* u_pbstrStatusText,
                                    QImage* u_pIcon, int* u_pinModuleNr) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetEditPlugInIndex(int u_inModuleNr, int* u_pinEditIndex) { return E_NOTIMPL; }
  virtual HRESULT GetEditPlugInModuleNr(int u_inEditIndex, int* u_pinModuleNr) { return E_NOTIMPL; }
  virtual HRESULT IsEditPlugInAvailable(int u_inModuleNr, char* u_pboAvailable) { return E_NOTIMPL; }
  virtual HRESULT GetEditPlugInCLSID(int u_inEditIndex, GUID* u_pCLSID) { return E_NOTIMPL; }

  virtual HRESULT GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) { return E_NOTIMPL; }
  virtual HRESULT GetModuleColorInfoMode(int u_inIndex, _EColorInfoMode* u_peMode) { return E_NOTIMPL; }
  virtual HRESULT GetModulePatternAllowed(int u_inIndex, IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) {
    return E_NOTIMPL;
  }
  virtual HRESULT IsModuleSupportingNoSrcFile(int u_inModuleNr, char* u_pboSupporting) { return E_NOTIMPL; }
  virtual HRESULT GetStartupModule(int* u_pinModuleNr) { return E_NOTIMPL; }
  virtual HRESULT GetStartupModuleInterface(IStartupModule** u_ppStartup) { return E_NOTIMPL; }
  virtual HRESULT GetEditPlugInToolTip(int u_inEditIndex, QString* u_pbstrToolTip) { return E_NOTIMPL; }

  // Output (CAM) devices; the first three are the generic, endless and finite substitutes.
  virtual HRESULT GetNrOfCAMDevices(int* u_pinNr) { return E_NOTIMPL; }
  virtual HRESULT GetCAMDeviceName(int u_inIndex, QString* u_pbstrName) { return E_NOTIMPL; }
  virtual HRESULT SelectCAMDevice(const QString& u_bstrName) { return E_NOTIMPL; }
  virtual HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** u_ppDevice) { return E_NOTIMPL; }
  virtual HRESULT GetCAMDevice(ICAMDevice** u_ppDevice) { return E_NOTIMPL; }
  virtual HRESULT GetCAMDeviceForCADOfIndex(int u_inIndex, ICAMDeviceForCAD** u_ppDevice) { return E_NOTIMPL; }
  virtual HRESULT GetConnectedCAMDeviceIndex(int* u_pinIndex) { return E_NOTIMPL; }
  // The firmware-progress painter of the selected output device's plug-in; null without one.
  virtual HRESULT GetFirmwareProgressPainter(IProgressPainter** u_ppPainter) { return E_NOTIMPL; }
  virtual HRESULT CloseCAMDevice() { return E_NOTIMPL; }
};
#pragma GCC diagnostic pop
