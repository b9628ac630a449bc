#pragma once
// The background jobs of the command line, one after the other without a window: the import
// (-c) through the import road, then rasterising (-rst, module 4167) and flexo
// pre-processing (-fp, module 4144) as command jobs on the design, each waited for from the
// event loop. Every step is logged; every failure is also one line on stderr with its number
// and text. A failed job ends the chain.
#include <QString>

#include "app/shell/jobs/command_line.h"
#include "platform/com_ptr.h"

struct IPattern;
struct IModuleMgr;

namespace veyra::app {

// The words for an import whose design could not be written because its device is full:
// the design, the cause and what is kept (the picture, and an earlier design of that name).
QString diskFullText(const QString& source, const QString& design, bool earlierDesignKept);

class JobRunner {
 public:
  explicit JobRunner(CVeyraCommandLineInfo line);
  // Runs every requested job; the process's exit code (see exitcode).
  int run();

  static constexpr int kRasteriseModuleNr = 4167;
  static constexpr int kFlexoModuleNr = 4144;

 private:
  bool runImport();
  bool runCommandJob(bool rasterise);
  // The imported design's 3.00 copy when the import is the last job: it takes the design's place.
  bool copyImport3_00();
  // Closes the job's design: saved after a job that changes it, with the 3.00 copy in place
  // of the design when asked; false when anything of that failed.
  bool finishFile(ComPtr<IPattern>& design, bool succeeded, bool save);
  void tellFailure(int number, const QString& text);
  void tellCaught();

  CVeyraCommandLineInfo line_;
  int signal_ = 0;
};

}  // namespace veyra::app
