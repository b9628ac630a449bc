#pragma once
// Block jobs of the line pass: the soft frame of the quick mask (job 58) needs the lines
// around a line before it can write it. The first sub-thread that needs a block of lines
// produces it under the command's lock once the previous block is used up; the block is
// divided into one band a sub-thread, and each band is framed by whichever sub-thread
// claims it first, so that no band waits for a sub-thread that gets no line of the block.
// Every size and offset of the buffer is 64-bit.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "block_turns_p.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"

namespace veyra {
class CFilterSharedState;
}

namespace veyra::colorinfo {

struct SoftFrame {
  unsigned short quickMask = 0;  // package 0's quick mask
  unsigned short copy = 0;       // the temporary copy the bands are read from
  int signedDistance = 0;        // > 0 grows, otherwise shrinks by its absolute value
};

class BlockPass {
 public:
  // A run's layout: W lines of L pixels, n sub-threads; blockLines caps the lines of a block
  // (0: as the buffer allows). Error 6 for a design without lines or pixels; error 1 when the
  // buffer cannot hold one line a sub-thread.
  void Start(const SoftFrame& job, unsigned int W, unsigned int L, unsigned int n, unsigned int blockLines);
  // Writes line x of the quick mask; aborted reads the run's abort flag.
  void SoftFrameLine(IPattern* design, std::recursive_mutex& lock, int x, ILineData* line,
                     const CFilterSharedState* aborted);
  // Lets go of the buffer after the run.
  void Release();

  unsigned int blockLines() const { return R_; }

 private:
  struct Band {
    std::atomic<int> state{2};  // 0 to frame, 1 being framed, 2 framed or empty
    int first = 0, last = -1;   // design lines of the band
    std::unique_ptr<Event> framed;
  };
  void produce(IPattern* design, int first, int count);
  void frame(std::size_t b, const CFilterSharedState* aborted);
  unsigned char* band(std::size_t b, bool framed);
  // The index of the band that holds line x, framed.
  std::size_t bandOf(int x, const CFilterSharedState* aborted);

  SoftFrame job_;
  unsigned int W_ = 0, L_ = 0, n_ = 1, R_ = 0, d_ = 0;
  std::size_t bandLines_ = 0, bandLineLength_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  std::unique_ptr<int[]> table_;
  std::vector<std::unique_ptr<Band>> bands_;
  BlockTurns turns_;
};

}  // namespace veyra::colorinfo
