#include "settings/device_settings_group_p.h"

#include "settings/value_codec_p.h"

namespace veyra::settings {
namespace {
const QString kCamSection = QStringLiteral("CAMDevice");
}

// Reads the group without re-writing it; only its version becomes the current one.
void CDeviceSettings::Load(CRegistryArchiver& a) {
  if (version() >= 100) {
    loadValue(a, QStringLiteral("Lumetra Port"), port_);
    loadValue(a, QStringLiteral("Lumetra Type"), type_);
    a.SetSection(kCamSection);
    loadValue(a, QStringLiteral("EmulationLevel"), owner().emulationLevel());
    a.SetSection(section());
  }
  adoptCurrentVersion();
}

void CDeviceSettings::Save(CRegistryArchiver& a) {
  saveValue(a, QStringLiteral("Lumetra Port"), port_);
  saveValue(a, QStringLiteral("Lumetra Type"), type_);
  a.SetSection(kCamSection);
  saveValue(a, QStringLiteral("EmulationLevel"), owner().emulationLevel());
  a.SetSection(section());
}

HRESULT CDeviceSettings::GetEmulateDevice(int* u_pinEmulationLevel) {
  return guarded(__LINE__, [&] { return copyOut(u_pinEmulationLevel, static_cast<int>(owner().emulationLevel())); });
}

HRESULT CDeviceSettings::SetEmulateDevice(int u_inEmulationLevel) {
  return setAndSave(__LINE__, owner().emulationLevel(), static_cast<unsigned int>(u_inEmulationLevel));
}

}  // namespace veyra::settings
