#pragma once
// The one-dimensional transforms of the texture analysis: a centred discrete transform of
// float lines of any length (frequency 0 at index N/2), and fast unnormalised complex and
// real transforms of double lines whose lengths are powers of two from 4 to 2^17.
#include "platform/unknown.h"

struct IFFTOperations : IUnknown {
  VEYRA_INTERFACE(IFFTOperations, IUnknown, "{9D942A87-E883-4082-87FC-D6926F4D55F8}")
  // real = sum x cos(theta n k), imaginary = sum x sin(theta n k); divided by N when the
  // flag is 0.
  virtual HRESULT DFTRealToComplex(float* u_flRealIn, float* u_flRealOut, float* u_flImagOut, int u_inLength,
                                   char u_boInvert) = 0;
  // Its own inverse: the flag 0, then a non-zero flag, gives the input back.
  virtual HRESULT DFTComplexToComplex(float* u_flRealIn, float* u_flImagIn, float* u_flRealOut, float* u_flImagOut,
                                      int u_inLength, char u_boInvert) = 0;
  virtual HRESULT FFT(double* u_dbReal, double* u_dbImag, int u_inLength) = 0;
  virtual HRESULT InvFFT(double* u_dbReal, double* u_dbImag, int u_inLength) = 0;
  // Element k: Re X(k) for k <= n/2, Im X(k) above.
  virtual HRESULT RealFFT(double* u_dbReal, int u_inLength) = 0;
  virtual HRESULT RealInvFFT(double* u_dbReal, int u_inLength) = 0;
};

constexpr CLSID CLSID_FFTOperations = GUID::parse("{14ACACC9-4BE5-4670-830D-822552786CD3}");
