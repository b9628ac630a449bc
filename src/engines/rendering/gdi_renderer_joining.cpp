// The display stage's own overlays over the view: the joining lines on the borders between
// repeats (two adjacent lines, the last pixel row or column of one repeat and the first of
// the next, horizontal borders following each column's drop) and the grid lines at the
// design positions the user chose.
#include <cmath>

#include "engines/rendering/gdi_renderer_p.h"
#include "funclib/pixel_maths/position.h"
#include "settings/managers/cursor_manager.h"

namespace veyra::rendering {

namespace {

double trunc(double v) { return std::trunc(v); }

std::int64_t roundHalfAway(double v) { return static_cast<std::int64_t>(v >= 0 ? v + 0.5 : v - 0.5); }

std::int64_t positiveModulo(std::int64_t a, std::int64_t m) { return m <= 0 ? 0 : ((a % m) + m) % m; }

}  // namespace

CursorLook cursorLook() {
  try {
    const GCursorManager* m = GCursorManager::Instance();
    return {m->GetCursorType(), static_cast<unsigned int>(m->GetColor() & 0xFFFFFFu), m->GetStyle()};
  } catch (...) {
    return {};  // settings that cannot be read: the plain look
  }
}

void CGDIRenderer::screenLine(QPainter& dc, QPoint a, QPoint b, const PenLook& look) {
  stroke(dc, look, [&] { drawLineTo(dc, a, b); });
}

void CGDIRenderer::drawJoiningLines(QPainter& dc, int x, int y, int w, int h, const ViewCall& v) {
  // Without a file size the repeat on screen is unknown: no lines.
  if (!joiningShown_ || !geometryKnown_ || v.fileWidth <= 0 || v.fileHeight <= 0) return;
  const double FW = v.fileWidth, FH = v.fileHeight;
  const double zx = trunc(FW * v.zoomX) / FW, zy = trunc(FH * v.zoomY) / FH;
  const double RW = FW * zx, RH = FH * zy;
  const double hx = trunc(zx * 0.5), hy = trunc(zy * 0.5);
  if (RW < 10 || RH < 10) return;
  const double X = x + v.viewStartX - trunc(zx) - 1, Y = y + v.viewStartY - trunc(zy) - 1;
  const double hWide = h + trunc(zy) + 1;
  double left = 0, bottom = 0, right = v.viewWidth, top = v.viewHeight;
  if (jobSizeShown_ && jobWidth_ != 0 && jobHeight_ != 0) {
    left = trunc(zx * jobX_ - (v.viewStartX - hx) - zx * 0.5 + 0.5);
    bottom = trunc(zy * jobY_ - (v.viewStartY - hy) - zy * 0.5 + 0.5);
    right = trunc((jobX_ + jobWidth_ - 1) * zx - (v.viewStartX - hx) + (zx + 1) * 0.5);
    top = trunc((jobY_ + jobHeight_ - 1) * zy - (v.viewStartY - hy) + (zy + 1) * 0.5);
  }
  const double jobRight = right, jobBottom = bottom, jobTop = top;
  bottom = std::max(Y - (v.viewStartY - hy), bottom);
  // The span's end is left out of its lines: it lies past the rectangle's last column.
  right = std::min(x + hx + w, right);
  top = std::min(y + hy + h - 1, top);

  const PenLook look{joiningColour_, 0, 1};
  const double step = trunc(RW);
  const auto RHi = static_cast<std::int64_t>(trunc(RH));
  const pixel_maths::ShownDrop drop = pixel_maths::shownDrop(dropKind_, dropMm_);
  auto c = static_cast<std::int64_t>(std::floor(X / RW));
  while (step * double(c) - v.viewStartX > 0) --c;
  double col = step * double(c) - v.viewStartX - 1;
  const int VH = v.viewHeight;
  while (col <= right) {
    std::int64_t d = 0;
    if (drop.kind == DropKind_Side) d = positiveModulo(roundHalfAway(double(c) * drop.drop * resY_), designHeight_);
    if (drop.kind == DropKind_Head) d = positiveModulo(roundHalfAway(double(c) * drop.drop * resX_), designWidth_);
    const auto D = static_cast<std::int64_t>(trunc(double(d) * zy));
    std::int64_t r = RHi ? static_cast<std::int64_t>(std::floor((Y - double(D)) / double(RHi))) : 0;
    --r;
    while (RHi * r - v.viewStartY + D > 0) --r;
    auto rowOf = [&] { return double(RHi * r - v.viewStartY + D - 1); };
    const double spanLeft = std::max({X - v.viewStartX, col, left});
    const double spanRight = std::min({double(c + 1) * step - v.viewStartX, right, jobRight});
    if (spanLeft < spanRight) {
      for (double b = rowOf(); b <= top && RHi > 0; ++r, b = rowOf()) {
        if (b + 1 < bottom) continue;
        for (const double row : {VH - b - 1, VH - b - 2})
          screenLine(dc, QPoint(int(spanLeft), int(row)), QPoint(int(spanRight), int(row)), look);
      }
    }
    if (col + 1 >= spanLeft && col <= right) {
      const double y0 = std::max(Y - v.viewStartY, jobBottom), y1 = std::min(Y - v.viewStartY + hWide, jobTop);
      if (y1 >= y0)
        for (const double at : {col, col + 1})
          screenLine(dc, QPoint(int(at), int(VH - y0)), QPoint(int(at), int(VH - y1 - 2)), look);
    }
    ++c;
    col = step * double(c) - v.viewStartX - 1;
  }
}

void CGDIRenderer::paintGridLines(const ViewCall& v) {
  if (use_ != RenderUse_Normal || !gridShown_) return;
  const CursorLook look = cursorLook();
  const FeedbackMapping m = mappingOf(v.viewStartX, v.viewStartY, v.viewHeight, v.zoomX, v.zoomY,
                                      TactrelDrawMode_Normal, gridSnapToCentre_, resX_, resY_);
  if (!m.usable()) return;
  // Each position once, in the repeat it falls in.
  for (const int gx : gridX_) {
    const int vx = m.map(gx, 0).x();
    if (vx >= 0 && vx < v.viewWidth)
      VEYRA_CHECK(DrawLine(vx, 0, vx, v.viewHeight - 1, 0, 0, v.viewHeight, 1, 1, TactrelDrawMode_UseAsSP, look.colour,
                           look.style, 1, gridSnapToCentre_, 0, 0),
                  static_cast<IEndRenderer*>(this));
  }
  for (const int gy : gridY_) {
    const int vy = m.map(0, gy).y();
    if (vy >= 0 && vy < v.viewHeight)
      VEYRA_CHECK(DrawLine(0, vy, v.viewWidth - 1, vy, 0, 0, v.viewHeight, 1, 1, TactrelDrawMode_UseAsSP, look.colour,
                           look.style, 1, gridSnapToCentre_, 0, 0),
                  static_cast<IEndRenderer*>(this));
  }
}

}  // namespace veyra::rendering
