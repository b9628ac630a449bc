#pragma once
// The button images of the fixed commands: the desktop theme's icon for a standard action
// with ours as its fallback, ours for the trade's commands.
#include <QIcon>
#include <QString>

namespace veyra::shell {

// Null for an id that has no image of its own.
QIcon commandIcon(int id);
bool hasOwnIcon(int id);
// The theme's name of a standard action's icon; empty for the trade's commands.
QString themeIconName(int id);

}  // namespace veyra::shell
