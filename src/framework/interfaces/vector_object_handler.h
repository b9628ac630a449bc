#pragma once
// The vector object handler of the input handlers, as the transformer tool moves, resizes and
// rotates a selection of vector objects through it, and the sink the tool implements. The
// handler changes an object only by its transformation matrix (and, editing points, its
// polygon); the tool hears of it through the sink.
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/event_msg.h"
#include "platform/unknown.h"

struct IEndRenderer;
struct IVectorObj;
struct IVeyraView;

struct IVectorObjectHandlerSink : IUnknown {
  VEYRA_INTERFACE(IVectorObjectHandlerSink, IUnknown, "{4E84C1C4-6CE1-49EE-B2BD-5D0703CDBC13}")
  // Every object has received its new matrix.
  virtual HRESULT OnObjectsModified() = 0;
  // Delete pressed over a selection: the tool deletes.
  virtual HRESULT OnObjectsDeleted() = 0;
  // The end of a rubber band: its lower left corner and size in design pixels.
  virtual HRESULT OnSelectionReady(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight) = 0;
};

struct IVectorObjectHandler : IUnknown {
  VEYRA_INTERFACE(IVectorObjectHandler, IUnknown, "{0C525510-D57B-439A-A043-7FFC8B38A690}")
  virtual HRESULT SetEndRenderer(IEndRenderer* u_pPipeline, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                                 unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX,
                                 double u_dbResY) = 0;
  virtual HRESULT SetEvent(_EventMSG u_eEventMSG) = 0;
  // Adds to the selection and starts a new transformation.
  virtual HRESULT AddVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) = 0;
  virtual HRESULT RemoveVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) = 0;
  virtual HRESULT RemoveAllVectorObjects() = 0;
  virtual HRESULT SetView(IVeyraView* u_pView) = 0;
  virtual HRESULT SetSinkObj(IVectorObjectHandlerSink* u_pSink) = 0;
  virtual HRESULT AreVectorObjectsModified(char* u_pboModified) = 0;
  // 1 when the last hit test found nothing under the cursor; the position is not used.
  virtual HRESULT VectorObjectsModifyableAtCursorPosition(double u_dbPosX, double u_dbPosY, char* u_pboModifyable) = 0;
  virtual HRESULT CalcOuter() = 0;
  virtual HRESULT SelectCurve() = 0;
  virtual HRESULT SelectAllPoints() = 0;
  virtual HRESULT DeleteSelectedPoints() = 0;
  virtual HRESULT IsPointInCurveSelected(char* u_pboSelected) = 0;
  virtual HRESULT IsCurveSelectable(char* u_pboSelectable) = 0;
  // Re-reads every object's matrix, then the frame.
  virtual HRESULT UpdateMatrixes() = 0;
  // Degrees, absolute.
  virtual HRESULT SetAngle(double u_dbAngle) = 0;
  virtual HRESULT GetAngle(double* u_pdbAngle) = 0;
  // Absolute factors of the selection's own frame; 0 or no number is E_INVALIDARG.
  virtual HRESULT SetScale(double u_dbScaleX, double u_dbScaleY) = 0;
  virtual HRESULT GetScale(double* u_pdbScaleX, double* u_pdbScaleY) = 0;
  // Millimetres from the frame centre's place at the last reset.
  virtual HRESULT SetMove(double u_dbMoveX, double u_dbMoveY) = 0;
  virtual HRESULT GetMove(double* u_pdbMoveX, double* u_pdbMoveY) = 0;
  // m11, m12, m21, m22, dx, dy of the selection's transformation since the last reset.
  virtual HRESULT GetTransformationMatrixArray(float* u_aflMatrix) = 0;
  // Adds or removes without starting a new transformation (the repeat copies of a selection).
  virtual HRESULT AddRepeatVectorObject(IVectorObj* u_pObj) = 0;
  virtual HRESULT RemoveRepeatVectorObject(IVectorObj* u_pObj) = 0;
  virtual HRESULT SetAddPointMode(char u_boAddPointMode) = 0;
  virtual HRESULT IsAddPointMode(char* u_pboAddPointMode) = 0;
  virtual HRESULT SetScaleProp(char u_boSetScaleProp) = 0;
};
