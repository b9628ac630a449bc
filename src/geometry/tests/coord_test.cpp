// Coordinates, pairs and the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/interfaces/coord.h"
#include "platform/class_table.h"

namespace coord_test {

namespace {
// Resolution is in pixels per millimetre. It and the round mode are set before any value, because
// both decide how a later SetMM is stored.
ComPtr<ICoordinate> coord(double res = 1.0, _ERoundMode m = RoundMode_FP) {
  auto c = createInstance<ICoordinate>(CLSID_Coordinate);
  EXPECT_TRUE(c);
  c->SetRes(res);
  c->SetRoundMode(m);
  return c;
}
std::pair<double, int> mmfp(ICoordinate* c) {
  double mm = 0;
  int fp = 0;
  c->GetMM(&mm);
  c->GetFP(&fp);
  return {mm, fp};
}
}  // namespace

TEST(Coordinate, NewValues) {
  // Each variable starts with a value other than the expected one, so a getter that writes nothing
  // is noticed.
  auto c = createInstance<ICoordinate>(CLSID_Coordinate);
  double mm = 1, res = 0;
  int fp = 1;
  _EDirection d = Direction_Y;
  _ERoundMode m = RoundMode_None;
  c->GetMM(&mm), c->GetFP(&fp), c->GetRes(&res), c->GetDirection(&d), c->GetRoundMode(&m);
  EXPECT_EQ(mm, 0.0);
  EXPECT_EQ(fp, 0);
  EXPECT_EQ(res, 1.0);
  EXPECT_EQ(d, Direction_X);
  EXPECT_EQ(m, RoundMode_FP);
}

TEST(Coordinate, SettingMillimetresByRoundMode) {
  struct Case {
    _ERoundMode mode;
    double in;
    int fp;
    double mm;
  };
  // At 10 pixels per millimetre 1.26 mm is 12.6 pixels. RoundMode_FP rounds to 13 and moves the
  // millimetres to 1.3, while RoundMode_None rounds the pixel but keeps 1.26. RoundMode_CenterFP
  // takes pixel 12 and its centre, 12.5 / 10 = 1.25. The last case, -0.5 pixels, shows that halves
  // round away from zero.
  for (const Case& k : {Case{RoundMode_FP, 1.26, 13, 1.3}, Case{RoundMode_None, 1.26, 13, 1.26},
                        Case{RoundMode_CenterFP, 1.26, 12, 1.25}, Case{RoundMode_FP, -0.05, -1, -0.1}}) {
    auto c = coord(10, k.mode);
    c->SetMM(k.in);
    auto [mm, fp] = mmfp(c.Get());
    EXPECT_EQ(fp, k.fp) << k.mode;
    EXPECT_DOUBLE_EQ(mm, k.mm) << k.mode;
  }
  auto c = coord(1.0);
  // One inch is 25.4 mm, which at one pixel per millimetre snaps to pixel 25 and so to 25.0 mm.
  c->SetIN(1.0);
  EXPECT_EQ(mmfp(c.Get()), std::make_pair(25.0, 25));
  double dpi = 0;
  c->GetResDPI(&dpi);
  EXPECT_DOUBLE_EQ(dpi, 25.4);
  auto bad = coord(1.0);
  bad->SetMM(3);
  // With a mode outside the enumeration, neither setter changes the value, which stays at 3.
  bad->SetRoundMode(static_cast<_ERoundMode>(7));
  bad->SetMM(9);
  bad->SetFP(9);
  EXPECT_EQ(mmfp(bad.Get()), std::make_pair(3.0, 3));
}

TEST(Coordinate, AddAndEquality) {
  auto a = coord(10), b = coord(10), other = coord(3, RoundMode_None);
  a->SetFP(4);
  b->SetFP(5);
  ASSERT_EQ(a->Add(b.Get()), S_OK);
  EXPECT_EQ(mmfp(a.Get()).second, 9);
  // The sum is 0.9 + 0.26 = 1.16 mm, or 11.6 pixels at 10 per millimetre, hence 12.
  other->SetMM(0.26);  // another resolution: the millimetre sum is rounded at 10
  a->Add(other.Get());
  EXPECT_EQ(mmfp(a.Get()).second, 12);
  char eq = 9;
  auto x = coord(), y = coord();
  y->SetDirection(Direction_Y);
  x->IsEqual(y.Get(), &eq);
  EXPECT_EQ(eq, 0);
  x->IsEqualMM(y.Get(), &eq);
  EXPECT_EQ(eq, 0);
  auto p = coord(1, RoundMode_None), q = coord(1, RoundMode_None);
  // In doubles 0.1 + 0.2 is slightly more than 0.3, and the comparison allows no tolerance.
  // RoundMode_None matters here, as rounding to pixels would make both values 0.
  p->SetMM(0.1 + 0.2);
  q->SetMM(0.3);
  p->IsEqualMM(q.Get(), &eq);
  EXPECT_EQ(eq, 0);
  ComPtr<ICoordinate> clone;
  ASSERT_EQ(p->Clone(&clone), S_OK);
  clone->IsEqual(p.Get(), &eq);
  EXPECT_EQ(eq, 1);
}

TEST(CoordPair, ForwardsAndRotates) {
  auto p = createInstance<ICoordPair>(CLSID_CoordPair);
  ComPtr<ICoordinate> y;
  p->GetY(&y);
  _EDirection d = Direction_Y;
  y->GetDirection(&d);
  EXPECT_EQ(d, Direction_X);
  p->SetRes(10, 1);
  double dpi = 0;
  p->GetResXDPI(&dpi);
  EXPECT_DOUBLE_EQ(dpi, 254);
  p->SetFP(3, 3);
  p->IncXFP();
  p->DecXFP();
  int fx = 0, fy = 0;
  p->GetFP(&fx, &fy);
  EXPECT_EQ(fx, 3);

  auto r = createInstance<ICoordPair>(CLSID_CoordPair);
  r->SetMM(10, 0);
  // A null centre means the origin. The results are compared exactly, so the tiny remainder that a
  // floating-point cosine of 90 degrees leaves must not show in x.
  ASSERT_EQ(r->Rotate(90, nullptr), S_OK);
  double xm = 1, ym = 0;
  r->GetMM(&xm, &ym);
  EXPECT_EQ(xm, 0.0);
  EXPECT_EQ(ym, 10.0);
  auto o = createInstance<ICoordPair>(CLSID_CoordPair), res = createInstance<ICoordPair>(CLSID_CoordPair);
  o->SetMM(3, 4);
  double dist = 0;
  auto zero = createInstance<ICoordPair>(CLSID_CoordPair);
  zero->GetDistance(o.Get(), &dist);
  EXPECT_DOUBLE_EQ(dist, 5);
  // The rotated point goes into the third argument, and the source pair keeps its 3 and 4.
  ASSERT_EQ(o->RotatePoint(180, zero.Get(), res.Get()), S_OK);
  res->GetMM(&xm, &ym);
  EXPECT_EQ(std::make_pair(xm, ym), std::make_pair(-3.0, -4.0));
  o->GetMM(&xm, &ym);
  EXPECT_EQ(xm, 3.0);
  auto odd = createInstance<ICoordinate>(CLSID_Coordinate);
  // A direction that is neither X nor Y makes AddCoord succeed without adding to either axis.
  odd->SetDirection(static_cast<_EDirection>(5));
  odd->SetFP(7);
  EXPECT_EQ(o->AddCoord(odd.Get()), S_OK);
  o->GetMM(&xm, &ym);
  EXPECT_EQ(std::make_pair(xm, ym), std::make_pair(3.0, 4.0));
}

TEST(CoordPool, HandsOutFreePairsAndGrows) {
  auto pool = createInstance<ICoordPool>(CLSID_CoordPool);
  ASSERT_TRUE(pool);
  // All ten pairs stay referenced, so the pool can't reuse one and the eleventh request must still
  // be met with a pair.
  std::vector<ComPtr<ICoordPair>> held(10);
  for (auto& h : held) ASSERT_EQ(pool->GetCoordPair("", &h), S_OK);
  for (std::size_t i = 1; i < held.size(); ++i) EXPECT_NE(held[i].Get(), held[i - 1].Get());
  ComPtr<ICoordPair> eleventh;
  ASSERT_EQ(pool->GetCoordPair("", &eleventh), S_OK);
  held[3]->SetRes(7, 7);
  // The raw pointer serves only to compare addresses. A counted reference would keep the pair in
  // use and stop the pool from handing it out again.
  ICoordPair* third = held[3].Get();
  held[3].Reset();
  ComPtr<ICoordPair> again;
  pool->GetCoordPair(nullptr, &again);
  EXPECT_EQ(again.Get(), third);
  double rx = 0, ry = 0;
  again->GetRes(&rx, &ry);
  EXPECT_EQ(rx, 7);  // it keeps its last user's state
  EXPECT_EQ(pool->GetCoordPair("", nullptr), S_OK);
}

}  // namespace coord_test
