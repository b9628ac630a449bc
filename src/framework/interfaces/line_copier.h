#pragma once
// The line copier (a cyclic range from one line into another) and the line flipper (the
// first pixels of a line mirrored into another).
#include "framework/interfaces/line_data.h"

struct ILineCopier : IUnknown {
  VEYRA_INTERFACE(ILineCopier, IUnknown, "{F8093D27-DE5E-11D3-950A-00902788D7C1}")
  virtual HRESULT Do(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart,
                     int u_inPixels, _EOptimizeMode u_eOptimize) = 0;
  virtual HRESULT SetCompressed(char u_boCompressed) = 0;
};

struct ILineFlipper : IUnknown {
  VEYRA_INTERFACE(ILineFlipper, IUnknown, "{BC6A8AC1-E389-11D3-BBC6-0008C7D3BA5C}")
  virtual HRESULT Do(ILineData* u_pSrcLineData, ILineData* u_pDstLineData, int u_inDstStart, int u_inPixels,
                     _EOptimizeMode u_eOptimize) = 0;
  virtual HRESULT IsCompressed(char* u_pboCompressed) = 0;
};

constexpr CLSID CLSID_LineCopier = GUID::parse("{F8093D28-DE5E-11D3-950A-00902788D7C1}");
constexpr CLSID CLSID_LineFlipper = GUID::parse("{BC6A8AC2-E389-11D3-BBC6-0008C7D3BA5C}");
