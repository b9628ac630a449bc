#pragma once
// One stop on the road of a command id: the active view, its document, the child frame, the
// main frame and the application each may handle an id and decide its enabled state.
#include <QString>

namespace veyra::shell {

// The state an update rule decides; it starts as the entry has it now. A rule that greys an
// entry may say why: the entry's tooltip then tells it.
struct CommandState {
  CommandState(bool on = true, bool check = false) : enabled(on), checked(check) {}
  bool enabled;
  bool checked;
  QString reason;
};

class CommandTarget {
 public:
  // Whether this target runs the command (its handler entry).
  virtual bool handlesCommand(int id) const = 0;
  virtual void onCommand(int id) = 0;
  // Runs the target's update rule for id and answers true, or answers false when it has none.
  virtual bool updateCommand(int id, CommandState& state) {
    (void)id;
    (void)state;
    return false;
  }

 protected:
  ~CommandTarget() = default;
};

}  // namespace veyra::shell
