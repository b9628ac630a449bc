#pragma once
// The replay of one recorded job on a design. The job's fields and the dialog state after
// them are read whole before the design is touched: a record cut short, a count beyond the
// bytes left or a number out of range refuses the job (error 6) and changes nothing. The
// fields are read in the recorder's order (job_writer.cpp) and applied by their meaning.
#include <functional>
#include <memory>

#include "job_trailer.h"
#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::colorinfo {

struct PixelPass;

class JobReader;

// Applies a job that has been read; throws CVeyraException with the callee's record.
using JobAction = std::function<void(IPattern* design)>;

struct ReplayJob {
  int code = 0;
  JobAction apply;  // empty for a job that changes nothing (an unknown code too)
  // A job that rewrites pixels: what its line pass needs (null for the others).
  std::shared_ptr<PixelPass> pass;
  // Jobs 3 to 5: the package and the screens they remove; job 5 removes every screen but
  // the kept one. Jobs 14 and 15: the package removed, or whose picture is.
  unsigned short package = 0;
  std::vector<int> screens;
  int keptScreen = -1;
  // Job 43: the open design the colorway comes from, found by the run under this path.
  QString otherPath;
  std::shared_ptr<ComPtr<IPattern>> other;
  // The dialog state after the job: its package entries, points and package tables (the
  // main dialog's two tables are not read back).
  JobTrailer state;
};

// Whether the replay of this job code is built here; the jobs that rewrite pixels are not.
bool IsReplayBuilt(int code);

// Reads the job at the reader's position (its code first).
ReplayJob ReadReplayJob(JobReader& reader);

// Copies the state read after the job into the command's (blocks 1 to 3 only).
void RestoreTrailer(const ReplayJob& job, JobTrailer& into);

}  // namespace veyra::colorinfo
