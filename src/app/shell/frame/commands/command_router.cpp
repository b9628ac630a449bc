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

// The tooltip an entry has of its own is kept in a property, so that a reason given while it
// is greyed goes again when it is enabled.
void CommandRouter::update(CommandTable& table) const {
  static constexpr const char* kOwnToolTip = "veyraOwnToolTip";
  for (const auto& [id, action] : table.all()) {
    const CommandState s = state(id, {action->isEnabled(), action->isChecked()});
    action->setEnabled(s.enabled);
    if (action->isCheckable()) action->setChecked(s.checked);
    const QVariant own = action->property(kOwnToolTip);
    if (!own.isValid() && s.reason.isEmpty()) continue;
    if (!own.isValid()) action->setProperty(kOwnToolTip, action->toolTip());
    const QString base = action->property(kOwnToolTip).toString();
    action->setToolTip(s.enabled || s.reason.isEmpty() ? base : base + QStringLiteral("\n") + s.reason);
  }
}

}  // namespace veyra::shell
