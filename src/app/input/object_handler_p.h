#pragma once
// The object handler: the user draws a new vector shape over a view with a rubber band, then
// moves, rotates about a movable pivot, scales by eight handles, mirrors and nudges it. It
// knows only points in millimetres (object coordinates, never changed by a transformation)
// and the accumulated matrix with the drag matrix of the drag in progress after it; its sink
// hears the shape as points and the matrix that shows them.
//
// UI thread only: events, the screen stage's DrawEx and the tool's calls all come on the
// view's thread. Each event and each notification holds the handler and its sink: a sink may
// release the handler from inside a call.
#include <QPainterPath>
#include <QRectF>
#include <bitset>
#include <vector>

#include "app/input/affine_matrix.h"
#include "app/input/frame_feedback.h"
#include "app/input/frame_transform.h"
#include "app/input/handler_visualize_p.h"
#include "app/input/object_handler_curve.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::input {

// The messages, mouse flags and virtual keys the object handler reads.
namespace objkey {
inline constexpr unsigned int KeyDown = 256, KeyUp = 257, SysKeyDown = 260, SysKeyUp = 261;
inline constexpr unsigned int MouseMove = 512, LeftDown = 513, LeftUp = 514, LeftDoubleClick = 515;
inline constexpr unsigned int RightDown = 516, RightDoubleClick = 518;
// Mouse flags, and the combinations the routing compares against.
inline constexpr unsigned int LeftButton = 1, RightButton = 2, ShiftFlag = 4, ShiftAndLeft = 5, ControlFlag = 8;
inline constexpr unsigned int LeftWithControl = 9, RightWithControl = 10;
inline constexpr unsigned int Enter = 13, Shift = 16, Control = 17, Space = 32, Left = 37, Up = 38, Right = 39;
inline constexpr unsigned int Down = 40, Delete = 46, F = 'F', N = 'N', Pad4 = 100, Pad6 = 102, PadPlus = 107;
inline constexpr unsigned int Alt = 18, A = 'A';
}  // namespace objkey

class CObjectHandler : public ComObject<CObjectHandler, IObjectHandler, HandlerVisualize<1>, CQVErrorImpl> {
 public:
  // A drag start in both coordinates: that kind of drag has not started.
  static constexpr float kNotStarted = 3.4028235e38f;

  CObjectHandler() = default;
  ~CObjectHandler() override;

  HRESULT SetEndRenderer(IEndRenderer* Pipeline, unsigned int FileWidth, unsigned int FileHeight, unsigned int FileDrop,
                         _EDropKind DropKind, double ResX, double ResY) override;
  HRESULT SetEvent(_EventMSG u_eEventMSG) override;
  HRESULT FetchObject(_EObjHdlMode u_eMode, double u_dbStrokeWidth, IObjectHandlerSink* u_pSink) override;
  HRESULT SetView(IVeyraView* u_pView) override;
  HRESULT ReleaseAll() override;
  HRESULT AddVisualizeObjToRenderer() override;
  HRESULT RemoveVisualizeObjFromRenderer() override;
  HRESULT FetchObjectEx(_EObjHdlMode u_eMode, double u_dbStrokeWidth, const ObjectHandlerPoint* u_pPoints,
                        unsigned int u_uiNrOfPoints, double u_dbMM11, double u_dbMM12, double u_dbMM21, double u_dbMM22,
                        double u_dbMMDX, double u_dbMMDY, IObjectHandlerSink* u_pSink) override;
  HRESULT SetAngle(double Angle, char u_boSendModifiedEvent) override;
  HRESULT GetAngle(double* pAngle) override;
  HRESULT SetPolygonCorners(unsigned int u_uiCorners) override;
  HRESULT SetObjectClosed(char u_boClosed) override;
  HRESULT SetStarProperties(unsigned int u_uiRays, unsigned int u_uiRatioPercent) override;
  HRESULT SetStrokeWidth(double u_dbStrokeWidth) override;
  HRESULT SelectCurve() override;
  HRESULT SelectAllPoints() override;
  HRESULT DeleteSelectedPoints() override;
  HRESULT IsPointInCurveSelected(char* u_boSelected) override;
  HRESULT IsCurveSelectable(char* u_boSelected) override;
  HRESULT ReleaseSink() override;
  HRESULT SetAngleOnlyForHandler(double) override { return S_OK; }
  HRESULT SetAddPointMode(char u_boAddPointMode) override;
  HRESULT IsAddPointMode(char* u_pboAddPointMode) override;
  HRESULT SetFigurePoints(const unsigned int* u_pPointIndexes, unsigned int u_uiNrOfPoints) override;
  HRESULT GetFigurePoints(unsigned int** u_ppPointIndexes, unsigned int* u_puiNrOfPoints) override;
  HRESULT GetHitZoneAt(double u_dbXMM, double u_dbYMM, char u_boShift, int* u_pZone) override;

  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* u_hDC, int u_inX, int u_inY, unsigned int u_uiWidth, unsigned int u_uiHeight,
                 int u_inViewStartX, int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                 double u_dbZoomY) override;

  // For tests and benchmarks: the state the results are stated in.
  const Matrix& accumulated() const { return accumulated_; }
  const Matrix& drag() const { return drag_; }
  int hitZone() const { return hitZone_; }
  PointF pivot() const { return pivot_; }
  double effectiveZoomX() const { return zoomX_; }
  const std::vector<PointF>& points() const { return points_; }
  const std::vector<int>& selection() const { return selection_; }
  int currentPoint() const { return current_; }
  int currentControl() const { return currentControl_; }
  int highlightedPoint() const { return highlighted_; }
  bool controlsShown() const { return controlsShown_; }
  const std::vector<unsigned int>& figurePoints() const { return figurePoints_; }
  // File pixels of the shape as the next repaint request would remember them.
  QRectF repaintBounds() const;

 private:
  enum class Note { Ready, Aborted, Changed, Modified, Deleted };

  // object_handler.cpp: life, routing and the sink.
  void route(const _EventMSG& e);
  void onLeftUp(const _EventMSG& e);
  void notify(Note note);
  void abort();
  void setZoneCursor(int zone);
  bool keyHeld(unsigned int vk) const { return vk < keys_.size() && keys_[vk]; }
  Matrix work(bool withDrag) const;
  PointF eventPosition(const _EventMSG& e) const;
  void viewCall(HRESULT (IVeyraView::*call)(char), char value);
  void allowContextMenu(long allow);
  void viewInvalidate();
  bool placingByClicks() const;
  void reportPlacing();
  void withdrawPlacing();

  // object_handler_outline.cpp: the path of the shape and its frame.
  QPainterPath outline(bool withFrame) const;
  void computeFrame();

  // object_handler_create.cpp: drawing a new shape.
  void addPoint(PointF p);
  void rubberBand(PointF p);
  void constrainLine(PointF p);
  void regenerate(bool snap);
  void generateAround(double radius, double angle, bool snap);
  void finish(PointF p);
  void createMove(const _EventMSG& e);
  void createLeftDown(const _EventMSG& e);
  bool beyondClickJitter(PointF p) const;
  void createLeftUp(const _EventMSG& e);
  void createRightDown();
  void createKeyDown(const _EventMSG& e);
  void createKeyUp(const _EventMSG& e);
  bool boxMode() const;
  void regenerateFromFirstPoint();

  // object_handler_transform.cpp: hit test, cursors, drags, keys, commit.
  int zoneAt(PointF p, bool shift, bool* curve) const;
  void hitTest(PointF p, bool shift);
  bool mirrored() const;
  void transformMove(const _EventMSG& e);
  void transformLeftDown(const _EventMSG& e);
  void transformKeyDown(const _EventMSG& e);
  void transformKeyUp(const _EventMSG& e);
  bool moveDrag(PointF p, bool snap);
  bool rotateDrag(PointF p, unsigned int keys);
  bool pivotDrag(PointF p);
  bool scaleDrag(PointF p, bool fromCentre, bool snap);
  void commit();
  void keyMove(float dx, float dy);
  void keyRotate(double degrees);
  void rotateCommitted(double degrees);
  float handleTolerance() const;
  float snapTolerance() const;

  // object_handler_display.cpp: the repaint requests.
  void requestRepaint(const QRectF* r = nullptr);

  // object_handler_points.cpp: selecting, dragging, inserting and deleting single points.
  bool curveMode() const;
  void resetPointEdit();
  std::vector<PathPoint> shownPoints(const Matrix& m) const;
  int pointZoneAt(PointF p, double limit) const;
  void selectPoints(const _EventMSG& e);
  bool pointDrag(PointF p, unsigned int keys);
  bool selectAll();
  bool deletePoints();
  void afterDeletion();
  void insertPoint(const _EventMSG& e);
  void dragInserted(const _EventMSG& e);
  void drawMarkers(QPainter& p, const Matrix& device, int viewStartX, int viewHeight, unsigned int colorref) const;

  ComPtr<IObjectHandlerSink> sink_;
  ComPtr<IVeyraView> view_;
  ComPtr<IEndRenderer> renderer_;
  DesignGeometry design_;
  double strokeWidth_ = 1.0;
  double zoomX_ = 1.0, zoomY_ = 1.0;
  QRectF stored_;  // file pixels last announced to the view
  char buttonDown_ = 0;
  char fetching_ = 0;
  char firstPlaced_ = 0;
  char transformMode_ = 0;
  char drawingEnabled_ = 1;
  char fromCentre_ = 0;
  char changedByKey_ = 0;
  char pointEdit_ = 0;
  char controlsShown_ = 0;
  char pointsMoved_ = 0;
  int currentControl_ = -1;
  int current_ = -1;
  std::vector<int> selection_;  // anchor indices into the point list, ascending
  int highlighted_ = -1;        // the point inserted in add-point mode
  _EObjHdlMode mode_ = ObjHdlMode_Polygon;
  PointF last_{0, 0};
  // A Bezier curve: where the button went down, and whether the press has left it by more
  // than a click's jitter (a drag draws free-hand and finishes at the release, a click places
  // one control point).
  PointF pressAt_{0, 0};
  char pressDragged_ = 0;
  PointF moveStart_{kNotStarted, kNotStarted}, rotateStart_{kNotStarted, kNotStarted},
      scaleStart_{kNotStarted, kNotStarted};
  PointF pivot_{0, 0};
  PointF centre_{0, 0};
  std::vector<PointF> points_;
  Handles handles_{};
  int hitZone_ = Zone_None;
  Matrix accumulated_, drag_;
  double rotation_ = 0;
  double pendingRotation_ = 0;
  char square_ = 0;
  char addPointMode_ = 0;
  unsigned int corners_ = 5;
  unsigned int starRatio_ = 50;
  char closed_ = 0;
  std::vector<unsigned int> figurePoints_;
  std::bitset<256> keys_;  // virtual keys held, from the key messages seen
  unsigned int mouseKeys_ = 0;
  char placingReported_ = 0;  // the view was told that points are placed by clicks
};

}  // namespace veyra::input
