/*
 * Callers hand over a line with SetLine before reading and let it go with ReleaseLine; the getters
 * return pixels through pointers, leaving the HRESULT for success or failure.
 */
#pragma once
// The line stepper: a reading cursor over one compressed or expanded pixel line.
#include "framework/interfaces/line_data.h"

struct ILineStepper : IUnknown {
  VEYRA_INTERFACE(ILineStepper, IUnknown, "{810D6700-A8EF-11D3-94EE-00902788D7C1}")
  virtual HRESULT SetLine(ILineData* u_pLine, unsigned int u_uiPixelPos) = 0;
  virtual HRESULT ReleaseLine() = 0;
  virtual HRESULT GetPixel(unsigned int u_uiPixelPos, unsigned int* u_puiPixel) = 0;
  virtual HRESULT GetPixelInc(unsigned int* u_puiPixel) = 0;
  // Unlike GetPixelInc, this also passes a count through u_uiRepeat, a pointer despite its prefix.
  virtual HRESULT GetPixelIncEx(unsigned int* u_uiRepeat, unsigned int u_uiMax, unsigned int* u_puiPixel) = 0;
  virtual HRESULT GetPixelDec(unsigned int* u_puiPixel) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
};

constexpr CLSID CLSID_LineStepper = GUID::parse("{D8059B9D-A8CD-11D3-94EE-00902788D7C1}");
