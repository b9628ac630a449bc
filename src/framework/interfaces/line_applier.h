#pragma once
// The line applier: one line painted onto another in the blend family of paint modes, the
// single-line counterpart of the repeater's modes of the same names. Every Do method takes
// the repeater's apply record (alpha, value and the three tone flags are read); the starts
// wrap into their lines and both lines are walked cyclically.
#include "framework/interfaces/line_data.h"

struct _BufferApplyPara;

#define VEYRA_LINE_APPLIER_DO(name)                                                                              \
  virtual HRESULT name(ILineData* u_pSrcLineData, int u_inSrcStart, ILineData* u_pDstLineData, int u_inDstStart, \
                       int u_inPixels, const _BufferApplyPara* u_pPara) = 0

struct ILineApplier : IUnknown {
  VEYRA_INTERFACE(ILineApplier, IUnknown, "{BB62F949-61C4-4FB2-A70C-A08BB9B9C6CD}")
  VEYRA_LINE_APPLIER_DO(DoBlend);
  // The methods below read the source as an 8-bit mask.
  VEYRA_LINE_APPLIER_DO(DoBlendDensity);
  VEYRA_LINE_APPLIER_DO(DoBlendDensityFlat);
  VEYRA_LINE_APPLIER_DO(DoLighter);
  VEYRA_LINE_APPLIER_DO(DoDarker);
  // Source and destination of the component's type; the record is not read (may be null).
  VEYRA_LINE_APPLIER_DO(Do2Level);
  VEYRA_LINE_APPLIER_DO(DoRubber);
  VEYRA_LINE_APPLIER_DO(DoAlphaRubber);
  // The expanded type of the component's pixel width (2, 4 or 6).
  virtual HRESULT GetPixmapType(_EPixmapType* u_pePixmapType) = 0;
};

#undef VEYRA_LINE_APPLIER_DO

constexpr CLSID CLSID_LineApplier = GUID::parse("{EE2F73F5-D7D1-482C-9B8F-19A4DDF80E94}");
