#pragma once
// The scaled columns of one frame of a view, shared by the block reads of its tiles. A view
// wider than the repeat shows each column several times, in tiles that the pipeline renders
// on several threads at once: the first read that needs a column borrows, scales and keeps
// it here, the others take its pixels. A read that finds a column still being made by
// another goes on with its next columns and takes that one at its end, so reads meeting the
// same columns at the same time split the making between them instead of waiting in turn.
// What a share holds is what the columns were when they were read: it lives for one frame.
//
// The columns of one model at one row span, zoom and drop form a lane, one slot per column
// of the repeat, claimed and filled without a lock: a frame's tiles take thousands of them.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com_object.h"

struct IColumnShare : IUnknown {
  VEYRA_INTERFACE(IColumnShare, IUnknown, "{5B0E41C2-7A3D-4F6B-9E21-C4D8A1F37B90}")
};

namespace veyra::repeater {

// What the pixels of a model's scaled columns depend on besides the column.
struct ColumnLaneKey {
  unsigned short package = 0;
  unsigned int model = 0;
  int type = 0;
  std::int64_t drop = 0, firstRow = 0, rows = 0;
  std::uint64_t zoom = 0;  // the bits of the row zoom
  bool operator==(const ColumnLaneKey&) const = default;
};

class ColumnShare : public ComObject<ColumnShare, IColumnShare> {
 public:
  // At most this many bytes of pixels are kept; columns beyond are made by each read alone.
  static constexpr std::int64_t kBudget = std::int64_t{96} << 20;
  // A repeat wider than this is not shared: its slots alone would weigh too much.
  static constexpr std::int64_t kWidestLane = std::int64_t{1} << 22;

  class Lane;

  // owner: the repeater that made it; writes: its count of writes and events then.
  ColumnShare(const void* owner, std::uint64_t writes);
  ~ColumnShare() override;
  const void* owner() const { return owner_; }
  std::uint64_t writes() const { return writes_; }
  // Empty again for the next frame, keeping its memory; no read may be using it.
  void renew(std::uint64_t writes);

  // The lane of key for columns [0, columns), made at its first use; null where the repeat
  // is too wide.
  Lane* lane(const ColumnLaneKey& key, std::int64_t columns);

  enum class Take {
    Ready,  // pixels holds the column
    Make,   // the caller makes it and then calls publish or abandon
    Alone,  // the caller makes it for itself: the share is full
    Later,  // another read is making it: await it once the caller's own columns are done
  };
  struct Claim {
    Take take = Take::Alone;
    const unsigned char* pixels = nullptr;
  };
  // What a read does with a column. Reads walking the same columns at once split them by
  // runs: a read that finds a run of columns begun by another read (reader names the read)
  // takes its columns Later, so that they come to it together.
  Claim claim(Lane& lane, std::int64_t column, const void* reader);
  // A read's room for the pixels it keeps, taken from the share a piece at a time.
  struct Room {
    unsigned char* at = nullptr;
    std::int64_t left = 0;
  };
  // The pixels of a column the caller claimed to make, kept for the share's life and handed to
  // every read of it; null, with the column given up, when the share is full. On a failure the
  // caller abandons the column.
  const unsigned char* publish(Lane& lane, std::int64_t column, const void* pixels, std::size_t bytes, Room& mine);
  // A column the caller claimed and did not make (it failed): the next read makes it.
  void abandon(Lane& lane, std::int64_t column) noexcept;
  // A column claimed Later: Ready with its pixels, or Make when nobody is making it.
  Claim await(Lane& lane, std::int64_t column);
  // The columns of a run.
  static constexpr std::int64_t kRun = 64;

 private:
  // The pixels are kept in blocks made once and used again by every frame.
  static constexpr std::int64_t kBlock = std::int64_t{1} << 20;
  static constexpr std::int64_t kBlocks = kBudget / kBlock;
  static constexpr std::int64_t kPiece = std::int64_t{16} << 10;
  // Room for bytes in the read's piece, or null when the share is full.
  unsigned char* room(std::int64_t bytes, Room& mine);
  // bytes (at most a block) of the blocks, or null when they are used up.
  unsigned char* take(std::int64_t bytes);

  static Lane* find(Lane* from, const ColumnLaneKey& key, std::int64_t columns);

  const void* const owner_;
  std::uint64_t writes_;
  std::mutex lanesLock_;
  std::vector<std::unique_ptr<Lane>> lanes_;  // of this frame
  std::vector<std::unique_ptr<Lane>> spare_;  // of frames before, to be used again
  std::atomic<Lane*> newest_{nullptr};
  std::atomic<std::int64_t> used_{0};
  std::mutex blocksLock_;
  std::array<std::atomic<unsigned char*>, kBlocks> blocks_{};
};

}  // namespace veyra::repeater
