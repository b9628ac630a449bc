#pragma once
// The stored buttons of a toolbar: per toolbar (by its control id) its title and the command
// ids of its buttons, below the stored layout's key, so that a plug-in toolbar keeps the
// buttons of the previous run and only new plug-ins are added, and a customised toolbar comes
// back as the user left it.
#include <QString>
#include <vector>

namespace veyra::shell {

struct StoredToolbar {
  QString title;
  std::vector<int> buttons;  // module numbers, in order
};

// What was stored for the control id; numbers that accept refuses (by default those that are
// no plug-in command) are dropped and logged, so a damaged value gives at worst an emptier
// toolbar. `stored` tells whether anything was stored.
StoredToolbar loadToolbarState(int controlId, bool (*accept)(int) = nullptr, bool* stored = nullptr);
void saveToolbarState(int controlId, const StoredToolbar& state);
void removeToolbarState(int controlId);

}  // namespace veyra::shell
