// The overview's zoom and view start: limits, the fit, the anchors of a zoom change, the
// simulation steps, and scrolling that reuses the rendered back buffer.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/views/image_view_p.h"
#include "app/views/overview/overview_p.h"
#include "app/views/overview/overview_view.h"
#include "app/views/view_cursors.h"
#include "app/views/view_geometry.h"
#include "app/views/zoom_steps.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::views {

// Keeps the zoom, the view start and the rendered picture in step. The start is in zoomed pixels,
// with y counted upwards, so start divided by zoom is a design position. The zoom commands work
// out a factor or a repeat count and go through SetZoom, which limits it, finds the new start, and
// renders the whole view; SetZoomAt stores its values without those limits. Scrolling goes through
// ScrollIntoView, which shifts the picture and renders the uncovered strips.
void COverviewView::SetViewStartX(int x) { m_inViewStartX = SnapToPixelGrid(x, m_inFileWidthVP, m_dbZoomX); }
void COverviewView::SetViewStartY(int y) { m_inViewStartY = SnapToPixelGrid(y, m_inFileHeightVP, m_dbZoomY); }
void COverviewView::SetViewStart(int x, int y) {
  SetViewStartX(x);
  SetViewStartY(y);
}

// The larger of the two zooms at which width and height each come to one pixel: a 400 x 2 design
// of equal resolutions gives max(1/400, 1/2) = 0.5. The file sizes must not be zero.
double COverviewView::onePixelZoom() const {
  return std::max(1.0 / m_uiFileWidth, m_dbResY / (double(m_uiFileHeight) * m_dbResX));
}

bool COverviewView::onePixelRuleApplies(double z) const {
  return overview::truncToInt(m_uiFileWidth * z) == 0 ||
         overview::truncToInt(z * m_dbResX * m_uiFileHeight / m_dbResY) == 0;
}

void COverviewView::storeZoom(double z) {
  m_dbZoomX = z;
  m_dbZoomY = z * m_dbResX / m_dbResY;
  m_inFileWidthVP = overview::truncToInt(m_uiFileWidth * m_dbZoomX);
  m_inFileHeightVP = overview::truncToInt(m_uiFileHeight * m_dbZoomY);
}

// In ZoomMode_Repeat the zoom argument is the number of repeats to fit, otherwise a factor. A
// zero, negative, infinite or NaN value changes nothing.
void COverviewView::SetZoom(double zoom, _EZoomMode mode, _EZooming zooming, bool force) {
  // Without a design there is nothing to zoom against.
  if (m_uiFileWidth == 0 || m_uiFileHeight == 0 || !(zoom > 0) || !std::isfinite(zoom)) return;
  if (m_boSimulationDisplay) zoom = SnapZoom(zoom);
  const double ratio = m_dbResX / m_dbResY;
  double z = zoom, zy = zoom * ratio;
  if (mode == ZoomMode_Zoom || mode == ZoomMode_RealSize) {
    z = std::max(std::min(z, kMaxZoom), m_dbMinZoom);
    // m_dbMinZoom moves along, so that ZoomOut later stops at the same zoom.
    if (onePixelRuleApplies(z)) m_dbMinZoom = z = onePixelZoom();
    zy = z * ratio;
  }
  m_dbOpeningRepeats = mode == ZoomMode_Repeat && !m_boSizedByWindow ? zoom : 0;
  if (mode == ZoomMode_Repeat) {
    // A view of no size fits nothing: the zoom waits for the view's size.
    if (m_inViewWidth <= 0 || m_inViewHeight <= 0) return;
    const double fx = double(m_inViewWidth) / m_uiFileWidth;
    const double fy = m_inViewHeight * m_dbResX / (double(m_uiFileHeight) * m_dbResY);
    // The tighter side decides: at equal resolutions 37 x 23 in 200 x 100 gives 5.41 and 4.35, so
    // one repeat fits the height at 100 / 23.
    if (fx < fy) {
      z = fx / zoom;
      zy = z * m_dbZoomY / m_dbZoomX;
    } else {
      zy = fy / zoom;
      z = zy * m_dbZoomX / m_dbZoomY;
    }
    if (onePixelRuleApplies(z)) m_dbMinZoom = z = onePixelZoom(), zy = z * ratio;
    if (z > kMaxZoom) z = kMaxZoom, zy = kMaxZoom * ratio;
    if (z < m_dbMinZoom) z = m_dbMinZoom, zy = z * ratio;
  }
  // An unchanged zoom ends here without rendering, so callers that move the start but may keep the
  // zoom pass force.
  if (z == m_dbZoomX && zy == m_dbZoomY && !force) {
    storeZoom(z);
    return;
  }
  int sx = m_inViewStartX, sy = m_inViewStartY;
  // The order matters: zoomStart needs the old zoom, and SetViewStart snaps with the new zoom and
  // the sizes from storeZoom.
  zoomStart(z, zy, mode, zooming, &sx, &sy);
  storeZoom(z);
  SetViewStart(sx, sy);
  renderStrip(0, 0, m_inViewWidth, m_inViewHeight);
  ScrollIntoView(m_inViewStartX, m_inViewStartY, m_inViewWidth, m_inViewHeight, false);
  invalidateWindow();
}

// The view start after a zoom to (z, zy): the design point under the anchor stays there.
void COverviewView::zoomStart(double z, double zy, _EZoomMode mode, _EZooming zooming, int* sx, int* sy) const {
  const bool repeat = mode == ZoomMode_Repeat;
  if (zooming == Zooming_Origin) {
    if (repeat) {
      *sx = *sy = 0;
    } else {
      *sx = overview::truncToInt(m_inViewStartX / m_dbZoomX * z);
      *sy = overview::truncToInt(m_inViewStartY / m_dbZoomY * zy);
    }
    return;
  }
  if (zooming != Zooming_Cursor && zooming != Zooming_Center && !repeat) return;
  int ax = m_inViewWidth / 2, ay = m_inViewHeight / 2;
  // Mouse y is turned to count upwards like the view start. With start 0, zoom 1 and the mouse at
  // (60, 30) in a view 100 high, the anchor is (60, 70); zoom 2 gives the start (60, 70), and (70
  // + 70) / 2 is still design row 70.
  if (zooming == Zooming_Cursor) ax = m_ptMouse.x(), ay = m_inViewHeight - m_ptMouse.y();
  *sx = overview::truncToInt((m_inViewStartX + ax) * z / m_dbZoomX - ax);
  *sy = overview::truncToInt((m_inViewStartY + ay) * zy / m_dbZoomY - ay);
}

// Works out the fit as SetZoom does for repeats, with divisor as their number, but changes no
// state: a raised lower limit stays local. Without a design or a positive divisor the current zoom
// comes back.
double COverviewView::CalcFitZoom(double divisor) const {
  if (m_uiFileWidth == 0 || m_uiFileHeight == 0 || !(divisor > 0)) return m_dbZoomX;
  const double fx = double(m_inViewWidth) / m_uiFileWidth;
  const double fy = m_inViewHeight * m_dbResX / (double(m_uiFileHeight) * m_dbResY);
  double z = fx < fy ? fx / divisor : fy / divisor * m_dbZoomX / m_dbZoomY;
  double lower = m_dbMinZoom;
  if (onePixelRuleApplies(z)) z = lower = onePixelZoom();
  return std::max(std::min(z, kMaxZoom), lower);
}

double COverviewView::SnapZoom(double zoom) { return m_boSimulationDisplay ? SnapZoomToSimulation(zoom) : zoom; }

double COverviewView::SnapZoomToSimulation(double zoom) {
  double dpi = 0;
  int factor = 0;
  QString name;
  ComPtr<IRasterSimulationPreprocessor> pre;
  if (m_pRenderPipeline &&
      SUCCEEDED(m_pRenderPipeline->GetRasterSimulationPreprocessor(pre.ReleaseAndGetAddressOf())) && pre)
    VEYRA_CHECK(pre->GetPrinterDriverName(&name, &dpi, &factor), pre.Get());
  // The header is asked only when the pipeline left either value at zero. With 25.4 dots per inch,
  // factor 1 and 2 design pixels per millimetre, 0.45 snaps to 0.5 and 1.3 to 1.5.
  if ((dpi == 0.0 || factor == 0) && m_pPattern) {
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(m_pPattern->GetScreenInfoHeader(&header), m_pPattern.Get());
    if (header) VEYRA_CHECK(header->GetPrinterDriverName(&name, &dpi, &factor), header.Get());
  }
  return SimulationZoomStep(zoom, simulationBase(dpi, factor, m_dbResX));
}

// A zoom step about the mouse, or about the view centre when the mouse is elsewhere; the
// cursor of the step shows meanwhile.
void COverviewView::zoomStep(double z, unsigned short cursorMode) {
  // SetZoom anchors on m_ptMouse, so the view centre is put there for the call and the real
  // position is restored afterwards.
  const QPoint mouse = m_ptMouse;
  const unsigned short mode = m_usCursorMode;
  if (!m_boMouseInView)
    m_ptMouse = QPoint(m_inViewWidth / 2, m_inViewHeight / 2);
  else
    applyCursorMode(cursorMode);
  SetZoom(z, ZoomMode_Zoom, Zooming_Cursor, false);
  // Restarting the pan from here lets a drag in progress go on from the new start instead of
  // jumping back to the one before the zoom.
  m_ptMouse = m_ptPanStart = mouse;
  m_ptPanViewStart = QPoint(m_inViewStartX, m_inViewStartY);
  if (m_boMouseInView) applyCursorMode(mode);
}

void COverviewView::ZoomIn() { zoomStep(std::min(2 * m_dbZoomX, kMaxZoom), 4); }
void COverviewView::ZoomOut() { zoomStep(std::max(m_dbZoomX / 2, m_dbMinZoom), 5); }

void COverviewView::ZoomRealSize() {
  double pxW = 0, pxH = 0, mmW = 0, mmH = 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double dpr = screen->devicePixelRatio();
    pxW = screen->size().width() * dpr;
    pxH = screen->size().height() * dpr;
    const double dpiX = screen->logicalDotsPerInchX() * dpr, dpiY = screen->logicalDotsPerInchY() * dpr;
    if (dpiX > 0 && dpiY > 0) mmW = 25.4 * pxW / dpiX, mmH = 25.4 * pxH / dpiY;
  }
  if (const ComPtr<IGeneralSettings> s = detail::settings()) {
    double w = 0, h = 0;
    if (SUCCEEDED(s->GetMonitorSize(&w, &h)) && w > 0 && h > 0) mmW = w, mmH = h;
  }
  if (!(mmW > 0) || !(mmH > 0)) return;
  // Both sides divide by m_dbResX because storeZoom multiplies y by m_dbResX / m_dbResY. At 96
  // dots per inch the screen has about 3.78 pixels per millimetre, so a design of 2 per millimetre
  // gets zoom 1.89.
  const double zx = pxW / mmW / m_dbResX, zy = pxH / mmH / m_dbResX;
  m_inViewStartX = m_inViewStartY = 0;
  SetZoom(std::min(zx, zy), ZoomMode_Zoom, Zooming_Origin, true);
}

void COverviewView::ZoomToFit() {
  m_inViewStartX = m_inViewStartY = 0;
  // In a simulation display SetZoom would snap the repeat count itself, so the fit is worked out
  // and snapped first and passed as a plain factor.
  if (m_boSimulationDisplay)
    SetZoom(SnapZoom(CalcFitZoom(1.0)), ZoomMode_Zoom, Zooming_Origin, true);
  else
    SetZoom(1.0, ZoomMode_Repeat, Zooming_Origin, true);
}

void COverviewView::ZoomOneToOne() {
  m_inViewStartX = m_inViewStartY = 0;
  SetZoom(1.0, ZoomMode_Zoom, Zooming_Origin, true);
}

void COverviewView::CenterAt(int fileX, int fileY) {
  const int oldX = m_inViewStartX, oldY = m_inViewStartY;
  SetViewStart(overview::truncToInt(fileX * m_dbZoomX - m_inViewWidth * 0.5 + m_dbZoomX),
               overview::truncToInt(fileY * m_dbZoomY - m_inViewHeight * 0.5 + m_dbZoomY));
  // A start that snaps back to its old place needs no rendering; otherwise force is needed because
  // the zoom stays the same.
  if (m_inViewStartX != oldX || m_inViewStartY != oldY) SetZoom(m_dbZoomX, ZoomMode_Zoom, Zooming_Origin, true);
}

void COverviewView::SetZoomAt(int startX, int startY, double zoom) {
  // A zoom set so (a magnifier's, a synchronised window's) replaces the opening's fit.
  m_dbOpeningRepeats = 0;
  // The zoom must be stored first, since SetViewStart snaps to its pixel grid.
  storeZoom(zoom);
  SetViewStart(startX, startY);
  renderStrip(0, 0, m_inViewWidth, m_inViewHeight);
  ScrollIntoView(m_inViewStartX, m_inViewStartY, m_inViewWidth, m_inViewHeight, false);
  invalidateWindow();
}

// Moves the start just far enough to show the given rectangle. dx and dy are the shifts when the
// start goes down, sx and sy when it goes up, so at most one per axis is set; they are taken from
// the snapped start, not the requested one. From 0 to 10 in a view 200 wide, sx is 10 and the
// strip from window x 190 is rendered.
void COverviewView::ScrollIntoView(int x, int y, int width, int height, bool noRender) {
  constexpr double limit = std::numeric_limits<int>::max();
  if (m_dbZoomX > 0 && x / m_dbZoomX > limit) x = 0;
  if (m_dbZoomY > 0 && y / m_dbZoomY > limit) y = 0;
  const int oldX = m_inViewStartX, oldY = m_inViewStartY;
  const int visibleRight = m_inViewWidth + oldX - 1, visibleTop = m_inViewHeight + oldY - 1;
  int dx = 0, dy = 0, sx = 0, sy = 0;
  if (x < oldX) {
    SetViewStartX(x);
    dx = oldX - m_inViewStartX;
  } else if (x + width - 1 > visibleRight) {
    SetViewStartX(x + width - m_inViewWidth);
    sx = m_inViewStartX - oldX;
  }
  if (y < oldY) {
    SetViewStartY(y);
    dy = oldY - m_inViewStartY;
  } else if (y + height - 1 > visibleTop) {
    SetViewStartY(y + height - m_inViewHeight);
    sy = m_inViewStartY - oldY;
  }
  if (!dx && !dy && !sx && !sy) return;
  // The picture is shifted even with noRender, which leaves the uncovered strips to the caller.
  RenderArea(dx, dy, m_inViewWidth, m_inViewHeight, Area_Move, sx, sy);
  if (noRender) return;
  const int shiftX = std::max(dx, sx), shiftY = std::max(dy, sy);
  if (shiftX >= m_inViewWidth || shiftY >= m_inViewHeight) {
    renderStrip(0, 0, m_inViewWidth, m_inViewHeight);
    return;
  }
  if (dx > 0) renderStrip(0, 0, dx, m_inViewHeight);
  if (sx > 0) {
    // The edge is snapped in view coordinates and turned back into window ones, so the strip's
    // width comes from x0 and can differ from sx.
    const int x0 = SnapToPixelGrid(m_inViewWidth - sx + m_inViewStartX, m_inFileWidthVP, m_dbZoomX) - m_inViewStartX;
    renderStrip(x0, 0, m_inViewWidth - x0, m_inViewHeight);
  }
  if (dy > 0) renderStrip(0, 0, m_inViewWidth, dy);
  if (sy > 0) {
    const int y0 = SnapToPixelGrid(m_inViewHeight - sy + m_inViewStartY, m_inFileHeightVP, m_dbZoomY) - m_inViewStartY;
    renderStrip(0, y0, m_inViewWidth, m_inViewHeight - y0);
  }
}

void COverviewView::ScrollTo(int x, int y, bool drawNow) {
  // A rectangle of the view's own size makes the requested position, once snapped, the new start.
  ScrollIntoView(x, y, m_inViewWidth, m_inViewHeight, false);
  if (drawNow) {
    RedrawQuick();
    update();
  } else {
    invalidateWindow();
  }
}

}  // namespace veyra::views
