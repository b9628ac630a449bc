#pragma once
// The checks of a range that an engine reads or writes without wrapping: a negative start
// or count, or a range that ends past the line, is refused with error 3 before anything is
// touched.
#include <cstdint>
#include <utility>

#include "engines/lineops/frame/line_access.h"
#include "framework/veyra_exception.h"

namespace veyra::lineops::stepper {

inline void requireRange(std::int64_t start, std::int64_t count, std::uint32_t length) {
  if (start < 0 || count < 0 || start + count > std::int64_t{length}) VEYRA_THROW(CVeyraException::Unexpected);
}

// A 32-bit source range mapped into a destination range of T pixels: both lines of those
// widths, both ranges inside their lines, both lines expanded; the first pixel of each.
template <class T>
std::pair<const std::uint32_t*, T*> openMappedRanges(ILineData* src, int srcStart, ILineData* dst, int dstStart,
                                                     int pixels) {
  lineops::requireWidth(src, 4);
  lineops::requireWidth(dst, sizeof(T));
  requireRange(srcStart, pixels, lineops::requireSoundToRead(src).length);
  requireRange(dstStart, pixels, lineops::requireSoundToRead(dst).length);
  VEYRA_CHECK(src->Uncompress(), src);
  VEYRA_CHECK(dst->Uncompress(), dst);
  return {static_cast<const std::uint32_t*>(lineops::readStateOf(src).buffer) + srcStart,
          static_cast<T*>(lineops::stateOf(dst).buffer) + dstStart};
}

}  // namespace veyra::lineops::stepper
