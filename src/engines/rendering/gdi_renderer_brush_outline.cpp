// The shape cursor: the outline of the process's paint brush (its size, body and outline
// from the paint-cursor manager) drawn at the mouse at the view's zoom, the old outline's
// square erased from the cache first.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engines/rendering/gdi_renderer_p.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/coord.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::rendering {

namespace {

struct TaskBuffer {
  int* p = nullptr;
  ~TaskBuffer() { CoTaskMemFree(p); }
};

}  // namespace

void CGDIRenderer::readBrush(IBrushletMgr* brush) {
  unsigned int diameter = 0, roundness = 0;
  VEYRA_CHECK(brush->GetSize(&diameter, &roundness), brush);
  shapeWidth_ = diameter;
  shapeHeight_ = static_cast<int>(std::trunc(roundness * 0.01 * diameter));
  shapeExtent_ = std::max(shapeWidth_, shapeHeight_);
  VEYRA_CHECK(brush->GetCursorType(&shapeBody_), brush);
  outline_ = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  if (outline_) VEYRA_CHECK(brush->GetCursorPolygon(outline_.Get()), brush);
}

HRESULT CGDIRenderer::drawBrushOutline(int x, int y, const ViewCall& v) {
  if (!validSlot(v.dibNr)) return S_FALSE;
  if (!dibs_[static_cast<std::size_t>(v.dibNr)]) return S_OK;
  ComPtr<IBrushletMgr> brush;
  DllGetBrushletMgr(brush.ReleaseAndGetAddressOf());
  FeedbackDc dc(view_.Get(), activeDc_);
  {
    const ActiveDc active(activeDc_, &*dc);
    const bool moved = x != lastX_ || y != lastY_ || v.zoomX != lastZoomX_ || v.zoomY != lastZoomY_;
    if (mouseKnown_ && moved) {
      const int hxo = static_cast<int>(std::trunc((shapeExtent_ * 0.5 + 1) * lastZoomX_ + 1));
      const int hyo = static_cast<int>(std::trunc((shapeExtent_ * 0.5 + 1) * lastZoomY_ + 1));
      const DibRect square{lastX_ - hxo, usedHeight_ - lastY_ - hyo, 2 * hxo, 2 * hyo};
      if (showStrip(*dc, square, square, v)) paintGridLines(v);
    }
    // Read at every move: a brush changed since the last one shows at once.
    if (brush) readBrush(brush.Get());
    if (!cursorText_.isEmpty()) drawCursorText(x, y, v, &*dc);
    if (outline_) drawOutlineAt(*dc, x, y, v);
  }
  dc.release();
  return S_OK;
}

void CGDIRenderer::drawOutlineAt(QPainter& dc, int x, int y, const ViewCall& v) {
  unsigned int nx = 0, ny = 0;
  TaskBuffer xs, ys;
  VEYRA_CHECK(outline_->GetPointBufferFPX(&nx, &xs.p), outline_.Get());
  VEYRA_CHECK(outline_->GetPointBufferFPY(&ny, &ys.p), outline_.Get());
  const unsigned int n = std::min(nx, ny);
  if (n == 0 || !xs.p || !ys.p) return;
  // Half a zoomed pixel puts the outline round the centre of the design pixel under the mouse.
  double ax = std::trunc(v.zoomX * 0.5), ay = std::trunc(v.zoomY * 0.5);
  if (shapeWidth_ % 2 != 0) ax = -ax;
  if (shapeHeight_ % 2 == 0) ay = -ay;
  const double f = GetCursorPressureFactor();
  std::vector<QPoint> pts;
  pts.reserve(n);
  QRect box;
  for (unsigned int i = 0; i < n; ++i) {
    const QPoint q(
        static_cast<int>(std::clamp(std::trunc(v.zoomX * f * xs.p[i] + ax + x), -kFarthestPixel, kFarthestPixel)),
        static_cast<int>(std::clamp(std::trunc(f * ys.p[i] * v.zoomY + ay + y), -kFarthestPixel, kFarthestPixel)));
    pts.push_back(q);
    box |= QRect(q, QSize(1, 1));
  }
  const CursorLook look = cursorLook();
  dc.setBrush(Qt::NoBrush);
  const PenLook pen{look.colour, look.style, 1};
  if (shapeBody_ == BodyType_Ellipse)
    stroke(dc, pen, [&] { dc.drawEllipse(box.adjusted(0, 0, -1, -1)); });
  else if (shapeBody_ == BodyType_Box)
    stroke(dc, pen, [&] { dc.drawRect(box.adjusted(0, 0, -1, -1)); });
  else
    stroke(dc, pen, [&] { dc.drawPolygon(pts.data(), static_cast<int>(pts.size())); });
}

}  // namespace veyra::rendering
