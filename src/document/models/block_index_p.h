#pragma once
// Which cache block of a model holds the lines from a given first line: an open-addressing
// table for the few blocks of a cache (at most 64), so that a line's look-up, mostly a miss
// while lines are read in turn, costs a probe or two instead of a walk over every block.
// First lines are never negative; at most one block holds a first line.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace veyra::models {

class BlockIndex {
 public:
  // Empty, with room for the given number of blocks.
  void reset(std::size_t blocks) {
    std::size_t size = 4;
    while (size < 2 * blocks) size *= 2;
    table_.assign(size, {});
    mask_ = size - 1;
  }
  // The block holding `first`, -1 without one.
  int find(int first) const {
    if (table_.empty()) return -1;
    for (std::size_t i = home(first);; i = (i + 1) & mask_) {
      if (table_[i].first == first) return table_[i].block;
      if (table_[i].first < 0) return -1;
    }
  }
  void insert(int first, int block) {
    std::size_t i = home(first);
    while (table_[i].first >= 0 && table_[i].first != first) i = (i + 1) & mask_;
    table_[i] = {first, block};
  }
  // Removes `first`; the entries after it in its run move back, so no probe stops short.
  void erase(int first) {
    if (table_.empty()) return;
    std::size_t i = home(first);
    while (table_[i].first != first) {
      if (table_[i].first < 0) return;
      i = (i + 1) & mask_;
    }
    for (std::size_t j = (i + 1) & mask_; table_[j].first >= 0; j = (j + 1) & mask_) {
      const std::size_t h = home(table_[j].first);
      // Entry j may fill the hole at i when its home is not in (i, j], cyclically.
      const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
      if (stays) continue;
      table_[i] = table_[j];
      i = j;
    }
    table_[i] = {};
  }

 private:
  struct Entry {
    int first = -1;
    int block = -1;
  };
  std::size_t home(int first) const { return (static_cast<std::uint32_t>(first) * 2654435761u >> 8) & mask_; }

  std::vector<Entry> table_;
  std::size_t mask_ = 0;
};

}  // namespace veyra::models
