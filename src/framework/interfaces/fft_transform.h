#pragma once
// The texture transform: a square block of design pixels (an area of N lines of N pixels,
// N even) into its two-dimensional spectrum, edited in the frequency domain, measured,
// shown as a picture and transformed back. Made with IVeyraCreate and a record whose first
// 32-bit value is the pixel type (2, 4 or 6).
#include "framework/interfaces/area.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/pixmap.h"
#include "platform/unknown.h"

enum _EFilterType : int {
  EFilterType_LowPass = 0,
  EFilterType_PassBand = 1,
  EFilterType_HighPass = 2,
  EFilterType_StopBand = 3,
};

// Frequencies and widths normalised (1.0 is the Nyquist frequency), angles in radians.
struct _EFrequencyAreaFilterParam {
  _EFilterType eSelectedFilter;
  float flCutoffFrequency;
  float flBandWidth;
  float flAnglePosition;
  float flAngleWidth;
};

struct _LocalFilterParam {
  double dbX;
  double dbY;
  double dbRadius;
};

enum _EFftScanDirection : int {
  eFftHorizontalScan = 1,
  eFftVerticalScan = 2,
};

struct IFFTTransform : IUnknown {
  VEYRA_INTERFACE(IFFTTransform, IUnknown, "{7E0FB577-EF68-4DD1-8FC1-87AB339FEA66}")
  virtual HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
  // Line ranges: init, then the horizontal pass over disjoint ranges on any threads, all
  // finished, then the vertical pass likewise.
  virtual HRESULT MultiThreadsFftInit(IArea* u_pSrcArea, IArea* u_pRealArea, IArea* u_pImagArea) = 0;
  virtual HRESULT MultiThreadsFft(IArea* u_pSrcArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                                  _EFftScanDirection u_eScanDirection) = 0;
  virtual HRESULT MultiThreadsFftInv(IArea* u_pDstArea, unsigned int u_uiLineBegin, unsigned int u_uiNbrOfLines,
                                     _EFftScanDirection u_eScanDirection) = 0;
  virtual HRESULT FFT(IArea* u_pScrArea) = 0;
  virtual HRESULT FftInv(IArea* u_pDstArea) = 0;
  virtual HRESULT MagnitudeToBitmapArea(IArea* u_pDstArea) = 0;
  virtual HRESULT FrequencyAreaFilter(_EFrequencyAreaFilterParam* u_peFrequencyAreaFilterParam,
                                      int u_inNbrOfFilterParam) = 0;
  virtual HRESULT ApplyThresholdOnFrequencyArea(unsigned short u_usThreshold) = 0;
  virtual HRESULT SaveL08ShadeMapToDisk(IArea* u_pSrcArea, int inStartFromLine, int inNrOfLine) = 0;
  // 0 mean, 1 mean absolute deviation, 2 its square root, 3 minimum, 4 maximum.
  virtual HRESULT MagnitudeStatCalc(unsigned char u_ucCalcType, double* u_dbResult) = 0;
  // The table comes from CoTaskMemAlloc; the caller frees it and releases the pairs.
  virtual HRESULT SeekHarmonics(IArea* u_pArea, unsigned short usThreshold, ICoordPair*** u_pppHarmonicsTable,
                                double** u_pdbStainRadius, int* u_uiNrOfHarmonics) = 0;
  virtual HRESULT MakeMaskWithHarmonics(IArea* u_pArea, ICoordPair** u_pHarmonicsTable, int u_uiNrOfHarmonics,
                                        unsigned short u_usShadeThresholdMin, unsigned short u_usShadeThresholdMax,
                                        IArea** u_pMaskArea) = 0;
  virtual HRESULT LocalFilter(_LocalFilterParam* u_sFilterParam, int ParamNumber) = 0;
  virtual HRESULT MaskApply(IArea* u_pMaskArea) = 0;
};

constexpr CLSID CLSID_FFTTransform = GUID::parse("{7665D4D4-ED4E-45C2-AAD5-4863337A7562}");
