// The ordered fills: positions numbered in the order they are visited, the first visited
// with the highest thresholds.
#include "cells_p.h"
#include "raster_maths_p.h"

namespace veyra::screening {

namespace {

// v(k) = 4094 - R(k / s), s = W H c with c the double nearest 1/4094.
class OrderedFill {
 public:
  // Each step of s_ visits lowers the threshold by one: for 65536 entries s_ is about 16.008, so
  // visit 0 gives 4094, visit 16 gives 4093 and the last, 65535, gives 0. A fill must not make
  // noticeably more visits than the cell has entries, or the difference drops below 0 and wraps to
  // a high 16-bit value.
  explicit OrderedFill(Cell& cell) : cell_(cell), s_(static_cast<double>(cell.entries()) * 0.0002442598925256473) {}
  std::uint16_t next() { return static_cast<std::uint16_t>(4094 - roundR(static_cast<double>(k_++) / s_)); }
  void put(std::size_t row, std::size_t column) { cell_.at(row, column) = next(); }
  // Four positions share one value; the counter advances by four.
  void put4(std::size_t r0, std::size_t c0, std::size_t r1, std::size_t c1, std::size_t r2, std::size_t c2,
            std::size_t r3, std::size_t c3) {
    const std::uint16_t v = next();
    // next() has counted one visit. The other three keep the counter equal to the entries written,
    // so the scale still ends at 0.
    k_ += 3;
    cell_.at(r0, c0) = v;
    cell_.at(r1, c1) = v;
    cell_.at(r2, c2) = v;
    cell_.at(r3, c3) = v;
  }

 private:
  Cell& cell_;
  double s_;
  std::uint64_t k_ = 0;
};

}  // namespace

bool CrossLineCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  OrderedFill fill(*cell_);
  const std::int64_t W = W_;
  // Ring i runs clockwise from its top left corner. Each side leaves out corners already numbered,
  // since a second put would overwrite the value and use up a count.
  for (std::int64_t i = 0; i < W / 2; ++i) {
    for (std::int64_t c = i; c <= W - 1 - i; ++c) fill.put(i, c);
    for (std::int64_t r = i + 1; r <= W - 1 - i; ++r) fill.put(r, W - 1 - i);
    for (std::int64_t c = W - 2 - i; c >= i; --c) fill.put(W - 1 - i, c);
    for (std::int64_t r = W - 2 - i; r >= i + 1; --r) fill.put(r, i);
  }
  cell_->finish();
  return true;
}

bool ChessboardCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  OrderedFill fill(*cell_);
  // h splits the square into quadrants, one for each corner's walk. The bounds keep a walk inside
  // its own quadrant, so no entry is numbered twice.
  const std::int64_t W = W_, h = (W + 1) / 2;
  for (std::int64_t i = 0; i < W; ++i) {
    for (std::int64_t k = 0; k <= i; ++k)
      if (i - k < h && k < h) fill.put(i - k, k);
    for (std::int64_t k = 0; k <= i; ++k)
      if (k < h && W - 1 - i + k >= h) fill.put(k, W - 1 - i + k);
    for (std::int64_t k = 0; k <= i; ++k)
      if (W - 1 - i + k >= h && W - 1 - k >= h) fill.put(W - 1 - i + k, W - 1 - k);
    for (std::int64_t k = 0; k <= i; ++k)
      if (W - 1 - k >= h && i - k < h) fill.put(W - 1 - k, i - k);
  }
  cell_->finish();
  return true;
}

bool CrossSymmetricCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  OrderedFill fill(*cell_);
  const std::int64_t W = W_;
  // One pass fills the four nested rings i to i + 3, each put4 writing a position and its three
  // quarter turns. Near the centre the loops of rings that no longer exist run empty.
  for (std::int64_t i = 0; i < W / 2; i += 4) {
    for (std::int64_t j = i; j <= W - 2 - i; ++j) fill.put4(i, j, j, W - 1 - i, W - 1 - i, W - 1 - j, W - 1 - j, i);
    for (std::int64_t j = i + 1; j <= W - 3 - i; ++j)
      fill.put4(j, W - 2 - i, W - 2 - i, W - 1 - j, W - 1 - j, i + 1, i + 1, j);
    for (std::int64_t j = W - 3 - i; j >= i + 3; --j)
      fill.put4(W - 3 - i, j, j, i + 2, i + 2, W - 1 - j, W - 1 - j, W - 3 - i);
    for (std::int64_t j = W - 4 - i; j >= i + 4; --j)
      fill.put4(j, i + 3, i + 3, W - 1 - j, W - 1 - j, W - 4 - i, W - 4 - i, j);
  }
  cell_->finish();
  return true;
}

}  // namespace veyra::screening
