#pragma once
// Dilation while scaling: each destination pixel takes the strongest non-zero pixel within
// the frame distance of its scaled position, searched over a block of source lines centred
// on the current one. The rows are the lines' pixel arrays, or, for compressed lines, their
// decoded window of columns; the repeat wraps every row at its last position.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/lineops/frame/line_access.h"
#include "position_table_p.h"

namespace veyra::lineops::scaler {

// What one call searches with, checked by the caller.
struct FrameSearch {
  std::uint32_t h = 0;  // frame distance; the block has 2h + 1 lines
  std::uint32_t F = 0;  // the distance table's radius, at least h
  const int* distances = nullptr;
  std::uint32_t S = 0;         // pixels of every line
  std::int64_t dropShift = 0;  // d1 - d2, for lines from changeIndex on
  std::int64_t changeIndex = INT32_MAX;
  bool flat = false;
};

template <class T>
class FrameRows {
 public:
  // Points the rows at the lines: their pixel arrays, or the decoded columns lo .. hi of
  // compressed lines (the whole line when the frame leaves it or the drop changes).
  void take(ILineData** lines, const FrameSearch& fs, const PositionTable& table) {
    const std::uint32_t n = 2 * fs.h + 1;
    rows_.assign(n, nullptr);
    if (!lineops::isCompressed(lines[0])) {
      lo_ = 0;
      last_ = fs.S - 1;
      for (std::uint32_t k = 0; k < n; ++k) rows_[k] = static_cast<const T*>(lineops::readStateOf(lines[k]).buffer);
      return;
    }
    std::int64_t lo = std::int64_t{table.min()} - fs.h, hi = std::int64_t{table.max()} + fs.h;
    if (lo < 0 || hi >= fs.S || fs.changeIndex != INT32_MAX) {
      lo = 0;
      hi = fs.S - 1;
    }
    const auto w = static_cast<std::uint32_t>(hi - lo + 1);
    if (buffers_.size() != n || capacity_ < w) {
      buffers_.clear();
      for (std::uint32_t k = 0; k < n; ++k) buffers_.push_back(std::make_unique<T[]>(w));
      capacity_ = w;
    }
    lo_ = static_cast<std::uint32_t>(lo);
    // The row ends at the window, not at the buffer, which an earlier call may have made larger.
    last_ = w - 1;
    for (std::uint32_t k = 0; k < n; ++k) {
      VEYRA_CHECK(lines[k]->GetUncompressedPart(lo_, buffers_[k].get(), 0, w), lines[k]);
      rows_[k] = buffers_[k].get();
    }
  }

  // The offsets of each row (0 .. 2h) whose distance is at most h: the table is read once
  // per call, not once per pixel.
  void takeDistances(const FrameSearch& fs) {
    const std::int64_t h = fs.h, side = 2 * std::int64_t{fs.F} + 1;
    offsets_.assign(2 * fs.h + 1, {});
    for (std::int64_t j = -h; j <= h; ++j) {
      const int* q = fs.distances + (fs.F + j) * side + fs.F - h;
      for (std::uint32_t m = 0; m <= 2 * fs.h; ++m)
        if (q[m] <= h) offsets_[static_cast<std::size_t>(j + h)].push_back(m);
    }
  }

  // The frame's value for the scaled position `column`: the largest pixel (0 is no ink and
  // never the largest), or, flat, the full value wherever any pixel is not 0.
  T search(const FrameSearch& fs, std::int32_t column, T full) const {
    const std::int64_t h = fs.h;
    T v = 0, any = 0;
    for (std::int64_t k = 0; k <= 2 * h; ++k) {
      std::int64_t x = std::int64_t{column} - h;
      if (k >= fs.changeIndex) x += fs.dropShift;
      if (x < 0 || x >= fs.S) x = lineops::wrapInto(x, fs.S);
      const std::uint32_t p = static_cast<std::uint32_t>(x) - lo_;
      const T* row = rows_[static_cast<std::size_t>(k)];
      const std::vector<std::uint32_t>& offsets = offsets_[static_cast<std::size_t>(k)];
      if (std::uint64_t{p} + 2 * fs.h <= last_) {
        const T* at = row + p;
        for (const std::uint32_t m : offsets) {
          v = std::max(v, at[m]);
          any |= at[m];
        }
        continue;
      }
      // The row wraps round the repeat at its last position, more than once when the
      // frame is wider than the line.
      for (const std::uint32_t m : offsets) {
        const std::uint64_t at = (std::uint64_t{p} + m) % (std::uint64_t{last_} + 1);
        v = std::max(v, row[at]);
        any |= row[at];
      }
    }
    return fs.flat ? (any ? full : T{0}) : v;
  }

 private:
  std::vector<const T*> rows_;
  std::vector<std::vector<std::uint32_t>> offsets_;
  std::vector<std::unique_ptr<T[]>> buffers_;
  std::uint32_t capacity_ = 0, lo_ = 0, last_ = 0;
};

}  // namespace veyra::lineops::scaler
