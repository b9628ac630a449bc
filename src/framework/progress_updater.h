#pragma once
// A progress report with abort polling for long loops: each update goes to the progress
// object (when there is one) for the command, sub-thread 0; the loop should stop when the
// progress object asks so or a cancel key (Esc, Ctrl+Break) is down or was pressed since the
// last update.
struct IProgress;

class CProgressUpdater {
 public:
  CProgressUpdater(IProgress* progress, unsigned int cmdId) : progress_(progress), cmdId_(cmdId) {}
  // True: abort. A failed progress call throws CVeyraException.
  bool Update(unsigned int value);

 private:
  IProgress* progress_;
  unsigned int cmdId_;
};
