// The object handler over the view: the outline in the cursor settings' look, the frame's
// handles and the pivot ring, and the repaint requests that erase the previous picture by
// having its area redrawn.
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "app/input/frame_feedback.h"
#include "app/input/object_handler_p.h"
#include "app/input/outline_pen.h"

namespace veyra::input {
HRESULT CObjectHandler::DrawEx(QPainter* u_hDC, int, int, unsigned int, unsigned int, int u_inViewStartX,
                               int u_inViewStartY, int, int u_inViewHeight, double u_dbZoomX, double u_dbZoomY) {
  VEYRA_COM_TRY
  if (!drawingEnabled_) return S_OK;
  // Every tolerance divides by these: a size of 0 (no renderer yet) keeps the last zoom.
  zoomX_ = effectiveZoom(design_.width, u_dbZoomX, zoomX_);
  zoomY_ = effectiveZoom(design_.height, u_dbZoomY, zoomY_);
  if (points_.empty() || !u_hDC) return S_OK;
  const OutlineLook look = currentOutlineLook();
  QPainter& p = *u_hDC;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  const Matrix m = work(true);
  Matrix device = m;
  device.scale(float(design_.resX * zoomX_), float(design_.resY * zoomY_));
  device.translate(0, float(-u_inViewStartY));
  const QPainterPath path = device.toTransform().map(outline(true));
  p.setWorldTransform(QTransform(1, 0, 0, -1, -u_inViewStartX, u_inViewHeight - 1));
  strokeOutline(p, look, [&] { p.drawPath(path); });
  if (transformMode_) {
    if (pointEdit_) {
      p.resetTransform();
      drawMarkers(p, device, u_inViewStartX, u_inViewHeight, look.colour);
    }
    const auto toDevice = [&](PointF q) {
      const PointF t = m.map(q);
      return QPointF(zoomX_ * design_.resX * t.x - u_inViewStartX,
                     (u_inViewHeight - 1) - zoomY_ * design_.resY * t.y + u_inViewStartY);
    };
    p.resetTransform();
    std::array<QPointF, 8> shown;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = toDevice(handles_[i]);
    // With Shift held only the edge handles scale: the corners are not offered.
    drawFrameMarks(p, shown, square_, toDevice(pivot_), look.colour);
  }
  p.restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

QRectF CObjectHandler::repaintBounds() const {
  const Matrix m = work(true);
  const PointF pv = m.map(pivot_);
  const double px = pv.x * design_.resX, py = pv.y * design_.resY;
  const QRectF pivotBox = centreBox(px, py, zoomX_, zoomY_);
  if (hitZone_ == Zone_Pivot) return pivotBox;
  QPainterPathStroker pen;
  pen.setWidth(1);
  const QRectF mm = pen.createStroke(m.toTransform().map(outline(true))).boundingRect();
  QRectF bounds(mm.x() * design_.resX, mm.y() * design_.resY, mm.width() * design_.resX, mm.height() * design_.resY);
  if (transformMode_ && (px < bounds.left() || px >= bounds.right() || py < bounds.top() || py >= bounds.bottom()))
    bounds = bounds.united(pivotBox);
  return bounds;
}

// During drags the caller passes the old and the new area together; creation steps pass
// none: the area remembered last is redrawn and the current one remembered for next time.
void CObjectHandler::requestRepaint(const QRectF* r) {
  if (r && transformMode_) {
    if (emptyArea(*r)) return;
    invalidateDesignArea(view_.Get(), *r, zoomX_, zoomY_);
    stored_ = *r;
    return;
  }
  if (points_.size() < 2) {
    stored_ = QRectF();
    return;
  }
  if (emptyArea(stored_)) stored_ = repaintBounds();
  if (!emptyArea(stored_)) {
    invalidateDesignArea(view_.Get(), stored_, zoomX_, zoomY_);
    stored_ = repaintBounds();
  }
}

}  // namespace veyra::input
