#pragma once
// Look-up-table appliers: a range of a density line mapped in place through a table of 256
// (8-bit) or 4096 (12-bit) entries built from a sampled curve, and a range of 32-bit pixels
// mapped into an expanded density line, each pixel the index of its entry.
#include "framework/interfaces/line_data.h"

struct ILutApplierLUT : IUnknown {
  VEYRA_INTERFACE(ILutApplierLUT, IUnknown, "{B35CB512-FABB-46D7-A8EE-64D432B9035B}")
  // Frees the table at *u_pvLUT (CoTaskMemFree; null allowed) and hands out a new one, which
  // the caller frees with CoTaskMemFree. Curve values above u_inMaxValue give the largest entry.
  virtual HRESULT PrepareGraph(unsigned short* u_pGraph, int u_inSize, int u_inMaxValue, void** u_pvLUT) = 0;
  // *u_pboError tells whether the walk over the compressed data met a damaged segment.
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, int u_inPixels, void* u_pvLUT,
                     _EOptimizeMode u_eOptimize, char* u_pboError) = 0;
};

// The table holds one entry of the destination's width for every source value that occurs:
// a caller hands a table that covers its sources' values. Compressed destination types
// answer E_NOTIMPL; u_eOptimize is not used.
struct ILutApplierLUTToLUT : IUnknown {
  VEYRA_INTERFACE(ILutApplierLUTToLUT, IUnknown, "{DD9497FB-1D49-4ED9-B95E-EF516A4E8348}")
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                     int u_inPixels, void* u_pvLUT, _EOptimizeMode u_eOptimize) = 0;
};

struct ILutApplierTrcToLUT : IUnknown {
  VEYRA_INTERFACE(ILutApplierTrcToLUT, IUnknown, "{F5A3EE30-56F3-11D4-9306-0050041CE3D6}")
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                     int u_inPixels, void* u_pvLUT, _EOptimizeMode u_eOptimize) = 0;
};

constexpr CLSID CLSID_LutApplierLUT = GUID::parse("{71002F38-3666-4622-BB55-189FA4FAD724}");
constexpr CLSID CLSID_LutApplierLUTToLUT = GUID::parse("{F87FCD13-3463-4814-91FB-F75CC6B44271}");
constexpr CLSID CLSID_LutApplierTrcToLUT = GUID::parse("{F5A3EE31-56F3-11D4-9306-0050041CE3D6}");
