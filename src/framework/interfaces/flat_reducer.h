#pragma once
// The flat reducer: the representative colours of a flat-coloured picture's histogram, and
// one colour of a list separated from a colour line into a full-density screen. Reducers of
// one job share one 16 MB colour cache.
#include "framework/interfaces/line_data.h"

struct IFlatReducer : IUnknown {
  VEYRA_INTERFACE(IFlatReducer, IUnknown, "{03ABE050-58B5-11D4-9309-0050041CE3D6}")
  // At most min(u_iNrOfColors, 254) colours (at least 1) of the 2^24 counts, in ascending
  // channel sums; the rest of the u_iNrOfColors entries are zeroed.
  virtual HRESULT PreReduce(int* u_pinHistogram, unsigned int* u_pColors, int u_iNrOfColors,
                            int* u_pinNrOfFoundColors) = 0;
  // Full density in the destination where the source pixel's nearest list colour within the
  // tolerance is colour u_uiColorNr; pixels 0 .. u_inPixels - 1 of both lines (the starts
  // take no part).
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                     int u_inPixels, unsigned int* u_pColors, int u_iNrOfColors, int u_iTolerance,
                     unsigned int u_uiColorNr, _EOptimizeMode u_eOptimize) = 0;
  virtual HRESULT CheckParameters(unsigned int* u_pColors, int u_iNrOfColors, int u_iTolerance, char bNeedTable) = 0;
  // From now on this reducer uses the colour cache of u_pTableOwner, a reducer of this library.
  virtual HRESULT ShareTables(IFlatReducer* u_pTableOwner) = 0;
};

constexpr CLSID CLSID_FlatReducer = GUID::parse("{CAF0288D-BF1A-4604-8862-70A9B782DF38}");
// The type library the reducer's class names.
constexpr GUID LIBID_FlatReducerLib = GUID::parse("{7B311002-08D6-4229-ABF0-8024713AEF42}");
