/*
 * Walks the stops that chain_ returns and asks each in turn, both to run a command and to work out
 * its state. The chain is fetched on every call, so the stops are those the callback gives at that
 * moment. update puts each table entry through state and writes the result back to its QAction.
 */
#include "command_router.h"

#include <QAction>

#include "command_table.h"
#include "missing_module.h"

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
  // No rule answered, so a handler alone decides: enabled if one exists, while checked keeps the
  // value passed in.
  current.enabled = false;
  for (CommandTarget* stop : stops)
    if (stop && stop->handlesCommand(id)) current.enabled = true;
  return current;
}

// The tooltip and status text an entry has of its own are kept in properties, so that a
// reason given while it is greyed goes again when it is enabled.
void CommandRouter::update(CommandTable& table) const {
  static constexpr const char* kOwnToolTip = "veyraOwnToolTip";
  static constexpr const char* kOwnStatusTip = "veyraOwnStatusTip";
  for (const auto& [id, action] : table.all()) {
    const CommandState s = state(id, {action->isEnabled(), action->isChecked()});
    action->setEnabled(s.enabled);
    if (action->isCheckable()) action->setChecked(s.checked);
    if (!action->property(kOwnToolTip).isValid() && s.reason.isEmpty()) continue;
    // Saved once, before the first reason is written; saving again would take a tip that already
    // holds a reason for the entry's own.
    if (!action->property(kOwnToolTip).isValid()) {
      action->setProperty(kOwnToolTip, action->toolTip());
      action->setProperty(kOwnStatusTip, action->statusTip());
    }
    const QString tip = action->property(kOwnToolTip).toString();
    const QString status = action->property(kOwnStatusTip).toString();
    const bool told = !s.enabled && !s.reason.isEmpty();
    action->setToolTip(told ? tip + QStringLiteral("\n") + s.reason : tip);
    action->setStatusTip(told ? withReason(status, s.reason) : status);
  }
}

}  // namespace veyra::shell
