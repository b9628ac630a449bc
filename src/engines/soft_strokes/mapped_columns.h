#pragma once
// A column-major plane in a memory-mapped file, visited in views of whole columns: a view
// never holds more than the columns its limit allows, so a plane far larger than memory
// is walked a chunk at a time.
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "error_numbers.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/veyra_exception.h"

namespace veyra::soft_strokes {

// Columns per view: at least one, however tall the column; error 6 for an empty plane.
inline std::uint64_t columnsPerView(std::uint64_t width, std::uint64_t height, std::uint64_t limitElements) {
  if (width == 0 || height == 0) VEYRA_THROW(err::NotAvailable);
  return std::max<std::uint64_t>(1, std::min(width * height, limitElements) / height);
}

// The modified rectangle of a zone in plane pixels, both ends included.
struct DirtyRect {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  bool empty() const { return minX > maxX || minY > maxY; }
  // Grows by a rectangle, each bound kept inside the plane.
  void grow(int left, int top, int right, int bottom, unsigned int planeW, unsigned int planeH) {
    const auto cx = [&](int v) { return std::clamp(v, 0, static_cast<int>(planeW) - 1); };
    const auto cy = [&](int v) { return std::clamp(v, 0, static_cast<int>(planeH) - 1); };
    minX = cx(std::min(minX, left));
    maxX = cx(std::max(maxX, right));
    minY = cy(std::min(minY, top));
    maxY = cy(std::max(maxY, bottom));
  }
  // The part inside a zone: only that is the zone's to write.
  DirtyRect within(int zoneX, int zoneY, unsigned int zoneW, unsigned int zoneH) const {
    DirtyRect r = *this;
    r.minX = std::max(r.minX, zoneX);
    r.maxX = static_cast<int>(std::min<std::int64_t>(r.maxX, std::int64_t{zoneX} + zoneW - 1));
    r.minY = std::max(r.minY, zoneY);
    r.maxY = static_cast<int>(std::min<std::int64_t>(r.maxY, std::int64_t{zoneY} + zoneH - 1));
    return r;
  }
};

// The first column (row) of a zone of `zone` centred on pos, kept inside a plane of `plane`.
inline int centredZoneStart(int pos, unsigned int zone, unsigned int plane) {
  int start = std::clamp(pos - static_cast<int>(zone / 2), 0, static_cast<int>(plane));
  if (static_cast<std::uint64_t>(start) + zone > plane) start = static_cast<int>(plane - zone);
  return start;
}

// An unnamed file in the temporary folder for a scratch plane (a named one, unlinked at once,
// where the file system has no unnamed files); -1 on failure. Every caller gets its own.
int openScratchFile();

class MappedColumns {
 public:
  MappedColumns(IMemMappedFile* file, std::uint64_t columnBytes, std::uint64_t perView)
      : file_(file), columnBytes_(columnBytes), perView_(perView) {}

  // fn(first column of the band, its column count, its first byte) for the bands of one view
  // each that cover count columns from first.
  template <class Fn>
  void forBands(std::uint64_t first, std::uint64_t count, Fn&& fn) const {
    static const auto granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    while (count > 0) {
      const std::uint64_t k = std::min(count, perView_);
      const std::uint64_t o = first * columnBytes_;
      const std::uint64_t s = o / granularity * granularity;
      if (!file_->MapViewOfFile(FILE_MAP_WRITE, s, static_cast<unsigned long>(columnBytes_ * k + o - s))) {
        file_->UnmapViewOfFile();
        VEYRA_THROW(err::MappingFailed);
      }
      fn(first, k, static_cast<unsigned char*>(file_->GetBuffer()) + (o - s));
      first += k;
      count -= k;
    }
  }

  // fn(column, first byte of the column) for count columns from first.
  template <class Fn>
  void forColumns(std::uint64_t first, std::uint64_t count, Fn&& fn) const {
    forBands(first, count, [&](std::uint64_t from, std::uint64_t k, unsigned char* base) {
      for (std::uint64_t i = 0; i < k; ++i) fn(from + i, base + i * columnBytes_);
    });
  }

 private:
  IMemMappedFile* file_;
  std::uint64_t columnBytes_, perView_;
};

}  // namespace veyra::soft_strokes
