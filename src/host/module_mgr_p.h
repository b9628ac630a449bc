#pragma once
// The module manager object: its tables (module_records_p.h), the loader
// (module_loader.cpp), the queries (module_queries.cpp, module_lists.cpp), the output
// devices (module_devices.cpp) and the connection of plug-ins (module_mgr.cpp).
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/observer_impl.h"
#include "framework/plugin_end.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "module_records_p.h"
#include "platform/com_object.h"
#include "plugin_source_p.h"

struct ITimeRegistration;

namespace veyra::host {

// The module numbers of the import and export commands.
inline constexpr int kImportModuleNr = 4102;
inline constexpr int kExportModuleNr = 4120;

class CModuleMgr
    : public ComObject<CModuleMgr, IModuleMgr, IModuleMgrCmdRelease, CQVErrorImpl, CObserverImpl<CModuleMgr>> {
 public:
  explicit CModuleMgr(std::shared_ptr<PlugInSource> source);
  ~CModuleMgr() override;

  // Creates host access, command manager and storage and initialises them; a missing class
  // is logged and held as null. Fails with the creation's code, or E_UNEXPECTED when an
  // initialisation fails.
  HRESULT finalConstruct();

  HRESULT LoadPlugIns() override;
  HRESULT GetNrOfLoadedModules(int* u_pinNr) override;
  HRESULT GetNrOfModules(int* u_pinNr) override;
  HRESULT GetModuleDesc(int u_inIndex, QString* u_pbstrMenuName, short* u_psToolbar, QString* u_pbstrToolTip,
                        QString* u_pbstrStatusText, QImage* u_pIcon, int* u_pinModuleNr) override;
  HRESULT GetToolbarButtonDesc(short u_sToolbar, short u_sPosition, QString* u_pbstrMenuName, QString* u_pbstrToolTip,
                               QString* u_pbstrStatusText, QImage* u_pIcon, int* u_pinModuleNr) override;
  HRESULT GetPlugInContextMenu(int u_inIndex, QMenu** u_ppMenu, int* u_pinModuleNr) override;
  HRESULT GetEditPlugInContextMenu(int u_inEditIndex, QMenu** u_ppMenu, int* u_pinModuleNr) override;
  HRESULT GetNrOfToolbars(short* u_psNr) override;
  HRESULT GetToolbarName(short u_sIndex, QString* u_pbstrName) override;
  HRESULT GetNrOfToolbarButtons(short u_sToolbar, short* u_psNr) override;
  HRESULT ConnectPlugIn(IVeyraCommand* u_pPlugIn, int* u_pinConnection) override;
  HRESULT DisconnectPlugIn(int u_inConnection) override;
  HRESULT GetCommandMgr(IAdminCmdMgr** u_ppCmdMgr) override;
  HRESULT GetModuleCLSID(int u_inIndex, GUID* u_pCLSID) override;
  HRESULT GetModuleMenuName(int u_inIndex, QString* u_pbstrMenuName) override;
  HRESULT GetModuleFlags(int u_inModuleNr, char* u_pcFlags) override;
  HRESULT GetModuleIndex(int u_inModuleNr, int* u_pinIndex) override;
  HRESULT GetModuleNrOfIndex(int u_inIndex, int* u_pinModuleNr) override;
  HRESULT GetModuleNrOfCommand(unsigned int u_uiCmdID, int* u_pinModuleNr) override;
  HRESULT GetNrOfNewPlugIns(int* u_pinNr) override;
  HRESULT GetNewPlugInIndex(int u_inI, int* u_pinIndex) override;
  HRESULT StoreKnownPlugIns() override;
  HRESULT GetImportSuffixes(QString* u_pbstrSuffixes) override;
  HRESULT GetExportSuffixes(QString* u_pbstrSuffixes) override;
  HRESULT GetImportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) override;
  HRESULT GetExportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) override;
  HRESULT GetNrOfEditPlugIns(int* u_pinNr) override;
  HRESULT GetNrOfLoadedEditPlugIns(int* u_pinNr) override;
  HRESULT GetEditPlugInDesc(int u_inEditIndex, QString* u_pbstrToolTip, QString* u_pbstrStatusText, QImage* u_pIcon,
                            int* u_pinModuleNr) override;
  HRESULT GetEditPlugInIndex(int u_inModuleNr, int* u_pinEditIndex) override;
  HRESULT GetEditPlugInModuleNr(int u_inEditIndex, int* u_pinModuleNr) override;
  HRESULT IsEditPlugInAvailable(int u_inModuleNr, char* u_pboAvailable) override;
  HRESULT GetEditPlugInCLSID(int u_inEditIndex, GUID* u_pCLSID) override;
  HRESULT GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) override;
  HRESULT GetModuleColorInfoMode(int u_inIndex, _EColorInfoMode* u_peMode) override;
  HRESULT GetModulePatternAllowed(int u_inIndex, IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) override;
  HRESULT IsModuleSupportingNoSrcFile(int u_inModuleNr, char* u_pboSupporting) override;
  HRESULT GetStartupModule(int* u_pinModuleNr) override;
  HRESULT GetStartupModuleInterface(IStartupModule** u_ppStartup) override;
  HRESULT GetEditPlugInToolTip(int u_inEditIndex, QString* u_pbstrToolTip) override;
  HRESULT GetNrOfCAMDevices(int* u_pinNr) override;
  HRESULT GetCAMDeviceName(int u_inIndex, QString* u_pbstrName) override;
  HRESULT SelectCAMDevice(const QString& u_bstrName) override;
  HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** u_ppDevice) override;
  HRESULT GetCAMDevice(ICAMDevice** u_ppDevice) override;
  HRESULT GetCAMDeviceForCADOfIndex(int u_inIndex, ICAMDeviceForCAD** u_ppDevice) override;
  HRESULT GetConnectedCAMDeviceIndex(int* u_pinIndex) override;
  HRESULT GetFirmwareProgressPainter(IProgressPainter** u_ppPainter) override;
  HRESULT CloseCAMDevice() override;

  // The command manager's release of a command; without a command manager every command
  // counts as released.
  HRESULT ReleaseCmd(unsigned int u_uiCmdID) override;

  // The module manager's own sink ignores every event.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  // What the loader noticed on the way; decides its final result.
  struct LoadFailures {
    bool device = false;
    bool other = false;
  };
  // The time registration of the loading, or null: it learns each plug-in's tooltip and number.
  ITimeRegistration* timeRegistration_ = nullptr;

  // Loader stages (module_loader.cpp).
  void loadDevices(LoadFailures& failures);
  void loadDevice(const CLSID& clsid, LoadFailures& failures);
  void loadSubstituteDevice(const CLSID& clsid, LoadFailures& failures);
  void chooseDeviceWithoutHardware();
  void loadFunctionPlugIns(LoadFailures& failures);
  void loadFunctionPlugIn(const CLSID& clsid, LoadFailures& failures);
  void loadFilters(int kind, LoadFailures& failures);
  void loadEditPlugIns(LoadFailures& failures);
  void loadEditPlugIn(const CLSID& clsid, LoadFailures& failures);

  // Query helpers (module_queries.cpp, module_lists.cpp).
  const ModuleRecord& record(int index, int errorOutside) const;
  const EditPlugInRecord& editRecord(int index) const;
  int moduleIndexOf(int moduleNr);
  int editIndexOf(int moduleNr);
  void buildToolbars();
  void buildNewPlugIns();
  // The lists, built on first use.
  const std::vector<QString>& toolbars();
  const std::vector<int>& newPlugIns();
  // A list query: the body under the state lock and the boundary's catch.
  template <class F>
  HRESULT onLists(int line, F&& f);
  void describe(const ModuleRecord& r, QString* menuName, QString* toolTip, QString* statusText, QImage* icon,
                int* moduleNr) const;

  // Devices (module_devices.cpp).
  void selectDevice(const QString& name);
  ComPtr<ICAMDeviceForCAD> createDeviceForCAD(const CLSID& clsid, _EInitConnectionMode mode);
  void releaseDevices();
  void closeDevice();

  void unadvise(PlugInConnection& c);

  // Every method holds it: the published module manager is reached from any thread, and
  // the lists it builds on first use change its state. Recursive, since a plug-in may call
  // back into the module manager while it is being loaded or asked.
  std::unique_lock<std::recursive_mutex> lockState() const { return std::unique_lock(lock_); }
  mutable std::recursive_mutex lock_;

  std::shared_ptr<PlugInSource> source_;
  ComPtr<IHostAccess> hostAccess_;
  ComPtr<IAdminCmdMgr> cmdMgr_;
  ComPtr<IUnknown> storage_;

  std::vector<ModuleRecord> modules_;
  std::vector<EditPlugInRecord> editPlugIns_;
  FilterList import_;
  FilterList export_;
  CamDevices devices_;
  std::vector<PlugInConnection> connections_;
  int startupModule_ = 0;
  int startupInterfaceModule_ = 0;

  // Built once on first use.
  std::optional<int> loadedCount_;
  std::optional<int> loadedEditCount_;
  std::optional<std::vector<QString>> toolbars_;
  std::optional<std::vector<int>> moduleIndexTable_;
  std::optional<std::vector<int>> editIndexTable_;
  std::optional<std::vector<int>> newPlugIns_;
};

}  // namespace veyra::host
