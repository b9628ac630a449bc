#pragma once
// Job 57: a screen of another open design imported as a new screen of package 0, its lines
// resampled to this design's resolution over the smaller of the two sizes; the source
// package's alpha mask and, when the user agrees, the source's quick mask cut it first.
#include <memory>
#include <vector>

#include "framework/interfaces/line_scaler.h"
#include "pixel_pass_p.h"

namespace veyra::colorinfo {

namespace importjobs {
inline bool IsImportJob(int code) { return code == 57; }
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The run's end lets go of the design imported from and of its models. The design's views
// hear that the import no longer uses it (PatternLockChanged, unlocked, command -2), unless a
// command of its own has it locked: that lock is not this run's to end.
void ReleaseSource(PixelPass& pass);
}  // namespace importjobs

class ImportPass {
 public:
  // One source line and one scaler a sub-thread.
  void Start(const PixelPass& pass, unsigned int n);
  void Line(const PixelPass& pass, int n, ILineData* line, unsigned int subThread);
  void Release();

 private:
  std::vector<ComPtr<ILineData>> lines_;
  std::vector<ComPtr<ILineScaler>> scalers_;
};

}  // namespace veyra::colorinfo
