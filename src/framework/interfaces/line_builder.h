#pragma once
// The line builder, which appends pixels pulled from a source to a compressed line as
// runs and literals, and its pixel sources: a line read through a position table (scale)
// or many lines read across (rotate).
#include "framework/interfaces/line_data.h"

struct IBuilderCB : IUnknown {
  VEYRA_INTERFACE(IBuilderCB, IUnknown, "{D346F006-E3F2-476E-A551-BBA6297D8256}")
  virtual unsigned long GetApartmentsThreadID() = 0;
  virtual unsigned int GetPixelIncAt(unsigned int u_uiPos) = 0;
  virtual unsigned int GetPixelInc() = 0;
};

// A source whose reads can fail: the builder asks it before it appends what it read.
// S_OK while every read since the last GetPixelIncAt succeeded; E_FAIL once one failed,
// with the failure in the source's error record.
struct IBuilderCBReadStatus : IUnknown {
  VEYRA_INTERFACE(IBuilderCBReadStatus, IUnknown, "{6E0C3F2A-4B1D-4C8E-9A57-2D1B8F0E7C31}")
  virtual HRESULT GetReadStatus() = 0;
};

struct IBuilderCBScale : IBuilderCB {
  VEYRA_INTERFACE(IBuilderCBScale, IBuilderCB, "{EE09F832-A9B9-11D3-94EF-00902788D7C1}")
  virtual HRESULT SetLine(ILineData* u_pLine, unsigned int* u_puiTable, unsigned int u_uiSize) = 0;
  virtual HRESULT ReleaseLine() = 0;
};

struct IBuilderCBRotate : IBuilderCB {
  VEYRA_INTERFACE(IBuilderCBRotate, IBuilderCB, "{F05413F5-F7B1-4D72-8077-CB8E533E0093}")
  virtual HRESULT SetLines(ILineData** u_ppLines, unsigned int u_uiLines, unsigned int u_uiOffset) = 0;
  virtual HRESULT ReleaseLines() = 0;
};

struct ILineBuilder : IUnknown {
  VEYRA_INTERFACE(ILineBuilder, IUnknown, "{EE09F831-A9B9-11D3-94EF-00902788D7C1}")
  virtual unsigned long GetApartmentsThreadID() = 0;
  virtual HRESULT BuildLine(ILineData* u_pDstLine, unsigned int u_uiDstPixels, IBuilderCB* u_pBuilderCB) = 0;
  virtual HRESULT BuildLinePart(ILineData* u_pDstLine, unsigned int u_uiDstStart, unsigned int u_uiDstPixels,
                                IBuilderCB* u_pBuilderCB) = 0;
};

// Modes of the pixel source's creation record {_EPixmapType, mode}.
enum _EBuilderCBMode : int {
  BuilderCBMode_Scale = 0,
  BuilderCBMode_RotateForward = 1,
  BuilderCBMode_RotateReverse = 2,
};

constexpr CLSID CLSID_LineBuilder = GUID::parse("{18B3BE10-A9B3-11D3-94EF-00902788D7C1}");
constexpr CLSID CLSID_BuilderCB = GUID::parse("{18B3BE12-A9B3-11D3-94EF-00902788D7C1}");
