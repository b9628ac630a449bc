#pragma once
// Histogram analyzers: the pixel counts of one density line added to 64-bit bins (256 for
// 8-bit, 4096 for 12-bit lines) and the line's filled region; the colours of one colour
// line counted by their low 24 bits.
#include <cstdint>

#include "framework/interfaces/line_data.h"

struct IHistogramAnalyzer : IUnknown {
  VEYRA_INTERFACE(IHistogramAnalyzer, IUnknown, "{818A83A0-E313-4805-8A19-96D30F6416FF}")
  virtual HRESULT Do(ILineData* u_pSrcLine, std::uint64_t* u_pui64Histogram) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
  // The first and the last pixel that is not 0, both inclusive; (0xFFFFFFFF, 0) for none.
  virtual HRESULT ScanForFilledRegion(ILineData* u_pSrcLine, unsigned int* u_uiLowerPos,
                                      unsigned int* u_uiUpperPos) = 0;
};

struct ITRCHistogramAnalyzer : IUnknown {
  VEYRA_INTERFACE(ITRCHistogramAnalyzer, IUnknown, "{21DA6F2E-3884-4D3D-9DFE-B270E6BE8A11}")
  // 2^24 counters, wrapping at 2^32; the alpha byte takes no part.
  virtual HRESULT Do(ILineData* u_pSrcLine, unsigned int* u_puiHistogram) = 0;
};

constexpr CLSID CLSID_HistogramAnalyzer = GUID::parse("{44C9DAD3-3ED3-4D99-9447-E0E648A348FC}");
constexpr CLSID CLSID_TRCHistogramAnalyzer = GUID::parse("{F5E6F4E4-6353-488B-A369-93EB001411BC}");
