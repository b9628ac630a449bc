/*
 * Turns sheet units into pixels for drawing and hit tests, and a clicked cell back into margins.
 * The picture is drawn a third of the inner area wide and high whatever its size in units; that
 * size affects only the scale.
 */
#include "banner_geometry.h"

namespace veyra::controls::pennonry {

int nearest(float x) { return int(x + 0.5f); }

float scaleOf(int innerSide, unsigned long sheet, unsigned long picture) {
  // Also keeps a sheet of 0 from being divided by, and the unsigned difference below from
  // wrapping.
  if (picture >= sheet) return 0;
  return float(innerSide) / float(sheet) / (float(sheet - picture) / (2 * float(sheet) * kThird));
}

BannerGeometry bannerGeometry(int w, int h, const Sheet& s) {
  BannerGeometry g;
  g.inner = {kInset, kInset, w - kInset, h - kInset};
  const int IW = g.inner.width(), IH = g.inner.height();
  g.sx = scaleOf(IW, s.W, s.PW);
  g.sy = scaleOf(IH, s.H, s.PH);
  g.picture.left = g.inner.left + nearest(float(s.L) * g.sx);
  g.picture.right = g.picture.left + nearest(float(IW) * kThird);
  // The vertical place is measured from the bottom through Lo, the horizontal one from the left
  // through L.
  g.picture.bottom = g.inner.bottom - nearest(float(s.Lo) * g.sy);
  g.picture.top = g.picture.bottom - nearest(float(IH) * kThird);
  if (s.PH == s.H) {  // no free height: at the top
    g.picture.top = g.inner.top;
    g.picture.bottom = g.inner.top + nearest(float(IH) * kThird);
  }
  g.gridX[0] = kInset + nearest(float(IW) * kThird);
  g.gridX[1] = kInset + nearest(float(IW) * kThird * 2);
  g.gridY[0] = kInset + nearest(float(IH) * kThird);
  g.gridY[1] = kInset + nearest(float(IH) * kThird * 2);
  return g;
}

std::optional<QPoint> cellAt(const Rect& inner, QPoint p) {
  const int cw = nearest(float(inner.width()) * kThird), ch = nearest(float(inner.height()) * kThird);
  // The last cell ends at the inner edge and takes the rounding remainder: 100 pixels split into
  // 33, 33 and 34.
  const int xs[4] = {inner.left, inner.left + cw, inner.left + 2 * cw, inner.right};
  const int ys[4] = {inner.top, inner.top + ch, inner.top + 2 * ch, inner.bottom};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (Rect{xs[c], ys[r], xs[c + 1], ys[r + 1]}.contains(p)) return QPoint(c, r);
  return std::nullopt;
}

void placeInCell(Sheet& s, QPoint cell) {
  const unsigned long columns[3] = {0, s.W / 2 - s.PW / 2, s.W - s.PW};
  const unsigned long rows[3] = {0, s.H / 2 - s.PH / 2, s.H - s.PH};
  s.L = columns[cell.x()];
  s.U = rows[cell.y()];
  s.Rm = s.W - s.PW - s.L;
  s.Lo = s.H - s.U - s.PH;
  // With a picture larger than the sheet the differences above have wrapped, so these lines must
  // come last to replace them.
  if (s.W < s.PW) s.L = s.Rm = 0;
  if (s.H < s.PH) s.U = s.Lo = 0;
}

}  // namespace veyra::controls::pennonry
