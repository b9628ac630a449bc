/*
 * Looks up the length unit in the user's settings file, opened read-only, with millimetres as the
 * answer whenever no usable number is found.
 */
#include "desktop/unit_setting.h"

#include <QFileInfo>

#include "desktop/info_tip.h"
#include "platform/registry.h"

namespace veyra::desktop {

int readLengthUnit() {
  const QString ini = Registry::currentUserFile();
  if (!QFileInfo(ini).isReadable()) return LengthUnit_Millimetre;
  const Registry hive(ini, Registry::Access::ReadOnly);
  const std::optional<RegValue> unit =
      hive.value(QStringLiteral("software\\TrevoZul\\Weftorane\\General Settings"), QStringLiteral("Unit"));
  // A value that is no DWORD counts as unset.
  return unit && unit->isDword() ? static_cast<int>(unit->toDword()) : LengthUnit_Millimetre;
}

}  // namespace veyra::desktop
