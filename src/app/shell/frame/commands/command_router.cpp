#include "command_router.h"

#include <QAction>

#include "command_table.h"

namespace veyra::shell {

bool CommandRouter::execute(int id) const {
  for (CommandTarget* stop : chain_()) {
    if (stop && stop->handlesCommand(id)) {
      stop->onCommand(id);
      return true;
    }
  }
  return false;
}

CommandState CommandRouter::state(int id, CommandState current) const {
  const std::vector<CommandTarget*> stops = chain_();
  for (CommandTarget* stop : stops)
    if (stop && stop->updateCommand(id, current)) return current;
  current.enabled = false;
  for (CommandTarget* stop : stops)
    if (stop && stop->handlesCommand(id)) current.enabled = true;
  return current;
}

void CommandRouter::update(CommandTable& table) const {
  for (const auto& [id, action] : table.all()) {
    const CommandState s = state(id, {action->isEnabled(), action->isChecked()});
    action->setEnabled(s.enabled);
    if (action->isCheckable()) action->setChecked(s.checked);
  }
}

}  // namespace veyra::shell
