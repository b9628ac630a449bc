#pragma once
// A column-major plane in a memory-mapped file, visited in views of whole columns: a view
// never holds more than the columns its limit allows, so a plane far larger than memory
// is walked a chunk at a time.
#include <unistd.h>
#include <algorithm>
#include <cstdint>

#include "error_numbers.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/veyra_exception.h"

namespace veyra::zonecraft {

// Columns per view: at least one, however tall the column; error 6 for an empty plane.
inline std::uint64_t columnsPerView(std::uint64_t width, std::uint64_t height, std::uint64_t limitElements) {
  if (width == 0 || height == 0) VEYRA_THROW(err::NotAvailable);
  return std::max<std::uint64_t>(1, std::min(width * height, limitElements) / height);
}

class MappedColumns {
 public:
  MappedColumns(IMemMappedFile* file, std::uint64_t columnBytes, std::uint64_t perView)
      : file_(file), columnBytes_(columnBytes), perView_(perView) {}

  // fn(column, first byte of the column) for count columns from first.
  template <class Fn>
  void forColumns(std::uint64_t first, std::uint64_t count, Fn&& fn) const {
    static const auto granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    while (count > 0) {
      const std::uint64_t k = std::min(count, perView_);
      const std::uint64_t o = first * columnBytes_;
      const std::uint64_t s = o / granularity * granularity;
      if (!file_->MapViewOfFile(FILE_MAP_WRITE, s, static_cast<unsigned long>(columnBytes_ * k + o - s))) {
        file_->UnmapViewOfFile();
        VEYRA_THROW(err::MappingFailed);
      }
      auto* base = static_cast<unsigned char*>(file_->GetBuffer()) + (o - s);
      for (std::uint64_t i = 0; i < k; ++i) fn(first + i, base + i * columnBytes_);
      first += k;
      count -= k;
    }
  }

 private:
  IMemMappedFile* file_;
  std::uint64_t columnBytes_, perView_;
};

}  // namespace veyra::zonecraft
