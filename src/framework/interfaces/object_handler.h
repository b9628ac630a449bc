#pragma once
// The object handler of the input handlers, as the vector tools draw and edit an outline
// through it, and the two sinks the tools implement: the object handler's, and the polygon
// handler's that every tool carries for the selection polygon.
//
// Matrices at the sinks are six floats m11, m12, m21, m22, dx, dy; outlines are arrays of
// {float x, y} points in object coordinates. Both are valid only during the call.
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/input_handlers.h"  // IPolygonHandlerSink
#include "platform/unknown.h"

struct ICoordPair;
struct ICoordPolygon;
struct IEndRenderer;
struct IVeyraView;

enum _EObjHdlMode : int {
  ObjHdlMode_Polygon = 0,
  ObjHdlMode_Rect = 1,
  ObjHdlMode_Circle = 2,
  ObjHdlMode_Line = 3,
  ObjHdlMode_Star = 4,
  ObjHdlMode_NPolygon = 5,
  ObjHdlMode_Spline = 6,
  ObjHdlMode_BSpline = 7,
  ObjHdlMode_Text = 8,
};

struct ObjectHandlerPoint {
  float x;
  float y;
};

struct IObjectHandlerSink : IUnknown {
  VEYRA_INTERFACE(IObjectHandlerSink, IUnknown, "{FE4EB754-BE7C-4795-B2A8-C9706C066B31}")
  // A new outline is complete.
  virtual HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                                unsigned int u_inNrOfPoints) = 0;
  virtual HRESULT OnObjectAborted() = 0;
  // Every intermediate change of a drag or a key step.
  virtual HRESULT OnObjectChanged(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                                  unsigned int u_inNrOfPoints) = 0;
  // A change is finished (button or key released, a property set).
  virtual HRESULT OnObjectModified(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints,
                                   unsigned int u_inNrOfPoints) = 0;
  virtual HRESULT OnObjectDeleted() = 0;
};

struct IObjectHandler : IUnknown {
  VEYRA_INTERFACE(IObjectHandler, IUnknown, "{E3FE34E4-ECC3-4B31-9C58-9CAEF2F679AD}")
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pPipeline, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  virtual HRESULT SetEvent(_EventMSG u_eEventMSG) = 0;
  virtual HRESULT FetchObject(_EObjHdlMode u_eMode, double u_dbStrokeWidth, IObjectHandlerSink* u_pSink) = 0;
  virtual HRESULT SetView(IVeyraView* u_pView) = 0;
  virtual HRESULT ReleaseAll() = 0;
  virtual HRESULT AddVisualizeObjToRenderer() = 0;
  virtual HRESULT RemoveVisualizeObjFromRenderer() = 0;
  // Starts editing the given outline under the matrix m11, m12, m21, m22, dx, dy.
  virtual HRESULT FetchObjectEx(_EObjHdlMode u_eMode, double u_dbStrokeWidth, const ObjectHandlerPoint* u_pPoints,
                                unsigned int u_uiNrOfPoints, double u_dbMM11, double u_dbMM12, double u_dbMM21,
                                double u_dbMM22, double u_dbMMDX, double u_dbMMDY, IObjectHandlerSink* u_pSink) = 0;
  // Degrees; nothing happens when the angle is unchanged and the flag is off.
  virtual HRESULT SetAngle(double u_dbAngle, char u_boSendModifiedEvent) = 0;
  virtual HRESULT GetAngle(double* u_pdbAngle) = 0;
  virtual HRESULT SetPolygonCorners(unsigned int u_uiCorners) = 0;
  virtual HRESULT SetObjectClosed(char u_boClosed) = 0;
  virtual HRESULT SetStarProperties(unsigned int u_uiRays, unsigned int u_uiRatioPercent) = 0;
  virtual HRESULT SetStrokeWidth(double u_dbStrokeWidth) = 0;
  virtual HRESULT SelectCurve() = 0;
  virtual HRESULT SelectAllPoints() = 0;
  virtual HRESULT DeleteSelectedPoints() = 0;
  virtual HRESULT IsPointInCurveSelected(char* u_pboSelected) = 0;
  virtual HRESULT IsCurveSelectable(char* u_pboSelectable) = 0;
  // Ends the work on the current outline without notification.
  virtual HRESULT ReleaseSink() = 0;
  virtual HRESULT SetAngleOnlyForHandler(double u_dbAngle) = 0;
  virtual HRESULT SetAddPointMode(char u_boAddPointMode) = 0;
  virtual HRESULT IsAddPointMode(char* u_pboAddPointMode) = 0;
  // The caller keeps its array.
  virtual HRESULT SetFigurePoints(const unsigned int* u_pPointIndexes, unsigned int u_uiNrOfPoints) = 0;
  // A copy in COM task memory that the caller frees; none and 0 outside spline mode.
  virtual HRESULT GetFigurePoints(unsigned int** u_ppPointIndexes, unsigned int* u_puiNrOfPoints) = 0;
  // Ours, after the others: the hit zone a left press at (x, y) millimetres would take, Shift
  // held or not, without changing anything; 0 (nothing) outside transforming. A drawing tool
  // asks it to tell a press on its finished shape's frame from the start of a new shape.
  virtual HRESULT GetHitZoneAt(double, double, char, int* u_pZone) {
    if (u_pZone) *u_pZone = 0;
    return E_NOTIMPL;
  }
};
