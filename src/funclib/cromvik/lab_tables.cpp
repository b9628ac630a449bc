/*
 * Turns 8-bit Lab pixels into D50 XYZ words and prepares the tables for the way back. What depends
 * on L alone is tabulated for the 256 byte values, which leaves two inverse Lab functions and a
 * matrix product per pixel. row gives whole groups of four to rowAvx2 where AVX2 is present and
 * the rest to operator(); both must yield the same words, so a change to the arithmetic of one has
 * to be made in the other. Both table objects are built on first use and then shared.
 */
#include "funclib/cromvik/lab_tables_p.h"

#include <cmath>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "funclib/cromvik/colour_maths_p.h"
#include "funclib/cromvik/colour_space.h"
#include "platform/cpu_features.h"

namespace veyra::cromvik {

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
    // The factor is 1/116, so this is (L + 16) / 116: byte 255 is L = 100 and gives 1.
    fy_[L] = (double(lab[0]) + 16) * 0.008620689655172414;
    y_[L] = xyz[1];
    // Multiplies X and Z, so that L = 0 is black whatever a and b say. Without it a = 100 would
    // give 0.138 + 0.2 = 0.338, whose cube 0.039 is not zero.
    live_[L] = L == 0 ? 0 : 1;
  }
}

void LabToXyz50::row(const std::uint8_t* src, int stride, const int (&offset)[3], std::uint16_t* out, int n) const {
  int i = 0;
#if defined(__x86_64__)
  if (haveAvx2()) {
    // Rounds down to a multiple of four: for n = 10 the lanes take pixels 0 to 7 and the loop
    // below takes 8 and 9.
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
VEYRA_AVX2 __m256d fromInts(const int* v) {
  return _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(v)));
}
#undef VEYRA_AVX2

}  // namespace

// The steps of operator() in four double lanes, each operation the same IEEE one in the same
// order (no fused multiply-add), so that the words are the same.
[[gnu::target("avx2")]] void LabToXyz50::rowAvx2(const std::uint8_t* src, int stride, const int (&offset)[3],
                                                 std::uint16_t* out, int n) const {
  const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(65535.0);
  // n must be a multiple of four, as row ensures; otherwise the last pass would read and write
  // beyond the run.
  for (int i = 0; i < n; i += 4) {
    alignas(16) int L[4], a[4], b[4];
    for (int j = 0; j < 4; ++j) {
      const std::uint8_t* p = src + std::size_t(i + j) * std::size_t(stride);
      L[j] = p[offset[0]], a[j] = p[offset[1]] - 127, b[j] = p[offset[2]] - 127;
    }
    const __m128i at = _mm_load_si128(reinterpret_cast<const __m128i*>(L));
    // The last argument is the element size in bytes: 8 for these double tables, 4 for the float
    // table y_ below.
    const __m256d fy = _mm256_i32gather_pd(fy_, at, 8), live = _mm256_i32gather_pd(live_, at, 8);
    const __m256d X =
        viaFloat(_mm256_mul_pd(times(inverseF(_mm256_add_pd(fy, times(fromInts(a), 0.002))), kW65[0]), live));
    const __m256d Z =
        viaFloat(_mm256_mul_pd(times(inverseF(_mm256_sub_pd(fy, times(fromInts(b), 0.005))), kW65[2]), live));
    const __m256d Y = _mm256_cvtps_pd(_mm_i32gather_ps(y_, at, 4));
    alignas(16) int words[3][4];
    for (int k = 0; k < 3; ++k) {
      const __m256d c =
          viaFloat(_mm256_add_pd(_mm256_add_pd(times(X, m_[k][0]), times(Y, m_[k][1])), times(Z, m_[k][2])));
      // XYZ 100 is the word 32768, hence 327.68 per unit; the added 0.5 makes the truncation
      // round. 50 gives 16384.5 and then 16384, while 250 gives 81920.5 and is limited to 65535.
      const __m256d v = _mm256_add_pd(times(c, 327.68), _mm256_set1_pd(0.5));
      _mm_store_si128(reinterpret_cast<__m128i*>(words[k]),
                      _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, zero), top)));
    }
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) out[3 * (i + j) + k] = std::uint16_t(words[k][j]);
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
  // Folds the word scale and the division by the white into the matrix, so that raw words times m_
  // give the ratios to white directly.
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m_[k][j] = float(double(m[k][j]) * decodeXYZ16(1) / kW65[k]);
  for (std::size_t i = 0; i < f_.size(); ++i) f_[i] = float(labF(double(i) / kSteps));
}

// A plain cube root without the straight part near zero, so it equals the Lab function only for t
// above about 0.008856.
float Xyz50ToLab::farF(float t) { return float(std::cbrt(double(t))); }

}  // namespace veyra::cromvik
