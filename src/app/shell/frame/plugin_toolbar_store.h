#pragma once
// The stored buttons of the plug-in toolbars: per toolbar (by its control id) its title and
// the module numbers of its buttons, below the stored layout's key, so that a toolbar keeps
// the buttons of the previous run and only new plug-ins are added.
#include <QString>
#include <vector>

namespace veyra::shell {

struct StoredToolbar {
  QString title;
  std::vector<int> buttons;  // module numbers, in order
};

// What was stored for the control id; numbers that are no plug-in command are dropped, so a
// damaged value gives at worst an emptier toolbar.
StoredToolbar loadToolbarState(int controlId);
void saveToolbarState(int controlId, const StoredToolbar& state);
void removeToolbarState(int controlId);

}  // namespace veyra::shell
