#pragma once
// The road of a command id, as the class library routes it: the active view, its document,
// the child frame, the main frame, the application. The first stop that handles the id runs
// it; the first stop with an update rule decides its state, and an id that no stop handles
// is disabled.
#include <functional>
#include <vector>

#include "command_target.h"

namespace veyra::shell {

class CommandTable;

class CommandRouter {
 public:
  // The stops in order; null stops are passed over.
  using Chain = std::function<std::vector<CommandTarget*>()>;
  explicit CommandRouter(Chain chain) : chain_(std::move(chain)) {}

  // Runs id at the first stop that handles it; false when none does.
  bool execute(int id) const;
  CommandState state(int id, CommandState current) const;
  // Runs the update rules of every entry of the table.
  void update(CommandTable& table) const;

 private:
  Chain chain_;
};

}  // namespace veyra::shell
