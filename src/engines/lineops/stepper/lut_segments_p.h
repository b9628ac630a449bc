#pragma once
// A compressed segment stream mapped in place through a table: one look-up per run, one
// per literal pixel, the stored values only (the headers stay, so the stream keeps its
// layout). The uniform and whole literal forms are mapped without a walk.
#include <algorithm>
#include <cstdint>

#include "geometry/lines/line_codec.h"

namespace veyra::lineops::stepper {

// Maps the segments that cover the first `pixels` pixels of `used` elements. False when a
// segment reaches past the used elements (or holds no pixel) before they are covered; the
// segments before it are mapped.
template <class T, class Map>
bool mapSegments(T* data, std::uint64_t used, std::uint64_t pixels, Map map) {
  using F = lines::CompressedForm<T>;
  if (pixels == 0 || used == 0) return true;
  if (data[0] == 0) {
    if (used >= 2) data[1] = map(data[1]);
    return true;
  }
  if (data[0] == F::literalFlag) {
    const std::uint64_t n = std::min(pixels, used - 1);
    for (std::uint64_t i = 1; i <= n; ++i) data[i] = map(data[i]);
    return true;
  }
  std::uint64_t off = 0, pos = 0;
  while (pos < pixels) {
    if (off >= used) return false;
    const T h = data[off];
    if (h < F::literalFlag) {
      if (h == 0 || used - off < 2) return false;
      data[off + 1] = map(data[off + 1]);
      pos += h;
      off += 2;
    } else {
      const std::uint64_t n = h & F::countMask;
      if (n == 0 || used - off - 1 < n) return false;
      for (std::uint64_t i = off + 1; i <= off + n; ++i) data[i] = map(data[i]);
      pos += n;
      off += n + 1;
    }
  }
  return true;
}

}  // namespace veyra::lineops::stepper
