#pragma once
// Reads one key of a Windows profile (.ini) file as GetPrivateProfileString does:
// sections and keys are matched without regard to case, blanks around names and values
// are dropped, one pair of enclosing quotes is removed; ';' starts a comment line.
#include <QString>

namespace veyra::settings {

QString readProfileString(const QString& filePath, const QString& section, const QString& key,
                          const QString& defaultText);

}  // namespace veyra::settings
