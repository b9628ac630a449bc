#pragma once
// The settings store object: one COM object that serves the nine settings interfaces,
// each through the settings group of one registry section.
#include <memory>
#include <mutex>

#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "settings/settings_group_p.h"
#include "tagfile/registry_archiver.h"

namespace veyra::settings {

class CGeneralSettings;
class CNoneEndlessOutputParamReg;
class CEndlessOutputParamReg;
class CMemorySettings;
class CPlugInSettings;
class CDeviceSettings;
class CEditSettings;
class CPrintHeaderSettings;
class CCAMSettings;

class CVeyraRegistry final
    : public ComObject<CVeyraRegistry, IVeyraCreate, CQVErrorImpl, CObserverImpl<CVeyraRegistry>>,
      public SettingsOwner {
 public:
  CVeyraRegistry();
  ~CVeyraRegistry() override;

  // Builds and loads the nine groups; the creation record is not interpreted.
  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;

  // The nine settings interfaces are answered by their groups once Create has run.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  // The store observes nothing.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // Until an observer service has been found, every use looks for one again.
  ComPtr<IObserver> GetObserverRef() override;

  // SettingsOwner
  CRegistryArchiver& archive() override { return archive_; }
  CQVErrorImpl& errorStore() override { return *this; }
  HRESULT informObservers(_EObserverEvent event, unsigned char* data, int size) override;
  void fetchObserverService() override { GetObserver(); }
  IUnknown& identity() override { return *static_cast<IVeyraCreate*>(this); }
  unsigned int& emulationLevel() override { return emulationLevel_; }
  std::recursive_mutex& lock() override { return lock_; }

 private:
  void* settingsInterface(REFIID riid);
  void createGroups();
  void loadGroups();

  std::recursive_mutex lock_;
  CRegistryArchiver archive_;
  unsigned int emulationLevel_ = 0;
  bool created_ = false;
  // Deleted before the archiver, without saving.
  std::unique_ptr<CGeneralSettings> general_;
  std::unique_ptr<CNoneEndlessOutputParamReg> plotter_;
  std::unique_ptr<CEndlessOutputParamReg> engrave_;
  std::unique_ptr<CMemorySettings> memory_;
  std::unique_ptr<CPlugInSettings> plugIn_;
  std::unique_ptr<CDeviceSettings> device_;
  std::unique_ptr<CEditSettings> edit_;
  std::unique_ptr<CPrintHeaderSettings> printHeader_;
  std::unique_ptr<CCAMSettings> cam_;
};

}  // namespace veyra::settings
