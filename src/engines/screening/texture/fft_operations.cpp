// The centred transforms through FFTW: with D(y)[k] = (-1)^k FFT(y)[k mod N] for the
// centred frequency k = i - N/2, the real transform is (Re D(x)[k], -Im D(x)[k]) and the
// complex one (Re D(z)[k], Im D(z)[-k]), which equal the direct sums of the table.
#include "fft_operations_p.h"

#include <cmath>
#include <cstring>

#include "platform/class_table.h"

namespace veyra::screening::texture {

namespace {

constexpr double kTwoPi = 6.283185307179586;

float scaled(double v, int n, bool scale) { return static_cast<float>(scale ? v * (1.0 / n) : v); }
// Used by the direct sums; the FFTW paths fold the factor into their reordering.

}  // namespace

HRESULT CFFTOperations::DFTRealToComplex(float* u_flRealIn, float* u_flRealOut, float* u_flImagOut, int u_inLength,
                                         char u_boInvert) {
  VEYRA_COM_TRY
  if (u_inLength <= 0) return S_OK;
  VEYRA_REQUIRE_IN(u_flRealIn);
  VEYRA_REQUIRE_OUT(u_flRealOut);
  VEYRA_REQUIRE_OUT(u_flImagOut);
  if (u_inLength % 2 == 0)
    realEven(u_flRealIn, u_flRealOut, u_flImagOut, u_inLength, u_boInvert == 0);
  else
    directSums(u_flRealIn, nullptr, u_flRealOut, u_flImagOut, u_inLength, u_boInvert == 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFFTOperations::DFTComplexToComplex(float* u_flRealIn, float* u_flImagIn, float* u_flRealOut,
                                            float* u_flImagOut, int u_inLength, char u_boInvert) {
  VEYRA_COM_TRY
  if (u_inLength <= 0) return S_OK;
  VEYRA_REQUIRE_IN(u_flRealIn);
  VEYRA_REQUIRE_IN(u_flImagIn);
  VEYRA_REQUIRE_OUT(u_flRealOut);
  VEYRA_REQUIRE_OUT(u_flImagOut);
  if (u_inLength % 2 == 0)
    complexEven(u_flRealIn, u_flImagIn, u_flRealOut, u_flImagOut, u_inLength, u_boInvert == 0);
  else
    directSums(u_flRealIn, u_flImagIn, u_flRealOut, u_flImagOut, u_inLength, u_boInvert == 0);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

void CFFTOperations::realEven(const float* in, float* re, float* im, int n, bool scale) {
  const auto plan = static_cast<fftwf_plan>(plans_.plan(PlanKind::FloatRealToComplex, n));
  ThreadLines& l = threadLines(static_cast<std::size_t>(n));
  std::memcpy(l.real, in, sizeof(float) * static_cast<std::size_t>(n));
  fftwf_execute_dft_r2c(plan, l.real, l.complexOut);
  const int half = n / 2;
  const double factor = scale ? 1.0 / n : 1.0;
  // Output i holds frequency k = (i + N/2) mod N (-N/2 and N/2 agree), signed by (-1)^k; the
  // upper half of a real line's spectrum is the conjugate of the lower.
  double sign = (half & 1) ? -1.0 : 1.0;
  for (int i = 0; i < n; ++i, sign = -sign) {
    const int k = i < half ? i + half : i - half;
    const float xr = k <= half ? l.complexOut[k][0] : l.complexOut[n - k][0];
    const float xi = k <= half ? l.complexOut[k][1] : -l.complexOut[n - k][1];
    re[i] = static_cast<float>(sign * xr * factor);
    im[i] = static_cast<float>(-sign * xi * factor);
  }
}

void CFFTOperations::complexEven(const float* reIn, const float* imIn, float* re, float* im, int n, bool scale) {
  const auto plan = static_cast<fftwf_plan>(plans_.plan(PlanKind::FloatForward, n));
  ThreadLines& l = threadLines(static_cast<std::size_t>(n));
  for (int p = 0; p < n; ++p) {
    l.complexIn[p][0] = reIn[p];
    l.complexIn[p][1] = imIn[p];
  }
  fftwf_execute_dft(plan, l.complexIn, l.complexOut);
  const int half = n / 2;
  const double factor = scale ? 1.0 / n : 1.0;
  double sign = (half & 1) ? -1.0 : 1.0;
  for (int i = 0; i < n; ++i, sign = -sign) {
    const int k = i < half ? i + half : i - half;
    const int minusK = k == 0 ? 0 : n - k;
    re[i] = static_cast<float>(sign * l.complexOut[k][0] * factor);
    im[i] = static_cast<float>(sign * l.complexOut[minusK][1] * factor);
  }
}

void CFFTOperations::buildTable(int n) {
  if (tableLength_ == n) return;
  const long long half = static_cast<long long>(n) * n / 4;
  const auto size = static_cast<std::size_t>(2 * half + 1);
  std::vector<float> c(size), s(size);
  const auto theta = static_cast<float>((1.0 / n) * kTwoPi);
  for (long long m = -half; m <= half; ++m) {
    const double angle = static_cast<double>(m) * static_cast<double>(theta);
    c[static_cast<std::size_t>(half + m)] = static_cast<float>(std::cos(angle));
    s[static_cast<std::size_t>(half + m)] = static_cast<float>(std::sin(angle));
  }
  cos_.swap(c);
  sin_.swap(s);
  half_ = half;
  tableLength_ = n;
}

// Positions and frequencies run from a = N / -2 to -a - 1: for odd N one sample and one
// output fewer than N, the last output left as it was.
void CFFTOperations::directSums(const float* reIn, const float* imIn, float* re, float* im, int n, bool scale) {
  std::lock_guard g(tableLock_);
  buildTable(n);
  const int b = -(n / -2);
  const int count = 2 * b;
  for (int i = 0; i < count; ++i) {
    const long long k = i - b;
    float sr = 0.0f, si = 0.0f;
    for (int p = 0; p < count; ++p) {
      const auto idx = static_cast<std::size_t>(half_ + (p - b) * k);
      const float c = cos_[idx], s = sin_[idx];
      if (imIn) {
        sr += reIn[p] * c + imIn[p] * s;
        si += imIn[p] * c + reIn[p] * s;
      } else {
        sr += c * reIn[p];
        si += s * reIn[p];
      }
    }
    re[i] = scaled(sr, n, scale);
    im[i] = scaled(si, n, scale);
  }
}

HRESULT CFFTOperations::complexFast(double* re, double* im, int n, PlanKind kind) {
  VEYRA_COM_TRY
  if (!isFastLength(n)) return E_INVALIDARG;
  if (!re || !im) return E_POINTER;
  const auto plan = static_cast<fftw_plan>(plans_.plan(kind, n));
  ThreadLines& l = threadLines(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    l.doubleComplex[i][0] = re[i];
    l.doubleComplex[i][1] = im[i];
  }
  fftw_execute_dft(plan, l.doubleComplex, l.doubleComplex);
  for (int i = 0; i < n; ++i) {
    re[i] = l.doubleComplex[i][0];
    im[i] = l.doubleComplex[i][1];
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFFTOperations::FFT(double* u_dbReal, double* u_dbImag, int u_inLength) {
  return complexFast(u_dbReal, u_dbImag, u_inLength, PlanKind::DoubleForward);
}

HRESULT CFFTOperations::InvFFT(double* u_dbReal, double* u_dbImag, int u_inLength) {
  return complexFast(u_dbReal, u_dbImag, u_inLength, PlanKind::DoubleBackward);
}

// FFTW's half-complex order keeps Im X(k) at n - k; here element j > n/2 holds Im X(j),
// which for a real line is -Im X(n - j).
HRESULT CFFTOperations::RealFFT(double* u_dbReal, int u_inLength) {
  VEYRA_COM_TRY
  if (!isFastLength(u_inLength)) return E_INVALIDARG;
  if (!u_dbReal) return E_POINTER;
  const auto plan = static_cast<fftw_plan>(plans_.plan(PlanKind::DoubleRealToHalfComplex, u_inLength));
  ThreadLines& l = threadLines(static_cast<std::size_t>(u_inLength));
  std::memcpy(l.doubleReal, u_dbReal, sizeof(double) * static_cast<std::size_t>(u_inLength));
  fftw_execute_r2r(plan, l.doubleReal, l.doubleReal);
  for (int i = 0; i < u_inLength; ++i) u_dbReal[i] = i > u_inLength / 2 ? -l.doubleReal[i] : l.doubleReal[i];
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFFTOperations::RealInvFFT(double* u_dbReal, int u_inLength) {
  VEYRA_COM_TRY
  if (!isFastLength(u_inLength)) return E_INVALIDARG;
  if (!u_dbReal) return E_POINTER;
  const auto plan = static_cast<fftw_plan>(plans_.plan(PlanKind::DoubleHalfComplexToReal, u_inLength));
  ThreadLines& l = threadLines(static_cast<std::size_t>(u_inLength));
  for (int i = 0; i < u_inLength; ++i) l.doubleReal[i] = i > u_inLength / 2 ? -u_dbReal[i] : u_dbReal[i];
  fftw_execute_r2r(plan, l.doubleReal, l.doubleReal);
  std::memcpy(u_dbReal, l.doubleReal, sizeof(double) * static_cast<std::size_t>(u_inLength));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::screening::texture

using veyra::screening::texture::CFFTOperations;
VEYRA_REGISTER_CLASS(CFFTOperations, "{14ACACC9-4BE5-4670-830D-822552786CD3}", "Weavesift.FFTOperations.1",
                     "Weavesift.FFTOperations", "")
