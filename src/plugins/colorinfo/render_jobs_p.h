#pragma once
// Jobs 40 and 56: a package's lines rendered in blocks of lines, which the first sub-thread
// needing one renders for all; a line takes its pixels from the block's rows of the package's
// shape (render_jobs.cpp).
//
// Job 40 renders the current view into the package's picture, which the replay adds (filled
// with the design's background colour) when the package has none. Job 56 flattens the
// package's vector objects into the models they use: the renderer gives one plane a model,
// each written into that model's line; the objects go once the package is done. It runs on one
// sub-thread: the renderer reads the lines of every model it flattens, which the others hold.
#include <memory>
#include <mutex>
#include <vector>

#include "block_turns_p.h"
#include "framework/interfaces/line_data.h"
#include "pixel_pass_p.h"

namespace veyra::colorinfo {

namespace renderjobs {
inline bool IsFlattenJob(int code) { return code == 56; }
inline bool IsRenderJob(int code) { return code == 40 || IsFlattenJob(code); }
JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass);
// Job 40: the package's picture before the run, for its undo (-1: the run adds it). Job 56:
// the models the package's vector objects use.
void FindTarget(PixelPass& pass, IPattern* design);
bool StoresModel(const PixelPass& pass, IPattern* design, unsigned short package, unsigned short model);
// Job 56, after the package: its vector objects are in its models now and go.
void AfterPackage(const PixelPass& pass, IPattern* design, unsigned short p);
}  // namespace renderjobs

class RenderPass {
 public:
  // The renderer and the block buffer for the job's package of a design L pixels high, for n
  // sub-threads and blocks of at most blockLines lines (0: as many as the buffer holds). Error
  // 6 for a package without lines, error 1 when the buffer cannot hold one line a sub-thread.
  void Start(const PixelPass& pass, IPattern* design, unsigned int L, unsigned int n, unsigned int blockLines);
  // Writes line x of the model being filtered and of the other rendered models.
  void Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted);
  void Release();

  unsigned int blockLines() const { return R_; }
  // The lines of the package's shape.
  unsigned int lines() const { return width_; }

 private:
  // A rendered model: its position, bytes a pixel, the model (null for the one filtered) and
  // where its plane starts in the block buffer.
  struct Plane {
    unsigned short position = 0;
    int bytes = 4;
    ComPtr<IImageModel> model;
    std::size_t offset = 0;
  };
  void startRenderer(const PixelPass& pass, IPattern* design);
  void renderBlock(int first, int count);
  // Renders the block of line x; the line the run holds when it was given back meanwhile.
  ComPtr<ILineData> renderHolding(int x, int first, int count);
  void writeLine(int x, ILineData* line, const Plane& plane) const;

  unsigned int L_ = 0, R_ = 0, rows_ = 0, width_ = 0;  // design height, block lines, rendered rows
  unsigned int shapeX_ = 0, shapeY_ = 0, shapeHeight_ = 0;
  double f_ = 1;  // X resolution over Y resolution
  bool flatten_ = false, secondary_ = false;
  ComPtr<IBlockRenderer> renderer_;
  ComPtr<IImageModel> filtered_;  // job 56: the model being filtered
  std::vector<Plane> planes_;
  std::unique_ptr<unsigned char[]> buffer_;
  BlockTurns turns_;
};

}  // namespace veyra::colorinfo
