#pragma once
// The free space of a design's temporary companion, shared by the models of all its
// packages and guarded by the design lock. Space is taken first-fit from the front and
// given back at the front, so a line that leaves the cache again reuses its old place.
#include <cstdint>
#include <list>
#include <optional>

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
  // Gives a region back at the front; nothing for 0 bytes.
  void giveBack(std::uint64_t position, std::uint64_t bytes);
  // Whether any region has been taken since the last reset.
  bool anyTaken() const;

  const std::list<_TmpFileRegion>& regions() const { return regions_; }
  std::list<_TmpFileRegion>& regions() { return regions_; }

 private:
  std::list<_TmpFileRegion> regions_;
};

}  // namespace veyra::models
