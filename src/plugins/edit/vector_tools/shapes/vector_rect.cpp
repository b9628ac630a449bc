// The box and the ellipse: their values, the outline rebuilt from them and handed to the
// object handler, the rotation taken back from it, and their stored fields.
#include "vector_rect.h"

#include <cmath>

#include "plugins/edit/vectorbase/error_numbers.h"
#include "rect_dlg.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

// Keeps one RectValues under the object's lock and turns it into a four-point outline for the
// stored shape data and the object handler. Typed values flow outward through the setters and
// RebuildOutline; a rotation made in the handler flows back through takeHandlerAngle, before the
// callbacks pass the outline on. Records and the handler data stream both hold the five values in
// the order x, y, width, height, angle, so writers and readers have to change together.
CVectorRect::CVectorRect(ShapeClass c) : CShapeTool(c, c == kBox ? ObjHdlMode_Rect : ObjHdlMode_Circle) {}

dialogs::CEditPlugInDlg* CVectorRect::makePage(double resX, double resY) {
  return new CRectDlg(*this, resX, resY, mode() == ObjHdlMode_Rect ? CRectDlg::kBoxAngle : CRectDlg::kEllipseAngle);
}

RectValues CVectorRect::values() {
  std::lock_guard g(lock());
  return v_;
}

void CVectorRect::Clear() {
  std::lock_guard g(lock());
  v_ = RectValues{};
}

void CVectorRect::SetPosX(double mm, bool rebuild) { set(&RectValues::x, mm, rebuild); }
void CVectorRect::SetPosY(double mm, bool rebuild) { set(&RectValues::y, mm, rebuild); }
void CVectorRect::SetWidth(double mm, bool rebuild) { set(&RectValues::width, mm, rebuild); }
void CVectorRect::SetHeight(double mm, bool rebuild) { set(&RectValues::height, mm, rebuild); }

void CVectorRect::set(double RectValues::*field, double mm, bool rebuild) {
  {
    std::lock_guard g(lock());
    // An equal value ends the call before the rebuild too, so passing rebuild with an unchanged
    // value doesn't send fields stored earlier without it.
    if (v_.*field == mm) return;
    v_.*field = mm;
    data().pathValid = 0;
  }
  // The inner block has released the lock by now; RebuildOutline takes it again itself and calls
  // the handler without holding it.
  if (rebuild) RebuildOutline();
}

void CVectorRect::SetAngle(double degrees, bool send, bool force) {
  {
    std::lock_guard g(lock());
    if (v_.angle != degrees || force) v_.angle = degrees;
    data().pathValid = 0;
  }
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (send && handler) VEYRA_CHECK(handler->SetAngle(degrees, force ? 1 : 0), handler.Get());
}

// Works from one snapshot of the values. With x 10, y 20, width 30 and height 5 the points are
// (10, 20), (10, 25), (40, 25), (40, 20); the angle isn't part of them.
void CVectorRect::RebuildOutline() {
  const RectValues v = values();
  const ComPtr<IObjectHandler> handler = objectHandler();
  const auto f = [](double d) { return static_cast<float>(d); };
  const ObjectHandlerPoint points[4] = {
      {f(v.x), f(v.y)}, {f(v.x), f(v.y + v.height)}, {f(v.x + v.width), f(v.y + v.height)}, {f(v.x + v.width), f(v.y)}};
  {
    std::lock_guard g(lock());
    data().points.clear();
    data().pathValid = 0;
    // With no handler the point list stays empty, and the method ends after the bounds update,
    // before markPresent and OnChanged.
    if (handler) {
      for (const ObjectHandlerPoint& p : points) data().points.push_back({p.x, p.y});
      data().matrix = {1, 0, 0, 1, 0, 0};
    }
  }
  UpdateBounds();
  if (!handler) return;
  markPresent();
  fetchEdit(points, 4, {1, 0, 0, 1, 0, 0});
  // The outline just handed over is axis-parallel, so the rotation has to follow it; angle 0 needs
  // no turn.
  if (v.angle != 0) VEYRA_CHECK(handler->SetAngle(v.angle, 0), handler.Get());
  OnChanged();
}

// The handler's rotation wins whenever it reports the outline.
void CVectorRect::takeHandlerAngle() {
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler) return;
  double angle = 0;
  VEYRA_CHECK(handler->GetAngle(&angle), handler.Get());
  std::lock_guard g(lock());
  v_.angle = angle;
}

HRESULT CVectorRect::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeHandlerAngle();
  readyAndKeep(m, points, count);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorRect::OnObjectChanged(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeHandlerAngle();
  VEYRA_COM_CATCH(*this)
  return CShapeTool::OnObjectChanged(m, points, count);
}

void CVectorRect::AddShapeToPath(QPainterPath& path) {
  if (mode() != ObjHdlMode_Circle) return CShapeTool::AddShapeToPath(path);
  const auto& points = data().points;
  if (points.empty()) return;
  // The extremes start so far out that the first point replaces them; the empty check above keeps
  // them from reaching the path.
  float minX = 3.4028235e38f, minY = 3.4028235e38f, maxX = -3.4028235e38f, maxY = -3.4028235e38f;
  for (const auto& p : points) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  path.addEllipse(QRectF(minX, minY, maxX - minX, maxY - minY));
}

// Maps the points through the stored matrix first, so a rotated outline gives its enclosing
// axis-parallel box, not its own width and height. No points give an all-zero rectangle.
QRectF CVectorRect::outlineBounds() {
  const auto& m = data().matrix;
  const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
  QPolygonF outline;
  for (const auto& p : data().points) outline << t.map(QPointF(p.x, p.y));
  return outline.boundingRect();
}

void CVectorRect::SaveClassFields(CBinFileArchiver* a) {
  for (const double d : {v_.x, v_.y, v_.width, v_.height, v_.angle}) a->SaveValue(d);
}

void CVectorRect::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint64_t at = a->GetPosition();
  if (recordEnd == at) {
    // A record written without the shape's own fields: they follow from its outline.
    const QRectF r = outlineBounds();
    v_ = RectValues{r.x(), r.y(), r.width(), r.height(), 0};
  } else {
    // The five doubles take 40 bytes, the size ClassFieldBytes reports. A shorter remainder is
    // refused before v_ is touched; of a longer one only the first 40 bytes are read here.
    if (recordEnd < at + 40) VEYRA_THROW(vector::err::SectionMissing);
    for (double* d : {&v_.x, &v_.y, &v_.width, &v_.height, &v_.angle}) a->LoadValue(*d);
  }
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorRect::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  const HRESULT hr = CShapeTool::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const RectValues v = values();
  const double five[] = {v.x, v.y, v.width, v.height, v.angle};
  return stream->Write(five, sizeof five);
}

HRESULT CVectorRect::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CShapeTool::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  double five[5] = {};
  // Reading into a local array leaves v_ as it was when the read fails, although the base class
  // has already taken its part of the stream.
  if (const HRESULT read = stream->Read(five, sizeof five); FAILED(read)) return read;
  std::lock_guard g(lock());
  v_ = RectValues{five[0], five[1], five[2], five[3], five[4]};
  return S_OK;
}

}  // namespace veyra::vector_tools
