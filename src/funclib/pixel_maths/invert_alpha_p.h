#pragma once
// Undoing the premultiplication of one row of grey values by its alpha row: v x 255 / a
// rounded down, at least v + 1, at most 255; alpha 0 and 255 keep the value. The
// portable form is the formula in integers; the AVX2 and AVX-512 forms divide through the
// processor's reciprocal estimate and mend the quotient by its remainder, so both give the
// exact quotient for every pair.
#include <cstdint>

namespace veyra::pixel_maths::invert {

inline std::uint8_t pixel(unsigned v, unsigned a) {
  if (a == 0 || a == 255) return std::uint8_t(v);
  if (v >= a) return 255;
  const unsigned q = v * 255 / a;
  // q is never below v; v x 255 / a - v < 1 exactly where q is v.
  return std::uint8_t(q > v ? q : v + 1);
}

using RowFn = void (*)(std::uint8_t* v, const std::uint8_t* a, unsigned n);

void rowPortable(std::uint8_t* v, const std::uint8_t* a, unsigned n);
#if defined(__x86_64__) || defined(__i386__)
#define VEYRA_NUMBREL_INVERT_AVX2 1
void rowAvx2(std::uint8_t* v, const std::uint8_t* a, unsigned n);
void rowAvx512(std::uint8_t* v, const std::uint8_t* a, unsigned n);
#endif

// The widest form this processor runs.
RowFn bestRow();

}  // namespace veyra::pixel_maths::invert
