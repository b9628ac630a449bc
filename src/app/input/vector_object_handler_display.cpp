// What the vector object handler draws over the view: the rubber band, or the selected
// objects under the drag in progress with the frame, its handles and the rotation centre's
// mark; and the repaint requests of the selection's area.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "app/input/frame_feedback.h"
#include "app/input/outline_pen.h"
#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"

namespace veyra::input {

HRESULT CVectorObjectHandler::DrawEx(QPainter* u_hDC, int, int, unsigned int, unsigned int, int u_inViewStartX,
                                     int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, double u_dbZoomX,
                                     double u_dbZoomY) {
  VEYRA_COM_TRY
  zoomX_ = effectiveZoom(design_.width, u_dbZoomX, zoomX_);
  zoomY_ = effectiveZoom(design_.height, u_dbZoomY, zoomY_);
  if (!u_hDC) return S_OK;
  const ComPtr<CVectorObjectHandler> self(this);  // an object's preview may end the selection
  const OutlineLook look = currentOutlineLook();
  // Design y grows upwards and screen y downwards: with a view 600 high and no start offset, a
  // scaled y of 100 lands on row 499, and y 0 on the last row, 599.
  const auto toScreen = [&](PointF q) {
    return QPointF(zoomX_ * design_.resX * q.x - u_inViewStartX,
                   (u_inViewHeight - 1) - zoomY_ * design_.resY * q.y + u_inViewStartY);
  };
  QPainter& p = *u_hDC;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  std::array<QPointF, 8> shown;
  if (rubberBand_) {
    // The band's corners are taken as design positions, so total_ and pending_ are left out.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = toScreen(handles_[i]);
    const QPolygonF band(QList<QPointF>(shown.begin(), shown.end()));
    strokeOutline(p, look, [&] { p.drawPolygon(band); });
    p.restore();
    return S_OK;
  }
  Matrix m = total_;
  m.multiply(pending_);
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = toScreen(m.map(handles_[i]));
  const QPointF centre = toScreen(m.map(rotationCentre_));
  const Objects objects = objects_;
  const std::vector<Matrix> matrices = matrices_;
  for (std::size_t i = 0; i < objects.size() && i < matrices.size(); ++i) {
    // pending_ goes into a copy, because it holds the whole drag since the press. Multiplied into
    // matrices_ itself, a drag of 5 painted three times would move the object by 15.
    Matrix display = matrices[i];
    display.multiply(pending_);
    // The object receives the display matrix itself and keeps it after painting; a later paint or
    // notifyModified() overwrites it.
    VEYRA_CHECK(objects[i]->SetTransformationMatrix(display.m11(), display.m12(), display.m21(), display.m22(),
                                                    display.dx(), display.dy()),
                objects[i].Get());
    VEYRA_CHECK(objects[i]->RenderForPreview(&p, look.colour, look.style, u_inViewStartX, u_inViewStartY, u_inViewWidth,
                                             u_inViewHeight, zoomX_, zoomY_),
                objects[i].Get());
    // An object may leave its own transform on the painter, which would displace the next object
    // and the frame.
    p.resetTransform();
  }
  if (!objects.empty()) {
    const QPolygonF frame(QList<QPointF>(shown.begin(), shown.end()));
    strokeOutline(p, look, [&] { p.drawPolygon(frame); });
    drawCurvePoints(p, toScreen, look.colour);
    drawFrameMarks(p, shown, edgeOnly_, centre, look.colour);
  }
  p.restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Measures handles_ as stored, without total_ and pending_, and scales by the resolution: a width
// of 4 at resX 20 gives 80. updateRect() applies both matrices.
QRectF CVectorObjectHandler::handleBounds() const {
  float x0 = handles_[0].x, x1 = x0, y0 = handles_[0].y, y1 = y0;
  for (const PointF& h : handles_) {
    x0 = std::min(x0, h.x), x1 = std::max(x1, h.x);
    y0 = std::min(y0, h.y), y1 = std::max(y1, h.y);
  }
  return {x0 * design_.resX, y0 * design_.resY, (x1 - x0) * design_.resX, (y1 - y0) * design_.resY};
}

QRectF CVectorObjectHandler::updateRect() const {
  Matrix shown = total_;
  shown.multiply(pending_);
  const PointF c = shown.map(rotationCentre_);
  const QRectF box = centreBox(c.x * design_.resX, c.y * design_.resY, zoomX_, zoomY_);
  if (hitState_ == 11) return box;  // the rotation centre is being moved
  std::array<PointF, 8> h = handles_;
  shown.map(h.data(), h.size());
  float x0 = h[0].x, x1 = x0, y0 = h[0].y, y1 = y0;
  for (const PointF& q : h) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  QRectF u(x0 * design_.resX, y0 * design_.resY, (x1 - x0) * design_.resX, (y1 - y0) * design_.resY);
  // The frame alone may not cover the outlines: the objects keep the matrix last written to them
  // while pending_ may have moved on, so their present outlines are added.
  for (const ComPtr<IVectorObj>& obj : Objects(objects_)) {
    ComPtr<IVectorObjUIHelper> helper;
    QPainterPath outline;
    if (FAILED(queryInterface(obj.Get(), &helper)) || !helper || FAILED(helper->GetGraphicsPath(&outline))) continue;
    const QRectF b = outline.boundingRect();
    u = u.united(
        QRectF(b.x() * design_.resX, b.y() * design_.resY, b.width() * design_.resX, b.height() * design_.resY));
  }
  const double cx = c.x * design_.resX, cy = c.y * design_.resY;
  // The mark's box is added when the centre lies outside, with the right and bottom edges counted
  // as outside: for an area from 0 to 100, a centre at 100 adds it.
  if (cx < u.left() || cx >= u.right() || cy < u.top() || cy >= u.bottom()) u = u.united(box);
  return u;
}

void CVectorObjectHandler::repaint(const QRectF& r) {
  // An empty area also leaves lastUpdate_ as it was.
  if (emptyArea(r)) return;
  invalidateDesignArea(view_.Get(), r, zoomX_, zoomY_);
  lastUpdate_ = r;
}

// The area where the selection was is redrawn; the current one is remembered for next time.
void CVectorObjectHandler::repaintSelection() {
  // While no area is remembered the current one stands in, so the first call redraws the
  // selection's present place.
  if (emptyArea(lastUpdate_)) lastUpdate_ = updateRect();
  if (!emptyArea(lastUpdate_)) invalidateDesignArea(view_.Get(), lastUpdate_, zoomX_, zoomY_);
  lastUpdate_ = updateRect();
}

}  // namespace veyra::input
