#pragma once
// The line setter (a cyclic range of a line to one colour) and the line shifter (every
// pixel value of a line shifted by 8 bits).
#include "framework/interfaces/line_data.h"

enum _EShiftMode : int {
  ShiftMode_8BitRight = 0,
  ShiftMode_8BitLeft = 1,
};

struct ILineSetter : IUnknown {
  VEYRA_INTERFACE(ILineSetter, IUnknown, "{F79C7B65-ABE2-11D3-BBB0-0008C7D3BA5C}")
  virtual HRESULT Do(ILineData* u_pLineData, int u_inStart, int u_inEnd, unsigned int u_uiColor, char u_bOptimize) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
  virtual HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) = 0;
};

struct ILineShifter : IUnknown {
  VEYRA_INTERFACE(ILineShifter, IUnknown, "{E7EC6BB1-E562-11D3-8240-00508B03223A}")
  virtual HRESULT Do(ILineData* u_pSrcLineData, _EShiftMode u_eShiftMode, char u_bOptimize) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
};

constexpr CLSID CLSID_LineSetter = GUID::parse("{0B522292-A969-11D3-BBB0-0008C7D3BA5C}");
constexpr CLSID CLSID_LineShifter = GUID::parse("{E7EC6BB2-E562-11D3-8240-00508B03223A}");
