#pragma once
// One progress of the progress manager as the status bar and the task list show it.
#include <QString>

struct IQueryProgress;

namespace veyra::shell {

struct ProgressState {
  int value = 0;  // percent: the slowest sub-thread when the progress asks for it, else the furthest
  QString remaining;
  QString name;
  bool running = false;
};

// A progress that is gone (or index −1) answers as ended.
ProgressState readProgress(IQueryProgress* query, int index);

}  // namespace veyra::shell
