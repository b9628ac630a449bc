// The display stage's feedback primitives: vertices with hooks, lines, rectangles, ellipses,
// polylines, polygons and texts drawn opaquely into the view window, each point mapped from
// design pixels, window pixels or millimetres.
#include <QFontMetrics>
#include <algorithm>
#include <memory>

#include "engines/rendering/gdi_renderer_feedback_p.h"
#include "engines/rendering/gdi_renderer_p.h"
#include "framework/interfaces/coord.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "platform/sys_colors.h"
#include "services/service_registry/service_registry.h"

namespace veyra::rendering {

namespace {

// Marks the error of a polygon drawn from inside painting.
constexpr int kPolygonDrawInfo = 4161;

// Frees the coordinate arrays that the polygon getters hand out. As a unique_ptr deleter it also
// runs when a later call throws.
struct TaskFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};

// Draws one shape from points already mapped to window pixels. An empty list draws nothing, which
// DrawVertex relies on to get a hook alone. Line, rectangle and ellipse read pts[0] and pts[1], so
// a list that is not empty must hold two points for them.
void paintShape(QPainter& p, FeedbackShape shape, const std::vector<QPoint>& pts) {
  if (pts.empty()) return;
  if (shape == FeedbackShape::Line) return drawLineTo(p, pts[0], pts[1]);
  if (shape == FeedbackShape::Polyline) return drawPolylineTo(p, pts);
  // Qt joins the last point to the first and by default fills by the odd-even rule, so an outline
  // that crosses itself can leave unfilled areas.
  if (shape == FeedbackShape::Polygon) return p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
  // Rectangle and ellipse leave out the right column and bottom row of their corners.
  const int left = std::min(pts[0].x(), pts[1].x()), right = std::max(pts[0].x(), pts[1].x());
  // The two corners may come in any order. For (20, 15) and (10, 10) the edges are 10, 20, 10 and
  // 15, and the QRect below becomes 9 by 4 at (10, 10). A one pixel pen then covers columns 10 to
  // 19 and rows 10 to 14.
  const int top = std::min(pts[0].y(), pts[1].y()), bottom = std::max(pts[0].y(), pts[1].y());
  // Corners that share a column or a row enclose no pixel once the right and bottom edges are left
  // out, so nothing is drawn.
  if (right - left < 1 || bottom - top < 1) return;
  // A stroked QRect covers its width plus one.
  const QRect shown(left, top, right - left - 1, bottom - top - 1);
  if (shape == FeedbackShape::Rect) return p.drawRect(shown);
  p.drawEllipse(shown);
}

}  // namespace

// Gathers what is needed to map a point of this call. The two-point shapes, vertices and texts
// pass the stored design resolution. The polyline and polygon calls pass 0 and have it filled in
// later, in millimetre mode only.
FeedbackMapping CGDIRenderer::mappingOf(int viewStartX, int viewStartY, int viewHeight, double zoomX, double zoomY,
                                        _ETactrelDrawMode mode, char snap, double resX, double resY) const {
  FeedbackMapping m;
  m.viewStartX = viewStartX;
  m.viewStartY = viewStartY;
  m.viewHeight = viewHeight;
  m.zoomX = zoomX;
  m.zoomY = zoomY;
  m.mode = mode;
  // The stored design size counts only while geometryKnown_ is set; otherwise the mapping gets 0
  // for both sides.
  m.width = geometryKnown_ ? designWidth_ : 0;
  m.height = geometryKnown_ ? designHeight_ : 0;
  m.resX = resX;
  m.resY = resY;
  m.snap = snap != 0;
  return m;
}

// The common end of the figure calls: sets the brush, strokes the shape, then draws the hooks.
// Points and hooks must already be window pixels, as no mapping happens here.
void CGDIRenderer::drawFigure(const Figure& f) {
  FeedbackDc dc(view_.Get(), activeDc_);
  // With keepBrush the shape is filled with whatever brush the painter holds, and f.brush is
  // ignored.
  if (!f.keepBrush) dc->setBrush(f.brush);
  stroke(*dc, f.look, [&] { paintShape(*dc, f.shape, f.points); });
  // Hooks come after the shape so that its fill and outline do not cover them.
  for (const QPoint& q : f.hooks) drawHook(*dc, f.look, q, f.hookSize);
  dc.release();
}

// Fetches the x and y arrays of the polygon, as doubles in millimetre mode and as ints otherwise,
// and maps the first n pairs. The arrays belong to this method once fetched and are freed on every
// way out.
std::vector<QPoint> CGDIRenderer::polygonPoints(ICoordPolygon* polygon, int n, const FeedbackMapping& m) {
  unsigned int nx = 0, ny = 0;
  std::vector<QPoint> out;
  // n must not be negative, as the cast would turn it into a huge size. drawPolygonFigure and
  // drawOpenPolyline return before this call when n is 0 or less.
  out.reserve(static_cast<std::size_t>(n));
  // Works for both element types. It owns both arrays from its first statement on, so the throw
  // for a short array frees them too.
  auto take = [&](auto* xs, auto* ys) {
    std::unique_ptr<void, TaskFree> keepX(xs), keepY(ys);
    // The count was asked for separately from the arrays, so each array is checked against it
    // before indexing. Longer arrays are accepted and their surplus is ignored.
    if (nx < static_cast<unsigned>(n) || ny < static_cast<unsigned>(n)) VEYRA_THROW(CVeyraException::Unexpected);
    for (int i = 0; i < n; ++i) out.push_back(m.map(xs[i], ys[i]));
  };
  if (m.mode == TactrelDrawMode_UseMM) {
    double *xs = nullptr, *ys = nullptr;
    VEYRA_CHECK(polygon->GetPointBufferMMX(&nx, &xs), polygon);
    // Holds the x array while the y array is fetched, since a failure there throws.
    std::unique_ptr<void, TaskFree> keep(xs);
    VEYRA_CHECK(polygon->GetPointBufferMMY(&ny, &ys), polygon);
    // release() passes the ownership on to take. With get() instead, the x array would be freed
    // twice.
    take(static_cast<double*>(keep.release()), ys);
  } else {
    int *xs = nullptr, *ys = nullptr;
    VEYRA_CHECK(polygon->GetPointBufferFPX(&nx, &xs), polygon);
    std::unique_ptr<void, TaskFree> keep(xs);
    VEYRA_CHECK(polygon->GetPointBufferFPY(&ny, &ys), polygon);
    take(static_cast<int*>(keep.release()), ys);
  }
  return out;
}

// A failing GetNrOfPoints leaves as an exception, not as a special count, so callers need a try
// block around it.
int CGDIRenderer::pointCount(ICoordPolygon* polygon) {
  VEYRA_REQUIRE_IN(polygon);
  int n = 0;
  VEYRA_CHECK(polygon->GetNrOfPoints(&n), polygon);
  return n;
}

// Maps and draws a closed polygon. The result is S_FALSE when the mapping is not usable and S_OK
// for an empty polygon, but also S_OK after a failure. The figure comes by value because its
// points and hooks are filled in here.
HRESULT CGDIRenderer::drawPolygonFigure(ICoordPolygon* polygon, const FeedbackMapping& base, Figure f,
                                        const std::function<bool(int)>& hookAt) {
  // Drawn from inside painting: an error dialog would open again with every repaint, so the
  // error is kept and logged once per view.
  try {
    const int n = pointCount(polygon);
    if (n <= 0) return S_OK;
    FeedbackMapping m = base;
    // The callers pass a resolution of 0, so in millimetre mode the polygon's own is read, before
    // usable() is asked.
    if (m.mode == TactrelDrawMode_UseMM) {
      VEYRA_CHECK(polygon->GetResX(&m.resX), polygon);
      VEYRA_CHECK(polygon->GetResY(&m.resY), polygon);
    }
    if (!m.usable()) return S_FALSE;
    f.points = polygonPoints(polygon, n, m);
    // An empty hookAt means no hooks; calling it would throw. The hooks are copied from the mapped
    // points, so f.points has to be filled first.
    for (int i = 0; hookAt && i < n; ++i)
      if (hookAt(i)) f.hooks.push_back(f.points[static_cast<std::size_t>(i)]);
    drawFigure(f);
    return S_OK;
  } catch (...) {
    _QVComError record = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__);
    // Lets a reader of the error record tell this failure from others.
    record.ainAdditionalInfo[0] = kPolygonDrawInfo;
    AddErrorRecord(record);
    // Each failure adds a record, but only the first one is logged. The flag belongs to the
    // renderer, so a second polygon that fails for another reason is not logged either.
    if (!polygonErrorLogged_) {
      polygonErrorLogged_ = true;
      platformLog(
          LogLevel::Error, VEYRA_SOURCE_FILE, __LINE__,
          QStringLiteral("Error: A polygon could not be drawn over the view (error %1) !").arg(record.inErrNumber));
    }
    // The caller cannot see the failure in the result; the error record is what tells of it.
    return S_OK;
  }
}

// Draws a single hook and no shape: the figure's point list stays empty, so paintShape returns at
// once.
HRESULT CGDIRenderer::DrawVertex(int x, int y, int HookSize, int ViewStartX, int ViewStartY, int ViewHeight,
                                 double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                                 char SnapToCenterFP) {
  VEYRA_COM_TRY
  const FeedbackMapping m =
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_);
  if (!m.usable()) return S_FALSE;
  Figure f;
  f.look = PenLook{Color, 6, 1};
  f.hooks = {m.map(x, y)};
  f.hookSize = HookSize;
  drawFigure(f);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Common part of the line, rectangle and ellipse calls. A null brush means that the painter's
// current one stays in use, while a NoBrush brush replaces it and leaves the shape hollow.
HRESULT CGDIRenderer::drawTwoPoints(FeedbackShape shape, int x1, int y1, int x2, int y2, const FeedbackMapping& m,
                                    const PenLook& look, const QBrush* brush, char hooks, int hookSize) {
  if (!m.usable()) return S_FALSE;
  Figure f;
  f.shape = shape;
  f.look = look;
  f.points = {m.map(x1, y1), m.map(x2, y2)};
  f.keepBrush = !brush;
  if (brush) f.brush = *brush;
  // A rectangle gets hooks on all four corners, the other two built by mixing the given
  // coordinates. For (10, 20) and (30, 40) they are, before mapping, (10, 20), (10, 40), (30, 40)
  // and (30, 20). Other shapes get them on the two given points.
  if (hooks && shape == FeedbackShape::Rect)
    f.hooks = {f.points[0], m.map(x1, y2), f.points[1], m.map(x2, y1)};
  else if (hooks)
    f.hooks = f.points;
  f.hookSize = hookSize;
  drawFigure(f);
  return S_OK;
}

namespace {

// A filled shape has the same colour inside as its outline.
QBrush fillOf(char fill, unsigned int colour) { return fill ? QBrush(colourOf(colour)) : QBrush(Qt::NoBrush); }

}  // namespace

HRESULT CGDIRenderer::DrawLine(int sx, int sy, int dx, int dy, int ViewStartX, int ViewStartY, int ViewHeight,
                               double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                               int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize) {
  VEYRA_COM_TRY
  const QBrush hollow(Qt::NoBrush);
  // The hollow brush is passed instead of null so that no brush left in the painter is used.
  return drawTwoPoints(
      FeedbackShape::Line, sx, sy, dx, dy,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{Color, PenStyle, PenThickness}, &hollow, DrawHooks, HookSize);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawRect(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                               double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                               char Fill, int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks,
                               int HookSize) {
  VEYRA_COM_TRY
  const QBrush brush = fillOf(Fill, Color);
  return drawTwoPoints(
      FeedbackShape::Rect, x1, y1, x2, y2,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{Color, PenStyle, PenThickness}, &brush, DrawHooks, HookSize);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawEllipse(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                                  double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                                  char Fill, int PenStyle, int PenThickness, char SnapToCenterFP) {
  VEYRA_COM_TRY
  const QBrush brush = fillOf(Fill, Color);
  // The two points are opposite corners of the box around the ellipse. This call has no hook
  // parameters, hence the zeros.
  return drawTwoPoints(
      FeedbackShape::Ellipse, x1, y1, x2, y2,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{Color, PenStyle, PenThickness}, &brush, 0, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawPenLine(int sx, int sy, int dx, int dy, int ViewStartX, int ViewStartY, int ViewHeight,
                                  double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                                  char SnapToCenterFP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_hPen);
  // The caller's pen travels as the last member of PenLook, beside placeholder colour, style and
  // width. The null brush keeps the painter's own, as in the other calls that take a pen.
  return drawTwoPoints(
      FeedbackShape::Line, sx, sy, dx, dy,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{0, 0, 1, u_hPen}, nullptr, 0, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawPenRect(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                                  double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                                  char SnapToCenterFP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_hPen);
  // The inside is painted with the brush the painter already has, so a caller who wants a hollow
  // rectangle must have set that beforehand.
  return drawTwoPoints(
      FeedbackShape::Rect, x1, y1, x2, y2,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{0, 0, 1, u_hPen}, nullptr, 0, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawPenEllipse(int x1, int y1, int x2, int y2, int ViewStartX, int ViewStartY, int ViewHeight,
                                     double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode,
                                     const QPen* u_hPen, char SnapToCenterFP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_hPen);
  return drawTwoPoints(
      FeedbackShape::Ellipse, x1, y1, x2, y2,
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, resX_, resY_),
      PenLook{0, 0, 1, u_hPen}, nullptr, 0, 0);
  VEYRA_COM_CATCH(*this)
}

// Draws an open line through the polygon's points. Unlike drawPolygonFigure it lets exceptions
// out, so DrawCLine and DrawPenCLine catch them and report the failure to their caller.
HRESULT CGDIRenderer::drawOpenPolyline(ICoordPolygon* Polygon, const FeedbackMapping& base, const PenLook& look,
                                       char DrawHooks, int HookSize, int Each) {
  const int n = pointCount(Polygon);
  if (n <= 0) return S_OK;
  FeedbackMapping m = base;
  if (m.mode == TactrelDrawMode_UseMM) {
    // The resolution a coordinate pair of the pool starts with.
    ComPtr<ICoordPair> pair;
    DllGetCoordPair(pair.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__);
    VEYRA_REQUIRE_IN(pair);
    VEYRA_CHECK(pair->GetRes(&m.resX, &m.resY), pair.Get());
  }
  if (!m.usable()) return S_FALSE;
  Figure f;
  f.shape = FeedbackShape::Polyline;
  f.look = look;
  f.brush = QBrush(Qt::NoBrush);
  // A caller's pen goes with the painter's current brush; otherwise the NoBrush set above applies.
  f.keepBrush = look.caller != nullptr;
  f.points = polygonPoints(Polygon, n, m);
  f.hookSize = HookSize;
  // Each below 1 would never step on.
  if (DrawHooks && Each > 0)
    for (int i = 0; i < n; i += Each) f.hooks.push_back(f.points[static_cast<std::size_t>(i)]);
  drawFigure(f);
  return S_OK;
}

HRESULT CGDIRenderer::DrawCLine(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight,
                                double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                                int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize,
                                int Each) {
  VEYRA_COM_TRY
  return drawOpenPolyline(
      Polygon, mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, 0, 0),
      PenLook{Color, PenStyle, PenThickness}, DrawHooks, HookSize, Each);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGDIRenderer::DrawPenCLine(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight,
                                   double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, const QPen* u_hPen,
                                   char SnapToCenterFP) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_hPen);
  return drawOpenPolyline(
      Polygon, mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, 0, 0),
      PenLook{0, 0, 1, u_hPen}, 0, 0, 0);
  VEYRA_COM_CATCH(*this)
}

// Has no COM try block of its own, because drawPolygonFigure catches the failures of reading and
// drawing the polygon.
HRESULT CGDIRenderer::DrawPolygon(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight,
                                  double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                                  char Fill, int PenStyle, int PenThickness, char SnapToCenterFP, char DrawHooks,
                                  int HookSize, int Each) {
  std::function<bool(int)> hookAt;
  // Counts from 1, so with Each 3 and seven points the hooks sit on indexes 2 and 5.
  // drawOpenPolyline starts at the first point instead and would take 0, 3 and 6. The test for
  // Each above 0 also prevents a division by zero.
  if (DrawHooks && Each > 0) hookAt = [=](int i) { return (i + 1) % Each == 0; };
  return drawPolygonFigure(
      Polygon, mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, 0, 0),
      polygonFigure(Color, Fill, PenStyle, PenThickness, HookSize), hookAt);
}

HRESULT CGDIRenderer::DrawPolygonWithHooks(ICoordPolygon* Polygon, char* u_pHooks, int ViewStartX, int ViewStartY,
                                           int ViewHeight, double ViewZoomX, double ViewZoomY,
                                           _ETactrelDrawMode eDrawMode, unsigned int Color, char Fill, int PenStyle,
                                           int PenThickness, char SnapToCenterFP, char DrawHooks, int HookSize,
                                           int Each) {
  std::function<bool(int)> hookAt;
  // u_pHooks needs an entry for each point and is read only at every Each-th one. With Each 2 and
  // flags 1, 0, 1, 1 only index 3 gets a hook: index 1 has flag 0, and index 2 is not asked. A
  // null array means no hooks at all.
  if (DrawHooks && Each > 0 && u_pHooks) hookAt = [=](int i) { return (i + 1) % Each == 0 && u_pHooks[i] != 0; };
  return drawPolygonFigure(
      Polygon, mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, 0, 0),
      polygonFigure(Color, Fill, PenStyle, PenThickness, HookSize), hookAt);
}

// Sets up everything but the points and hooks, which drawPolygonFigure adds. keepBrush stays
// false, so an unfilled polygon is hollow whatever brush the painter had.
CGDIRenderer::Figure CGDIRenderer::polygonFigure(unsigned int colour, char fill, int style, int width, int hookSize) {
  Figure f;
  f.shape = FeedbackShape::Polygon;
  f.look = PenLook{colour, style, width};
  f.brush = fillOf(fill, colour);
  f.hookSize = hookSize;
  return f;
}

HRESULT CGDIRenderer::DrawPenPolygon(ICoordPolygon* Polygon, int ViewStartX, int ViewStartY, int ViewHeight,
                                     double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode,
                                     const QPen* u_hPen, char SnapToCenterFP) {
  Figure f;
  f.shape = FeedbackShape::Polygon;
  f.look = PenLook{0, 0, 1, u_hPen};
  f.keepBrush = true;
  // A missing pen is reported to the caller with E_POINTER, unlike a failure while drawing, which
  // drawPolygonFigure turns into S_OK.
  if (!u_hPen) {
    AddError(CVeyraException::NullPointer, __LINE__, VEYRA_SOURCE_FILE);
    return E_POINTER;
  }
  return drawPolygonFigure(
      Polygon, mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, SnapToCenterFP, 0, 0), f,
      nullptr);
}

// Measures with the font the painter has now, so the font must be set first. The height is that of
// the font and does not depend on the text.
QSize CGDIRenderer::textExtent(QPainter& dc, const QString& text) {
  const QFontMetrics fm = dc.fontMetrics();
  return {fm.horizontalAdvance(text), fm.height()};
}

// Draws one line of text with its top left corner at the mapped point. The point is never snapped,
// as the call has no such parameter and passes 0.
HRESULT CGDIRenderer::DrawText(const QString& Text, int x, int y, int ViewStartX, int ViewStartY, int ViewHeight,
                               double ViewZoomX, double ViewZoomY, _ETactrelDrawMode eDrawMode, unsigned int Color,
                               int LineStyle, const QFont* hFont) {
  VEYRA_COM_TRY
  const FeedbackMapping m =
      mappingOf(ViewStartX, ViewStartY, ViewHeight, ViewZoomX, ViewZoomY, eDrawMode, 0, resX_, resY_);
  if (!m.usable()) return S_FALSE;
  const QPoint at = m.map(x, y);
  FeedbackDc dc(view_.Get(), activeDc_);
  // Must come before the measuring below. Without a font the painter's current one is used.
  if (hFont) dc->setFont(*hFont);
  const QSize extent = textExtent(*dc, Text);
  // Only LineStyle 1 puts a background behind the text, one pixel larger on each side. A text of
  // 40 by 12 at (50, 30) gets a box of 42 by 14 at (49, 29).
  if (LineStyle == 1) dc->fillRect(QRect(at - QPoint(1, 1), extent + QSize(2, 2)), colourOf(GetSysColor(COLOR_WINDOW)));
  dc->setPen(colourOf(Color));
  // TextDontClip keeps glyph parts that reach beyond the measured box.
  dc->drawText(QRect(at, extent), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, Text);
  dc.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::rendering
