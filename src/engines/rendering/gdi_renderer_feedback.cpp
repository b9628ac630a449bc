/*
 * Turns design, millimetre or window positions into window pixels and strokes lines, polylines and
 * hooks there with GDI's pixel coverage. FeedbackDc supplies the painter, borrowing the active one
 * or taking the window's, and restores its state in both cases. FeedbackMapping::usable has to be
 * asked before map, since design divides by the repeat's width and height. A PenLook goes through
 * pensOf, whose two pens let stroke run the same figure once or twice.
 */
#include "engines/rendering/gdi_renderer_feedback_p.h"

#include <algorithm>
#include <cmath>

#include "funclib/pixel_maths/colorref.h"
#include "platform/sys_colors.h"

namespace veyra::rendering {

FeedbackDc::FeedbackDc(IViewWnd* view, QPainter* active) {
  if (!active) own_ = std::make_unique<WindowDc>(view);
  dc_ = active ? active : own_->get();
  dc_->save();
  // Without antialiasing a line covers whole pixels, which the end pixel arithmetic of shortLine
  // counts on.
  dc_->setRenderHint(QPainter::Antialiasing, false);
  dc_->setRenderHint(QPainter::TextAntialiasing, false);
}

FeedbackDc::~FeedbackDc() {
  if (dc_) dc_->restore();
}

// dc_ is cleared before own_->release, which can throw, so the destructor never restores a second
// time.
void FeedbackDc::release() {
  dc_->restore();
  dc_ = nullptr;
  if (own_) own_->release();
}

namespace {

// Clamped before the cast, because converting a double outside the range of int is undefined.
int windowPixel(double v) { return static_cast<int>(std::clamp(std::trunc(v), -kFarthestPixel, kFarthestPixel)); }

}  // namespace

bool FeedbackMapping::usable() const {
  if (mode == TactrelDrawMode_UseAsSP) return true;
  if (!(width > 0) || !(height > 0)) return false;
  return mode != TactrelDrawMode_UseMM || (resX > 0 && resY > 0);
}

QPoint FeedbackMapping::design(double x, double y) const {
  // In double throughout: a far design point at a high zoom overflows 32 bits.
  const double t = std::floor(x / width), u = std::floor(y / height);
  // With width 100, zoomX 1.5 and viewStartX 20, x = 250 gives t = 2 and inX = 50, so vx = 150 * 2
  // + 75 - 20 = 355. Because t is floored, x = -1 falls in repeat -1 at inX 99.
  const double inX = x - t * width, inY = y - u * height;
  double vx = std::trunc(std::trunc(width * zoomX) * t + zoomX * inX - viewStartX);
  double vy = std::trunc((viewHeight - 1) - (std::trunc(height * zoomY) * u + zoomY * inY - viewStartY));
  if (snap && zoomX > 1) vx += std::trunc((zoomX + 1) * 0.5);
  if (snap && zoomY > 1) vy -= std::trunc(zoomY * 0.5 - 0.5);
  return {windowPixel(vx), windowPixel(vy)};
}

QPoint FeedbackMapping::map(double x, double y) const {
  switch (mode) {
    case TactrelDrawMode_UseAsSP: return {windowPixel(x), windowPixel(y)};
    case TactrelDrawMode_UseMM: return design(x * resX, y * resY);
    default: return design(x, y);
  }
}

QColor colourOf(unsigned int colorref) { return QColor::fromRgb(RgbFromColorRef(colorref & 0x00FFFFFFu)); }

void pensOf(const PenLook& look, QPen* under, QPen* over) {
  *under = QPen(Qt::NoPen);
  if (look.caller) {
    *over = *look.caller;
    return;
  }
  if (look.style == 5) {
    *over = QPen(Qt::NoPen);
    return;
  }
  // A one-pixel pen is cosmetic, its lines include both ends; a wide one has round ends.
  QPen pen(colourOf(look.colour), look.width > 1 ? look.width : 0, Qt::SolidLine,
           look.width > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::MiterJoin);
  // Only thin pens are patterned: style 1 at width 3 comes out solid, in one pass.
  const bool patterned = look.width <= 1 && look.style >= 1 && look.style <= 4;
  if (patterned) {
    *under = pen;
    under->setColor(Qt::white);
    switch (look.style) {
      case 1: pen.setStyle(Qt::DashLine); break;
      case 3: pen.setStyle(Qt::DashDotLine); break;
      case 4: pen.setStyle(Qt::DashDotDotLine); break;
      default: pen.setDashPattern({2, 4}); break;
    }
  }
  *over = pen;
}

QLine shortLine(QPoint a, QPoint b) {
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const int major = std::max(std::abs(dx), std::abs(dy));
  if (major == 0) return {a, a};
  // From (0, 0) to (10, 5) major is 10, so the line ends at (9, 5): one step less along x, and 4.5
  // rounded up along y.
  const auto back = [major](int d) { return static_cast<int>(std::lround(double(d) * (major - 1) / major)); };
  return {a, QPoint(a.x() + back(dx), a.y() + back(dy))};
}

void drawLineTo(QPainter& p, QPoint a, QPoint b) {
  if (a == b) return;  // a line of no length has no pixel
  const QLine l = shortLine(a, b);
  if (l.p1() == l.p2()) return p.drawPoint(l.p1());
  p.drawLine(l);
}

void drawPolylineTo(QPainter& p, const std::vector<QPoint>& pts) {
  std::vector<QLine> lines;
  lines.reserve(pts.size());
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i] == pts[i - 1]) continue;
    const QLine l = shortLine(pts[i - 1], pts[i]);
    if (l.p1() == l.p2())
      p.drawPoint(l.p1());
    else
      lines.push_back(l);
  }
  p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void drawHook(QPainter& p, const PenLook& look, QPoint q, int s) {
  p.setBrush(s > 0 ? QBrush(colourOf(look.colour)) : QBrush(Qt::NoBrush));
  if (s == 0) {
    stroke(p, look, [&] { p.drawPoint(q); });
  } else if (s > 0) {
    // Inclusive of both corners: a stroked rectangle covers its width plus one.
    stroke(p, look, [&] { p.drawRect(QRect(q.x() - s, q.y() - s, 2 * s, 2 * s)); });
  } else {
    // Plain drawLine keeps both ends, so s = -3 gives two diagonals of 7 pixels.
    const int a = -s;
    stroke(p, look, [&] {
      p.drawLine(QPoint(q.x() - a, q.y() - a), QPoint(q.x() + a, q.y() + a));
      p.drawLine(QPoint(q.x() - a, q.y() + a), QPoint(q.x() + a, q.y() - a));
    });
  }
}

}  // namespace veyra::rendering
