#include "settings/settings_group.h"

#include <limits>

namespace veyra::settings {

CSettingsGroup::CSettingsGroup(SettingsOwner& owner, QString section, int currentVersion,
                               const char* fileName)
    : owner_(owner),
      section_(std::move(section)),
      version_(currentVersion),
      currentVersion_(currentVersion),
      fileName_(fileName) {}

void CSettingsGroup::startUpLoad() {
  constexpr int kMissing = std::numeric_limits<int>::max();
  SettingsArchive& a = archive();
  a.SetSection(section_);
  int stored = kMissing;
  a.LoadValueInt(QStringLiteral("Version"), stored);
  if (stored == kMissing) {
    saveGroup();
    return;
  }
  a.SetSection(section_);
  version_ = stored;
  Load(a);
}

void CSettingsGroup::saveGroup() {
  SettingsArchive& a = archive();
  a.SetSection(section_);
  a.SaveValueInt(QStringLiteral("Version"), version_);
  Save(a);
  a.SetSection(section_);
  a.Flush();
}

void CSettingsGroup::upgradeIfOld() {
  if (version_ == currentVersion_) return;
  version_ = currentVersion_;
  saveGroup();
}

}  // namespace veyra::settings
