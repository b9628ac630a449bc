#pragma once
// The polygon handler: a view or a command asks the user for a polygon, rectangle, ellipse,
// line or open poly-line through it; it collects the points from the view's events, shows
// the rubber band and the finished shape over the view through the screen stage, lets the
// user move, resize, rotate and flip the finished shape within the permission mask and
// reports to the client's sink. Coordinates are file pixels of the design.
//
// UI thread only. Sinks are called synchronously and may call back (fetch again, release,
// close the view): every notification holds the sink, and every entry the handler itself.
#include <QPen>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/input/handler_visualize_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::input {

// The permission bits of the mask.
namespace allow {
inline constexpr std::int64_t Rotate = 0x1;
inline constexpr std::int64_t Move = 0x10;
inline constexpr std::int64_t Resize = 0x100;
inline constexpr std::int64_t Proportional = 0x1100;
inline constexpr std::int64_t Flip = 0x11111111;
inline constexpr std::int64_t OwnPen = 0x100000000;
}  // namespace allow

// The drag states of editing.
enum class Drag : int {
  None = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  TopLeft = 5,
  BottomLeft = 6,
  TopRight = 7,
  BottomRight = 8,
  Move = 9,
  Rotate = 10,
  Centre = 11,
};

struct IntBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class CPolygonHandler : public ComObject<CPolygonHandler, IPolygonHandler, HandlerVisualize<0>,
                                         CObserverImpl<CPolygonHandler>, CQVErrorImpl> {
 public:
  CPolygonHandler();
  ~CPolygonHandler() override;
  // Every polygon and pair; the first failure fails the creation.
  HRESULT finalConstruct();

  HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP, int u_inXFPUnSnapped,
                   int u_inYFPUnSnapped) override;
  HRESULT FetchPolygon(IPolygonHandlerSink* u_pSink, std::int64_t u_in64Modify) override;
  HRESULT FetchPolygonEx(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boInformSink,
                         std::int64_t u_in64Modify) override;
  HRESULT SetAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, char u_boOnMouse,
                             std::int64_t u_in64Modify) override;
  HRESULT SetPermanentAndFetchPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon) override;
  HRESULT SetPolygon(IPolygonHandlerSink* u_pSink, ICoordPolygon* u_pPolygon, std::int64_t u_in64Modify) override;
  HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                         unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX, double u_dbResY) override;
  HRESULT GetUpdateArea(int* u_pinX1FP, int* u_pinY1FP, int* u_pinX2FP, int* u_pinY2FP) override;
  HRESULT ReleaseSink() override;
  HRESULT AddVisualizeObjToRenderer() override;
  HRESULT RemoveVisualizeObjFromRenderer() override;
  HRESULT SetPolygonMode(_EPolyHdlMode u_eMode) override;
  HRESULT IsFetching(char* u_pboFetching) override;
  HRESULT IsPlacingByClicks(char* u_pboPlacing) override;
  HRESULT IsContextMenuAllowed(char* u_pboAllowed) override;
  HRESULT SetContextMenuAllowed(char u_boAllow) override;
  HRESULT SetFetching(char u_boFetching) override;
  HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) override;
  HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) override;
  HRESULT SetViewSize(int u_inWidth, int u_inHeight) override;
  HRESULT ReDraw(char u_boDrawPolygon) override;
  HRESULT AddPolygonToList(ICoordPolygon* u_pPolygon, char u_boClosed, char u_boUpdate, char* u_pHooks) override;
  HRESULT RemovePolygonFromList(ICoordPolygon* u_pPolygon) override;
  HRESULT RemoveAllPolygonsFromList(char u_boUpdate) override;
  HRESULT SetAngle(double u_dbAngle) override;
  HRESULT GetAngle(double* u_pdbAngle) override;
  HRESULT IsPointInsidePolygon(ICoordPair* u_pPoint, char u_boInsideWithRotBorder, char* u_pboIsInside) override;
  HRESULT ResizePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP) override;
  HRESULT GetOuterRect(ICoordPolygon** u_ppPolygon) override;
  HRESULT SetPen(const QPen* u_pPen) override;
  HRESULT SetViewAsSink() override;
  HRESULT RemoveViewAsSink() override;
  HRESULT SetViewSink(IVeyraView* u_pView) override;
  HRESULT ReleaseViewSink() override;
  HRESULT SetSmart(char u_boSmart, double u_dbTolerance) override;
  HRESULT SetPattern(IPattern* u_pPattern) override;
  HRESULT MovePolygonPos(int u_inPosXFP, int u_inPosYFP) override;
  HRESULT FlipPolygon(_FlipMode u_eFlipMode) override;
  HRESULT ResizeAndMovePolygon(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, int u_inPosXFP,
                               int u_inPosYFP) override;
  HRESULT ShowModifyHooks(char u_boShow) override;
  HRESULT ShowRubberPolygon(char u_boShow) override;
  HRESULT GetCenterForRotate(ICoordPair** u_ppCoordPair) override;
  HRESULT IsPointAHook(ICoordPair* u_pPoint, char* u_pboIsHook) override;
  HRESULT SetFlagForModifyPolygon(char u_boActivateModify) override;
  HRESULT DrawPolygonInMM(char u_boDrawInMM) override;

  // IVisualize: the current state, drawn with the screen stage's primitives.
  HRESULT Draw() override;
  HRESULT DrawEx(QPainter*, int, int, unsigned int, unsigned int, int, int, int, int, double, double) override {
    return S_OK;
  }

  // The handler listens to nobody.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  // The hook radius in file pixels of a box at a zoom.
  static int hookRadius(const IntBox& box, double zoomX);
  // The direction from a centre to a point in degrees, continuous across the negative x axis.
  static double directionDegrees(double dx, double dy);

 private:
  enum class Notice { Ready, Aborted, Changed, Modified };
  struct Extra {
    ComPtr<ICoordPolygon> polygon;
    bool closed = false;
    std::vector<char> hooks;  // empty or one flag per point at the time it was given
  };

  // How a fetch follows its polygon: taken from the caller (or one of the handler's own when
  // none is given), moved with the mouse, kept after the notice, told to the sink.
  struct FetchStart {
    bool followMouse = false, permanent = false, informSink = true;
  };

  // Sink protocol.
  void takeSink(IPolygonHandlerSink* sink);
  void beginFetch(IPolygonHandlerSink* sink, ICoordPolygon* polygon, FetchStart how);
  void notify(Notice kind);
  void notifyFetchingStart();
  void startCommon(std::int64_t mask, bool clearsContextMenu);
  void selectionFetched(bool fetched);
  void rearm();

  // Events and collecting (polygon_handler_events.cpp).
  void handleEvent(unsigned int message, unsigned int flags, int x, int y, int ux, int uy);
  void onMouseMove(unsigned int flags, int x, int y, int ux, int uy);
  void onButtonDown(unsigned int flags, int x, int y, int ux, int uy);
  void onButtonUp(unsigned int flags, int x, int y, int ux, int uy);
  void onKeyDown(unsigned int key, int x, int y, int ux, int uy);
  void onKeyUp(unsigned int key, int x, int y, int ux, int uy);
  void hoverEditing(int ux, int uy, bool proportional);
  void collectPoint(int x, int y);
  void updateRubberBand(int x, int y, bool square);
  void squareCorner(double* cx, double* cy, double* ox, double* oy) const;
  void snapLineAngle(int x, int y);
  void finishPolygon();
  void removeLastFixedPoint();
  void abortPolygon();
  void restartFetching();
  void followMouse(int x, int y);
  void rebase(bool freshEllipse = false);

  // Feedback (polygon_handler_feedback.cpp).
  void redraw(bool drawPolygon);
  void showNow();
  void refreshFileBox(const IntBox& box, bool erase);
  void refreshScreen(int x1, int y1, int x2, int y2, bool erase);
  IntBox updateArea();
  IntBox currentArea();
  void drawWorking(unsigned int colour, int style);
  void drawHooks();
  void drawExtras();
  int drawMode() const;

  // Editing (polygon_handler_editing.cpp).
  void resetFrames();
  void rebuildHookFrames();
  void saveCorners();
  void boxFromHookFrame();
  void hitTestHooks(int x, int y, bool proportional);
  void setCursorForState();
  void dragUpdate(int x, int y, int ux, int uy, bool nested);
  void dragCentre(int x, int y);
  void rotateByMouse(int x, int y);
  void dragMove(int ux, int uy);
  void dragResize(int x, int y, bool nested);
  void resizePlain(int x, int y, const IntBox& b);
  void resizeProportional(int x, int y, const IntBox& b);
  void scaleBaseTo(unsigned int w, unsigned int h);
  void makeEllipse();
  void keyboardEdit(unsigned int key, int x, int y);
  void moveByOffset(int dx, int dy);
  void rotateByDegrees(double d);
  void rotateFrames(double d);

  // Small tools over the coordinate objects.
  int count(ICoordPolygon* p) const;
  void pointFP(ICoordPolygon* p, int i, int* x, int* y) const;
  void pointMM(ICoordPolygon* p, int i, double* x, double* y) const;
  void appendFP(ICoordPolygon* p, int x, int y);
  void changeFP(ICoordPolygon* p, int i, int x, int y);
  void changeMM(ICoordPolygon* p, int i, double x, double y);
  IntBox boxOf(ICoordPolygon* p, ICoordPair* lowerLeft, ICoordPair* upperRight);
  IntBox pairBox(ICoordPair* lowerLeft, ICoordPair* upperRight) const;
  void copyPolygon(ICoordPolygon* from, ICoordPolygon* to);
  void rotatePolygon(ICoordPolygon* p, double angle);
  void movePolygon(ICoordPolygon* p, int dx, int dy);
  void movePair(ICoordPair* p, int dx, int dy);
  bool mayEdit(std::int64_t bits) const { return (m_i64Modifyable & bits) == bits; }
  bool active() const { return m_i64Modifyable != 0 || m_boFetching; }
  bool heldKey(unsigned int key) const;
  void giveResolution(ICoordPair* p) const;
  ComPtr<ICoordPolygon> makePolygon();

  std::int64_t m_i64Modifyable = 0;
  bool m_boFetching = false, m_boInformSink = true, m_boFollowMouse = false, m_boPermanent = false;
  bool m_boContextMenuNow = true, m_boContextMenuAllowed = true, m_boShowHooks = true, m_boShowRubber = true;
  bool m_boKeyboardModify = true, m_boDrawInMM = false, m_boChangedByKeys = false, m_boModify = false;
  bool m_boProportional = false, m_boCentreMoved = false;
  bool m_boShiftDown = false, m_boControlDown = false, m_boSpaceDown = false;
  bool m_boOwnPolygon = true, m_boEventsAccepted = false, m_boDrawPolygon = true;
  bool m_boSmart = false, m_boSmartPoint = false, m_boWholeUpdate = false;
  double m_dbSmartTolerance = 50.0;
  ComPtr<ICoordPolygon> m_pSmartPath;
  ComPtr<IPattern> m_pPattern;
  _EPolyHdlMode m_eMode = PolyHdlMode_Polygon;
  Drag m_inDragState = Drag::None;
  ComPtr<IPolygonHandlerSink> m_pSink;
  ComPtr<IEndRenderer> m_pEndRenderer;
  ComPtr<IVeyraView> m_pView;
  ComPtr<ICoordPolygon> m_pWorking, m_pResult, m_pBase, m_pHookFrame, m_pRotateFrame;
  ComPtr<ICoordPair> m_pLastPoint, m_pStartPoint, m_pCurrent, m_pScratch;
  ComPtr<ICoordPair> m_pLowerLeft, m_pUpperRight, m_pBoxCentre, m_pSavedLowerLeft, m_pSavedUpperRight;
  ComPtr<ICoordPair> m_pBaseLowerLeft, m_pBaseUpperRight;
  ComPtr<ICoordPair> m_pMovePrevious, m_pRotatePrevious, m_pRotateCentre;
  ComPtr<ICoordPair> tool_;                // carries one value into a polygon call
  ComPtr<ICoordPair> areaLow_, areaHigh_;  // the box of an area being shown
  double m_dbResX = 1.0, m_dbResY = 1.0, m_dbZoomX = 1.0, m_dbZoomY = 1.0;
  int m_inViewStartX = 0, m_inViewStartY = 0, m_inViewWidth = 0, m_inViewHeight = 0;
  unsigned int m_uiFileWidth = 0, m_uiFileHeight = 0, m_uiFileDrop = 0;
  _EDropKind m_eDropKind = DropKind_None;
  double m_dbAngle = 0.0;
  std::optional<QPen> m_hPen;
  int m_inPenWidth = 0;
  std::vector<Extra> m_vecPolygons;
  std::vector<unsigned int> heldKeys_;  // keys down as the key messages told
};

}  // namespace veyra::input
