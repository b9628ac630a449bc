#pragma once
// The plug-in settings group behind IPlugInSettings ("PlugIn Settings", version 100).
// Unlike the other groups it never re-writes a section of another version at load.
#include <vector>

#include "framework/interfaces/plugin_settings.h"
#include "settings/settings_group_p.h"

namespace veyra::settings {

// More module numbers than this are not taken from the registry.
constexpr int kPlugInIdLimit = 65536;

class CPlugInSettings final : public CSettingsGroupOf<IPlugInSettings> {
 public:
  explicit CPlugInSettings(SettingsOwner& owner)
      : CSettingsGroupOf(owner, QStringLiteral("PlugIn Settings"), 100, "PlugInSettings") {}

  void Load(CRegistryArchiver& a) override;
  void Save(CRegistryArchiver& a) override;

  HRESULT GetNrOfPlugIns(unsigned int* u_puiNrOfPlugIns) override;
  HRESULT GetDefaultNrOfPlugIns(unsigned int* u_puiNrOfPlugIns) override { return copyOut(u_puiNrOfPlugIns, 0u); }
  HRESULT SetNrOfPlugIns(unsigned int u_uiNrOfPlugIns) override;
  HRESULT SetDefaultNrOfPlugIns() override;
  HRESULT GetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) override;
  HRESULT SetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) override;
  HRESULT GetNrOfPlugInToolbars(unsigned int* out) override { return getMember(__LINE__, out, toolbars_); }
  HRESULT SetNrOfPlugInToolbars(unsigned int n) override { return setAndSave(__LINE__, toolbars_, n); }
  HRESULT GetOutgoingCOMCallTimeOut(unsigned int* out) override { return getMember(__LINE__, out, timeOut_); }
  HRESULT SetOutgoingCOMCallTimeOut(unsigned int s) override { return setAndSave(__LINE__, timeOut_, s); }

 private:
  std::vector<int> ids_;
  unsigned int toolbars_ = 0;
  unsigned int timeOut_ = 600;
};

}  // namespace veyra::settings
