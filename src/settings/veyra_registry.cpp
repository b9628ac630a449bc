/*
 * Serves nine settings interfaces from one COM object, each backed by its own settings group.
 * Create builds the groups and loads them from the registry; after that QueryInterface hands out
 * their interface pointers, counted on the store itself. Before Create has succeeded, a request
 * for a settings interface goes to ComObject like any other. The groups get the store as their
 * SettingsOwner and reach the one archiver, the emulation level and the recursive lock through it.
 */
#include "settings/veyra_registry_p.h"

#include "platform/class_table.h"
#include "settings/cam_settings_group_p.h"
#include "settings/device_settings_group_p.h"
#include "settings/edit_settings_group_p.h"
#include "settings/error_numbers.h"
#include "settings/general_settings_group_p.h"
#include "settings/memory_settings_group_p.h"
#include "settings/output_param_groups_p.h"
#include "settings/plugin_settings_group_p.h"
#include "settings/print_header_settings_group_p.h"

namespace veyra::settings {

namespace {
constexpr const char* kSourceName = "VeyraRegistry";
}

CVeyraRegistry::CVeyraRegistry() : ComObject(true) {}

CVeyraRegistry::~CVeyraRegistry() = default;

ComPtr<IObserver> CVeyraRegistry::GetObserverRef() {
  GetObserver();
  return CObserverImpl::GetObserverRef();
}

HRESULT CVeyraRegistry::informObservers(_EObserverEvent event, unsigned char* data, int size) {
  return InformObservers(event, data, size);
}

// Create can run again after a failure, and each assignment here then replaces the group left from
// the earlier attempt.
void CVeyraRegistry::createGroups() {
  general_ = std::make_unique<CGeneralSettings>(*this);
  plotter_ = std::make_unique<CNoneEndlessOutputParamReg>(*this);
  engrave_ = std::make_unique<CEndlessOutputParamReg>(*this);
  memory_ = std::make_unique<CMemorySettings>(*this);
  plugIn_ = std::make_unique<CPlugInSettings>(*this);
  device_ = std::make_unique<CDeviceSettings>(*this);
  edit_ = std::make_unique<CEditSettings>(*this);
  printHeader_ = std::make_unique<CPrintHeaderSettings>(*this);
  cam_ = std::make_unique<CCAMSettings>(*this);
}

void CVeyraRegistry::loadGroups() {
  // The CAM and device groups share the emulation level; it is taken in before either
  // group may write its section, so that a first-run save of one keeps the other's value.
  archive_.SetSection(QStringLiteral("CAMDevice"));
  int level = static_cast<int>(emulationLevel_);
  archive_.LoadValueInt(QStringLiteral("EmulationLevel"), level);
  emulationLevel_ = static_cast<unsigned int>(level);
  CSettingsGroup* const order[] = {plotter_.get(), engrave_.get(), general_.get(),     memory_.get(), plugIn_.get(),
                                   device_.get(),  edit_.get(),    printHeader_.get(), cam_.get()};
  // An exception from one group ends the loop, so the later groups stay unloaded and created_
  // stays false.
  for (CSettingsGroup* group : order) group->startUpLoad();
}

// A second Create is refused: the groups are built and loaded once. Create answers out of
// memory as E_OUTOFMEMORY without a record, and an unknown failure as its own error.
HRESULT CVeyraRegistry::Create(unsigned char*, unsigned int) {
  // Held during the whole build and load. The mutex is recursive, so a group that takes lock() on
  // this same thread does not block itself.
  const std::lock_guard hold(lock_);
  if (created_) return E_UNEXPECTED;
  return veyra::comGuard(*this, kSourceName, __LINE__, [&]() -> HRESULT {
    try {
      createGroups();
      loadGroups();
    } catch (const CVeyraException&) {
      // Must come before the catch-all, which would replace the specific error number with
      // CreateFailed.
      throw;
    } catch (...) {
      if (veyra::caughtHresult() == E_OUTOFMEMORY) return E_OUTOFMEMORY;
      throw CVeyraException(err::CreateFailed, kSourceName, __LINE__);
    }
    // Set last, so a failed attempt leaves the settings interfaces unanswered and Create callable.
    created_ = true;
    return S_OK;
  });
}

// Returns an uncounted pointer, or null when the interface is not one of the nine. The caller
// holds lock_, which guards created_.
void* CVeyraRegistry::settingsInterface(REFIID riid) {
  if (!created_) return nullptr;
  if (riid == iid_of<IGeneralSettings>()) return general_->itf();
  if (riid == iid_of<IEndlessOutputParamReg>()) return engrave_->itf();
  if (riid == iid_of<INoneEndlessOutputParamReg>()) return plotter_->itf();
  if (riid == iid_of<IMemorySettings>()) return memory_->itf();
  if (riid == iid_of<IPlugInSettings>()) return plugIn_->itf();
  if (riid == iid_of<IDeviceSettings>()) return device_->itf();
  if (riid == iid_of<IEditSettings>()) return edit_->itf();
  if (riid == iid_of<IPrintHeaderSettings>()) return printHeader_->itf();
  if (riid == iid_of<ICAMSettings>()) return cam_->itf();
  return nullptr;
}

HRESULT CVeyraRegistry::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  void* itf = nullptr;
  {
    const std::lock_guard hold(lock_);
    itf = settingsInterface(riid);
  }
  if (itf) {
    *ppv = itf;
    // The reference is taken on the store, not on the group: the store owns the groups, so the
    // pointer stays valid as long as the store is held.
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(riid, ppv);
}

}  // namespace veyra::settings

using veyra::settings::CVeyraRegistry;
VEYRA_REGISTER_CLASS(CVeyraRegistry, "{CED40411-E374-11D3-ABA9-00902788CDDD}", "Sellardo.VeyraRegistry.1",
                     "Sellardo.VeyraRegistry", "")
