#include "funclib/colour_conversion/lab_tables_p.h"

#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/cpu_features.h"

namespace veyra::colour_conversion {

const LabToXyz50& LabToXyz50::instance() {
  static const LabToXyz50 t;
  return t;
}

LabToXyz50::LabToXyz50() {
  const Mat3& m = adapt65To50();
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m_[k][j] = double(m[k][j]);
  for (int L = 0; L < 256; ++L) {
    float lab[3], xyz[3];
    decodeLab8({std::uint8_t(L), 127, 127}, lab);
    LabToXYZ(lab, xyz);
    fy_[L] = (double(lab[0]) + 16) * 0.008620689655172414;
    y_[L] = xyz[1];
    live_[L] = L == 0 ? 0 : 1;
  }
}

void LabToXyz50::row(const std::uint8_t* src, int stride, const int (&offset)[3], std::uint16_t* out, int n) const {
  int i = 0;
#if defined(__x86_64__)
  if (haveAvx2()) {
    i = n & ~3;
    rowAvx2(src, stride, offset, out, i);
  }
#endif
  for (; i < n; ++i) {
    const std::uint8_t* p = src + std::size_t(i) * std::size_t(stride);
    (*this)(p[offset[0]], p[offset[1]], p[offset[2]], out + 3 * i);
  }
}

#if defined(__x86_64__)
// GCC 12's gather intrinsics start from an undefined register and then warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
namespace {

#define VEYRA_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline
// The inverse Lab function of LabToXyz50::g in four lanes.
VEYRA_AVX2 __m256d inverseF(__m256d u) {
  const __m256d cube = _mm256_mul_pd(_mm256_mul_pd(u, u), u);
  const __m256d line = _mm256_max_pd(
      _mm256_mul_pd(_mm256_sub_pd(u, _mm256_set1_pd(0.13793103448275862)), _mm256_set1_pd(0.1284191601386927)),
      _mm256_setzero_pd());
  return _mm256_blendv_pd(line, cube, _mm256_cmp_pd(u, _mm256_set1_pd(0.2068927064827586), _CMP_GT_OQ));
}
// Rounded to float and back, as a float variable of operator() is.
VEYRA_AVX2 __m256d viaFloat(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
VEYRA_AVX2 __m256d times(__m256d a, double b) { return _mm256_mul_pd(a, _mm256_set1_pd(b)); }
// The bytes at offset of four pixels of stride bytes, as four ints; four-byte pixels in one load.
VEYRA_AVX2 __m128i bytesAt(const std::uint8_t* p, int stride, int offset) {
  if (stride == 4) {
    __m128i w;
    std::memcpy(&w, p, 16);
    return _mm_and_si128(_mm_srl_epi32(w, _mm_cvtsi32_si128(8 * offset)), _mm_set1_epi32(0xFF));
  }
  const std::size_t s = std::size_t(stride);
  return _mm_setr_epi32(p[offset], p[s + offset], p[2 * s + offset], p[3 * s + offset]);
}
// Four pixels' X, Y and Z words (0 to 65535 in ints) as twelve interleaved words.
VEYRA_AVX2 void storeTriples(const __m128i (&words)[3], std::uint16_t* out) {
  const __m128i xy = _mm_packus_epi32(words[0], words[1]), zz = _mm_packus_epi32(words[2], words[2]);
  constexpr char o = char(0x80);  // no byte
  const __m128i first =
      _mm_or_si128(_mm_shuffle_epi8(xy, _mm_setr_epi8(0, 1, 8, 9, o, o, 2, 3, 10, 11, o, o, 4, 5, 12, 13)),
                   _mm_shuffle_epi8(zz, _mm_setr_epi8(o, o, o, o, 0, 1, o, o, o, o, 2, 3, o, o, o, o)));
  const __m128i last =
      _mm_or_si128(_mm_shuffle_epi8(xy, _mm_setr_epi8(o, o, 6, 7, 14, 15, o, o, o, o, o, o, o, o, o, o)),
                   _mm_shuffle_epi8(zz, _mm_setr_epi8(4, 5, o, o, o, o, 6, 7, o, o, o, o, o, o, o, o)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8), last);
}
#undef VEYRA_AVX2

}  // namespace

// The steps of operator() in four double lanes, each operation the same IEEE one in the same
// order (no fused multiply-add), so that the words are the same.
[[gnu::target("avx2")]] void LabToXyz50::rowAvx2(const std::uint8_t* src, int stride, const int (&offset)[3],
                                                 std::uint16_t* out, int n) const {
  const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(65535.0);
  for (int i = 0; i < n; i += 4) {
    const std::uint8_t* p = src + std::size_t(i) * std::size_t(stride);
    const __m128i L = bytesAt(p, stride, offset[0]);
    const __m128i centre = _mm_set1_epi32(127);
    const __m128i a = _mm_sub_epi32(bytesAt(p, stride, offset[1]), centre);
    const __m128i b = _mm_sub_epi32(bytesAt(p, stride, offset[2]), centre);
    const __m256d fy = _mm256_i32gather_pd(fy_, L, 8);
    // live_ is 1 but at L = 0, where a mask gives the product's +0 as well.
    const __m256d live = _mm256_castsi256_pd(
        _mm256_cvtepi32_epi64(_mm_xor_si128(_mm_cmpeq_epi32(L, _mm_setzero_si128()), _mm_set1_epi32(-1))));
    const __m256d X =
        viaFloat(_mm256_and_pd(times(inverseF(_mm256_add_pd(fy, times(_mm256_cvtepi32_pd(a), 0.002))), kW65[0]), live));
    const __m256d Z =
        viaFloat(_mm256_and_pd(times(inverseF(_mm256_sub_pd(fy, times(_mm256_cvtepi32_pd(b), 0.005))), kW65[2]), live));
    const __m256d Y = _mm256_cvtps_pd(_mm_i32gather_ps(y_, L, 4));
    __m128i words[3];
    for (int k = 0; k < 3; ++k) {
      const __m256d c =
          viaFloat(_mm256_add_pd(_mm256_add_pd(times(X, m_[k][0]), times(Y, m_[k][1])), times(Z, m_[k][2])));
      const __m256d v = _mm256_add_pd(times(c, 327.68), _mm256_set1_pd(0.5));
      words[k] = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, zero), top));
    }
    storeTriples(words, out + 3 * i);
  }
}
#pragma GCC diagnostic pop
#endif

const Xyz50ToLab& Xyz50ToLab::instance() {
  static const Xyz50ToLab t;
  return t;
}

Xyz50ToLab::Xyz50ToLab() : f_(std::size_t(kRange * kSteps) + 2) {
  const Mat3& m = adapt50To65();
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m_[k][j] = float(double(m[k][j]) * decodeXYZ16(1) / kW65[k]);
  for (std::size_t i = 0; i < f_.size(); ++i) f_[i] = float(labF(double(i) / kSteps));
}

float Xyz50ToLab::farF(float t) { return float(std::cbrt(double(t))); }

}  // namespace veyra::colour_conversion
