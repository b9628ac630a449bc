// The vector object's outline as the tools test and show it: its points through its matrix,
// in design millimetres (y upwards). Three points and more are a closed outline, hit inside;
// every outline is hit within half its stroke width, at least three screen pixels, of its lines.
#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "framework/interfaces/coord.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "vector_object.h"

namespace veyra::vector {

namespace {

constexpr double kHitPixels = 3.0;

// Projects p onto the line and clamps the position t to the segment's ends. For a (0,0), b (10,0)
// and p (13,4), t is 1.3, clamped to 1, and the distance to b is 5. When a equals b, t is 0 and
// the distance to that point results, without a division by zero.
double segmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
  const QPointF q = a + t * d - p;
  return std::hypot(q.x(), q.y());
}

HRESULT putRect(const QRectF& r, double* x, double* y, double* w, double* h) {
  if (!x || !y || !w || !h) return E_POINTER;
  *x = r.x(), *y = r.y(), *w = r.width(), *h = r.height();
  return S_OK;
}

}  // namespace

// Returns a counted reference taken under lock_, so the caller can use the host object after the
// lock is gone, even if the member is replaced. The four accessors after it follow the same
// pattern.
ComPtr<IVeyraView> CVectorObject::hostView() {
  std::lock_guard g(lock_);
  return view_;
}
ComPtr<IEditBasicDialog> CVectorObject::hostDialog() {
  std::lock_guard g(lock_);
  return editDialog_;
}
ComPtr<IEventHandler> CVectorObject::hostEventHandler() {
  std::lock_guard g(lock_);
  return eventHandler_;
}
ComPtr<ICommandMgrForVecObjs> CVectorObject::hostCommands() {
  std::lock_guard g(lock_);
  return vecCmdMgr_;
}
ComPtr<IVectorObjList> CVectorObject::objectList() {
  std::lock_guard g(lock_);
  return list_;
}
DesignGeometry CVectorObject::designGeometry() {
  std::lock_guard g(lock_);
  return geometry_;
}

// Appends the points as stored, before the matrix; outline() applies that afterwards. Without
// points the path is left as it was.
void CVectorObject::AddShapeToPath(QPainterPath& path) {
  std::lock_guard g(lock_);
  if (data_.points.empty()) return;
  path.moveTo(data_.points[0].x, data_.points[0].y);
  for (std::size_t i = 1; i < data_.points.size(); ++i) path.lineTo(data_.points[i].x, data_.points[i].y);
  // Three points and more enclose an area: the outline is closed and hit inside.
  if (data_.points.size() > 2) path.closeSubpath();
}

// Builds the path anew on each call, from points, fill mode and matrix under one lock.
// AddShapeToPath locks again on the same thread, so lock_ has to be a recursive mutex. With the
// matrix 2, 0, 0, 2, 10, 5 the point (1,1) becomes (12,7).
QPainterPath CVectorObject::outline() {
  std::lock_guard g(lock_);
  QPainterPath path;
  AddShapeToPath(path);
  path.setFillRule(data_.fillMode == VectorFillMode_Winding ? Qt::WindingFill : Qt::OddEvenFill);
  const auto& m = data_.matrix;
  return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]).map(path);
}

HRESULT CVectorObject::GetGraphicsPath(QPainterPath* path) {
  if (!path) return E_POINTER;
  VEYRA_COM_TRY
  *path = outline();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetBoundingRectWithoutPen(double* x, double* y, double* w, double* h) {
  VEYRA_COM_TRY
  return putRect(outline().boundingRect(), x, y, w, h);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetBoundingRect(double* x, double* y, double* w, double* h) {
  VEYRA_COM_TRY
  double half = 0;
  {
    std::lock_guard g(lock_);
    half = data_.graphics.strokeWidth / 2;
  }
  const QRectF r = outline().boundingRect();
  // An outline without points yields a null rectangle at the origin. It is returned as it is,
  // since widening it would report an area for an object that has none.
  if (r.isNull() && r.topLeft().isNull()) return putRect(r, x, y, w, h);
  // Half the stroke lies on each side of the line: with width 2, a rectangle at (0,0) of 10 by 5
  // becomes one at (-1,-1) of 12 by 7.
  return putRect(r.adjusted(-half, -half, half, half), x, y, w, h);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::HitObject(double xMM, double yMM, double zoomX, double zoomY, char* hit) {
  if (!hit) return E_POINTER;
  VEYRA_COM_TRY
  *hit = 0;
  const QPainterPath path = outline();
  if (path.isEmpty()) return S_OK;
  double half = 0;
  bool filled = false;
  {
    std::lock_guard g(lock_);
    half = data_.graphics.strokeWidth / 2;
    filled = data_.points.size() > 2;
  }
  // Pixels per millimetre at the larger zoom; the lower bound keeps the division below from
  // dividing by zero. With resX 10 and zoom 2 this is 20, so three pixels are 0.15 mm: a stroke of
  // width 0.1 is hit within 0.15 mm, one of width 1 within 0.5 mm.
  const double res = std::max(geometry_.resX * std::max(zoomX, zoomY), 1e-9);
  const double reach = std::max(half, kHitPixels / res);
  const QPointF p(xMM, yMM);
  // The fill rule set in outline() decides here whether a point in an overlap of the outline
  // counts as inside.
  if (filled && path.contains(p)) {
    *hit = 1;
    return S_OK;
  }
  // Tests each pair of neighbouring elements. The closing edge is among them, because closeSubpath
  // adds a line back to the start when the last point differs from it.
  for (int i = 1; i < path.elementCount(); ++i)
    if (segmentDistance(p, path.elementAt(i - 1), path.elementAt(i)) <= reach) {
      *hit = 1;
      return S_OK;
    }
  if (path.elementCount() == 1 && segmentDistance(p, path.elementAt(0), path.elementAt(0)) <= reach) *hit = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetTransformedVectorBoundingRect(ICoordPolygon** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  VEYRA_COM_TRY
  HRESULT hr = S_OK;
  ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon, &hr);
  if (!polygon) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  const QRectF r = outline().boundingRect();
  // An empty outline gives a polygon without points and still S_OK. Otherwise the corners are
  // those of the upright box around the transformed outline, without the stroke: for (0,0) with 10
  // by 5 they are (0,5), (10,5), (10,0), (0,0).
  if (!outline().isEmpty())
    for (const QPointF& c : {r.bottomLeft(), r.bottomRight(), r.topRight(), r.topLeft()}) {
      const ComPtr<ICoordPair> pair = plugin::coordPair();
      VEYRA_CHECK(pair->SetRes(geometry_.resX, geometry_.resY), pair.Get());
      VEYRA_CHECK(pair->SetMM(c.x(), c.y()), pair.Get());
      VEYRA_CHECK(polygon->AddPoint(pair.Get()), polygon.Get());
    }
  *out = polygon.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::RenderForPreview(QPainter* painter, unsigned int colour, int style, int viewStartX,
                                        int viewStartY, int, int viewHeight, double zoomX, double zoomY) {
  if (!painter) return E_POINTER;
  VEYRA_COM_TRY
  // Millimetres to the view's pixels, as the object handler draws its frame.
  const QTransform toView(zoomX * geometry_.resX, 0, 0, -zoomY * geometry_.resY, -viewStartX,
                          (viewHeight - 1) + viewStartY);
  // The lowest byte of colour is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue
  // 255.
  QPen pen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  pen.setCosmetic(true);
  if (style == 2) pen.setStyle(Qt::DotLine);
  painter->save();
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // The path is mapped to pixels before drawing, with y negated because view rows count downwards.
  // With resolution 10, zoom 1, height 200 and both starts 0, the point (3,4) mm lands at
  // (30,159).
  painter->drawPath(toView.map(outline()));
  painter->restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vector
