// LoadPlugIns: every plug-in kind in its stage, each class created once and described
// into the tables. A class that fails is logged with its id, ProgID and library and
// skipped; the overall result tells that something failed.
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <span>

#include "error_numbers.h"
#include "framework/interfaces/cam_settings.h"
#include "framework/interfaces/filter_desc.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/plugin_kinds.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/veyra_app_class.h"
#include "host_classes_p.h"
#include "host_init_p.h"
#include "module_mgr_p.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::host {
namespace {

// The registrar hands out class ids in batches of this size.
constexpr std::size_t kBatchSize = 100;

template <class Fn>
void forEachBatch(PlugInSource& source, int kind, Fn&& fn) {
  const std::vector<CLSID> ids = source.classesOfKind(kind);
  for (std::size_t at = 0; at < ids.size(); at += kBatchSize)
    fn(std::span<const CLSID>(ids).subspan(at, std::min(kBatchSize, ids.size() - at)));
}

// message holds %1 for the class text; the library and the reason follow it.
void logFailure(const char* message, const CLSID& clsid, HRESULT hr) {
  VEYRA_LOG(LogLevel::Error, QString::fromLatin1(message).arg(classText(clsid)) +
                                 QStringLiteral(" (%1, result 0x%2)")
                                     .arg(classOrigin(clsid))
                                     .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0')));
}

// The pending record of a call that failed is not wanted: the loader logs instead.
void discardPendingError(IUnknown* object) {
  ComPtr<IQVError> errors;
  if (FAILED(queryInterface(object, errors.ReleaseAndGetAddressOf()))) return;
  _QVComError record{};
  errors->GetAllInfo(&record);
}

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> settings = settingsStoreOrNone(true);
  if (!settings) VEYRA_THROW(CVeyraException::NullPointer);
  return settings;
}

template <class T>
ComPtr<T> settingsGroup() {
  const ComPtr<IGeneralSettings> settings = settingsStore();
  ComPtr<T> group;
  VEYRA_CHECK(queryInterface(settings.Get(), group.ReleaseAndGetAddressOf()), settings.Get());
  return group;
}

// A plug-in whose module number an earlier loaded one already has cannot be told apart by
// number: it is logged and skipped.
template <class Records>
bool numberTaken(const Records& records, int moduleNr, const CLSID& clsid) {
  const auto other = std::ranges::find_if(
      records, [&](const auto& r) { return r.loaded() && r.moduleNr == moduleNr && r.clsid != clsid; });
  if (other == records.end()) return false;
  VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The plug-in %1 claims the module number %2 of %3; it is skipped.")
                                 .arg(classText(clsid))
                                 .arg(moduleNr)
                                 .arg(classText(other->clsid)));
  return true;
}

}  // namespace

HRESULT CModuleMgr::LoadPlugIns() {
  VEYRA_COM_TRY
  const auto held = lockState();
  loadedCount_.reset();
  toolbars_.reset();
  ComPtr<ITimeRegistration> timeRegistration;
  const HRESULT hr =
      createInstance<ITimeRegistration>(CLSID_TimeRegistration, timeRegistration.ReleaseAndGetAddressOf());
  if (FAILED(hr) && hr != REGDB_E_CLASSNOTREG)
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Loading of TimeRegistration Module failed!"));
  timeRegistration_ = timeRegistration.Get();
  const auto forget = qScopeGuard([this] { timeRegistration_ = nullptr; });

  LoadFailures failures;
  loadDevices(failures);
  loadFunctionPlugIns(failures);
  loadFilters(PlugInKind_ImportFilter, failures);
  loadFilters(PlugInKind_ExportFilter, failures);
  loadEditPlugIns(failures);
  source_->reportUnknownKinds();

  ComPtr<ICommandMgrInit> cmdInit;
  if (cmdMgr_ && SUCCEEDED(queryInterface(cmdMgr_.Get(), cmdInit.ReleaseAndGetAddressOf())))
    VEYRA_CHECK(cmdInit->InitModuleIndices(), cmdMgr_.Get());
  if (failures.device) VEYRA_THROW(err::OutputDeviceFailed);
  if (failures.other) VEYRA_THROW(err::PlugInsFailed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CModuleMgr::loadDevices(LoadFailures& failures) {
  for (const CLSID& clsid :
       {CLSID_FakeGenericOutputDevice, CLSID_FakeEndlessOutputDevice, CLSID_FakeNoneEndlessOutputDevice})
    loadSubstituteDevice(clsid, failures);
  forEachBatch(*source_, PlugInKind_CAMDevice, [&](std::span<const CLSID> batch) {
    for (const CLSID& clsid : batch) loadDevice(clsid, failures);
  });
  if (devices_.connected >= 0)
    VEYRA_CHECK(settingsStore()->SetOutputDevice(devices_.names[devices_.connected]), settingsStore().Get());
  else
    chooseDeviceWithoutHardware();
  devices_.perIndex.assign(devices_.ids.size(), nullptr);
}

void CModuleMgr::loadSubstituteDevice(const CLSID& clsid, LoadFailures& failures) {
  // While the substitute devices are not part of the program their places stay in the list
  // (the first three entries are the substitutes), without a name; that is not a failure.
  if (!ClassTable::instance().find(clsid)) {
    VEYRA_LOG(LogLevel::Info,
              QStringLiteral("Info: The substitute output device %1 is not installed !").arg(classText(clsid)));
    devices_.ids.push_back(clsid);
    devices_.names.push_back(QString());
    return;
  }
  loadDevice(clsid, failures);
}

void CModuleMgr::loadDevice(const CLSID& clsid, LoadFailures& failures) {
  ComPtr<ICAMDevice> device;
  const HRESULT hr = createInstance<ICAMDevice>(clsid, device.ReleaseAndGetAddressOf());
  if (FAILED(hr)) {
    logFailure("Error: Creation of CAM-Device %1 failed !", clsid, hr);
    failures.device = true;
    return;
  }
  QString name;
  VEYRA_CHECK(device->GetDeviceName(&name), device.Get());
  devices_.ids.push_back(clsid);
  devices_.names.push_back(name);
  // The first device that finds its hardware is the connected one; the others only list.
  // A device that loads its firmware reports the download to the application (the splash).
  CVeyraAppItf* app = DllGetVeyraAppItf();
  IVeyraFirmwareCB* firmware = app ? app->GetFirmwareCallback() : nullptr;
  if (devices_.connected < 0 && SUCCEEDED(device->InitConnection(InitConnectionMode_ConnectToRealHardware, firmware)))
    devices_.connected = static_cast<int>(devices_.ids.size()) - 1;
}

void CModuleMgr::chooseDeviceWithoutHardware() {
  unsigned int level = 0;
  const ComPtr<ICAMSettings> cam = settingsGroup<ICAMSettings>();
  VEYRA_CHECK(cam->GetEmulationLevel(&level), cam.Get());
  QString name;
  const ComPtr<IGeneralSettings> settings = settingsStore();
  VEYRA_CHECK(settings->GetOutputDevice(&name), settings.Get());
  if (level == 0)
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No CAM hardware connected, running in CAD mode."));
  else
    VEYRA_LOG(
        LogLevel::Info,
        QStringLiteral("Info: No CAM hardware connected, but running in CAM EMULATION mode for device %1.").arg(name));
  try {
    selectDevice(name);
  } catch (const CVeyraException& e) {
    // Only an unknown name changes the choice; other failures of the selection are ignored.
    if (e.errNumber() == err::UnknownName) devices_.current = 0;
  }
  if (level != 0 && devices_.current < kNrOfSubstituteDevices)
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Can not EMULATE CAM hardware for a 'generic' device !"));
}

void CModuleMgr::loadFunctionPlugIns(LoadFailures& failures) {
  forEachBatch(*source_, PlugInKind_Function, [&](std::span<const CLSID> batch) {
    for (const CLSID& clsid : batch) loadFunctionPlugIn(clsid, failures);
  });
  std::ranges::stable_sort(modules_, {}, &ModuleRecord::sequenceNr);
}

void CModuleMgr::loadFunctionPlugIn(const CLSID& clsid, LoadFailures& failures) {
  modules_.push_back(ModuleRecord(clsid));
  ComPtr<IVeyraCommand> plugIn;
  const HRESULT hr = createInstance<IVeyraCommand>(clsid, plugIn.ReleaseAndGetAddressOf());
  if (FAILED(hr)) {
    logFailure("Error: Creation of PlugIn %1 failed !", clsid, hr);
    failures.other = true;
    return;
  }
  ModuleRecord read(clsid);
  HRESULT info = plugIn->GetModuleNr(&read.moduleNr);
  modules_.back().moduleNr = read.moduleNr;
  if (SUCCEEDED(info))
    info = plugIn->GetModuleDesc(&read.icon, &read.menuName, &read.toolbarName, &read.toolTip, &read.statusText,
                                 &read.sequenceNr);
  if (SUCCEEDED(info)) info = plugIn->GetColorInfoMode(&read.colorInfoMode);
  if (SUCCEEDED(info)) info = plugIn->SupportingNoSrcFile(&read.noSrcFile);
  if (FAILED(info)) {
    discardPendingError(plugIn.Get());
    finalDestroy(plugIn);
    logFailure("Error: Loading of PlugIn information of %1 failed !", clsid, info);
    failures.other = true;
    return;
  }
  if (numberTaken(modules_, read.moduleNr, clsid)) {
    modules_.back().moduleNr = 0;  // number lookups find the plug-in that holds it
    finalDestroy(plugIn);
    failures.other = true;
    return;
  }
  read.plugIn = plugIn;
  modules_.back() = std::move(read);
  if (timeRegistration_) {
    // A registration that does not count modules (E_NOTIMPL) is passed by; a refusal ends loading.
    const ModuleRecord& loaded = modules_.back();
    const HRESULT named = timeRegistration_->NameModuleWork(loaded.toolTip, loaded.moduleNr);
    if (named != E_NOTIMPL) VEYRA_CHECK(named, timeRegistration_);
  }

  ComPtr<IStartupModule> startup;
  if (SUCCEEDED(queryInterface(plugIn.Get(), startup.ReleaseAndGetAddressOf()))) {
    char offers = 0;
    if (SUCCEEDED(startup->IsStartupInterface(&offers)) && offers) startupInterfaceModule_ = modules_.back().moduleNr;
    startupModule_ = modules_.back().moduleNr;
  }
}

namespace {

struct FilterStage {
  CLSID command;
  const char* commandFailed;
  const char* filterFailed;
  const char* infoFailed;
};

const FilterStage kImportStage{CLSID_ImportCommand, "Error: Creation of Import PlugIn %1 failed !",
                               "Error: Creation of Import Filter %1 failed !",
                               "Error: Loading of ImportFilter information of %1 failed !"};
const FilterStage kExportStage{CLSID_ExportCommand, "Error: Creation of Export PlugIn %1 failed !",
                               "Error: Creation of ExportFilter %1 failed !",
                               "Error: Loading of ExportFilter information of %1 failed !"};

// The suffix text of one filter; false after a logged failure.
template <class Desc>
bool describeFilter(const CLSID& clsid, const FilterStage& stage, QString* suffixes) {
  ComPtr<Desc> filter;
  HRESULT hr = createInstance<Desc>(clsid, filter.ReleaseAndGetAddressOf());
  if (FAILED(hr)) {
    logFailure(stage.filterFailed, clsid, hr);
    return false;
  }
  int nrOfSuffixes = 0;  // not kept
  hr = filter->GetModuleDesc(&nrOfSuffixes, suffixes);
  if (FAILED(hr)) {
    discardPendingError(filter.Get());
    logFailure(stage.infoFailed, clsid, hr);
    return false;
  }
  return true;
}

}  // namespace

void CModuleMgr::loadFilters(int kind, LoadFailures& failures) {
  const bool isImport = kind == PlugInKind_ImportFilter;
  const FilterStage& stage = isImport ? kImportStage : kExportStage;
  FilterList& list = isImport ? import_ : export_;
  forEachBatch(*source_, kind, [&](std::span<const CLSID> batch) {
    // The filters are listed only when their command can be created.
    ComPtr<IVeyraCommand> command;
    const HRESULT hr = createInstance<IVeyraCommand>(stage.command, command.ReleaseAndGetAddressOf());
    if (FAILED(hr)) {
      logFailure(stage.commandFailed, stage.command, hr);
      failures.other = true;
      return;
    }
    finalDestroy(command);
    for (const CLSID& clsid : batch) {
      QString suffixes;
      const bool described = isImport ? describeFilter<IImportFilterDesc>(clsid, stage, &suffixes)
                                      : describeFilter<IExportFilterDesc>(clsid, stage, &suffixes);
      list.ids.push_back(described ? clsid : kFailedFilterPlaceholder);
      list.suffixes.push_back(described ? suffixes : QString());
      if (described)
        list.available = true;
      else
        failures.other = true;
    }
  });
}

void CModuleMgr::loadEditPlugIns(LoadFailures& failures) {
  forEachBatch(*source_, PlugInKind_EditPlugIn, [&](std::span<const CLSID> batch) {
    for (const CLSID& clsid : batch) loadEditPlugIn(clsid, failures);
  });
  std::ranges::stable_sort(editPlugIns_, {}, &EditPlugInRecord::sequenceNr);
}

void CModuleMgr::loadEditPlugIn(const CLSID& clsid, LoadFailures& failures) {
  editPlugIns_.push_back(EditPlugInRecord(clsid));
  ComPtr<IPlugInModule> plugIn;
  const HRESULT hr = createInstance<IPlugInModule>(clsid, plugIn.ReleaseAndGetAddressOf());
  if (FAILED(hr)) {
    logFailure("Error: Creation of EditPlugIn %1 failed !", clsid, hr);
    failures.other = true;
    return;
  }
  EditPlugInRecord read(clsid);
  QString menuName, toolbarName;  // an edit plug-in sits on the edit bar, not in menus
  HRESULT info =
      plugIn->GetModuleDesc(&read.icon, &menuName, &toolbarName, &read.toolTip, &read.statusText, &read.sequenceNr);
  if (SUCCEEDED(info)) info = plugIn->GetModuleNr(&read.moduleNr);
  if (FAILED(info)) {
    discardPendingError(plugIn.Get());
    finalDestroy(plugIn);
    logFailure("Error: Loading of EditPlugIn information of %1 failed !", clsid, info);
    failures.other = true;
    return;
  }
  if (numberTaken(editPlugIns_, read.moduleNr, clsid)) {
    finalDestroy(plugIn);
    failures.other = true;
    return;
  }
  read.plugIn = plugIn;
  editPlugIns_.back() = std::move(read);
}

}  // namespace veyra::host
