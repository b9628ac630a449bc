// The AVX-512 form of undoing the alpha (invert_alpha_p.h): the AVX2 form's arithmetic on
// 64 pixels a step, its selections in mask registers.
#include "funclib/pixel_maths/invert_alpha_p.h"

#if defined(VEYRA_NUMBREL_INVERT_AVX2)
#include <immintrin.h>

namespace veyra::pixel_maths::invert {
namespace {

#define VEYRA_AVX512_FN [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] static inline

// round(65280 / a) of sixteen 32-bit lanes (estimate error below 2^-14). The zero-masked
// forms with every lane set: GCC 12's unmasked ones read an undefined register it warns of.
VEYRA_AVX512_FN __m512i reciprocal(__m512i a) {
  const __mmask16 all = 0xFFFF;
  const __m512 r = _mm512_maskz_rcp14_ps(all, _mm512_maskz_cvtepi32_ps(all, a));
  return _mm512_maskz_cvtps_epi32(all, _mm512_mul_ps(r, _mm512_set1_ps(65280.0f)));
}

// The quotients of 32 16-bit lanes where v < a, the estimate mended by its remainder.
VEYRA_AVX512_FN __m512i half(__m512i v, __m512i a) {
  const __m512i z = _mm512_setzero_si512(), one = _mm512_set1_epi16(1);
  const __m512i r =
      _mm512_packus_epi32(reciprocal(_mm512_unpacklo_epi16(a, z)), reciprocal(_mm512_unpackhi_epi16(a, z)));
  __m512i q = _mm512_mulhi_epu16(_mm512_slli_epi16(v, 8), r);
  const __m512i n = _mm512_sub_epi16(_mm512_slli_epi16(v, 8), v);
  const __m512i t = _mm512_mullo_epi16(q, a);
  const __mmask32 fits = _mm512_cmple_epu16_mask(t, n);
  const __mmask32 up = _mm512_mask_cmple_epu16_mask(fits, _mm512_add_epi16(t, a), n);
  q = _mm512_mask_sub_epi16(q, _knot_mask32(fits), q, one);
  q = _mm512_mask_add_epi16(q, up, q, one);
  return _mm512_max_epu16(q, _mm512_add_epi16(v, one));
}

#undef VEYRA_AVX512_FN

}  // namespace

[[gnu::target("avx512f,avx512bw")]] void rowAvx512(std::uint8_t* v, const std::uint8_t* a, unsigned n) {
  const __m512i z = _mm512_setzero_si512(), full = _mm512_set1_epi8(-1);
  unsigned i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i pv = _mm512_loadu_si512(v + i);
    const __m512i av = _mm512_loadu_si512(a + i);
    const __m512i lo = half(_mm512_unpacklo_epi8(pv, z), _mm512_unpacklo_epi8(av, z));
    const __m512i hi = half(_mm512_unpackhi_epi8(pv, z), _mm512_unpackhi_epi8(av, z));
    __m512i r = _mm512_packus_epi16(lo, hi);
    // 255 where v >= a; v itself where a is 0 or 255.
    r = _mm512_mask_mov_epi8(r, _mm512_cmpge_epu8_mask(pv, av), full);
    const __mmask64 keep = _mm512_cmpeq_epi8_mask(av, z) | _mm512_cmpeq_epi8_mask(av, full);
    _mm512_storeu_si512(v + i, _mm512_mask_mov_epi8(r, keep, pv));
  }
  rowAvx2(v + i, a + i, n - i);
}

}  // namespace veyra::pixel_maths::invert
#endif
