#pragma once
// Rows of a 32-bit colour source blended into a colour row, the alpha taken from the
// source's alpha byte or one for the whole row: a vector form per instruction set, the
// rest of a row in the chunked form of blend_rows_p.h, which gives the same bytes.
#include <cstdint>
#include <type_traits>

#include "funclib/pixel_maths/blend_rows_p.h"
#include "funclib/pixel_maths/grey_rows_p.h"
#include "funclib/pixel_maths/simd_ops_p.h"

namespace veyra::pixel_maths::trc {

// The row with the portable form: alpha(i) as blendRowTRC takes it.
template <class Mix>
inline void rowPortable(std::uint32_t* d, const std::uint32_t* s, unsigned n, unsigned opacity, bool fromSource,
                        unsigned constant) {
  if (fromSource)
    blendRowTRC<Mix>(s, d, n, [s, opacity](unsigned i) { return alphaWide<Mix>(opacity, s[i] >> 24); });
  else
    blendRowTRC<Mix>(s, d, n, [constant](unsigned) { return constant; });
}

#if defined(VEYRA_NUMBREL_SIMD)
#define VEYRA_TRC_KERNEL KernelAvx2
#define VEYRA_TRC_OPS simd::Avx2
#define VEYRA_TRC_GREY grey::KernelAvx2
#define VEYRA_TRC_FN [[gnu::target("avx2"), gnu::always_inline]] static inline
#include "funclib/pixel_maths/trc_kernel_p.h"
#undef VEYRA_TRC_KERNEL
#undef VEYRA_TRC_OPS
#undef VEYRA_TRC_GREY
#undef VEYRA_TRC_FN
#define VEYRA_TRC_KERNEL KernelAvx512
#define VEYRA_TRC_OPS simd::Avx512
#define VEYRA_TRC_GREY grey::KernelAvx512
#define VEYRA_TRC_FN [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] static inline
#include "funclib/pixel_maths/trc_kernel_p.h"
#undef VEYRA_TRC_KERNEL
#undef VEYRA_TRC_OPS
#undef VEYRA_TRC_GREY
#undef VEYRA_TRC_FN

template <class Mix>
[[gnu::target("avx2")]] inline void rowAvx2(std::uint32_t* d, const std::uint32_t* s, unsigned n, unsigned opacity,
                                            bool fromSource, unsigned constant) {
  const unsigned done = KernelAvx2::row<Mix>(d, s, n, opacity, fromSource, constant);
  rowPortable<Mix>(d + done, s + done, n - done, opacity, fromSource, constant);
}

template <class Mix>
[[gnu::target("avx512f,avx512bw")]] inline void rowAvx512(std::uint32_t* d, const std::uint32_t* s, unsigned n,
                                                          unsigned opacity, bool fromSource, unsigned constant) {
  const unsigned done = KernelAvx512::row<Mix>(d, s, n, opacity, fromSource, constant);
  rowAvx2<Mix>(d + done, s + done, n - done, opacity, fromSource, constant);
}

template <class Mix>
[[gnu::target("avx2")]] inline unsigned paintAvx2(std::uint32_t* d, const std::uint8_t* cov, unsigned n,
                                                  unsigned opacity, std::uint32_t colour) {
  return KernelAvx2::paint<Mix>(d, cov, n, opacity, colour);
}

template <class Mix>
[[gnu::target("avx512f,avx512bw")]] inline unsigned paintAvx512(std::uint32_t* d, const std::uint8_t* cov, unsigned n,
                                                                unsigned opacity, std::uint32_t colour) {
  const unsigned done = KernelAvx512::paint<Mix>(d, cov, n, opacity, colour);
  return done + paintAvx2<Mix>(d + done, cov + done, n - done, opacity, colour);
}
#endif

template <class Mix>
inline unsigned paintNone(std::uint32_t*, const std::uint8_t*, unsigned, unsigned, std::uint32_t) {
  return 0;
}

// Paints a colour row through coverage bytes as far as the vector form goes; the caller
// paints the returned count's remainder with the portable form.
using PaintFn = unsigned (*)(std::uint32_t*, const std::uint8_t*, unsigned, unsigned, std::uint32_t);

template <class Mix>
inline PaintFn bestPaint() {
#if defined(VEYRA_NUMBREL_SIMD)
  if (simd::haveAvx512bw()) return &paintAvx512<Mix>;
  if (simd::haveAvx2()) return &paintAvx2<Mix>;
#endif
  return &paintNone<Mix>;
}

using RowFn = void (*)(std::uint32_t*, const std::uint32_t*, unsigned, unsigned, bool, unsigned);

// The widest form this processor runs.
template <class Mix>
inline RowFn bestRow() {
#if defined(VEYRA_NUMBREL_SIMD)
  if (simd::haveAvx512bw()) return &rowAvx512<Mix>;
  if (simd::haveAvx2()) return &rowAvx2<Mix>;
#endif
  return &rowPortable<Mix>;
}

}  // namespace veyra::pixel_maths::trc
