#pragma once
// Per-byte tables of the packed conversions between 8-bit Lab (D65/10) and the display
// transforms' 16-bit XYZ relative to D50, so that a pixel costs a few loads and adds
// instead of cube roots and double-precision adaptation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace veyra::colour_conversion {

// Lab8 to XYZ16 (D50) by the steps of LabToXYZ, adapt() and encodeXYZ16, with their
// roundings: f(Y) and Y from a table by L, X and Z from f(Y) and the chroma bytes. Cubes
// in registers beat tables over two bytes, which random pixels would miss in the cache.
class LabToXyz50 {
 public:
  static const LabToXyz50& instance();

  void operator()(std::uint8_t L, std::uint8_t a, std::uint8_t b, std::uint16_t* out) const {
    const double fy = fy_[L], live = live_[L];  // L = 0 is black whatever a and b are
    const float X = float(g(fy + (int(a) - 127) * 0.002) * kW65[0] * live);
    const float Z = float(g(fy - (int(b) - 127) * 0.005) * kW65[2] * live);
    const float Y = y_[L];
    for (int k = 0; k < 3; ++k) {
      const float c = float(m_[k][0] * X + m_[k][1] * Y + m_[k][2] * Z);
      out[k] = word(double(c) * 327.68 + 0.5);
    }
  }

  // n pixels of stride bytes whose L, a and b bytes lie at the offsets, to n XYZ16 triples:
  // the same words as n calls, four pixels at a time where the processor runs AVX2.
  void row(const std::uint8_t* src, int stride, const int (&offset)[3], std::uint16_t* out, int n) const;

 private:
  LabToXyz50();
  // The inverse Lab function, both branches computed so that random pixels need no jump.
  // The compiler turns the selects and clamps of plain C++ into jumps, which random pixels
  // mispredict about every other time: they are spelled as SSE2 instructions instead.
  static double g(double u) {
    const double cube = u * u * u;
    const double line = (u - 0.13793103448275862) * 0.1284191601386927;
#if defined(__SSE2__)
    const __m128d past = _mm_cmpgt_sd(_mm_set_sd(u), _mm_set_sd(0.2068927064827586));
    const __m128d low = _mm_max_sd(_mm_set_sd(line), _mm_setzero_pd());
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(past, _mm_set_sd(cube)), _mm_andnot_pd(past, low)));
#else
    return u > 0.2068927064827586 ? cube : std::max(0.0, line);
#endif
  }
  // v clamped to 0..65535 and truncated.
  static std::uint16_t word(double v) {
#if defined(__SSE2__)
    return std::uint16_t(_mm_cvttsd_si32(_mm_min_sd(_mm_max_sd(_mm_set_sd(v), _mm_setzero_pd()), _mm_set_sd(65535.0))));
#else
    return std::uint16_t(std::min(std::max(v, 0.0), 65535.0));
#endif
  }

  void rowAvx2(const std::uint8_t* src, int stride, const int (&offset)[3], std::uint16_t* out, int n) const;

  double m_[3][3];
  double fy_[256], live_[256];
  float y_[256];
};

// XYZ16 (D50) to Lab8 (D65): the adaptation with the decoding and the white folded into
// one matrix, and the Lab function f from a fine table with linear interpolation (off by
// far less than the 1/500 that moves a by one level).
class Xyz50ToLab {
 public:
  static const Xyz50ToLab& instance();

  Lab8 operator()(const std::uint16_t* xyz) const {
    float f[3];
    for (int k = 0; k < 3; ++k) {
      const float t = m_[k][0] * xyz[0] + m_[k][1] * xyz[1] + m_[k][2] * xyz[2];
      f[k] = lookF(t);
    }
    const float L = 295.8f * f[1] - 40.3f;  // (116 f - 16) x 2.55 + 0.5
    const float a = 500.f * (f[0] - f[1]) + 127.5f, b = 200.f * (f[1] - f[2]) + 127.5f;
    return {byte(L), byte(a), byte(b)};
  }

 private:
  Xyz50ToLab();
  static constexpr int kSteps = 4096;  // table entries per unit of t
  static constexpr float kRange = 4;   // t at or past it is computed
  float lookF(float t) const;
  static float farF(float t);
  static std::uint8_t byte(float v) { return std::uint8_t(std::min(std::max(v, 0.f), 255.f)); }

  float m_[3][3];
  std::vector<float> f_;
};

inline float Xyz50ToLab::lookF(float t) const {
  if (!(t > 0)) return f_[0];
  if (t >= kRange) return farF(t);
  const float x = t * kSteps;
  const int i = int(x);
  return f_[std::size_t(i)] + (x - float(i)) * (f_[std::size_t(i) + 1] - f_[std::size_t(i)]);
}

}  // namespace veyra::colour_conversion
