// Clipping the closed outline against an axis-parallel window (Liang-Barsky), and the
// first crossing of two open outlines.
#include <cmath>

#include "coord_polygon_p.h"
#include "platform/class_table.h"

namespace veyra::coordinates {

namespace {
// The pair converts between pixels and millimetres at the resolution given here, so callers pass
// the polygon's own.
ComPtr<ICoordPair> newPair(double rx, double ry) {
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> p = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  VEYRA_CHECK(hr, nullptr);
  VEYRA_CHECK(p->SetRes(rx, ry), p.Get());
  return p;
}
}  // namespace

// Follows the outline edge by edge and writes its visible parts, plus window corners where it
// passes round the window outside, which keeps the result closed. An outline cut into several
// parts still comes out as one polygon, joined along the window's border. An empty source leaves
// an empty result at this resolution.
HRESULT CCoordPolygon::ClipWithRectanglePolygon(ICoordPair* xRange, ICoordPair* yRange, ICoordPolygon* result) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(xRange);
  VEYRA_REQUIRE_IN(yRange);
  VEYRA_REQUIRE_IN(result);
  double xMin, xMax, yMin, yMax;
  VEYRA_CHECK(xRange->GetMM(&xMin, &xMax), xRange);
  VEYRA_CHECK(yRange->GetMM(&yMin, &yMax), yRange);
  ComPtr<ICoordPair> pair = newPair(res_[X], res_[Y]);
  // The source is read before the result is emptied: the result may be this polygon's clone.
  const std::array<std::vector<double>, 2> mm{std::vector<double>(mm_[X].begin(), mm_[X].begin() + count_),
                                              std::vector<double>(mm_[Y].begin(), mm_[Y].begin() + count_)};
  const int n = count_;
  VEYRA_CHECK(result->RemoveAllPoints(), result);
  VEYRA_CHECK(result->SetRes(res_[X], res_[Y]), result);
  if (n == 0) return S_OK;
  auto add = [&](double x, double y) {
    VEYRA_CHECK(pair->SetMM(x, y), pair.Get());
    VEYRA_CHECK(result->AddPoint(pair.Get()), result);
  };
  constexpr double INF = 10000000.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    const double x1 = mm[X][i], y1 = mm[Y][i], x2 = mm[X][j], y2 = mm[Y][j];
    const double dx = x2 - x1, dy = y2 - y1;
    // An edge with no extent in X takes the direction of the side it lies on, so that xOut is the
    // nearer border when a corner is added below.
    const bool xForward = dx > 0 || (dx == 0 && x1 > xMax);
    const bool yForward = dy > 0 || (dy == 0 && y1 > yMax);
    const double xIn = xForward ? xMin : xMax, xOut = xForward ? xMax : xMin;
    const double yIn = yForward ? yMin : yMax, yOut = yForward ? yMax : yMin;
    const double tOutX = dx != 0 ? (xOut - x1) / dx : (xMin <= x1 && x1 <= xMax ? INF : -INF);
    const double tOutY = dy != 0 ? (yOut - y1) / dy : (yMin <= y1 && y1 <= yMax ? INF : -INF);
    const double tOut1 = tOutX < tOutY ? tOutX : tOutY;
    const double tOut2 = tOutX < tOutY ? tOutY : tOutX;
    // The parameter t runs from 0 at the edge's start to 1 at its end. When both exits lie at or
    // before 0, this edge adds nothing.
    if (!(tOut2 > 0)) continue;
    const double tInX = dx != 0 ? (xIn - x1) / dx : -INF;
    const double tInY = dy != 0 ? (yIn - y1) / dy : -INF;
    const double tIn2 = tInX >= tInY ? tInX : tInY;
    // The edge leaves one strip before it enters the other and so misses the window, but may pass
    // a corner. In a window from (0, 0) to (10, 10), the edge (5, -8) to (15, 2) has tOutX 0.5 and
    // tInY 0.8 and adds the corner (10, 0).
    if (tOut1 < tIn2) {
      if (0 < tOut1 && tOut1 <= 1) {
        if (tInX < tInY)
          add(xOut, yIn);
        else
          add(xIn, yOut);
      }
    } else if (0 < tOut1 && tIn2 <= 1) {
      // With tIn2 at or below 0 the edge starts inside, and its start is added by the edge that
      // ends there.
      if (0 < tIn2) {
        if (tInX > tInY)
          add(xIn, y1 + tInX * dy);
        else
          add(x1 + tInY * dx, yIn);
      }
      if (tOut1 < 1) {
        if (tOutX < tOutY)
          add(xOut, y1 + tOutX * dy);
        else
          add(x1 + tOutY * dx, yOut);
      } else {
        add(x2, y2);  // the edge's end lies inside: the vertex, as the end of its incoming edge
      }
    }
    // The edge ends beyond both borders. In the same window (5, 5) to (20, 25) first adds its exit
    // (8.75, 10) and then the corner (10, 10).
    if (tOut2 <= 1) add(xOut, yOut);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The result is emptied before points are added, so a clone supplies the points while this object
// is refilled.
HRESULT CCoordPolygon::ClipWithRectangle(ICoordPair* xRange, ICoordPair* yRange) {
  VEYRA_COM_TRY
  ComPtr<ICoordPolygon> clone;
  VEYRA_CHECK(Clone(&clone), static_cast<ICoordPolygon*>(this));
  VEYRA_CHECK(clone->ClipWithRectanglePolygon(xRange, yRange, this), clone.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::intersects(ICoordPolygon* other, double* position) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  VEYRA_REQUIRE_OUT(position);
  *position = -1;
  ComPtr<ICoordPair> a = newPair(res_[X], res_[Y]), b = newPair(res_[X], res_[Y]);
  ComPtr<ICoordPair> c = newPair(res_[X], res_[Y]), d = newPair(res_[X], res_[Y]);
  int m = 0;
  VEYRA_CHECK(other->GetNrOfPoints(&m), other);
  if (count_ < 2 || m < 2) return S_OK;
  for (int i = 0; i + 1 < count_; ++i) {
    double ax, ay, bx, by;
    VEYRA_CHECK(a->SetFP(fp_[X][i], fp_[Y][i]), a.Get());
    VEYRA_CHECK(b->SetFP(fp_[X][i + 1], fp_[Y][i + 1]), b.Get());
    VEYRA_CHECK(a->GetMM(&ax, &ay), a.Get());
    VEYRA_CHECK(b->GetMM(&bx, &by), b.Get());
    for (int j = 0; j + 1 < m; ++j) {
      double cx, cy, dx, dy;
      VEYRA_CHECK(other->GetPoint(j, c.Get()), other);
      VEYRA_CHECK(other->GetPoint(j + 1, d.Get()), other);
      VEYRA_CHECK(c->GetMM(&cx, &cy), c.Get());
      VEYRA_CHECK(d->GetMM(&dx, &dy), d.Get());
      const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
      if (den == 0) continue;  // parallel edges do not cross
      // s runs along the other outline's edge and t along this one's. For (0, 0) to (10, 0)
      // against (4, -2) to (4, 6), den is 80, s is 0.25 and t is 0.4, which gives the point (4, 0)
      // and, on the first edge, the position 4.
      const double s = ((ay - cy) * (bx - ax) - (ax - cx) * (by - ay)) / den;
      // Leaving out 1 assigns a crossing at a vertex to the edge that starts there, so the final
      // point of an outline does not count.
      if (!(0 <= s && s < 1)) continue;
      const double t = ((ay - cy) * (dx - cx) - (ax - cx) * (dy - cy)) / den;
      if (!(0 <= t && t < 1)) continue;
      const double px = cx + s * (dx - cx), py = cy + s * (dy - cy);
      double along = 0;
      GetLength(0, i, &along);
      *position = along + std::hypot(px - ax, py - ay);
      return S_OK;
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCoordPolygon::Intersects(ICoordPolygon* other, double* position) { return intersects(other, position); }
HRESULT CCoordPolygon::IntersectsEvenOutside(ICoordPolygon* other, double* position) {
  return intersects(other, position);
}

}  // namespace veyra::coordinates
