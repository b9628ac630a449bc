// Where the repeat places copies of a vector object in a block: columns of repeat width,
// each a run of repeat heights, shifted by the drop along the drop kind (a side drop shifts
// each column down, a head drop each row across). Millimetres, relative to the view start.
#include <QRect>
#include <cmath>
#include <utility>

#include "vector_render_p.h"

namespace veyra::vector {

namespace {

// The copies along columns; a caller with a head drop passes everything transposed.
struct Grid {
  double t, u, W, H;      // the block
  double bx, by, bw, bh;  // the object's bounds with the pen, relative to the view start
  double RW, RH, drop;    // repeat and the drop of each column
};

bool overlaps(const Grid& g, double x, double y) {
  return x <= g.t + g.W && g.t <= x + g.bw && y <= g.u + g.H && g.u <= y + g.bh;
}

std::vector<QPointF> gridCopies(const Grid& g) {
  std::vector<QPointF> out;  // offsets from (bx, by)
  double x = g.bx, y = g.by;
  long long steps = 0;
  while (g.t <= x + g.bw) x -= g.RW, ++steps;
  y -= static_cast<double>(steps) * g.drop;
  // Below the block, whatever the drop did.
  const auto lower = [&](double& v) {
    while (v + g.bh >= g.u) v -= g.RH;
  };
  lower(y);
  while (x < g.t + g.W) {
    const double cy = y;
    for (; y < g.u + g.H; y += g.RH)
      if (overlaps(g, x, y)) out.emplace_back(x - g.bx, y - g.by);
    y = cy - g.RH + g.drop;
    lower(y);
    x += g.RW;
  }
  return out;
}

}  // namespace

std::vector<QPointF> repeatCopies(const Placement& s, const RepeatBlock& b) {
  const double sx = b.zoomX * s.resX, sy = b.zoomY * s.resY;
  if (!(sx > 0) || !(sy > 0)) return {};
  Grid g{b.posx / sx,          b.posy / sy,           b.w / sx, b.h / sy, 0, 0, s.bounds.width(), s.bounds.height(),
         b.fileWidth / s.resX, b.fileHeight / s.resY, 0};
  g.bx = s.bounds.x() - b.fileStartX / s.resX + g.t;
  g.by = s.bounds.y() - b.fileStartY / s.resY + g.u;
  const bool head = s.dropKind == DropKind_Head && s.drop != 0;
  if (s.dropKind != DropKind_None && s.drop != 0) g.drop = s.drop;
  if (head) {
    std::swap(g.t, g.u), std::swap(g.W, g.H), std::swap(g.bx, g.by), std::swap(g.bw, g.bh), std::swap(g.RW, g.RH);
  }
  std::vector<QPointF> copies = gridCopies(g);
  for (QPointF& c : copies) {
    if (head) c = QPointF(c.y(), c.x());
    c += QPointF(s.matrix[4], s.matrix[5]);
  }
  return copies;
}

// Asked of every object for every block: plain arithmetic, the rectangles meeting with a
// non-empty intersection.
bool blockVisible(const Placement& s, const RepeatBlock& b) {
  const QRectF& r = s.bounds;
  const double left = std::trunc(r.x() * s.resX), top = std::trunc(r.y() * s.resY);
  const double right = left + std::max(r.width() * s.resX, 1.0), bottom = top + std::max(r.height() * s.resY, 1.0);
  const double bl = std::trunc((b.posx + b.viewStartX) / b.zoomX - 1),
               bt = std::trunc((b.posy + b.viewStartY) / b.zoomY - 1);
  const double br = std::trunc(b.w / b.zoomX + bl + 1), bb = std::trunc(b.h / b.zoomY + bt + 1);
  return left < br && bl < right && top < bb && bt < bottom && bl < br && bt < bb;
}

}  // namespace veyra::vector
