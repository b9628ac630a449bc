#pragma once
// The hand-over of blocks of lines between the sub-threads of a block job: the first
// sub-thread whose line lies past the current block produces the next one for all, under
// the command's lock, once every line of the previous block has been counted off.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "platform/event.h"

namespace veyra {
class CFilterSharedState;
}

namespace veyra::colorinfo {

// A block buffer of rendered lines stays below this.
inline constexpr std::uint64_t kBlockBudget = 0x2000000;
// A rendered pixel without colour.
inline constexpr unsigned int kNoColour = 0xFFFFFFFFu;

// The width of a view tile from the memory settings; without one, a wide screen's.
unsigned int ViewTileWidth();
// A renderer of the models of the current view, as the user sees them, without masks.
ComPtr<IBlockRenderer> ViewRenderer(IPattern* design);

class BlockTurns {
 public:
  // A run of W lines in blocks of R. A run that failed or was cancelled may have left its last
  // block unused: the next may be produced at once.
  void Start(unsigned int W, unsigned int R);

  // Makes line x part of the current block: produce(first, count) writes the next block while
  // the lock is held. Throws 4579 when the run was stopped by another sub-thread.
  template <class Produce>
  void Enter(int x, std::recursive_mutex& lock, const CFilterSharedState* aborted, Produce&& produce) {
    while (x > last_.load()) {
      std::lock_guard g(lock);
      if (x <= last_.load()) break;
      Wait(done_, aborted);
      const int first = last_.load() + 1;
      const int count = std::min<int>(first + R_, W_) - first;
      produce(first, count);
      first_.store(first);
      remaining_.store(count);
      last_.store(first + count - 1);
    }
    ThrowIfAborted(aborted);
  }
  // After line work of the current block, also a failed one.
  void CountOff() {
    if (remaining_.fetch_sub(1) <= 1) done_.set();
  }
  int First() const { return first_.load(); }

  // Waits for the event, polling the run's abort flag (4579).
  static void Wait(Event& event, const CFilterSharedState* aborted);
  static void ThrowIfAborted(const CFilterSharedState* aborted);

 private:
  int W_ = 0, R_ = 1;
  std::atomic<int> first_{0};
  std::atomic<int> last_{-1};
  std::atomic<int> remaining_{0};
  // Set while no block is being used: the next may be produced.
  Event done_{Event::Reset::Auto, true};
};

}  // namespace veyra::colorinfo
