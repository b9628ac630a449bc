#pragma once
// Row kernels of the blends into grey planes and of the alpha products, in a portable
// per-pixel form (the formula itself) and vector forms that give the same values for
// every input: 8-bit pixels in 16-bit arithmetic, 16-bit pixels in 32-bit products.
// Division by 255 is done exactly without dividing: floor(n / 255) is
// (n + 1 + ((n + 1) >> 8)) >> 8 below 65535, and for the 24-bit products of 16-bit
// pixels q = (y + (y >> 8) + (y >> 16)) >> 8 is at most one short, which one compare of
// the remainder y - 255 q mends.
#include <cstdint>
#include <type_traits>

#include "funclib/pixel_maths/pixel_rect_p.h"
#include "funclib/pixel_maths/simd_ops_p.h"

namespace veyra::pixel_maths::grey {

// Where a pixel's alpha comes from.
enum class Alpha { Opacity, Coverage, Scaled };

// What a row does to each pixel d with source s and coverage byte c:
//   cov = c, or 255 where nonzero (flat); then 255 - cov (invert);
//   a   = opacity | cov | Mix::alpha(opacity, cov);
//   v   = Mix::mix(fromZero ? 0 : d, s, a); nonzero v becomes `full` (twoLevel);
//   where skipZero and s == 0 the pixel keeps d.
// Without a source row every s is `value`; without a coverage row c is 0.
struct Row {
  Alpha alpha = Alpha::Opacity;
  unsigned opacity = 255;
  unsigned value = 0;
  unsigned full = 255;
  bool invert = false, flat = false, fromZero = false, twoLevel = false, skipZero = false;
};

template <class Mix, class P>
inline P blendPixel(P d, P s, std::uint8_t c, const Row& r) {
  int cov = r.flat ? (c ? 255 : 0) : int(c);
  if (r.invert) cov = 255 - cov;
  const int a = r.alpha == Alpha::Opacity    ? int(r.opacity)
                : r.alpha == Alpha::Coverage ? cov
                                             : Mix::alpha(int(r.opacity), cov);
  int v = Mix::mix(r.fromZero ? 0 : int(d), int(s), a);
  if (r.twoLevel && v != 0) v = int(r.full);
  if (r.skipZero && s == 0) v = d;
  return P(v);
}

// Pixels [from, n) one at a time.
template <class Mix, class P>
inline void blendRowFrom(P* d, const P* s, const std::uint8_t* c, unsigned from, unsigned n, const Row& r) {
  for (unsigned i = from; i < n; ++i)
    d[i] = blendPixel<Mix>(d[i], s ? s[i] : P(r.value), c ? c[i] : std::uint8_t(0), r);
}

template <class Mix, class P>
inline void blendRowPortable(P* d, const P* s, const std::uint8_t* c, unsigned n, const Row& r) {
  blendRowFrom<Mix>(d, s, c, 0, n, r);
}

#if defined(VEYRA_NUMBREL_SIMD)
#define VEYRA_GREY_KERNEL KernelSse2
#define VEYRA_GREY_OPS simd::Sse2
#define VEYRA_GREY_FN static inline __attribute__((always_inline))
#include "funclib/pixel_maths/grey_kernel_p.h"
#undef VEYRA_GREY_KERNEL
#undef VEYRA_GREY_OPS
#undef VEYRA_GREY_FN
#define VEYRA_GREY_KERNEL KernelAvx2
#define VEYRA_GREY_OPS simd::Avx2
#define VEYRA_GREY_FN [[gnu::target("avx2"), gnu::always_inline]] static inline
#include "funclib/pixel_maths/grey_kernel_p.h"
#undef VEYRA_GREY_KERNEL
#undef VEYRA_GREY_OPS
#undef VEYRA_GREY_FN
#define VEYRA_GREY_KERNEL KernelAvx512
#define VEYRA_GREY_OPS simd::Avx512
#define VEYRA_GREY_FN [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] static inline
#include "funclib/pixel_maths/grey_kernel_p.h"
#undef VEYRA_GREY_KERNEL
#undef VEYRA_GREY_OPS
#undef VEYRA_GREY_FN

template <class Mix, class P>
inline void blendRowSse2(P* d, const P* s, const std::uint8_t* c, unsigned n, const Row& r) {
  unsigned done;
  if constexpr (sizeof(P) == 1)
    done = KernelSse2::bytes<Mix>(d, s, c, n, r);
  else
    done = KernelSse2::words(d, s, c, n, r);
  blendRowFrom<Mix>(d, s, c, done, n, r);
}

template <class Mix, class P>
[[gnu::target("avx2")]] inline void blendRowAvx2(P* d, const P* s, const std::uint8_t* c, unsigned n, const Row& r) {
  unsigned done;
  if constexpr (sizeof(P) == 1)
    done = KernelAvx2::bytes<Mix>(d, s, c, n, r);
  else
    done = KernelAvx2::words(d, s, c, n, r);
  blendRowFrom<Mix>(d, s, c, done, n, r);
}

template <class Mix, class P>
[[gnu::target("avx512f,avx512bw")]] inline void blendRowAvx512(P* d, const P* s, const std::uint8_t* c, unsigned n,
                                                               const Row& r) {
  unsigned done;
  if constexpr (sizeof(P) == 1)
    done = KernelAvx512::bytes<Mix>(d, s, c, n, r);
  else
    done = KernelAvx512::words(d, s, c, n, r);
  // The rest in the AVX2 form, then one by one.
  blendRowAvx2<Mix>(d + done, s ? s + done : nullptr, c ? c + done : nullptr, n - done, r);
}
#endif

template <class P>
using RowFn = void (*)(P*, const P*, const std::uint8_t*, unsigned, const Row&);

// The widest form this processor runs.
template <class Mix, class P>
inline RowFn<P> bestRow() {
  static_assert(sizeof(P) == 1 || std::is_same_v<Mix, PlainMix>, "16-bit pixels blend plain only");
#if defined(VEYRA_NUMBREL_SIMD)
  if (simd::haveAvx512bw()) return &blendRowAvx512<Mix, P>;
  if (simd::haveAvx2()) return &blendRowAvx2<Mix, P>;
  return &blendRowSse2<Mix, P>;
#else
  return &blendRowPortable<Mix, P>;
#endif
}

// A rectangle's corner in a plane of row length w; a null plane has no rows.
template <class T>
struct Plane {
  T* data;
  unsigned w, x, y;
  T* row(unsigned r) const { return data ? at(data, w, x, y, r) : nullptr; }
};

// The best row form over the clipped rectangle c.
template <class Mix, class P>
inline void blendRect(const Clip& c, Plane<P> dst, Plane<const P> src, Plane<const std::uint8_t> cov, const Row& r) {
  const RowFn<P> row = bestRow<Mix, P>();
  for (unsigned y = 0; y < c.rows; ++y) row(dst.row(y), src.row(y), cov.row(y), c.cols, r);
}

}  // namespace veyra::pixel_maths::grey
