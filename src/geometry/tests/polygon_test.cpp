// Coordinate polygons: point list, conversions, transforms and thinning.
#include <gtest/gtest.h>

#include "geometry/tests/polygon_fixture.h"

namespace polygon_test {

using namespace veyra::test::plotmark;

TEST(CoordPolygon, CapacityGrowsGeometrically) {
  auto poly = polygon();
  auto p = pairAt(0, 0);
  int cap = 0;
  poly->AddPoint(p.Get());
  poly->GetNrOfPointsMax(&cap);
  // The first point already makes room for 10.
  EXPECT_EQ(cap, 10);
  for (int i = 0; i < 10; ++i) poly->AddPoint(p.Get());
  poly->GetNrOfPointsMax(&cap);
  // Eleven points no longer fit in 10.
  EXPECT_EQ(cap, 20);
  // Brings the count to 20, exactly the capacity, so that the insertion that follows has to grow
  // the list.
  for (int i = 0; i < 9; ++i) poly->AddPoint(p.Get());
  poly->AddPointAt(3, p.Get());  // full: at least doubles instead of adding 5
  poly->GetNrOfPointsMax(&cap);
  EXPECT_EQ(cap, 40);
  // A long traced contour stays linear to build.
  auto big = polygon();
  for (int i = 0; i < 200000; ++i) big->AddPoint(p.Get());
  big->GetNrOfPointsMax(&cap);
  // Doubling from 10 passes 163840 and stops at 327680, below this bound.
  EXPECT_LT(cap, 400000);
}

TEST(CoordPolygon, IndexRules) {
  auto poly = square(0, 0, 1, 1);
  auto p = pairAt(5, 5);
  // The square has points 0 to 3, so index 4 is the end of the list and appends. With five points,
  // index 6 would leave a gap and is refused.
  EXPECT_EQ(poly->AddPointAt(4, p.Get()), S_OK);
  EXPECT_EQ(poly->AddPointAt(6, p.Get()), E_FAIL);
  EXPECT_EQ(lastError(poly.Get()), 4500);
  auto empty = polygon();
  EXPECT_EQ(empty->RemoveLastPoint(), E_FAIL);
  EXPECT_EQ(lastError(empty.Get()), 4500);
  unsigned n = 0;
  int* fp = nullptr;
  double* mm = nullptr;
  EXPECT_EQ(empty->GetPointBufferFPX(&n, &fp), E_FAIL);
  EXPECT_EQ(lastError(empty.Get()), 4500);
  EXPECT_EQ(empty->GetPointBufferMMX(&n, &mm), E_FAIL);
  // An empty polygon fails both buffer calls, but the pixel buffer sets error 4500 and the
  // millimetre buffer error 1, so callers cannot test for one number.
  EXPECT_EQ(lastError(empty.Get()), 1);
  int colour = 77;
  // S_FALSE is a success code in COM, so SUCCEEDED does not reveal that no colour was set. The
  // output keeps the caller's value.
  EXPECT_EQ(empty->GetColor(&colour), S_FALSE);
  EXPECT_EQ(colour, 77);
}

TEST(CoordPolygon, PixelsFollowTheRoundMode) {
  auto poly = polygon(10, 10);
  poly->AddPoint(pairAt(0, 0).Get());
  // At 10 pixels per mm, 1.26 mm is 12.6 pixels and rounds to 13. The stored millimetres then
  // follow the pixel back to 1.3.
  poly->SetXMM(1.26, 0);
  int x = 0, y = 0;
  double xm = 0, ym = 0;
  poly->GetPointFP(0, &x, &y);
  poly->GetPointMM(0, &xm, &ym);
  EXPECT_EQ(x, 13);
  EXPECT_DOUBLE_EQ(xm, 1.3);
  poly->SetRoundMode(RoundMode_None);
  poly->SetXMM(1.26, 0);
  poly->GetPointMM(0, &xm, &ym);
  EXPECT_DOUBLE_EQ(xm, 1.26);
  // A pair at another resolution gives pixels by this polygon's resolution.
  auto other = polygon(2, 2);
  auto p = pairAt(3, 3, 10);
  other->AddPoint(p.Get());
  other->GetPointFP(0, &x, &y);
  // 3 mm at this polygon's 2 pixels per mm gives 6; the pair's own resolution would have given 30.
  EXPECT_EQ(x, 6);
  int fx[] = {3}, fy[] = {4};
  other->SetPointBuffersFP(fx, fy, 1, RoundMode_None, 2, 2);
  other->GetPointMM(0, &xm, &ym);
  // Pixel 3 at 2 pixels per mm is 1.5 mm.
  EXPECT_DOUBLE_EQ(xm, 1.5);
  _ERoundMode m = RoundMode_FP;
  other->GetRoundMode(&m);
  // The round mode handed over with the buffers becomes the polygon's own.
  EXPECT_EQ(m, RoundMode_None);
}

TEST(CoordPolygon, CopyCloneAndEquality) {
  auto a = square(0, 0, 4, 4), b = polygon(2, 2);
  char eq = 9;
  a->CopyTo(b.Get());
  a->IsEqual(b.Get(), &eq);
  // IsEqual also compares the resolution, as the change to 3 below shows, so the copy must have
  // replaced the 2 by 2 that b started with.
  EXPECT_EQ(eq, 1);
  b->SetRes(3, 3);
  a->IsEqual(b.Get(), &eq);
  EXPECT_EQ(eq, 0);
  // SetRes leaves the pixel coordinates alone, so the comparison by pixels still holds.
  a->IsEqualFP(b.Get(), &eq);
  EXPECT_EQ(eq, 1);
  auto empty = polygon(5, 5);
  empty->CopyTo(b.Get());
  int n = 0;
  b->GetNrOfPoints(&n);
  // Copying from an empty polygon does nothing: the target keeps its four points.
  EXPECT_EQ(n, 4);
  ComPtr<ICoordPolygon> clone;
  empty->Clone(&clone);
  double r = 0;
  clone->GetResX(&r);
  // The clone of an empty polygon likewise does not take over the resolution 5 and stays at 1.
  EXPECT_EQ(r, 1.0);
  clone->IsEqualInstance(empty.Get(), &eq);
  EXPECT_EQ(eq, 0);
}

TEST(CoordPolygon, LengthsAndPointsAlongTheOutline) {
  auto poly = polygon();
  for (auto [x, y] : {std::pair{0, 0}, {3, 4}, {3, 10}}) poly->AddPoint(pairAt(x, y).Get());
  double len = 0;
  // An end index of -1 means the last point. The edges measure 5 and 6, together 11; the closing
  // edge is not added.
  poly->GetLength(0, -1, &len);
  EXPECT_DOUBLE_EQ(len, 11);
  // A start behind the end gives length 0.
  poly->GetLength(2, 1, &len);
  EXPECT_EQ(len, 0);
  auto p = pairAt(0, 0);
  // 13 is 2 more than the outline's length, so the last edge is carried on from (3, 10) to (3,
  // 12).
  poly->GetPointAtLength(13, p.Get());
  double x = 0, y = 0;
  p->GetMM(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3.0, 12.0));
  unsigned idx = 9;
  poly->GetClosestPoint(pairAt(3, 5).Get(), &idx);
  EXPECT_EQ(idx, 1u);
}

TEST(CoordPolygon, BorderAndTransforms) {
  auto poly = polygon();
  for (auto [x, y] : {std::pair{2, 2}, {6, 2}, {6, 5}}) poly->AddPoint(pairAt(x, y).Get());
  auto ll = pairAt(0, 0), ur = pairAt(0, 0);
  // The points span 2 to 6 by 2 to 5. The frame of 5 in x and 3 in y moves the corners to (-3, -1)
  // and (11, 8).
  poly->CalcBorder(ll.Get(), ur.Get(), PolygonBorder_SurroundWithFrame, 5, 3);
  int a = 0, b = 0;
  ll->GetFP(&a, &b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(-3, -1));
  ur->GetFP(&a, &b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(11, 8));

  // Each x becomes 2 + 6 - x, in place, so the steps below start from the flipped points.
  poly->Flip(SFlipHorizontal);  // the bounding box stays
  EXPECT_EQ(points(poly.Get()), (Points{{6, 2}, {2, 2}, {2, 5}}));
  auto mirrored = polygon();
  // This mirrors about x = 0 instead, into another polygon, and leaves the source as it was.
  poly->FlipPolygon(mirrored.Get(), SFlipHorizontal);
  EXPECT_EQ(points(mirrored.Get()), (Points{{-6, 2}, {-2, 2}, {-2, 5}}));
  auto scaled = polygon();
  // A y factor of -1 means the same factor as x: y = 5 becomes 10, not -5.
  poly->ScalePolygon(scaled.Get(), 2, -1);
  EXPECT_EQ(points(scaled.Get()), (Points{{12, 4}, {4, 4}, {4, 10}}));
  poly->MoveToOrigin();
  EXPECT_EQ(points(poly.Get()), (Points{{4, 0}, {0, 0}, {0, 3}}));
  // Without a centre the turn is about the origin and (x, y) goes to (-y, x), so (4, 0) becomes
  // (0, 4).
  poly->Rotate(90, nullptr);
  EXPECT_EQ(points(poly.Get()), (Points{{0, 4}, {0, 0}, {-3, 0}}));

  auto other = polygon();
  for (auto [x, y] : {std::pair{1, 1}, {2, 2}, {3, 3}}) other->AddPoint(pairAt(x, y).Get());
  auto joined = polygon();
  joined->Add(other.Get(), 0);  // zero appends the other last point first
  EXPECT_EQ(points(joined.Get()), (Points{{3, 3}, {2, 2}, {1, 1}}));
}

TEST(CoordPolygon, OptimizeKeepsCornersAndArea) {
  auto sq = square(0, 0, 10, 10);
  int n = 0;
  ASSERT_EQ(sq->Optimize(0.01, &n), S_OK);
  EXPECT_EQ(n, 4);  // a square stays a square
  auto traced = polygon();
  for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 6}})
    traced->AddPoint(pairAt(x, y).Get());
  const double before = shoelace(points(traced.Get()));
  ASSERT_EQ(traced->Optimize(0.01, &n), S_OK);
  // The middle points (5, 0) and (10, 5) and the repeated (10, 0) go. (0, 6) stays although it
  // lies on the closing edge, because thinning keeps the first and last points.
  EXPECT_EQ(points(traced.Get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}}));
  EXPECT_DOUBLE_EQ(shoelace(points(traced.Get())), before);
}

}  // namespace polygon_test
