#pragma once
// The rules behind the name checks, over a plain list of the existing names.
#include <QString>
#include <QStringList>

#include "funclib/design_utils/name_checks.h"

namespace veyra::design_utils {

struct NameLimits {
  qsizetype longest;        // characters a name may have
  qsizetype firstDigitCut;  // the first digit cuts the name when it stands at this index or later
};

// Screens, packages and masks.
inline constexpr NameLimits kLongNameLimits{20, 0};
inline constexpr NameLimits kColorwayNameLimits{10, 1};

// True when the name holds one of the characters file names cannot hold.
bool hasForbiddenCharacter(const QString& name);

// The given name trimmed and shortened (an empty one stays empty).
QString shortenedName(const QString& name, NameLimits limits);

// Cleans candidate and, when it is empty or was changed, numbers it one above the highest
// trailing number of the other names, never returning one of them. own is the index in names
// of the object being named (out of range: none).
_ENameChanged uniqueName(QString& candidate, const QStringList& names, int own, NameLimits limits);

}  // namespace veyra::design_utils
