#pragma once
// Job 40: the current view rendered into a package's picture, which the replay adds (filled
// with the design's background colour) when the package has none. The package's lines are
// rendered in blocks of lines, which the first sub-thread needing one renders for all; a
// line takes its pixels from the block's rows of the package's shape (render_jobs.cpp).
#include <memory>
#include <mutex>

#include "block_turns_p.h"
#include "framework/interfaces/line_data.h"
#include "pixel_pass_p.h"

namespace veyra::tintwise {

namespace renderjobs {
inline bool IsRenderJob(int code) { return code == 40; }
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// The package's picture before the run, for its undo (-1: the run adds it).
void FindTarget(PixelPass& pass, IPattern* design);
}  // namespace renderjobs

class RenderPass {
 public:
  // The renderer of the current view and the block buffer for the job's package of a design
  // L pixels high, for n sub-threads and blocks of at most blockLines lines (0: as many as the
  // buffer holds). Error 6 for a package without lines, error 1 when the buffer cannot hold
  // one line a sub-thread.
  void Start(const PixelPass& pass, IPattern* design, unsigned int L, unsigned int n, unsigned int blockLines);
  // Writes line x of the package's picture.
  void Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted);
  void Release();

  unsigned int blockLines() const { return R_; }
  // The lines of the package's shape.
  unsigned int lines() const { return width_; }

 private:
  void renderBlock(int first, int count);

  unsigned int L_ = 0, R_ = 0, rows_ = 0, width_ = 0;  // design height, block lines, rendered rows
  unsigned int shapeX_ = 0, shapeY_ = 0, shapeHeight_ = 0;
  double f_ = 1;  // X resolution over Y resolution
  ComPtr<IBlockRenderer> renderer_;
  std::unique_ptr<unsigned int[]> buffer_;
  BlockTurns turns_;
};

}  // namespace veyra::tintwise
