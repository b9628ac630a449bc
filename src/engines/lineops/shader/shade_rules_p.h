#pragma once
// How a source pixel s combines with a destination pixel d that an earlier source already
// wrote. Arithmetic is unsigned 32-bit (sums and products wrap there), results keep the low
// bits of the pixel width. Sub halves the difference and gives 0 where d is not above s;
// within one Do a source pixel of 0 leaves d as it is.
#include <algorithm>
#include <cstdint>

#include "framework/interfaces/line_shader.h"

namespace veyra::line_shader {

enum class SubRule { InDo, Single };

template <class T>
inline T combine(_EOperation op, std::uint32_t d, std::uint32_t s, std::uint32_t maxColour, SubRule sub) {
  switch (op) {
    case Operation_Add: return static_cast<T>((d + s) >> 1);
    case Operation_Sub:
      if (sub == SubRule::InDo && s == 0) return static_cast<T>(d);
      return static_cast<T>(d > s ? (d - s) / 2 : 0);
    case Operation_Mult: return static_cast<T>(s * d / maxColour);
    case Operation_Max: return static_cast<T>(d > s ? d : s);
    case Operation_Min: return static_cast<T>(d < s ? d : s);
    case Operation_Overwrite: break;
  }
  return static_cast<T>(s);
}

// The pixels j of a source of `size` pixels at `offset` that land inside a destination of
// `length` pixels: [first, end), positions in 64 bits so that no offset overflows.
struct Overlap {
  std::uint32_t first = 0, end = 0;
};
inline Overlap overlapOf(std::int64_t offset, std::uint32_t size, std::uint32_t length) {
  const std::int64_t first = offset < 0 ? -offset : 0;
  const std::int64_t end = std::min<std::int64_t>(size, std::int64_t{length} - offset);
  if (end <= first) return {};
  return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end)};
}

}  // namespace veyra::line_shader
