#pragma once
// The automatic polygon handler: the user draws the top and right edges of one repeat tile,
// each from a fixed corner to the next, with an inner polygon handler; the handler copies
// them, moved by the repeat and the drop, into the bottom and left edges, so that the
// closed outline tiles the plane, and hands it to the client's sink.
//
// UI thread only; the sink is called synchronously from inside SetEvent.
#include <optional>

#include "app/input/handler_visualize_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::input {

class CAutoPolygonHandler : public ComObject<CAutoPolygonHandler, IAutoPolygonHandler, HandlerVisualize<0>,
                                             CObserverImpl<CAutoPolygonHandler>, CQVErrorImpl> {
 public:
  CAutoPolygonHandler() : ComObject(true) {}
  // The four polygons and the reference point; a failure fails the creation.
  HRESULT finalConstruct();

  HRESULT SetEvent(unsigned int u_uiMessage, unsigned int u_uiFlags, int u_inXFP, int u_inYFP, int u_inXFPUnSnapped,
                   int u_inYFPUnSnapped) override;
  HRESULT FetchPolygon(IPolygonHandlerSink* u_pSink) override;
  HRESULT SetEndRenderer(IEndRenderer* u_pEndRenderer, unsigned int u_uiFileWidth, unsigned int u_uiFileHeight,
                         unsigned int u_uiFileDrop, _EDropKind u_eDropKind, double u_dbResX, double u_dbResY) override;
  HRESULT ReleaseSink() override;
  HRESULT AddVisualizeObjToRenderer() override;
  HRESULT RemoveVisualizeObjFromRenderer() override;
  HRESULT IsFetching(char* u_pboFetching) override;
  HRESULT SetDimensions(unsigned int u_uiWidthFP, unsigned int u_uiHeightFP, unsigned int u_uiDropFP,
                        _EDropKind u_eDropKind) override;
  HRESULT SetZoom(double u_dbZoomX, double u_dbZoomY) override;
  HRESULT SetViewStart(int u_inViewStartX, int u_inViewStartY) override;
  HRESULT SetViewSize(int u_inWidth, int u_inHeight) override;
  HRESULT IsContextMenuAllowed(char* u_pboAllowed) override;
  HRESULT SetContextMenuAllowed(char u_boAllow) override;
  HRESULT IsPlacingByClicks(char* u_pboPlacing) override;

  HRESULT Draw() override;
  HRESULT DrawEx(QPainter*, int, int, unsigned int, unsigned int, int, int, int, int, double, double) override {
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  struct Offset {
    int x = 0, y = 0;
  };
  // The offset of corner 1..6 from the reference point for a tile and drop.
  static Offset corner(int index, int w, int h, int d, _EDropKind kind);

 private:
  void handleEvent(unsigned int message, unsigned int flags, int x, int y, int ux, int uy);
  void completePiece(unsigned int message, unsigned int flags, int x, int y, int ux, int uy);
  void finish(bool byReturn);
  void abort();
  void buildOutline();
  void refresh(bool feedback, bool wholeView);
  struct Area {
    int x1, y1, x2, y2;
  };
  std::optional<Area> areaToRefresh(bool wholeView);
  void drawArea(const Area& r, bool withFeedback);
  void forward(unsigned int message, unsigned int flags, int x, int y, int ux, int uy);
  void startPiece();
  void endPieceAt(const Offset& c, ICoordPolygon* piece);
  void emptyAll();
  void drawMoved(ICoordPolygon* p, int dx, int dy);
  void appendMoved(ICoordPolygon* from, bool reversed, int dx, int dy);
  Offset cornerOf(int index) const { return corner(index, int(w_), int(h_), int(d_), tileKind_); }
  Offset copyOffset() const;  // where the copy of the piece being drawn lies

  ComPtr<IPolygonHandlerSink> sink_;
  ComPtr<IEndRenderer> renderer_;
  ComPtr<IPolygonHandler> inner_;
  ComPtr<ICoordPolygon> piece1_, piece2_, piece3_, working_;
  ComPtr<ICoordPair> reference_, carry_;  // carry_ takes one point into a polygon call
  char fetching_ = 0, contextMenu_ = 1, phase1_ = 0, phase2_ = 0, phase3_ = 0, done_ = 0, active_ = 0, drawing_ = 1;
  unsigned int w_ = 0, h_ = 0, d_ = 0;
  _EDropKind tileKind_ = DropKind_Side;
  double resX_ = 1.0, resY_ = 1.0, zoomX_ = 1.0, zoomY_ = 1.0;
  int viewStartX_ = 0, viewStartY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
  unsigned int fileWidth_ = 0, fileHeight_ = 0, fileDrop_ = 0;
  _EDropKind fileKind_ = DropKind_None;
};

}  // namespace veyra::input
