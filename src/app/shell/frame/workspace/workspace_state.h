#pragma once
// Where the toolbar kit keeps the arranged bars and the user toolbars: the "Settings" key of
// the application key in the user's hive.
#include <QString>

namespace veyra::shell {

inline constexpr const char* kWorkspaceStateKey = "Software\\TrevoZul\\Weftorane\\Settings";

// Throws the stored layout away (the key with everything below it).
void cleanWorkspaceState();

}  // namespace veyra::shell
