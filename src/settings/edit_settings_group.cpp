#include "settings/edit_settings_group_p.h"

namespace veyra::settings {

CEditSettings::CEditSettings(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("Edit Settings"), 360, "EditSettings") {
  VEYRA_EDIT_SETTINGS(VEYRA_TABLE_INIT)
}

void CEditSettings::Load(CRegistryArchiver& a) {
  // The two 16-bit values of a block that is read take 0 when the value is missing,
  // not the member's default.
  if (version() >= 210) v_.smudgeSize = 0;
  if (version() >= 360) v_.fillContourColor = 0;
  VEYRA_EDIT_SETTINGS(VEYRA_TABLE_LOAD)
  upgradeIfOld();
}

void CEditSettings::Save(CRegistryArchiver& a) { VEYRA_EDIT_SETTINGS(VEYRA_TABLE_SAVE) }

}  // namespace veyra::settings
