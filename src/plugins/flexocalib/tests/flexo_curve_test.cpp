// The curve and sample arithmetic against its formulas, written out here once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "plugins/flexocalib/flexo_curve.h"

namespace veyra::flexocalib {
namespace {

// v[a] + trunc(((i − a) · 100 / (b − a)) · (v[b] − v[a]) · 0.01 + 0.5), in 16 bits.
Curve interpolateOracle(Curve v, int a, int b) {
  for (int i = a + 1; i < b; ++i) {
    const double t = (double(i - a) * 100.0 / double(b - a)) * (double(v[b]) - double(v[a])) * 0.01 + 0.5;
    v[i] = static_cast<unsigned short>(int(v[a]) + static_cast<int>(std::trunc(t)));
  }
  return v;
}

TEST(FlexoCurve, InterpolationAndTheStraightLineFollowTheirFormula) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> depth(0, 30000);
  for (int round = 0; round < 50; ++round) {
    Curve v(kCurveSize);
    for (auto& x : v) x = static_cast<unsigned short>(depth(random));
    const int a = depth(random) % 4000, b = a + 1 + depth(random) % (kCurveSize - 1 - a);
    Curve mine = v;
    interpolate(mine, a, b);
    EXPECT_EQ(mine, interpolateOracle(v, a, b)) << a << ".." << b << " from " << v[a] << " to " << v[b];
  }
  Curve touched(kCurveSize, 5);
  interpolate(touched, 10, 11);
  EXPECT_EQ(touched, Curve(kCurveSize, 5)) << "neighbours leave nothing between them";
  for (const int top : {0, 1, 750, 30000}) {
    Curve expected(kCurveSize, 0);
    expected[4095] = static_cast<unsigned short>(top);
    EXPECT_EQ(straightLine(top), interpolateOracle(expected, 0, 4095)) << top;
  }
  EXPECT_EQ(straightLine(750)[2047], 375);
}

TEST(FlexoCurve, DefaultPositionsCrowdTheLowPowersOfFortySamplesUnlessEven) {
  const std::vector<int> forty = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 35, 40, 50, 60, 70, 80, 85, 90, 95, 100};
  for (int n = 2; n <= 100; ++n) {
    std::vector<int> even;
    for (int i = 1; i <= n; ++i) even.push_back(i * 100 / n);
    EXPECT_EQ(defaultPositions(n, true), even) << n;
    EXPECT_EQ(defaultPositions(n, false), n == 40 ? forty : even) << n;
  }
  const std::vector<int> evenForty = defaultPositions(40, true);
  EXPECT_EQ(std::vector<int>(evenForty.begin(), evenForty.begin() + 5), (std::vector<int>{2, 5, 7, 10, 12}));
}

TEST(FlexoCurve, RenumberingKeepsPositionsStrictlyIncreasingFromOne) {
  struct Case {
    std::vector<int> in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},         {{30, 10, 20}, {10, 20, 30}},    {{0, 0, 5}, {1, 2, 5}},
      {{10, 10, 10, 40}, {10, 11, 12, 40}}, {{99, 100, 100}, {98, 99, 100}},
  };
  for (Case& c : cases) {
    std::vector<int> p = c.in;
    renumber(p);
    EXPECT_EQ(p, c.out);
  }
  // Stored positions are clamped to 0 … 100 first.
  const unsigned short stored[] = {250, 50, 0, 50};
  EXPECT_EQ(storedPositions(stored, 4), (std::vector<int>{1, 50, 51, 100}));
}

TEST(FlexoCurve, AMovedSamplePushesItsFollowersOnlyAsFarAsNeeded) {
  struct Case {
    std::vector<int> before;
    int k, q;
    std::vector<int> after;
  } cases[] = {
      {{10, 35, 30, 40}, 2, 35, {10, 35, 36, 40}},     // a follower overtaken moves one past it
      {{10, 25, 30, 40}, 2, 25, {10, 25, 30, 40}},     // nobody overtaken
      {{10, 10, 30, 40}, 2, 10, {10, 11, 30, 40}},     // onto the previous sample: renumbered
      {{10, 5, 30, 40}, 2, 5, {5, 10, 30, 40}},        // below it: reordered
      {{10, 100, 30, 40}, 2, 100, {10, 98, 99, 100}},  // to the top: the followers take the last places
  };
  for (const Case& c : cases) EXPECT_EQ(movedPositions(c.before, c.k, c.q), c.after) << c.k << " to " << c.q;
}

TEST(FlexoCurve, SamplesAddedToTheDefaultFortyGoBelowTheLastOne) {
  const std::vector<Insertion> added = addedSamples(defaultPositions(40, false), 6);
  std::vector<int> positions, indices;
  for (const Insertion& i : added) positions.push_back(i.position), indices.push_back(i.index);
  EXPECT_EQ(positions, (std::vector<int>{99, 98, 97, 96, 94, 93}));
  EXPECT_EQ(indices, (std::vector<int>{39, 39, 39, 39, 38, 38}));
  EXPECT_TRUE(addedSamples({50}, 3).empty()) << "one sample gives no place to add";
  // A run down to the first sample goes below it.
  const std::vector<Insertion> low = addedSamples({3, 4}, 2);
  ASSERT_EQ(low.size(), 2u);
  EXPECT_EQ(low[0].position, 2);
  EXPECT_EQ(low[0].index, 0);
  EXPECT_EQ(low[1].position, 1);
}

TEST(FlexoCurve, ATypedDepthIsHeldBetweenThePreviousSampleAndTheTop) {
  struct Case {
    int prevPos, curPos, nextPos, prevDepth, typed, top, stored;
  } cases[] = {
      {10, 20, 30, 100, 300, 750, 300},
      {10, 20, 30, 100, 50, 750, 100},   // below the previous sample: raised to it
      {10, 20, 30, 100, 900, 750, 750},  // above the top: lowered to it
  };
  for (const Case& c : cases) {
    Curve v = straightLine(750);
    const int value = applySampleDepth(v, c.prevPos, c.curPos, c.nextPos, c.prevDepth, c.typed, c.top);
    EXPECT_EQ(value, c.stored);
    const int a = curveIndex(c.prevPos), i = curveIndex(c.curPos), b = curveIndex(c.nextPos);
    EXPECT_EQ(v[i], c.stored);
    Curve expected = straightLine(750);
    expected[i] = static_cast<unsigned short>(c.stored);
    expected = interpolateOracle(interpolateOracle(expected, a, i), i, b);
    EXPECT_EQ(v, expected);
  }
  // The first sample lowers v[0] and draws from index 0.
  Curve v(kCurveSize, 40);
  applySampleDepth(v, 5, 5, 10, 0, 20, 750);
  EXPECT_EQ(v[0], 20);
  EXPECT_EQ(v[curveIndex(5)], 20);
  EXPECT_EQ(v[100], 20);
}

TEST(FlexoCurve, MakingNonDecreasingAndLimitingKeepTheShape) {
  Curve v = {5, 3, 8, 7, 7, 9};
  makeNonDecreasing(v);
  EXPECT_EQ(v, (Curve{5, 5, 8, 8, 8, 9}));
  limitTo(v, 7);
  EXPECT_EQ(v, (Curve{5, 5, 7, 7, 7, 7}));
  EXPECT_EQ(curveIndex(100), 4095);
  EXPECT_EQ(curveIndex(50), 2047);
}

TEST(FlexoCurve, AStoredCurveOfAnotherLengthIsPickedOnto4096Values) {
  for (const unsigned m : {1u, 2u, 3000u, 4096u, 5000u}) {
    std::vector<unsigned short> stored(m);
    for (unsigned i = 0; i < m; ++i) stored[i] = static_cast<unsigned short>(i * 7 % 30001);
    const Curve v = resampled(stored.data(), m);
    ASSERT_EQ(v.size(), 4096u);
    for (int i = 0; i < 4096; ++i)
      ASSERT_EQ(v[i], stored[size_t(std::int64_t(i) * (m - 1) / 4095)]) << m << " at " << i;
  }
  EXPECT_EQ(resampled(nullptr, 0), Curve(4096, 0));
}

}  // namespace
}  // namespace veyra::flexocalib
