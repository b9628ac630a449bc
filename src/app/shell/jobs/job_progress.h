#pragma once
// The progress of a background job on stderr, read from the progress manager: on a terminal
// one line rewritten in place ("\r"), into a pipe or file a line at every tenth, nothing with
// --quiet.
#include <QString>

namespace veyra::app {

class JobProgress {
 public:
  enum class Mode { None, Terminal, Lines };
  // Terminal when stderr is one, else Lines; None when quiet.
  static Mode modeFor(bool quiet);

  JobProgress(Mode mode, QString jobName) : mode_(mode), name_(std::move(jobName)) {}
  ~JobProgress() { finish(); }
  JobProgress(const JobProgress&) = delete;
  JobProgress& operator=(const JobProgress&) = delete;

  // Reads the running job's progress and shows what changed.
  void update();
  // Shows the value reached (a terminal line is ended).
  void finish();
  // Shows a value from 0 to 100.
  void show(int percent);

 private:
  Mode mode_;
  QString name_;
  int shown_ = -1;
  bool finished_ = false;
};

}  // namespace veyra::app
