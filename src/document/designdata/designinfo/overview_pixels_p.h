#pragma once
// Pixel helpers the overview's storage and rendering share.
#include <cstddef>
#include <cstdint>

#include "framework/error_numbers.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/colorref.h"

namespace veyra::designdata::overview {

inline std::uint32_t exchangeRedBlue(std::uint32_t p) { return RgbFromColorRef(p, p >> 24); }

// Pixels of an edge x edge square; out of memory (error 1) when their bytes cannot be counted.
inline std::size_t squarePixels(std::uint64_t edge) {
  if (edge && edge > (SIZE_MAX / 4) / edge) VEYRA_THROW(veyra::framework::err::OutOfMemory);
  return static_cast<std::size_t>(edge * edge);
}

}  // namespace veyra::designdata::overview
