#pragma once
// The free space of a design's temporary companion, shared by the models of all its
// packages. Space is taken first-fit from the front and given back at the front, so a line
// that leaves the cache again reuses its old place. A design of many lines gives back as
// many regions: the first that fits is found in logarithmic time, not by walking them all.
//
// While the tag companion describes the lines in the temporary companion, space given back
// is held and not handed out again: the line tables in the tag companion still point at it,
// and a program that dies before it writes them again must leave those lines intact.
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace veyra::models {

struct _TmpFileRegion {
  std::uint64_t ui64Position = 0;
  std::uint64_t ui64Size = 0;  // bytes
};

class TmpFreeList {
 public:
  // The whole file but its first byte is free (position 0 means "never stored").
  static constexpr _TmpFileRegion kInitial{1, 0x7FFFFFFFFFFFFFFEull};

  TmpFreeList() { reset(); }
  void reset();
  // The position of `bytes` free bytes, taken out of the first region large enough;
  // empty regions met on the way are dropped. None when no region fits.
  std::optional<std::uint64_t> take(std::uint64_t bytes);
  // Gives a region back at the front (held while the tag companion describes it); nothing
  // for 0 bytes.
  void giveBack(std::uint64_t position, std::uint64_t bytes);
  // Whether any region has been taken since the last reset.
  bool anyTaken() const;
  // Takes every free byte below end out of use: lines a recovered tag companion points at.
  void takeBelow(std::uint64_t end);

  // The tag companion is about to describe the current places: space held until now is set
  // apart for the end of that write, space given back from now on is held.
  void companionWriting();
  // The description written by companionWriting() stands on the disk (described true): the
  // space set apart is free again. A failed write (false) keeps it held.
  void companionWritten(bool described);
  // The tag companion no longer describes anything: all held space is free.
  void companionEmptied();

  // The free regions that are not empty, front first.
  std::vector<_TmpFileRegion> regions() const;
  std::size_t heldRegions() const;

 private:
  void freeAll(std::vector<_TmpFileRegion>& from);
  void pushFront(const _TmpFileRegion& r);
  void setSize(std::size_t slot, std::uint64_t bytes);
  void rebuild(std::size_t capacity);
  // The slot of the region nearest the front with at least `bytes` bytes, or none.
  std::optional<std::size_t> firstFitting(std::uint64_t bytes) const;

  mutable std::mutex mutex_;  // a leaf: callers may hold the design lock
  // The regions from the back of the list to its front, so a region given back at the front
  // is appended; an emptied region stays as an empty slot until the slots are compacted.
  std::vector<_TmpFileRegion> slots_;
  // The largest size under each node of a complete binary tree over the slots (leaves at
  // capacity_ + slot), searched from the front end for the first fit.
  std::vector<std::uint64_t> largest_;
  std::size_t capacity_ = 0;
  std::size_t live_ = 0;  // slots that are not empty
  bool holding_ = false;
  std::vector<_TmpFileRegion> held_, settingFree_;
};

}  // namespace veyra::models
