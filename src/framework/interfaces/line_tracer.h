#pragma once
// The line tracer walks a polygon's outline pixel by pixel and reports positions, with an
// opacity and a size pressure (0 .. 1023), to a painting callback.
#include "framework/interfaces/coord.h"
#include "platform/unknown.h"

enum _EPolygonType : int { PolygonType_Closed = 0, PolygonType_Opened = 1 };

// Implemented by the painter (the zone mover, the mask creator).
struct ILineTracerCB : IUnknown {
  VEYRA_INTERFACE(ILineTracerCB, IUnknown, "{6F1D0C52-8B3E-4A77-9E21-3C5B7A10D4E1}")
  // The last flag marks the outline's final position and, when spaced, a dab within one
  // spacing of its segment's end. The point number is the segment's end point.
  virtual void NewPosition(int u_inX, int u_inY, unsigned short u_usPressureOpacity, unsigned short u_usPressureSize,
                           char u_boLastPosition, int inPointNr) = 0;
  virtual char IsProgressUpdateUsed() = 0;
  virtual void UpdateProgress(int u_inPercent) = 0;
  virtual void NewPositionForFading(int u_inX, int u_inY, unsigned short u_PressureFade, unsigned short u_PressureTaper,
                                    char u_boLastPosition, int inPointNr) = 0;
};

struct ILineTracer : IUnknown {
  VEYRA_INTERFACE(ILineTracer, IUnknown, "{6F1D0C53-8B3E-4A77-9E21-3C5B7A10D4E1}")
  // A draw distance below 2 reports every pixel step; from 2 on, dabs that far apart, the
  // distance left over carried in *traced from one call to the next. With a non-zero count
  // both pressure arrays hold one value per polygon point.
  virtual HRESULT Do(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp, unsigned int u_uiDrawDistance,
                     double* u_pdbTracedDistance, unsigned int u_uiMinCursorPercent,
                     unsigned short* u_pusPressureValuesForOpacity, unsigned short* u_pusPressureValuesForSize,
                     unsigned int u_uiNrOfPressureValues, ILineTracerCB* u_pLineTraceCallback) = 0;
  // Fade and taper run linearly from their start to their end percentage over the outline.
  virtual HRESULT DoForFading(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp, unsigned int u_uiDrawDistance,
                              double* u_pdbTracedDistance, unsigned int u_uiStartCursorPercent,
                              unsigned int u_uiEndCursorPercent, unsigned int u_uiFadeFrom, unsigned int u_uiFadeTo,
                              ILineTracerCB* u_pLineTraceCallback) = 0;
};

constexpr CLSID CLSID_LineTracer = GUID::parse("{E3E3CC39-47D2-47D4-8AAF-6FA9C5BA1FE3}");
