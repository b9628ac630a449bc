#include "engines/repeater/column_share_p.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "framework/veyra_exception.h"

namespace veyra::repeater {

namespace {

// The slot of a column being made: no pixels yet.
unsigned char* const kMaking = reinterpret_cast<unsigned char*>(alignof(std::max_align_t));

}  // namespace

class ColumnShare::Lane {
 public:
  explicit Lane(std::int64_t columns)
      : columns_(columns),
        slots_(new std::atomic<unsigned char*>[static_cast<std::size_t>(columns)]),
        runs_(new Run[static_cast<std::size_t>(runCount())]) {}
  // Empty, for key: a lane of another frame is used again with its memory.
  void reset(const ColumnLaneKey& key) {
    key_ = key;
    next_ = nullptr;
    for (std::int64_t i = 0; i < columns_; ++i)
      slots_[static_cast<std::size_t>(i)].store(nullptr, std::memory_order_relaxed);
    for (std::int64_t i = 0; i < runCount(); ++i)
      runs_[static_cast<std::size_t>(i)].reader.store(nullptr, std::memory_order_relaxed);
  }
  const ColumnLaneKey& key() const { return key_; }
  std::int64_t columns() const { return columns_; }
  bool is(const ColumnLaneKey& key, std::int64_t columns) const { return columns_ == columns && key_ == key; }
  std::atomic<unsigned char*>& slot(std::int64_t column) {
    if (column < 0 || column >= columns_) VEYRA_THROW(CVeyraException::Unexpected);
    return slots_[static_cast<std::size_t>(column)];
  }
  // The read that began the run of a column (inside the lane).
  std::atomic<const void*>& run(std::int64_t column) { return runs_[static_cast<std::size_t>(column / kRun)].reader; }
  // The lane made before this one in the frame: the lanes form a list that reads walk without a lock.
  Lane* next_ = nullptr;

 private:
  std::int64_t runCount() const { return (columns_ + kRun - 1) / kRun; }

  ColumnLaneKey key_;
  const std::int64_t columns_;
  std::unique_ptr<std::atomic<unsigned char*>[]> slots_;
  // A cache line each: the threads begin runs side by side.
  struct alignas(64) Run {
    std::atomic<const void*> reader{nullptr};
  };
  std::unique_ptr<Run[]> runs_;
};

ColumnShare::ColumnShare(const void* owner, std::uint64_t writes) : owner_(owner), writes_(writes) {}

ColumnShare::~ColumnShare() {
  for (std::atomic<unsigned char*>& b : blocks_)
    if (unsigned char* p = b.load()) ::operator delete[](p, std::align_val_t{64});
}

void ColumnShare::renew(std::uint64_t writes) {
  writes_ = writes;
  for (std::unique_ptr<Lane>& l : lanes_) spare_.push_back(std::move(l));
  lanes_.clear();
  newest_.store(nullptr);
  used_.store(0);
}

unsigned char* ColumnShare::room(std::int64_t bytes, Room& mine) {
  // Whole cache lines, so that two columns made on two threads never share one.
  bytes = (bytes + 63) / 64 * 64;
  if (bytes > mine.left) {
    // A piece of its own for each read: the reads do not meet at one counter for every column.
    const std::int64_t piece = std::max(bytes, kPiece);
    mine.at = piece <= kBlock ? take(piece) : nullptr;
    mine.left = mine.at ? piece : 0;
    if (!mine.at) return nullptr;
  }
  unsigned char* p = mine.at;
  mine.at += bytes;
  mine.left -= bytes;
  return p;
}

unsigned char* ColumnShare::take(std::int64_t bytes) {
  for (;;) {
    const std::int64_t at = used_.fetch_add(bytes, std::memory_order_relaxed);
    const std::int64_t block = at / kBlock;
    if (block >= kBlocks) return nullptr;
    // A column never straddles two blocks: the rest of this one is left.
    if ((at + bytes - 1) / kBlock != block) continue;
    std::atomic<unsigned char*>& b = blocks_[static_cast<std::size_t>(block)];
    unsigned char* p = b.load(std::memory_order_acquire);
    if (!p) {
      std::lock_guard g(blocksLock_);
      p = b.load(std::memory_order_acquire);
      if (!p) {
        p = new (std::align_val_t{64}, std::nothrow) unsigned char[kBlock];
        if (!p) return nullptr;
        b.store(p, std::memory_order_release);
      }
    }
    return p + (at - block * kBlock);
  }
}

ColumnShare::Lane* ColumnShare::find(Lane* from, const ColumnLaneKey& key, std::int64_t columns) {
  for (Lane* l = from; l; l = l->next_)
    if (l->is(key, columns)) return l;
  return nullptr;
}

ColumnShare::Lane* ColumnShare::lane(const ColumnLaneKey& key, std::int64_t columns) {
  if (columns < 1 || columns > kWidestLane) return nullptr;
  // The tiles of a frame begin together and look up their lanes at once: a lane that exists is
  // found without a lock, and a new one is emptied outside it.
  if (Lane* l = find(newest_.load(std::memory_order_acquire), key, columns)) return l;
  std::unique_ptr<Lane> made;
  {
    std::lock_guard g(lanesLock_);
    const auto spare =
        std::find_if(spare_.begin(), spare_.end(), [&](const auto& l) { return l->columns() == columns; });
    if (spare != spare_.end()) {
      made = std::move(*spare);
      spare_.erase(spare);
    }
  }
  if (!made) made = std::make_unique<Lane>(columns);
  made->reset(key);
  std::lock_guard g(lanesLock_);
  if (Lane* l = find(newest_.load(std::memory_order_relaxed), key, columns)) {
    spare_.push_back(std::move(made));
    return l;
  }
  made->next_ = newest_.load(std::memory_order_relaxed);
  newest_.store(made.get(), std::memory_order_release);
  lanes_.push_back(std::move(made));
  return lanes_.back().get();
}

ColumnShare::Claim ColumnShare::claim(Lane& lane, std::int64_t column, const void* reader) {
  std::atomic<unsigned char*>& slot = lane.slot(column);
  unsigned char* p = slot.load(std::memory_order_acquire);
  if (p == kMaking) return {Take::Later, nullptr};
  if (p) return {Take::Ready, p};
  if (used_.load(std::memory_order_relaxed) >= kBudget) return {Take::Alone, nullptr};
  if (reader) {
    // Read before it is written: a run's own reader finds itself there for every column.
    std::atomic<const void*>& run = lane.run(column);
    // A lost exchange leaves in began the read that won the run.
    const void* began = run.load(std::memory_order_acquire);
    if (!began) run.compare_exchange_strong(began, reader, std::memory_order_acq_rel);
    if (began && began != reader) return {Take::Later, nullptr};
  }
  if (slot.compare_exchange_strong(p, kMaking, std::memory_order_acq_rel)) return {Take::Make, nullptr};
  return p == kMaking ? Claim{Take::Later, nullptr} : Claim{Take::Ready, p};
}

const unsigned char* ColumnShare::publish(Lane& lane, std::int64_t column, const void* pixels, std::size_t bytes,
                                          Room& mine) {
  unsigned char* kept = room(static_cast<std::int64_t>(bytes), mine);
  // No room: the column is given back and the caller keeps its own pixels.
  if (!kept) {
    abandon(lane, column);
    return nullptr;
  }
  std::memcpy(kept, pixels, bytes);
  lane.slot(column).store(kept, std::memory_order_release);
  return kept;
}

void ColumnShare::abandon(Lane& lane, std::int64_t column) noexcept {
  if (column < 0 || column >= lane.columns()) return;
  lane.slot(column).store(nullptr, std::memory_order_release);
}

ColumnShare::Claim ColumnShare::await(Lane& lane, std::int64_t column) {
  // A column being made is a scaling away: the reader yields until it is there, or until its
  // maker gave it up and this read claims it.
  for (;;) {
    const Claim c = claim(lane, column, nullptr);
    if (c.take != Take::Later) return c;
    std::this_thread::yield();
  }
}

}  // namespace veyra::repeater
