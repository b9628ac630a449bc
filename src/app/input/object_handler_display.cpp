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
#include "ui/controls/frame/control_drawing.h"

namespace veyra::input {
namespace {

// The pivot in a colour that stands out against the outline's.
unsigned int contrastColour(unsigned int colorref) {
  const unsigned int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  return 30 * r + 59 * g + 11 * b > 12800 ? 0x00FF5A5Au : 0x005A5AFFu;
}

void drawPivot(QPainter& p, QPointF at, unsigned int colour) {
  const int x0 = int(std::lround(at.x())) - 3, y0 = int(std::lround(at.y())) - 3;
  p.setPen(solidPen(colour));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(x0, y0, 6, 6);
  p.drawLine(x0 - 2, y0 + 3, x0 + 8, y0 + 3);
  p.drawLine(x0 + 3, y0 - 2, x0 + 3, y0 + 8);
}

}  // namespace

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
    const auto toDevice = [&](PointF q) {
      const PointF t = m.map(q);
      return QPointF(zoomX_ * design_.resX * t.x - u_inViewStartX,
                     (u_inViewHeight - 1) - zoomY_ * design_.resY * t.y + u_inViewStartY);
    };
    p.resetTransform();
    const QColor colour = controls::qcolor(look.colour);
    // With Shift held only the edge handles scale: the corners are not offered.
    for (std::size_t i = square_ ? 1 : 0; i < handles_.size(); i += square_ ? 2 : 1) {
      const QPointF h = toDevice(handles_[i]);
      p.fillRect(QRectF(h.x() - 3, h.y() - 3, 7, 7), colour);
    }
    drawPivot(p, toDevice(pivot_), contrastColour(look.colour));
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
