#pragma once
// IEndRenderer: the display stage of a view's pipeline. It keeps the view's bitmap cache,
// blits it into the view window, keeps the objects that draw over the image and offers the
// primitives with which the input handlers draw their feedback straight into the window.
#include <QString>
#include <vector>

#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/renderer.h"
#include "framework/interfaces/visualize.h"
#include "platform/unknown.h"

class QFont;
class QImage;
class QPen;
struct ICoordPolygon;
struct IMemObject;
struct IPattern;
struct IViewWnd;

// How a drawing primitive reads its coordinates.
enum _ETactrelDrawMode : int {
  TactrelDrawMode_Normal = 0,   // design pixels
  TactrelDrawMode_UseAsSP = 1,  // window pixels, x from the left, y from the top
  TactrelDrawMode_UseMM = 2,    // millimetres of the design
};

// Colours are COLORREF values (0x00BBGGRR); PenStyle is a pen style (0 solid, 1 dashed,
// 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside frame). HookSize s >= 0 draws a
// square of half size s at a vertex, s < 0 a diagonal cross of half size -s. The caller keeps
// pens and fonts; the renderer uses them for the call only.
struct IEndRenderer : IRenderer {
  VEYRA_INTERFACE(IEndRenderer, IRenderer, "{7B16A2CB-8D59-11D3-94D4-00902788D7C1}")
  // Null clears the view window.
  virtual HRESULT SetViewWnd(IViewWnd* View) = 0;
  virtual HRESULT SetMemObject(IMemObject* MemObject) = 0;
  virtual HRESULT SetPattern(IPattern* Pattern, short u_shColorwayNr, unsigned short u_usNrOfModels,
                             _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT AddVisualizeObject(IVisualize* Obj) = 0;
  virtual HRESULT RemoveVisualizeObject(IVisualize* Obj) = 0;
  virtual HRESULT AddDIBVisualizeObject(IDIBVisualize* Obj) = 0;
  virtual HRESULT RemoveDIBVisualizeObject(IDIBVisualize* Obj) = 0;
  // Blits the rectangle of bitmap DibNr into the window and draws the feedback over it.
  virtual HRESULT Draw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                       int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) = 0;
  // Blits only.
  virtual HRESULT SimpleDraw(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                             int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY, int DibNr) = 0;
  virtual HRESULT MoveDIB(int sx, int sy, int NewBufferWidth, int NewBufferHeight, int dx, int dy, int DibNr) = 0;
  // -1 destroys every bitmap.
  virtual HRESULT DestroyDIB(int DibNr) = 0;
  virtual HRESULT GetNrOfDIBs(int* NrOfDibs) = 0;
  // A scaled copy of bitmap inDibNr into another view bitmap.
  virtual HRESULT CopyBitmapTo(QImage* pDib, int inDibNr) = 0;
  // A scaled copy into a packed 32-bit buffer of inWidth x inHeight pixels.
  virtual HRESULT CopyBitmapToBuffer(void* pBuffer, int inWidth, int inHeight, int inDibNr) = 0;
  virtual HRESULT ToggleJoining() = 0;
  virtual HRESULT SetJoining(unsigned int Color, char Show) = 0;
  // posx, posy: the mouse in window pixels.
  virtual HRESULT SetMousePosition(int posx, int posy, int ViewStartX, int ViewStartY, int ViewWidth, int ViewHeight,
                                   int FileWidth, int FileHeight, double ZoomX, double ZoomY, int u_inDibNr) = 0;
  virtual HRESULT DrawVertex(int x, int y, int HookSize, int ViewStartX, int ViewStartY, int ViewHeight,
                             double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                             char SnapToCenterFP) = 0;
  virtual HRESULT DrawLine(int sx, int sy, int dx, int dy, int ViewStartX, int ViewStartY, int ViewHeight,
                           double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                           int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize) = 0;
  virtual HRESULT DrawRect(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                           double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                           char Fill, int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks,
                           int HookSize) = 0;
  virtual HRESULT DrawEllipse(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                              double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                              char Fill, int PenStyle, int PenThickness, char SnapToCenterFP) = 0;
  // Hooks at points 0, Each, 2 x Each ...; none when Each is 0.
  virtual HRESULT DrawCLine(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight, double ViewZoomX,
                            double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color, int PenStyle,
                            int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize, int Each) = 0;
  virtual HRESULT DrawPolygon(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight, double ViewZoomX,
                              double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color, char Fill,
                              int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize,
                              int Each) = 0;
  // LineStyle 1 puts the text on a box of the window colour; hFont may be null.
  virtual HRESULT DrawText(const QString& Text, int x, int y, int ViewStartX, int ViewStartY, int ViewHeight,
                           double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                           int LineStyle, const QFont* hFont) = 0;
  virtual HRESULT DrawPenLine(int sx, int sy, int dx, int dy, int ViewStartX, int ViewStartY, int ViewHeight,
                              double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                              char SnapToCenterFP) = 0;
  virtual HRESULT DrawPenRect(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                              double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                              char SnapToCenterFP) = 0;
  virtual HRESULT DrawPenEllipse(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                                 double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                                 char SnapToCenterFP) = 0;
  virtual HRESULT DrawPenCLine(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight, double ViewZoomX,
                               double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                               char SnapToCenterFP) = 0;
  virtual HRESULT DrawPenPolygon(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight,
                                 double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                                 char SnapToCenterFP) = 0;
  // u_pHooks: one flag per polygon point.
  virtual HRESULT DrawPolygonWithHooks(ICoordPolygon* Polygon, char* u_pHooks, int ViewStartX, int ViewStartY,
                                       int ViewHeight, double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode,
                                       unsigned int Color, char Fill, int PenStyle, int PenThickness,
                                       char SnapToCenterFP, char DrawHooks, int HookSize, int Each) = 0;
  virtual HRESULT SetCursorText(const QString& u_bstrCursorText) = 0;
  virtual HRESULT GetAllocDibSize(int* u_pinWidth, int* u_pinHeight) = 0;
  // The design x and y positions of the grid lines; both are copied.
  virtual HRESULT SetGridLines(const std::vector<int>* GridBufferX, const std::vector<int>* GridBufferY,
                               char u_boSnapToCenterFP) = 0;
  virtual HRESULT DrawGridLines(char u_boDraw) = 0;
  virtual HRESULT ShowOnlyOneRepeatActive(char u_boActive) = 0;
  virtual HRESULT UpdateDisplayMode() = 0;
  virtual HRESULT UpdateOverlayStruct(short u_shColorwayNr, unsigned short u_usNrOfModels,
                                      _ModelPosition* u_pstructModelPos) = 0;
  virtual HRESULT SetJobSizeDisplayMode(char u_boJobSizeMode) = 0;
  virtual HRESULT SetFlashDisplayMode(char u_boMode) = 0;
};
