#pragma once
// One stop on the road of a command id: the active view, its document, the child frame, the
// main frame and the application each may handle an id and decide its enabled state.
namespace veyra::shell {

// The state an update rule decides; it starts as the entry has it now.
struct CommandState {
  bool enabled = true;
  bool checked = false;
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
