// The numbers of the measured test form against an oracle written from their formulas: the
// curve of a tone table, tones from lightness with the tolerance, table positions, the limit
// marks, the previews, equal steps, derived points and the patches a raised count adds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plugins/prodcalib/measure/patch_points.h"
#include "plugins/prodcalib/measure/tone_curve.h"

namespace veyra::prodcalib::test {
namespace {

using Table = tone::Table;

// For each wanted tone i the first position j >= 1 above it, then the nearer of j - 1 and j.
std::vector<std::uint16_t> oracleCurve(const Table& t) {
  // The result has one entry per wanted tone, 0 to 254, each a table position scaled to the range
  // up to 4095.
  std::vector<std::uint16_t> c(255);
  for (int i = 0; i < 255; ++i) {
    int found = -1;
    // Starting at 1 keeps found - 1 a valid index. The search takes the first position above the
    // tone even if a noisy table falls below it again later.
    for (int j = 1; j < 255 && found < 0; ++j)
      if (t[size_t(j)] > i) found = j;
    if (found < 0) {
      // No position lies above the tone, so the previous entry repeats; tone 0 has none before it
      // and becomes 0.
      c[size_t(i)] = i == 0 ? 0 : c[size_t(i - 1)];
      continue;
    }
    // If the table already starts above the tone, below is negative and position 0 wins: with 5
    // and 7 at its start, tone 3 gives above 4 and below -2.
    const int above = t[size_t(found)] - i, below = i - t[size_t(found - 1)];
    // The strict comparison sends a tie to the lower position.
    const int chosen = above < below ? found : found - 1;
    // Adding 0.5 before floor rounds to the nearest value: position 253 gives 4062.88 and so 4063.
    c[size_t(i)] = std::uint16_t(std::floor(chosen * (4095.0 / 255.0) + 0.5));
  }
  return c;
}

// Rises by one per position and stays flat from top on. Positions end at 254, so a top of 255
// gives the plain identity.
Table ramp(int top) {
  Table t{};
  for (int j = 0; j < 255; ++j) t[size_t(j)] = std::uint16_t(std::min(j, top));
  return t;
}

TEST(CorrectionCurve, TablesOfTheEdgeCasesInvertAsTheirFormulaSays) {
  const Table identity = ramp(255);
  const auto c = tone::buildCorrectionCurve(identity.data());
  // Stops before 254 because no table value exceeds that tone. Its entry repeats that of 253,
  // which is why both are 4063 below.
  for (int i = 0; i < 254; ++i) EXPECT_EQ(c[size_t(i)], std::uint16_t(std::floor(i * 4095.0 / 255.0 + 0.5))) << i;
  EXPECT_EQ(c[254], 4063);
  EXPECT_EQ(c[253], 4063);
  const Table zeros{};
  EXPECT_EQ(tone::buildCorrectionCurve(zeros.data()), std::vector<std::uint16_t>(255, 0));
  // A solid that reaches only 230: from the top value on the last value repeats.
  const auto plateau = tone::buildCorrectionCurve(ramp(230).data());
  for (int i = 230; i < 255; ++i) EXPECT_EQ(plateau[size_t(i)], plateau[229]) << i;
  EXPECT_EQ(plateau, oracleCurve(ramp(230)));
  // A tie: table[j-1] = i - 2 and table[j] = i + 2 takes the lower position.
  Table tie = ramp(255);
  // For tone 100 the first greater value is the 102 at position 101, and the 98 before it is just
  // as far away, so position 100 is taken: 1606 after rounding.
  tie[100] = 98;
  tie[101] = 102;
  // Continues the rise after the jump to 102, capped at 255, so that only the one place is
  // irregular.
  for (int j = 102; j < 255; ++j) tie[size_t(j)] = std::uint16_t(j + 1 > 255 ? 255 : j + 1);
  const auto tied = tone::buildCorrectionCurve(tie.data());
  EXPECT_EQ(tied[100], std::uint16_t(std::floor(100 * 4095.0 / 255.0 + 0.5)));
  EXPECT_EQ(tied, oracleCurve(tie));
}

TEST(CorrectionCurve, TenThousandNoisyTablesEqualTheOracle) {
  // The fixed seed gives the same tables in each run, so a failing table number can be reproduced.
  std::mt19937 random(184);
  for (int n = 0; n < 10000; ++n) {
    Table t{};
    int level = 0;
    for (size_t j = 0; j < t.size(); ++j) {
      // Each step moves between -1 and +3, so the table mostly climbs with small dips and may pass
      // 255, up to 300.
      level = std::clamp(level + int(random() % 5) - 1, 0, 300);
      // Every third table is pure noise without any order, which tests the search for the first
      // greater value.
      t[j] = std::uint16_t(n % 3 == 0 ? random() % 256 : level);
    }
    ASSERT_EQ(tone::buildCorrectionCurve(t.data()), oracleCurve(t)) << "table " << n;
  }
}

TEST(ToneValues, LightnessBetweenPaperAndSolidBecomesATone) {
  const double paper = 95, solid = 20;
  const struct {
    double l;
    int tone;
  } cases[] = {{99, 0}, {95, 0}, {20, 255}, {5, 255}, {57.5, 127}, {94.9, 0}};
  for (const auto& c : cases) {
    // Lightness above the paper counts as paper. 57.5 gives 37.5 * 255 / 75 = 127.5, cut to 127,
    // and 5 gives 306, held at 255.
    const int oracle = std::min(255, int(std::trunc((paper - std::min(c.l, paper)) * 255 / (paper - solid))));
    // Checks the oracle itself against the written numbers before it is trusted with the real
    // function's name beside it.
    EXPECT_EQ(oracle, c.tone) << c.l;
    EXPECT_EQ(tone::toneFromLightness(c.l, paper, solid), c.tone) << c.l;
  }
  // The span between paper and solid is zero here, so the formula would divide by zero.
  EXPECT_EQ(tone::toneFromLightness(30, 50, 50), 0) << "paper and solid alike";
}

TEST(ToneValues, AToneShortOfTheTwoPercentToleranceIsRaisedSilentlyBeyondItWithWarningTen) {
  const double tol = tone::toleranceOf(2);
  EXPECT_DOUBLE_EQ(tol, 5.6);
  Table t{};
  t[10] = 100;
  // acceptTone raises this variable through a reference, so it is set anew before each call.
  int tone = 95;
  auto a = tone::acceptTone(t, 10, tone, tol);
  EXPECT_FALSE(a.accepted);
  EXPECT_FALSE(a.warn) << "5 below is inside the tolerance";
  EXPECT_EQ(tone, 100);
  tone = 94;
  a = tone::acceptTone(t, 10, tone, tol);
  EXPECT_TRUE(a.warn) << "6 below warns";
  EXPECT_EQ(tone, 100);
  tone = 100;
  EXPECT_TRUE(tone::acceptTone(t, 10, tone, tol).accepted);
}

TEST(ToneValues, DeviceValuesFallOnTheTablePositionsOfTheSinglePrecisionHundredth) {
  // Exact arithmetic would give 51, 102 and 255 for 20, 40 and 100 %. The hundredth in single
  // precision lies just below 0.01, so truncation lands one position lower.
  const std::pair<float, int> cases[] = {{10, 25}, {20, 50}, {40, 101}, {50, 127}, {100, 254}, {0, 0}};
  for (const auto& [percent, position] : cases) EXPECT_EQ(tone::tablePosition(percent), position) << percent;
}

TEST(ToneValues, TheTableFillsBetweenPatchesAndBeyondTheLast) {
  Table t{};
  tone::storeTone(t, 0, 25, 50, 100);
  // The tone climbs in a straight line from position 0 to the patch at 25, two per position, and
  // the positions after the patch hold its 50.
  for (int i = 1; i < 25; ++i) EXPECT_EQ(t[size_t(i)], std::uint16_t(std::trunc(50.0 / 25 * i))) << i;
  for (int i = 25; i < 255; ++i) EXPECT_EQ(t[size_t(i)], 50) << i;
  // A flat part stays at or below the maximum device value's position.
  Table flat{};
  flat[10] = 200;
  tone::storeTone(flat, 10, 40, 200, 50);
  EXPECT_EQ(flat[20], 127) << "50 % is position 127";
}

TEST(Limits, TenAndNinetyPercentOnTheIdentityCurve) {
  const auto identity = tone::identityCurve();
  tone::Limits l = tone::limitsOn(identity.data(), 255, 10, 90);
  // The shares of 4095 are truncated: 409.5 becomes 409 and 3685.5 becomes 3685.
  EXPECT_EQ(l.minY, 409);
  EXPECT_EQ(l.maxY, 3685);
  EXPECT_EQ(l.minX, 25);
  EXPECT_EQ(l.maxX, 229);
  EXPECT_EQ(l.minDensity, 10);
  EXPECT_EQ(l.maxDensity, 90);
  EXPECT_TRUE(l.show);
  l = tone::limitsOn(identity.data(), 255, 0, 100);
  EXPECT_EQ(l.minY, 0);
  EXPECT_EQ(l.maxY, 4095);
  EXPECT_FALSE(l.show) << "0 % and 100 % hide the marks";
}

TEST(Previews, ThreeAndSevenPatchesAndTheBlend) {
  // The step is 100 divided by the count without its remainder, so three patches end at 99 and
  // seven at 98.
  EXPECT_EQ(tone::previewPercents(3), (std::vector<int>{33, 66, 99}));
  EXPECT_EQ(tone::previewPercents(7), (std::vector<int>{14, 28, 42, 56, 70, 84, 98}));
  const std::uint32_t solid = 0x102030, paper = 0xF0E0D0;
  // The lowest byte of the packed colour comes first in the result: paper 0xF0E0D0 starts with
  // 0xD0.
  EXPECT_EQ(tone::blendPaperToSolid(0, 100, solid, paper), (std::array<float, 3>{0xD0, 0xE0, 0xF0}));
  EXPECT_EQ(tone::blendPaperToSolid(100, 100, solid, paper), (std::array<float, 3>{0x30, 0x20, 0x10}));
  // Truncated toward zero: 208 + 0.5 × (48 - 208) = 128.
  EXPECT_EQ(tone::blendPaperToSolid(50, 100, solid, paper)[0], 128.0f);
}

TEST(PatchPoints, FourEqualStepsOnTheIdentityCurve) {
  const points::Points p = points::equidistant(tone::identityCurve(), 4);
  // Four steps make five points, with heights at rounded quarters of 4095: 1023.75 becomes 1024
  // and 3071.25 becomes 3071.
  EXPECT_EQ(p, (points::Points{{0, 0}, {64, 1024}, {128, 2048}, {192, 3071}, {254, 4095}}));
}

TEST(PatchPoints, APatchOnAFlatPartIsRemovedAndListed) {
  // The curve leaps from 304 to 2020 at position 20: 10 % and 12 % both first pass it there.
  std::vector<std::uint16_t> curve(255);
  for (size_t i = 0; i < curve.size(); ++i) curve[i] = std::uint16_t(i < 20 ? i * 16 : 2000 + i);
  const points::Derived d = points::derive(curve, {10, 12, 50});
  EXPECT_EQ(d.removed, std::vector<int>{1}) << "12 % takes no position beyond 10 %'s";
  EXPECT_EQ(points::removedList(d.removedValues), QStringLiteral("\n12.00 %\n"));
  // The origin is added although it was not asked for. 50 % is 2048, which position 48 just
  // equals, so position 49 is the first to pass it.
  EXPECT_EQ(d.accepted, (points::Points{{0, 0}, {20, 410}, {49, 2048}}));
}

TEST(PatchPoints, RaisingTenPatchesByTwoAdds99And98) {
  const std::vector<int> values = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const auto in = points::insertions(values, 2);
  ASSERT_EQ(in.size(), 2u);
  // The new values count down from the top. Inserted one after the other at index 9, they leave
  // 90, 98, 99, 100 in ascending order.
  EXPECT_EQ(in[0].value, 99);
  EXPECT_EQ(in[0].position, 9);
  EXPECT_EQ(in[1].value, 98);
  EXPECT_EQ(in[1].position, 9);
  EXPECT_EQ(points::insertions({5, 6, 7}, 1)[0].position, -1) << "no gap below the top: nothing is added";
}

TEST(PatchPoints, TheDefaultFormHas45PointsFromTheOriginToTheTop) {
  const points::Points p = points::defaultTestForm();
  // Fatal on a mismatch, because the lines below index into the points.
  ASSERT_EQ(p.size(), 45u);
  EXPECT_EQ(p.front(), (points::Point{0, 0}));
  EXPECT_EQ(p.back(), (points::Point{254, 4095}));
  EXPECT_EQ(p[10], (points::Point{27, 410}));
  // Positions rise strictly, so no two patches share one.
  for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1].x, p[i].x) << i;
}

}  // namespace
}  // namespace veyra::prodcalib::test
