#include "app/input/frame_feedback.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/input/outline_pen.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::input {

bool emptyArea(const QRectF& r) {
  constexpr double kEpsilon = 1.1920929e-7;
  return r.width() <= kEpsilon || r.height() <= kEpsilon;
}

double effectiveZoom(unsigned int designPixels, double zoom, double previous) {
  if (designPixels == 0) return previous;
  return std::trunc(designPixels * zoom) / designPixels;
}

QRectF centreBox(double x, double y, double zoomX, double zoomY) {
  const double hx = std::max(3 / zoomX, 1.5), hy = std::max(3 / zoomY, 1.5);
  return {x - hx, y - hy, std::max(6 / zoomX, 3.0), std::max(6 / zoomY, 3.0)};
}

void invalidateDesignArea(IVeyraView* view, const QRectF& r, double zoomX, double zoomY) {
  if (!view) return;
  const double m7x = std::max(7.0, 7 * zoomX), m7y = std::max(7.0, 7 * zoomY);
  const double m15x = std::max(15.0, 15 * zoomX), m15y = std::max(15.0, 15 * zoomY);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VEYRA_CHECK(view->FPToVP(int(std::trunc(r.x())), int(std::trunc(r.y())), &x1, &y1, 0), view);
  VEYRA_CHECK(view->FPToVP(int(std::trunc(r.x() + r.width())), int(std::trunc(r.y() + r.height())), &x2, &y2, 0), view);
  VEYRA_CHECK(view->ViewInvalidatePart(int(std::trunc(x1 - m7x)), int(std::trunc(y1 - m7y)),
                                       static_cast<unsigned int>(std::trunc((x2 - x1) + m15x)),
                                       static_cast<unsigned int>(std::trunc((y2 - y1) + m15y))),
              view);
}

void drawFrameMarks(QPainter& p, const std::array<QPointF, 8>& handles, bool edgeOnly, QPointF centre,
                    unsigned int colorref) {
  const QColor colour = controls::qcolor(colorref & 0xFFFFFFu);
  for (std::size_t i = edgeOnly ? 1 : 0; i < handles.size(); i += edgeOnly ? 2 : 1)
    p.fillRect(QRectF(handles[i].x() - 3, handles[i].y() - 3, 7, 7), colour);
  const unsigned int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  const unsigned int contrast = 30 * r + 59 * g + 11 * b > 12800 ? 0x00FF5A5Au : 0x005A5AFFu;
  const int cx = int(std::lround(centre.x())), cy = int(std::lround(centre.y()));
  p.setPen(solidPen(contrast));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(cx - 3, cy - 3, 6, 6);
  p.drawLine(cx - 5, cy, cx + 5, cy);
  p.drawLine(cx, cy - 5, cx, cy + 5);
}

}  // namespace veyra::input
