#pragma once
// The vector object handler: the selection of vector objects the transformer tool moves,
// resizes and rotates as one, with the frame of eight handles and a rotation centre around
// them. A point p of frame coordinates is shown at p T P: T collects every transformation
// since the last reset, P the drag in progress; object i is shown with Mi P. Committing X sets
// Mi := Mi X and T := T X. Without a selection the right button draws a rubber band that the
// sink hears as a new selection.
//
// UI thread only. Walks over the selection go over a copy of its references: an object's
// destroy notification, which removes it, may arrive inside any call on it.
#include <QRectF>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

#include "app/input/affine_matrix.h"
#include "app/input/frame_feedback.h"
#include "app/input/frame_transform.h"
#include "app/input/handler_visualize_p.h"
#include "app/input/object_handler_curve.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_object_handler.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

class QTimer;

namespace veyra::input {

class CVectorObjectHandler : public ComObject<CVectorObjectHandler, IVectorObjectHandler, HandlerVisualize<1>,
                                              CObserverImpl<CVectorObjectHandler>, CQVErrorImpl> {
 public:
  static constexpr float kUnset = 3.4028235e38f;

  CVectorObjectHandler();
  ~CVectorObjectHandler() override;

  HRESULT SetEndRenderer(IEndRenderer* Pipeline, unsigned int FileWidth, unsigned int FileHeight, unsigned int FileDrop,
                         _EDropKind DropKind, double ResX, double ResY) override;
  HRESULT SetEvent(_EventMSG u_eEventMSG) override;
  HRESULT AddVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) override;
  HRESULT RemoveVectorObject(IVectorObj* u_pObj, char u_boCalcOuterRect) override;
  HRESULT RemoveAllVectorObjects() override;
  HRESULT SetView(IVeyraView* u_pView) override;
  HRESULT SetSinkObj(IVectorObjectHandlerSink* u_pSink) override;
  HRESULT AreVectorObjectsModified(char* u_pboModified) override;
  HRESULT VectorObjectsModifyableAtCursorPosition(double, double, char* u_pboModifyable) override;
  HRESULT CalcOuter() override;
  HRESULT SelectCurve() override;
  HRESULT SelectAllPoints() override;
  HRESULT DeleteSelectedPoints() override;
  HRESULT IsPointInCurveSelected(char* u_boSelected) override;
  HRESULT IsCurveSelectable(char* u_boSelected) override;
  HRESULT UpdateMatrixes() override;
  HRESULT SetAngle(double u_dbAngle) override;
  HRESULT GetAngle(double* u_pdbAngle) override;
  HRESULT SetScale(double u_dbScaleX, double u_dbScaleY) override;
  HRESULT GetScale(double* u_pdbScaleX, double* u_pdbScaleY) override;
  HRESULT SetMove(double u_dbMoveX, double u_dbMoveY) override;
  HRESULT GetMove(double* u_pdbMoveX, double* u_pdbMoveY) override;
  HRESULT GetTransformationMatrixArray(float* u_aflMatrix) override;
  HRESULT AddRepeatVectorObject(IVectorObj* u_pObj) override;
  HRESULT RemoveRepeatVectorObject(IVectorObj* u_pObj) override;
  HRESULT SetAddPointMode(char u_boAddPointMode) override;
  HRESULT IsAddPointMode(char* u_pboAddPointMode) override;
  HRESULT SetScaleProp(char u_boSetScaleProp) override;

  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* u_hDC, int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                 int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                 double u_dbZoomY) override;

  // Only the destroy notification of a selected object: it leaves the selection.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // For tests: the state the results are stated in.
  const Handles& handles() const { return handles_; }
  PointF rotationCentre() const { return rotationCentre_; }
  const Matrix& total() const { return total_; }
  std::size_t selectedCount() const { return objects_.size(); }
  int hitState() const { return hitState_; }
  const Matrix& pending() const { return pending_; }
  QRectF lastUpdate() const { return lastUpdate_; }
  const std::vector<int>& selectedPoints() const { return selectedPoints_; }
  int hitAnchor() const { return hitAnchor_; }
  int hitTangent() const { return hitTangent_; }
  bool splineHandlesShown() const { return splineHandles_; }
  // The area in design pixels the next repaint of the selection covers.
  QRectF updateRect() const;

 private:
  using Objects = std::vector<ComPtr<IVectorObj>>;

  // vector_object_handler.cpp: the selection and its matrices.
  void resetPointState();
  void add(IVectorObj* obj, bool newTransformation, bool calc);
  void remove(IVectorObj* obj, bool newTransformation, bool calc);
  void rebuildMatrices();
  void resetTransformation();
  void calcFrame();
  void commit(const Matrix& x);
  void notifyModified();
  void notifyReady();
  void showDefaultCursor();
  void registerWithRenderer(bool on);
  void selectionFetched(char fetched);

  // vector_object_handler_transform.cpp: numeric transforms, routing and the rubber band.
  void afterCommit();
  PointF scaleFactors(Matrix& unrotate, PointF& anchor) const;
  void route(const _EventMSG& e);
  void rubberBandMove(const _EventMSG& e);
  void rubberBandEnd();

  // vector_object_handler_display.cpp: the repaint requests.
  QRectF handleBounds() const;
  void repaint(const QRectF& r);
  void repaintSelection();

  // vector_object_handler_edit.cpp: the pointer and the keys over a selection.
  void hitTest(PointF p, bool edgeOnly);
  void setCursor(int state);
  void mouseMove(const _EventMSG& e);
  void buttonDown(const _EventMSG& e);
  void keyDown(const _EventMSG& e);
  void keyUp(const _EventMSG& e);
  bool inDeadZone(PointF p, PointF press) const;
  bool moveDrag(PointF p, bool snap);
  bool resizeDrag(PointF p, bool snap);
  bool rotateDrag(PointF p, unsigned int keys);
  bool centreDrag(const _EventMSG& e);
  void commitDrag();
  void keyMove(double dx, double dy);
  void keyRotate(double degrees);
  float hitTolerance() const;

  // vector_object_handler_points.cpp: the point-edit mode of a single curve object.
  struct PointD {
    double x, y;
  };
  IVectorObj* curveObject(int* module) const;
  // The points of the object's outline (which outline receives, when given); none without one.
  std::vector<PathPoint> curvePoints(IVectorObj* obj, int module, QPainterPath* outline = nullptr) const;
  int pointStateAt(PointF p, double limit, bool onOutline) const;
  void selectPointsAt(const _EventMSG& e);
  bool pointDrag(PointF p, unsigned int keys);
  bool selectAllStep();
  bool deletionStep();
  void afterPointDeletion();
  void drawCurvePoints(QPainter& p, const std::function<QPointF(PointF)>& toScreen, unsigned int colorref) const;
  float snapTolerance() const;
  bool keyHeld(unsigned int vk) const { return vk < keys_.size() && keys_[vk]; }

  ComPtr<IVectorObjectHandlerSink> sink_;
  ComPtr<IVeyraView> view_;
  ComPtr<IEndRenderer> renderer_;
  Objects objects_;
  DesignGeometry design_;
  double zoomX_ = 1.0, zoomY_ = 1.0;
  QRectF lastUpdate_;
  char selectionRegistered_ = 0;
  char leftPressed_ = 0;
  char modified_ = 0;
  char pointEdit_ = 0;
  char splineHandles_ = 0;
  char pointsMoved_ = 0;
  int lastAnchor_ = -1, hitTangent_ = -1, hitAnchor_ = -1;
  std::vector<int> selectedPoints_;
  PointF movePress_{kUnset, kUnset}, rotatePress_{kUnset, kUnset}, resizePress_{kUnset, kUnset};
  PointF rotationCentre_{0, 0}, frameCentre_{0, 0};
  Handles handles_{};
  int hitState_ = 0;
  std::vector<Matrix> matrices_;
  Matrix total_, pending_;
  double angle_ = 0, pendingAngle_ = 0;
  char scaleProp_ = 0;
  char rubberBand_ = 0;
  char addPointMode_ = 0;
  char shift_ = 0;
  char edgeOnly_ = 0;
  std::bitset<256> keys_;  // virtual keys held, from the key messages seen
  unsigned int mouseKeys_ = 0;
  std::unique_ptr<QTimer> menuTimer_;  // gives the context menu back after a band
};

}  // namespace veyra::input
