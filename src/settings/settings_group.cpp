#include "settings/settings_group_p.h"

#include <limits>

#include "platform/registry.h"

namespace veyra::settings {

CSettingsGroup::CSettingsGroup(SettingsOwner& owner, QString section, int currentVersion, const char* fileName)
    : owner_(owner),
      section_(std::move(section)),
      version_(currentVersion),
      currentVersion_(currentVersion),
      fileName_(fileName) {}

void CSettingsGroup::startUpLoad() {
  constexpr int kMissing = std::numeric_limits<int>::max();
  CRegistryArchiver& a = archive();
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
  CRegistryArchiver& a = archive();
  a.SetSection(section_);
  a.SaveValueInt(QStringLiteral("Version"), version_);
  Save(a);
  a.SetSection(section_);
  flushUserHive();
}

// The user hive holds writes in memory; the section reaches the file here, so that another
// process reads it at once. A file that cannot be written now is not reported: the hive
// keeps the values and the next flush writes them (its status keeps the first error, so it
// cannot tell this write's outcome).
void CSettingsGroup::flushUserHive() { Registry::currentUser().flush(); }

void CSettingsGroup::upgradeIfOld() {
  if (version_ == currentVersion_) return;
  version_ = currentVersion_;
  saveGroup();
}

}  // namespace veyra::settings
