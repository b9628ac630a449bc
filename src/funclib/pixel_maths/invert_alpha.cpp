#include "funclib/pixel_maths/invert_alpha_p.h"

#include "platform/cpu_features.h"

#if defined(VEYRA_NUMBREL_INVERT_AVX2)
#include <immintrin.h>
#endif

namespace veyra::pixel_maths::invert {

void rowPortable(std::uint8_t* v, const std::uint8_t* a, unsigned n) {
  for (unsigned i = 0; i < n; ++i) v[i] = pixel(v[i], a[i]);
}

#if defined(VEYRA_NUMBREL_INVERT_AVX2)
namespace {

#define VEYRA_AVX2_FN [[gnu::target("avx2"), gnu::always_inline]] static inline

// 130560 / a of eight 32-bit lanes from the processor's reciprocal estimate (relative error
// below 1.5 x 2^-12), lowered by 2^-10 and truncated: never above 130560 / a, at most 0.6 x
// 2^-9 of it plus one below.
VEYRA_AVX2_FN __m256i reciprocal(__m256i a) {
  const __m256 scale = _mm256_set1_ps(130560.0f * (1.0f - 1.0f / 1024));
  return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_rcp_ps(_mm256_cvtepi32_ps(a)), scale));
}

// The quotients of sixteen 16-bit lanes where v < a. The estimate v x 128 x r / 2^16 with r
// from reciprocal (saturated to 16 bits where a is 1, and then v is 0) is never above 255 v /
// a and at most 255 x 0.0013 + v / 512 < 1 below, so the exact quotient is the estimate or
// one more: one more where (q + 1) a <= 255 v, a product below 2^16. The widening and
// narrowing stay in 128-bit lanes, so the elements come back in their order.
VEYRA_AVX2_FN __m256i half(__m256i v, __m256i a) {
  const __m256i z = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  const __m256i r =
      _mm256_packus_epi32(reciprocal(_mm256_unpacklo_epi16(a, z)), reciprocal(_mm256_unpackhi_epi16(a, z)));
  __m256i q = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 7), r);
  const __m256i n = _mm256_sub_epi16(_mm256_slli_epi16(v, 8), v);
  const __m256i t1 = _mm256_mullo_epi16(_mm256_add_epi16(q, one), a);
  q = _mm256_sub_epi16(q, _mm256_cmpeq_epi16(_mm256_max_epu16(t1, n), n));
  // At least v + 1.
  return _mm256_max_epu16(q, _mm256_add_epi16(v, one));
}

#undef VEYRA_AVX2_FN

}  // namespace

[[gnu::target("avx2")]] void rowAvx2(std::uint8_t* v, const std::uint8_t* a, unsigned n) {
  const __m256i z = _mm256_setzero_si256(), full = _mm256_set1_epi8(-1);
  unsigned i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i pv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i lo = half(_mm256_unpacklo_epi8(pv, z), _mm256_unpacklo_epi8(av, z));
    const __m256i hi = half(_mm256_unpackhi_epi8(pv, z), _mm256_unpackhi_epi8(av, z));
    __m256i r = _mm256_packus_epi16(lo, hi);
    // 255 where v >= a (the quotient there is at least 255); v itself where a is 0 or 255.
    r = _mm256_or_si256(r, _mm256_cmpeq_epi8(_mm256_max_epu8(pv, av), pv));
    const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi8(av, z), _mm256_cmpeq_epi8(av, full));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + i), _mm256_blendv_epi8(r, pv, keep));
  }
  rowPortable(v + i, a + i, n - i);
}
#endif

RowFn bestRow() {
#if defined(VEYRA_NUMBREL_INVERT_AVX2)
  if (haveAvx512bw()) return &rowAvx512;
  if (haveAvx2()) return &rowAvx2;
#endif
  return &rowPortable;
}

}  // namespace veyra::pixel_maths::invert
