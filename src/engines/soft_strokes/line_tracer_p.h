/*
 * Declares the component that walks a polygon and hands each position to a callback, either with
 * pressure values per point or with values fading from start to end; the caller owns the traced
 * distance and passes it back in to continue a stroke.
 */
#pragma once
// The line tracer. It keeps nothing between calls but the pair it reads points through.
#include "framework/interfaces/line_tracer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::soft_strokes {

class CLineTracer : public ComObject<CLineTracer, ILineTracer, CQVErrorImpl> {
 public:
  CLineTracer();

  HRESULT Do(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp, unsigned int u_uiDrawDistance,
             double* u_pdbTracedDistance, unsigned int u_uiMinCursorPercent,
             unsigned short* u_pusPressureValuesForOpacity, unsigned short* u_pusPressureValuesForSize,
             unsigned int u_uiNrOfPressureValues, ILineTracerCB* u_pLineTraceCallback) override;
  HRESULT DoForFading(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp, unsigned int u_uiDrawDistance,
                      double* u_pdbTracedDistance, unsigned int u_uiStartCursorPercent,
                      unsigned int u_uiEndCursorPercent, unsigned int u_uiFadeFrom, unsigned int u_uiFadeTo,
                      ILineTracerCB* u_pLineTraceCallback) override;

 private:
  // Created once in the constructor and overwritten by each point read, so two traces must not run
  // on one object at the same time.
  ComPtr<ICoordPair> pair_;
};

}  // namespace veyra::soft_strokes
