// The image view's zoom: a zoom change keeps a chosen point of the design in place, stays
// within its limits and renders the view anew; the wheel, the zoom rectangle, the real size
// and the frame's zoom boxes lead to it.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "document/pattern/error_numbers.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"

namespace veyra::views {
namespace {

// Each way to zoom ends in SetZoomFactor, which reads its value as a zoom or, in repeat mode, as
// the number of repeats to fit into the view. It works out the limited zoom, asks zoomStart for
// the matching view start, and only then hands the zoom to BaseView and renders. The geometry in
// state_ is shared by these steps, so their order matters: zoomStart needs the old zoom still in
// it. View positions count upward from the bottom edge, while mouse positions count downward from
// the top.
constexpr unsigned int MK_CONTROL_FLAG = 8;

// Cuts towards zero, so -1.7 gives -1. NaN becomes 0 and values beyond the int range are clamped
// first, because casting them would be undefined.
int truncToInt(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

void CImageView::SetZoomFactor(double value, _EZooming how, char force, char updateFrame) {
  if (m_boBusy) return;
  ViewGeometry& g = state_.geometry;
  const double W = g.fileWidth, H = g.fileHeight;
  // Without a design there is nothing to quantise against (and nothing to zoom).
  if (!pattern() || W <= 0 || H <= 0) return;
  // Zero, negative values and NaN fall to the minimum zoom, and positive infinity to the maximum.
  if (!(value > 0) || !std::isfinite(value)) value = value > 0 ? kMaxZoom : g.minZoom;
  // Kept before rounding, because a repeat count that has to wait is stored as it was asked for.
  const double asked = value;
  const double M = std::max(W, H);
  // Rounds so that the longer side covers whole pixels, at least one: with M = 1000, 0.3337
  // becomes 333 / 1000 = 0.333.
  value = std::max(1, truncToInt(M * value)) / M;
  if (m_boSimulationDisplay) value = SnapZoomToSimulation(value);

  const double ratio = g.resX / g.resY;
  auto limit = [&](double z) { return std::max(std::min(z, kMaxZoom), g.minZoom); };
  auto keepVisible = [&](double z) {
    // Neither side may shrink to zero pixels. With W = 1000, H = 10 and ratio 1, a zoom of 0.05
    // leaves H at half a pixel, so z rises to 0.1, which also becomes the minimum zoom from then
    // on.
    if (truncToInt(W * z) == 0 || truncToInt(H * z * ratio) == 0) {
      z = std::max(1.0 / W, 1.0 / (H * ratio));
      g.minZoom = z;
    }
    return z;
  };
  double z = 0;
  // A new zoom request replaces any repeat count still waiting from an earlier one.
  m_dbPendingRepeats = m_dbOpeningRepeats = 0;
  if (g.zoomMode == ZoomMode_Repeat && (g.viewWidth <= 0 || g.viewHeight <= 0)) {
    // Repeats that fit into no view would shrink the design to its vanishing zoom (and raise
    // the minimum zoom to it): the count waits for the view's first size.
    m_dbPendingRepeats = asked;
    return;
  }
  if (g.zoomMode == ZoomMode_Repeat) {
    // The tighter side decides, so the asked number of repeats fits both ways: a view of 800 over
    // W = 1000 gives 0.8, and two repeats give 0.4.
    const double a = g.viewWidth / W, b = g.viewHeight / (H * ratio);
    z = limit(keepVisible(std::min(a, b) / value));
  } else {
    z = keepVisible(limit(value));
  }
  const double zy = z * ratio;
  // An unchanged zoom goes to the base class alone and keeps the view start and the rendered
  // picture; force makes it render anyway.
  if (z == g.zoomX && zy == g.zoomY && !force) {
    BaseView::SetZoomFactor(z, how, 0, updateFrame);
    return;
  }
  int startX = g.viewStartX, startY = g.viewStartY;
  zoomStart(z, zy, how, &startX, &startY);
  BaseView::SetZoomFactor(z, how, force, updateFrame);
  SetViewStart(startX, startY);
  if (!veyra::tolerating(pattern::err::PreviewSizeOutOfRange,
                         [&] { UpdateBlock(0, 0, g.viewWidth, g.viewHeight, Update_Render); })) {
    handleRenderFailure();
  }
  ScrollViewTo(g.viewStartX, g.viewStartY, g.viewWidth, g.viewHeight, false);
  InformOtherViews(true, true);
  invalidateWindow();
}

// The view start after a zoom to (z, zy): the anchor's design point stays where it is.
void CImageView::zoomStart(double z, double zy, _EZooming how, int* startX, int* startY) const {
  const ViewGeometry& g = state_.geometry;
  const double W = g.fileWidth, H = g.fileHeight;
  // The design point at the view's start stays there: start 300 at zoom 1.5 becomes 600 at zoom 3.
  // Repeat mode starts at the origin instead.
  if (how == Zooming_Origin) {
    if (g.zoomMode == ZoomMode_Repeat) {
      *startX = *startY = 0;
    } else {
      *startX = truncToInt(g.viewStartX / g.zoomX * z);
      *startY = truncToInt(g.viewStartY / g.zoomY * zy);
    }
    return;
  }
  // In repeat mode the remaining kinds of zooming fall through and anchor at the view's centre; in
  // other modes they leave the start as it is.
  if (how != Zooming_Cursor && how != Zooming_Center && g.zoomMode != ZoomMode_Repeat) return;
  double ax = g.viewWidth / 2, ay = g.viewHeight / 2;
  if (how == Zooming_Cursor) {
    ax = m_inLastMouseX;
    // Flips the mouse position to count from the bottom: 100 in a view 600 high becomes 500.
    ay = g.viewHeight - m_inLastMouseY;
  }
  const double rx = g.effectiveZoomX(), ry = g.effectiveZoomY();
  // Uses the zoom that whole pixels really give, not z itself, or the anchor would drift. With
  // start 100, anchor 200 and a ratio going from 1 to 2, the new start is 300 * 2 - 200 = 400.
  const double rx2 = truncToInt(W * z) / W, ry2 = truncToInt(H * zy) / H;
  *startX = truncToInt((g.viewStartX + ax) * rx2 / rx - ax);
  *startY = truncToInt((g.viewStartY + ay) * ry2 / ry - ay);
}

// The design asked for a new overlay structure while rendering: take it and show it.
void CImageView::handleRenderFailure() {
  detail::tell(detail::Message::Warning, 20);
  if (IPattern* design = pattern()) design->GetLengthOfStructForOverlay(&m_inOverlayLength);
  if (m_pRenderPipeline) VEYRA_CHECK(m_pRenderPipeline->UpdateOverlayStruct(-1, 0, nullptr), m_pRenderPipeline.Get());
  UpdateBlock(0, 0, GetViewWidth(), GetViewHeight(), Update_RenderAndDraw);
}

void CImageView::SetZoomModeEx(_EZoomMode mode, char updateFrame) {
  const bool repeatBefore = GetZoomMode() == ZoomMode_Repeat;
  BaseView::SetZoomModeEx(mode, updateFrame);
  // The vector factor is applied again only on entering or leaving repeat mode, hence the mode
  // read before the base class changes it.
  if (repeatBefore != (mode == ZoomMode_Repeat) && m_boRenderReady) applyVectorMultiply();
  if (mode == ZoomMode_RealSize) SetZoomFactor(GetRealSizeZoom(), Zooming_Origin, 1, 1);
}

// Screen pixels per millimetre divided by the design's resX: 1920 pixels on 480 mm give 4, and
// with resX 8 the zoom is 0.5. The smaller result of the two axes is taken, and 1.0 if a size is
// unknown.
double CImageView::GetRealSizeZoom() {
  double pxW = 0, pxH = 0, mmW = 0, mmH = 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double dpr = screen->devicePixelRatio();
    pxW = screen->size().width() * dpr;
    pxH = screen->size().height() * dpr;
    mmW = screen->physicalSize().width();
    mmH = screen->physicalSize().height();
    if (!(mmW > 0) || !(mmH > 0)) {
      const double dpiX = screen->physicalDotsPerInchX() * dpr, dpiY = screen->physicalDotsPerInchY() * dpr;
      // Without a physical size it is derived from the dots per inch: 1920 pixels at 96 dpi are
      // 508 mm.
      if (dpiX > 0 && dpiY > 0) mmW = 25.4 * pxW / dpiX, mmH = 25.4 * pxH / dpiY;
    }
  }
  // The settings' monitor size holds when it is known.
  if (const ComPtr<IGeneralSettings> s = detail::settings()) {
    double w = 0, h = 0;
    if (SUCCEEDED(s->GetMonitorSize(&w, &h)) && w > 0 && h > 0) mmW = w, mmH = h;
  }
  const double r = state_.geometry.resX;
  if (!(pxW > 0) || !(pxH > 0) || !(mmW > 0) || !(mmH > 0) || !(r > 0)) return 1.0;
  return std::min(pxW / mmW / r, pxH / mmH / r);
}

// Notches are gathered for 100 ms from the first one, so a fast spin renders once rather than per
// notch. A delta of 0 counts as a step down.
void CImageView::OnWheelNotch(int delta) {
  if (m_boResizePending) return;
  if (!m_boWheelTimer) {
    m_shWheelSteps = 0;
    wheelTimer_.start(100);
    m_boWheelTimer = true;
  }
  if (delta > 0 && m_shWheelSteps < 1000) ++m_shWheelSteps;
  if (delta < 1 && m_shWheelSteps > -1000) --m_shWheelSteps;
}

void CImageView::OnWheelZoomTimer() {
  wheelTimer_.stop();
  m_boWheelTimer = false;
  const bool repeat = GetZoomMode() == ZoomMode_Repeat;
  double value = repeat ? GetRepeatsInView() : GetZoomX();
  // The sign carries the direction: two steps up turn zoom 1 into 1.5625, two down into 0.64. It
  // is reversed for repeats, since fewer repeats mean a larger zoom.
  double step = m_shWheelSteps >= 0 ? 0.8 : -0.8;
  if (repeat) step = -step;
  for (int i = 0; i < std::abs(m_shWheelSteps); ++i) value *= step > 0 ? 1.0 / step : -step;
  SetZoomFactor(value, Zooming_Cursor, 0, 1);
}

void CImageView::ZoomToRectangle(unsigned int flags, int x, int y) {
  if (flags != MK_CONTROL_FLAG) return;
  const QPoint anchor = m_ptRubberAnchor;
  // Cleared before the early returns below, so the rubber band vanishes even when no zoom follows.
  m_ptRubberAnchor = m_ptRubberEnd = QPoint(-1, -1);
  update();
  if (anchor.x() < 0 || anchor.y() < 0) return;
  const ViewGeometry& g = state_.geometry;
  const int left = std::min(anchor.x(), x), right = std::max(anchor.x(), x);
  const int top = std::min(anchor.y(), y), bottom = std::max(anchor.y(), y);
  const int w = right - left, h = bottom - top;
  if (w <= 1 && h <= 1) return;
  // A rectangle without height or width zooms by its other side alone.
  const double sh = h > 0 ? double(g.viewHeight) / h : HUGE_VAL, sw = w > 0 ? double(g.viewWidth) / w : HUGE_VAL;
  // The smaller factor keeps the whole rectangle visible: 200 x 100 in a view of 800 x 600 zooms
  // by 4, not 6.
  const double z = std::max(std::min(g.zoomX * std::min(sh, sw), kMaxZoom), g.minZoom);
  const double zy = z * g.resX / g.resY;
  if (z == g.zoomX) return;
  const int cx = truncToInt((w / 2 + g.viewStartX + left) / g.effectiveZoomX());
  const int cy = truncToInt((h / 2 + g.viewStartY - bottom + g.viewHeight) / g.effectiveZoomY());
  // Scaled back to the old zoom because SetZoomFactor multiplies the start up again. From zoom 1
  // to 4 with cx 500 and width 800, 1600 is stored as 400 and becomes 1600 there.
  const int sx = truncToInt(truncToInt(cx * z - g.viewWidth / 2) * g.zoomX / z);
  const int sy = truncToInt(truncToInt(cy * zy - g.viewHeight / 2) * g.zoomY / zy);
  SetViewStart(sx, sy);
  // Repeat mode would read z as a repeat count and reset the start to 0, so it is left first.
  if (g.zoomMode == ZoomMode_Repeat) SetZoomModeEx(ZoomMode_Zoom, 1);
  SetZoomFactor(z, Zooming_Origin, 0, 1);
}

// A null pointer leaves that setting alone. The mode goes first because it decides how the value
// is read.
void CImageView::OnSetZoomMessage(const _EZoomMode* mode, const double* value) {
  try {
    if (mode) SetZoomModeEx(*mode, 1);
    if (value) SetZoomFactor(*value, Zooming_Origin, 0, 1);
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra::views
