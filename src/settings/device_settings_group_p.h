#pragma once
// The device settings group behind IDeviceSettings ("Device Settings", version 100).
// The emulation level is the store's one value, shared with the CAM group and kept as
// "EmulationLevel" in section "CAMDevice".
#include "framework/interfaces/device_settings.h"
#include "settings/settings_group_p.h"

namespace veyra::settings {

class CDeviceSettings final : public CSettingsGroupOf<IDeviceSettings> {
 public:
  explicit CDeviceSettings(SettingsOwner& owner)
      : CSettingsGroupOf(owner, QStringLiteral("Device Settings"), 100, "DeviceSettings") {}

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  HRESULT GetLumetraPort(QString* out) override { return getMember(__LINE__, out, port_); }
  HRESULT SetLumetraPort(const QString& v) override { return setAndSave(__LINE__, port_, v); }
  HRESULT GetDefaultLumetraPort(QString* out) override { return copyOut(out, QStringLiteral("COM1")); }
  HRESULT SetDefaultLumetraPort() override { return setAndSave(__LINE__, port_, QStringLiteral("COM1")); }
  HRESULT GetLumetraType(QString* out) override { return getMember(__LINE__, out, type_); }
  HRESULT SetLumetraType(const QString& v) override { return setAndSave(__LINE__, type_, v); }
  HRESULT GetDefaultLumetraType(QString* out) override { return copyOut(out, QStringLiteral("SP78")); }
  HRESULT SetDefaultLumetraType() override { return setAndSave(__LINE__, type_, QStringLiteral("SP78")); }
  HRESULT GetEmulateDevice(int* u_pinEmulationLevel) override;
  HRESULT SetEmulateDevice(int u_inEmulationLevel) override;

 private:
  QString port_ = QStringLiteral("COM1");
  QString type_ = QStringLiteral("SP78");
};

}  // namespace veyra::settings
