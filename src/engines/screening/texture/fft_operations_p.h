#pragma once
// The transform library of the texture analysis (IFFTOperations). Even lengths of the
// centred transforms and every fast transform run on FFTW; odd lengths keep the direct
// sums over a table of cosines and sines, which is shared state and therefore built and
// read under the object's lock.
#include <mutex>
#include <vector>

#include "fftw_plans_p.h"
#include "framework/interfaces/fft_operations.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::screening::texture {

class CFFTOperations : public ComObject<CFFTOperations, IFFTOperations, CQVErrorImpl> {
 public:
  HRESULT DFTRealToComplex(float* u_flRealIn, float* u_flRealOut, float* u_flImagOut, int u_inLength,
                           char u_boInvert) override;
  HRESULT DFTComplexToComplex(float* u_flRealIn, float* u_flImagIn, float* u_flRealOut, float* u_flImagOut,
                              int u_inLength, char u_boInvert) override;
  HRESULT FFT(double* u_dbReal, double* u_dbImag, int u_inLength) override;
  HRESULT InvFFT(double* u_dbReal, double* u_dbImag, int u_inLength) override;
  HRESULT RealFFT(double* u_dbReal, int u_inLength) override;
  HRESULT RealInvFFT(double* u_dbReal, int u_inLength) override;

 private:
  void realEven(const float* in, float* re, float* im, int n, bool scale);
  void complexEven(const float* reIn, const float* imIn, float* re, float* im, int n, bool scale);
  void directSums(const float* reIn, const float* imIn, float* re, float* im, int n, bool scale);
  void buildTable(int n);
  HRESULT complexFast(double* re, double* im, int n, PlanKind kind);

  Plans plans_;
  std::mutex tableLock_;
  int tableLength_ = 0;
  long long half_ = 0;  // N * N / 4
  std::vector<float> cos_, sin_;
};

// Lengths the fast methods serve: powers of two from 4 to 2^17.
constexpr bool isFastLength(int n) { return n >= 4 && n <= (1 << 17) && (n & (n - 1)) == 0; }

}  // namespace veyra::screening::texture
