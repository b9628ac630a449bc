/*
 * Builds polygons from plain point lists, reads them back as such lists, and computes area, inside
 * tests and outline distance from the lists alone. Results of the polygon class can thus be
 * compared with values that share none of its code.
 */
#pragma once
// Polygons and pairs for the polygon tests, and an independent even-odd oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "framework/interfaces/coord.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::test::plotmark {

using Points = std::vector<std::pair<double, double>>;

inline ComPtr<ICoordPair> pairAt(double x, double y, double res = 1.0) {
  auto p = createInstance<ICoordPair>(CLSID_CoordPair);
  p->SetRes(res, res);
  p->SetMM(x, y);
  return p;
}

inline ComPtr<ICoordPolygon> polygon(double rx = 1.0, double ry = 1.0) {
  auto p = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  EXPECT_TRUE(p);
  p->SetRes(rx, ry);
  return p;
}

// Pairs and polygon get the same resolution.
inline ComPtr<ICoordPolygon> fromPoints(const Points& pts, double res = 1.0) {
  auto poly = polygon(res, res);
  for (auto [x, y] : pts) poly->AddPoint(pairAt(x, y, res).Get());
  return poly;
}

inline ComPtr<ICoordPolygon> square(double x0, double y0, double x1, double y1) {
  return fromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline Points points(ICoordPolygon* poly) {
  int n = 0;
  poly->GetNrOfPoints(&n);
  Points out;
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0;
    poly->GetPointMM(i, &x, &y);
    out.emplace_back(x, y);
  }
  return out;
}

inline int lastError(IUnknown* o) {
  ComPtr<IQVError> e;
  queryInterface(o, e.ReleaseAndGetAddressOf());
  int n = -1;
  e->GetError(&n);
  return n;
}

// The modulo closes the outline and the absolute value makes the winding direction irrelevant.
// Corners (0,0), (2,0), (2,3), (0,3) sum to 12, giving area 6.
inline double shoelace(const Points& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& [x1, y1] = p[i];
    const auto& [x2, y2] = p[(i + 1) % p.size()];
    a += x1 * y2 - x2 * y1;
  }
  return std::fabs(a) / 2;
}

// Even-odd point-in-polygon by counting crossings of a ray to the right.
inline bool evenOddInside(const Points& p, double x, double y) {
  bool in = false;
  // Starting j at the last point makes the closing edge the first one tested.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const auto [xi, yi] = p[i];
    const auto [xj, yj] = p[j];
    // A vertex exactly at y counts as not above, so an edge pair passing through it is crossed
    // once. Horizontal edges fail the first test, which keeps the divisor from being 0.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Distance of (x, y) from the outline.
inline double distanceToOutline(const Points& p, double x, double y) {
  double best = 1e300;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto [x1, y1] = p[i];
    const auto [x2, y2] = p[(i + 1) % p.size()];
    const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
    // Repeated points give an edge of length 0, measured as a single point.
    double t = l2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / l2 : 0;
    // Clamping keeps the nearest point on the edge: for (5,0) against (0,0) to (2,0), t falls from
    // 2.5 to 1 and the distance is 3.
    t = std::fmax(0, std::fmin(1, t));
    best = std::fmin(best, std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)));
  }
  return best;
}

// Crossing values of one scan call, freed afterwards.
inline std::vector<int> crossings(ICoordPolygon* poly, bool columns, int pos, HRESULT* hr = nullptr) {
  int* buf = nullptr;
  int cap = 0, n = 0;
  const HRESULT r = columns ? poly->CalcIntersectionsX(pos, &buf, &cap, &n, 0, 1)
                            : poly->CalcIntersectionsY(pos, &buf, &cap, &n, 0, 1);
  if (hr) *hr = r;
  // A failed call yields an empty list, whatever count it left in n.
  std::vector<int> v(buf, buf + (SUCCEEDED(r) ? n : 0));
  CoTaskMemFree(buf);
  return v;
}

}  // namespace veyra::test::plotmark
