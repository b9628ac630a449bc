#pragma once
// CGDIRenderer: the display stage, the last stage of every view's chain. It takes each
// finished tile into the view's bitmap cache (converting a Lab result to display colours),
// blits cached areas into the view window, moves cached pixels when the view scrolls and
// calls the objects that draw over the image. UI thread only.
#include <QFont>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engines/rendering/bitmap_ahead_p.h"
#include "engines/rendering/concurrent_intake_p.h"
#include "engines/rendering/gdi_renderer_feedback_p.h"
#include "engines/rendering/over_shown_block_p.h"
#include "engines/rendering/view_dib_p.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/paint_cursor_types.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/view_wnd.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

struct IBrushletMgr;

namespace veyra::rendering {

// The view geometry of the display call an overlay is drawn for.
struct ViewCall {
  int viewStartX = 0, viewStartY = 0, viewWidth = 0, viewHeight = 0;
  int fileWidth = 0, fileHeight = 0;
  double zoomX = 1, zoomY = 1;
  int dibNr = 0;
};

// The process-wide cursor look: type, colour (0x00BBGGRR) and pen style.
struct CursorLook {
  _ECursorType type = CursorType_Arrow;
  unsigned int colour = 0;
  int style = 0;
};
CursorLook cursorLook();

class CGDIRenderer : public ComObject<CGDIRenderer, IEndRenderer, CQVErrorImpl>,
                     public OverShownBlock,
                     public BitmapAhead,
                     public ConcurrentIntake {
 public:
  static constexpr int kSlots = 67;
  static constexpr int kFlashSlot = 66;
  static constexpr int kMinAllocWidth = 1280;
  static constexpr int kMinAllocHeight = 1024;

  CGDIRenderer();
  ~CGDIRenderer() override;

  // IRenderer.
  HRESULT Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                 int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth, int ViewHeight,
                 int FileStartX, int FileStartY, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                 double ZoomY, int DibNr) override;
  HRESULT Transform(int* sx, int* sy, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight, int FileWidth,
                    int FileHeight, unsigned int FileDrop, double ZoomX, double ZoomY, char u_boSetInRapp) override;
  HRESULT ReleaseAll() override;
  HRESULT SetUse(_ERenderUse Use) override;
  HRESULT GetType(_ERenderType* pType) override;
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT TransformEx(int* sx, int* sy, int* sxInRapp, int* syInRapp, int ViewStartX, int ViewStartY, int ViewWidth,
                      int ViewHeight, int FileWidth, int FileHeight, unsigned int FileDrop, double ZoomX,
                      double ZoomY) override;

  // IEndRenderer: bitmaps, display, scroll, lists (screen_*.cpp).
  HRESULT SetViewWnd(IViewWnd* View) override;
  // Not offered: the screen renderer takes no memory object.
  HRESULT SetMemObject(IMemObject*) override { return E_NOTIMPL; }
  HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                     _ModelPosition* u_pstructModelPos) override;
  HRESULT AddVisualizeObject(IVisualize* Obj) override;
  HRESULT RemoveVisualizeObject(IVisualize* Obj) override;
  HRESULT AddDIBVisualizeObject(IDIBVisualize* Obj) override;
  HRESULT RemoveDIBVisualizeObject(IDIBVisualize* Obj) override;
  HRESULT Draw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
               int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) override;
  HRESULT SimpleDraw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                     int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) override;
  // OverShownBlock.
  HRESULT drawOverShownBlock(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                             int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY,
                             int DibNr) override;
  // BitmapAhead.
  HRESULT prepareViewBitmap(int viewWidth, int viewHeight, int dibNr, int x, int y, int w, int h,
                            bool* blockLeft) override;
  void clearViewBitmap(int dibNr, int x, int y, int w, int h) override;
  // ConcurrentIntake.
  bool takesTilesOnAnyThread(int dibNr) const override;
  void takeTileOnAnyThread(const void* result, int tileWidth, int posx, int posy, int w, int h, int skipX, int skipY,
                           int dibNr) override;
  HRESULT MoveDIB(int sx, int sy, int NewBufferWidth, int NewBufferHeight, int dx, int dy, int DibNr) override;
  HRESULT DestroyDIB(int DibNr) override;
  HRESULT GetNrOfDIBs(int* NrOfDibs) override;
  HRESULT CopyBitmapTo(QImage* pDib, int inDibNr) override;
  HRESULT CopyBitmapToBuffer(void* pBuffer, int inWidth, int inHeight, int inDibNr) override;
  HRESULT GetAllocDibSize(int* u_pinWidth, int* u_pinHeight) override;
  HRESULT ShowOnlyOneRepeatActive(char u_boActive) override;
  HRESULT UpdateDisplayMode() override;
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return UpdateDisplayMode(); }
  HRESULT SetJobSizeDisplayMode(char u_boJobSizeMode) override;
  HRESULT SetFlashDisplayMode(char u_boMode) override;

  // Overlays and drawing primitives (gdi_renderer_overlays.cpp).
  HRESULT ToggleJoining() override;
  HRESULT SetJoining(unsigned int Color, char Show) override;
  HRESULT SetMousePosition(int posx, int posy, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                           int FileWidth, int FileHeight, double ZoomX, double ZoomY, int u_inDibNr) override;
  HRESULT DrawVertex(int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char) override;
  HRESULT DrawLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int, int, char,
                   char, int) override;
  HRESULT DrawRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int, int,
                   char, char, int) override;
  HRESULT DrawEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int,
                      int, char) override;
  HRESULT DrawCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int, int, char,
                    char, int, int) override;
  HRESULT DrawPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int, int,
                      char, char, int, int) override;
  HRESULT DrawText(const QString&, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int,
                   const QFont*) override;
  HRESULT DrawPenLine(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override;
  HRESULT DrawPenRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override;
  HRESULT DrawPenEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                         char) override;
  HRESULT DrawPenCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override;
  HRESULT DrawPenPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen*, char) override;
  HRESULT DrawPolygonWithHooks(ICoordPolygon*, char*, int, int, int, double, double, _ETactrelDrawMode, unsigned int,
                               char, int, int, char, char, int, int) override;
  HRESULT SetCursorText(const QString& u_bstrCursorText) override;
  HRESULT SetGridLines(const std::vector<int>* GridBufferX, const std::vector<int>* GridBufferY,
                       char u_boSnapToCenterFP) override;
  HRESULT DrawGridLines(char u_boDraw) override;

 private:
  // The error record of a failed call of callee joins this object's, which goes on.
  void keepError(HRESULT hr, IUnknown* callee, int line) noexcept;

  // Bitmaps (gdi_renderer_bitmaps.cpp).
  static bool validSlot(int n) { return n >= 0 && n < kSlots; }
  // A rectangle of a bitmap: a new bitmap leaves one unfilled for the tiles that fill it.
  struct DibRect {
    int x = 0, y = 0, w = 0, h = 0;
    // The part inside a bitmap of width x height pixels (none: w or h 0).
    DibRect inside(int width, int height) const;
  };
  // The bitmap of slot n, made where there is none and cleared but for leave; true when made.
  bool ensureDib(int n, const DibRect* leave = nullptr);
  // S_FALSE for a slot outside 0..66 (after any reallocation).
  HRESULT setDibUsedSize(int width, int height, int n, const DibRect* leave = nullptr, bool* made = nullptr);
  void destroyAll();
  void fillButtonFace(CViewDib& dib, int x, int y, int w, int h) const;
  // The used size of a new bitmap cleared but for leave (clipped to it).
  void fillButtonFaceAround(CViewDib& dib, const DibRect& leave) const;

  // Tile intake (gdi_renderer_intake.cpp).
  // The bitmap of a view of that size in slot dibNr, and the flash bitmap it mirrors into.
  void prepareBitmaps(int viewWidth, int viewHeight, int dibNr);
  void greyOutsideFirstRepeat(std::uint32_t* result, int posx, int posy, int w, int h, int tileWidth, int tileHeight,
                              int viewStartX, int viewStartY, int viewHeight, double zoomX, double zoomY);
  void copyTileToDib(CViewDib* dib, const std::uint32_t* result, int posx, int posy, int w, int h, int tileWidth);
  void copyTileToFlashDib(CViewDib* dib, const std::uint32_t* result, int posx, int posy, int w, int h, int tileWidth);
  void drawDibVisualizers(CViewDib& dib, int x, int y, int w, int h, int viewStartX, int viewStartY, int viewWidth,
                          int viewHeight, int fileWidth, int fileHeight, double zoomX, double zoomY);

  // Display (gdi_renderer_display.cpp).
  // What a display call shows of a rectangle: its pixels, the drawings over them, or both.
  enum class Shown { Pixels, Drawings, Both };
  HRESULT blitClipped(Shown shown, int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                      int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr);
  void drawVisualizers(QPainter* dc, int x, int y, int w, int h, int viewStartX, int viewStartY, int viewWidth,
                       int viewHeight, int fileWidth, int fileHeight, double zoomX, double zoomY);
  // Calls cell(x, y, width, height) for each repeat instance in the area: S_FALSE without
  // the design's geometry (nothing drawn), E_FAIL with error 4 for a repeat of less than a
  // view pixel, else the first failure of cell, whose error it has recorded.
  HRESULT drawRepeated(int x, int y, int w, int h, int viewStartX, int viewStartY, int fileWidth, int fileHeight,
                       double zoomX, double zoomY, const std::function<HRESULT(int, int, int, int)>& cell);

  // Feedback primitives (gdi_renderer_primitives.cpp).
  struct Figure {
    FeedbackShape shape = FeedbackShape::Line;
    std::vector<QPoint> points;  // window pixels
    PenLook look;
    QBrush brush;
    bool keepBrush = false;     // the painter's current brush
    std::vector<QPoint> hooks;  // window pixels
    int hookSize = 0;
  };
  FeedbackMapping mappingOf(int viewStartX, int viewStartY, int viewHeight, double zoomX, double zoomY,
                            _ETactrelDrawMode mode, char snap, double resX, double resY) const;
  void drawFigure(const Figure& f);
  HRESULT drawTwoPoints(FeedbackShape shape, int x1, int y1, int x2, int y2, const FeedbackMapping& m,
                        const PenLook& look, const QBrush* brush, char hooks, int hookSize);
  HRESULT drawOpenPolyline(ICoordPolygon* polygon, const FeedbackMapping& base, const PenLook& look, char hooks,
                           int hookSize, int each);
  static Figure polygonFigure(unsigned int colour, char fill, int style, int width, int hookSize);
  // Polygons are drawn from inside painting: failures are kept and logged, never shown.
  HRESULT drawPolygonFigure(ICoordPolygon* polygon, const FeedbackMapping& base, Figure f,
                            const std::function<bool(int)>& hookAt);
  static int pointCount(ICoordPolygon* polygon);
  static std::vector<QPoint> polygonPoints(ICoordPolygon* polygon, int n, const FeedbackMapping& m);
  static QSize textExtent(QPainter& dc, const QString& text);

  // Overlays (gdi_renderer_joining.cpp, gdi_renderer_cursor.cpp). x, y, w, h: view-bitmap coordinates.
  static void screenLine(QPainter& dc, QPoint a, QPoint b, const PenLook& look);
  void drawJoiningLines(QPainter& dc, int x, int y, int w, int h, const ViewCall& v);
  void paintGridLines(const ViewCall& v);
  // The overlays of a display call; a failing one stops, its error is kept.
  void drawOverlays(QPainter& dc, int x, int y, int w, int h, const ViewCall& v);
  // Blits a strip of the cache into the window and redraws the visualize objects in it and
  // the joining lines in the joining rectangle; false when nothing of it lies in the view.
  bool showStrip(QPainter& dc, const DibRect& strip, const DibRect& joining, const ViewCall& v);
  HRESULT drawMouseCursor(int x, int y, const ViewCall& v);
  HRESULT drawCrossHair(int x, int y, const ViewCall& v);
  HRESULT drawCursorText(int x, int y, const ViewCall& v, QPainter* given);
  void crossHairSteps(QPainter& dc, int x, int y, const ViewCall& v);
  void cursorTextSteps(QPainter& dc, int x, int y, const ViewCall& v);
  const QFont& cursorFont();
  // The brush outline (gdi_renderer_brush_outline.cpp).
  HRESULT drawBrushOutline(int x, int y, const ViewCall& v);
  void readBrush(IBrushletMgr* brush);
  void drawOutlineAt(QPainter& dc, int x, int y, const ViewCall& v);

  // Scroll (gdi_renderer_scroll.cpp).
  void moveDib(CViewDib& dib, int sx, int sy, int newWidth, int newHeight, int dx, int dy);

  _ERenderUse use_ = RenderUse_Normal;
  ComPtr<IPattern> pattern_;
  ComPtr<IViewWnd> view_;
  std::vector<ComPtr<IVisualize>> visualizers_;
  std::vector<ComPtr<IDIBVisualize>> dibVisualizers_;
  std::vector<int> gridX_, gridY_;
  bool gridShown_ = false;
  bool gridSnapToCentre_ = true;
  bool onlyOneRepeat_ = false;
  bool geometryKnown_ = false;
  bool jobSizeShown_ = false;
  bool flash_ = false;
  std::array<std::unique_ptr<CViewDib>, kSlots> dibs_;
  int dibCount_ = 0;
  int allocWidth_ = kMinAllocWidth, allocHeight_ = kMinAllocHeight;
  int usedWidth_ = kMinAllocWidth, usedHeight_ = kMinAllocHeight;
  // The window's painter while the visualize objects draw: the drawing primitives use it.
  QPainter* activeDc_ = nullptr;
  QString cursorText_;
  unsigned int designWidth_ = 0, designHeight_ = 0;
  int dropPixel_ = 0;
  double dropMm_ = 0;
  double resX_ = 1, resY_ = 1;
  _EDropKind dropKind_ = DropKind_None;
  _ERenderingColorSpace colourSpace_ = RenderingColorSpace_RGB;
  unsigned int joiningColour_ = 0xFFFFFF00u;
  bool joiningShown_ = false;
  double jobX_ = 0, jobY_ = 0, jobWidth_ = 0, jobHeight_ = 0;
  bool polygonErrorLogged_ = false;
  // The paint cursor: the last mouse position (window pixels) and zooms, the cursor text's
  // last measured size and its font.
  bool mouseKnown_ = false;
  int lastX_ = 0, lastY_ = 0;
  double lastZoomX_ = 1, lastZoomY_ = 1;
  int textWidth_ = 0, textHeight_ = 0;
  std::optional<QFont> cursorFont_;
  // The shape cursor: its size in design pixels, body and outline (offsets from the centre).
  int shapeWidth_ = 0, shapeHeight_ = 0, shapeExtent_ = 0;
  _EBodyType shapeBody_ = BodyType_Ellipse;
  ComPtr<ICoordPolygon> outline_;
};

}  // namespace veyra::rendering
