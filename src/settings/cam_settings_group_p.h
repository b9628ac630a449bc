#pragma once
// The CAM settings group behind ICAMSettings ("CAMDevice", version 360). Its getters
// ignore a null out-pointer. The emulation level is the store's one value, shared with
// the device group.
#include "framework/interfaces/cam_settings.h"
#include "settings/settings_group_p.h"

namespace veyra::settings {

// The service access stamp of a date: a number of the day, masked.
int serviceAccessStamp(int year, int month, int day);
int serviceAccessStampToday();

class CCAMSettings final : public CSettingsGroupOf<ICAMSettings> {
 public:
  explicit CCAMSettings(SettingsOwner& owner)
      : CSettingsGroupOf(owner, QStringLiteral("CAMDevice"), 360, "CAMSettings") {}

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  HRESULT SetInitializeDefaultParams(char v) override { return setAndSave(__LINE__, initDefaults_, v); }
  HRESULT GetInitializeDefaultParams(char* out) override { return getIfAsked(out, initDefaults_); }
  HRESULT SetEmulationLevel(unsigned int v) override { return setAndSave(__LINE__, owner().emulationLevel(), v); }
  HRESULT GetEmulationLevel(unsigned int* out) override { return getIfAsked(out, owner().emulationLevel()); }
  HRESULT SetCreateTiffOutputFile(char v) override { return setAndSave(__LINE__, createTiff_, v); }
  HRESULT GetCreateTiffOutputFile(char* out) override { return getIfAsked(out, createTiff_); }
  HRESULT SetTiffOutputFile(const QString& path, const QString& name) override;
  HRESULT GetTiffOutputFile(QString* path, QString* name) override;
  HRESULT SetGrantServiceAccess(char u_boServiceAccess) override;
  HRESULT GetGrantServiceAccess(char* u_pboServiceAccess) override;

 private:
  template <class T>
  HRESULT getIfAsked(T* out, const T& member) {
    return out ? getMember(__LINE__, out, member) : S_OK;
  }

  char initDefaults_ = 1;
  char createTiff_ = 0;
  QString tiffPath_ = QString(QLatin1String(""));
  QString tiffName_ = QString(QLatin1String(""));
  int serviceStamp_ = 0;
};

}  // namespace veyra::settings
