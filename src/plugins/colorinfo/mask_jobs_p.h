#pragma once
// The quick mask jobs that go through an engine: a recorded polygon rendered into the quick
// mask by the mask creator (job 44), and the fill of the quick mask from the rendered design
// (job 46): the area connected to a seed, which the area filler marks in a mask file read
// back line by line, or every pixel near a colour, tested in blocks of rendered lines that
// the first sub-thread needing one renders for all. Sizes of the buffers are 64-bit.
#include <memory>
#include <mutex>

#include "block_turns_p.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/interfaces/pattern.h"

namespace veyra::colorinfo {

struct PixelPass;

namespace maskjobs {

// The mask modes of jobs 44 and 46 that are built: replace, add, subtract, intersect
// (job 44 also clears, without a polygon).
inline bool IsFillMode(int mode) { return mode >= 0 && mode <= 3; }

// Job 44 in modes 0 to 3: the recorded polygon into package 0's quick mask (pass.model).
void RenderPolygon(const PixelPass& pass, IPattern* design);

// What job 44 in add or subtract mode can change: the polygon's bounds, framed by its soft
// distance and one pixel more, which the feathered outline may reach.
void PolygonBounds(const PixelPass& pass, ICoordPair* corner1, ICoordPair* corner2);

}  // namespace maskjobs

// Job 46.
class FillPass {
 public:
  FillPass();
  ~FillPass();
  // Prepares the fill of the recorded job on the design (W lines of L pixels) for n
  // sub-threads, blocks of at most blockLines lines (0: as many as the buffer holds). False
  // when there is nothing to write: the seed has no colour or the fill was stopped. Error 6
  // for a design without lines, error 1 when the filler or the buffer runs out of memory.
  bool Start(const PixelPass& pass, IPattern* design, unsigned int W, unsigned int L, unsigned int n,
             unsigned int blockLines);
  // Writes line x of the quick mask.
  void Line(int x, ILineData* line, std::recursive_mutex& lock, const CFilterSharedState* aborted);
  // Lets go of the renderer, the file and the buffer.
  void Release();

  unsigned int blockLines() const { return R_; }

 private:
  void renderBlock(int first, int count);
  void mapBlock(int first, int count);
  // Whether pixel k of line x (in the current block) belongs to the fill.
  bool inside(int x, unsigned int k) const;

  int mode_ = 0;
  bool inFile_ = false;
  unsigned int colour_ = 0, threshold_ = 0;
  unsigned int L_ = 0, R_ = 0;
  ComPtr<IBlockRenderer> renderer_;
  ComPtr<IMemMappedFile> file_;
  const unsigned char* fileBlock_ = nullptr;
  std::unique_ptr<unsigned int[]> buffer_;
  BlockTurns turns_;
};

}  // namespace veyra::colorinfo
