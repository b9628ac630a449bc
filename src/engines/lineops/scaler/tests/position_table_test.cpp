// The scaler's position tables on the worked examples of each kind, their reuse by key,
// and the wrap of far starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engines/lineops/scaler/position_table_p.h"

namespace position_table_test {

using veyra::lineops::scaler::PositionTable;
using veyra::lineops::scaler::wrapPeriod;

namespace {
std::vector<std::int32_t> entries(const PositionTable& t) { return {t.data(), t.data() + t.size()}; }
using E = std::vector<std::int32_t>;
}  // namespace

TEST(PositionTable, RepeatingTablesOfTheWorkedExamples) {
  struct Case {
    std::uint32_t S;
    std::int32_t s, d;
    std::uint32_t N;
    double f;
    bool fit;
    E want;
  } cases[] = {
      {4, 1, 0, 8, 2.0, false, {1, 1, 2, 2, 3, 3, 0, 0}},
      {4, 1, 0, 8, 2.0, true, {1, 1, 2, 2, 3, 3, 0, 0}},
      {5, 0, 0, 8, 1.6, false, {0, 0, 1, 1, 2, 3, 3, 4}},
      {5, 0, 0, 8, 1.6, true, {0, 0, 1, 2, 2, 3, 4, 4}},
      {10, 0, 0, 5, 0.5, false, {0, 2, 4, 6, 8}},
      {10, 0, 3, 4, 0.05, false, {7, 7, 7, 7}},  // S x f below 1: (-d) mod S
      {4, -1, 0, 4, 2.0, false, {3, 3, 0, 0}},   // s = -1 is s = S - 1
      {4, 1, -9, 2, 2.0, false, {2, 2}},         // the drop wraps too
      {10, 2, 0, 4, 2.0, false, {2, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    PositionTable t;
    t.repeating(c.S, c.s, c.d, c.N, c.f, c.fit);
    EXPECT_EQ(entries(t), c.want) << c.f << " fit " << c.fit;
    EXPECT_EQ(t.min(), *std::min_element(c.want.begin(), c.want.end()));
    EXPECT_EQ(t.max(), *std::max_element(c.want.begin(), c.want.end()));
  }
}

// The step lets the scaler take every step-th pixel without the table, run by run: only a
// table made of few runs that each rise by one step has one (a wrap starts the next run).
TEST(PositionTable, OnlyTablesOfFewEvenlyRisingRunsHaveAStep) {
  struct Case {
    std::uint32_t S;
    std::int32_t s;
    std::uint32_t N;
    double f;
    std::int32_t step;
    std::size_t runs;
  } cases[] = {
      {2048, 512, 256, 0.25, 4, 1}, {10, 0, 5, 0.5, 2, 1},
      {10, 3, 7, 1.0, 1, 1},        {10, 6, 4, 0.5, 0, 0},          // 6 8 0 2: runs too short to pay
      {4, 1, 8, 2.0, 0, 0},                                         // repeats
      {10, 0, 4, 0.3, 0, 0},                                        // 0 3 6 0
      {10, 0, 1, 0.5, 1, 1},        {2048, 512, 1080, 0.25, 4, 3},  // 512 ... 2044, 0 ... 2044, 0 ... 348
      {2047, 5, 1080, 0.25, 4, 3},                                  // a period not a multiple of the factor
      {100, 0, 1000, 0.3, 0, 0},                                    // a third: steps of 3 and 4
  };
  for (const Case& c : cases) {
    PositionTable t;
    t.repeating(c.S, c.s, 0, c.N, c.f, false);
    SCOPED_TRACE(testing::Message() << c.S << " " << c.s << " " << c.N << " " << c.f);
    EXPECT_EQ(t.step(), c.step);
    ASSERT_EQ(t.runs().size(), c.runs);
    std::uint32_t at = 0;
    for (const auto& r : t.runs()) {
      ASSERT_EQ(r.at, at);
      for (std::uint32_t j = 0; j < r.count; ++j) ASSERT_EQ(t[at + j], r.first + static_cast<std::int32_t>(j) * c.step);
      at += r.count;
    }
    EXPECT_EQ(at, c.step ? c.N : 0);
  }
  // Another kind built into the same table forgets the step.
  PositionTable t;
  t.repeating(10, 0, 0, 5, 0.5, false);
  t.withoutRepeating(10, 0, 5, 0.5, false);
  EXPECT_EQ(t.step(), 0);
}

TEST(PositionTable, SubPixelWithoutRepeatAndPackageTables) {
  PositionTable t;
  t.subPixel(10, 2.5, 0, 4, 2.0, false);
  EXPECT_EQ(entries(t), (E{3, 3, 4, 4}));
  t.withoutRepeating(4, 2, 6, 2.0, false);
  EXPECT_EQ(entries(t), (E{2, 2, 3, 3, -1, -1}));
  t.withoutRepeating(4, -1, 4, 2.0, false);
  EXPECT_EQ(entries(t), (E{-1, 0, 0, 0}));  // truncated toward zero: -0.5 samples 0
  // A package of 20 at 90 on an axis of 100 wraps past the end.
  t.package(20, 90, 100, 0, 0, 100, 1.0, false);
  for (std::int32_t y = 0; y < 100; ++y) {
    const std::int32_t want = y >= 90 ? y - 90 : y < 10 ? y + 10 : -1;
    ASSERT_EQ(t[static_cast<std::uint32_t>(y)], want) << y;
  }
  t.package(20, 30, 100, 25, 0, 10, 1.0, false);
  EXPECT_EQ(entries(t), (E{-1, -1, -1, -1, -1, 0, 1, 2, 3, 4}));
  // A wrapping package whose scaled axis is empty samples position 0.
  t.package(20, 90, 100, 7, 0, 3, 0.001, false);
  EXPECT_EQ(entries(t), (E{10, 10, 10}));
}

TEST(PositionTable, AnEqualKeyReusesTheTableAndAnyChangeRebuildsIt) {
  PositionTable t;
  t.repeating(10, 3, 1, 20, 1.5, true);
  t.repeating(10, 3, 1, 20, 1.5, true);
  EXPECT_EQ(t.builds(), 1u);
  t.repeating(10, 3, 2, 20, 1.5, true);
  EXPECT_EQ(t.builds(), 2u);
  t.subPixel(10, 3, 2, 20, 1.5, true);
  t.repeating(10, 3, 2, 20, 1.5, true);
  EXPECT_EQ(t.builds(), 4u);
}

TEST(PositionTable, FarStartsWrapInOneStep) {
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_NEAR(wrapPeriod(1e15 + 2.5, 10), 2.5, 1e-3);
  EXPECT_EQ(wrapPeriod(-1e300, 7), wrapPeriod(-1e300, 7));
  EXPECT_GE(wrapPeriod(-1e300, 7), 0.0);
  EXPECT_LT(wrapPeriod(1e300, 7), 7.0);
  EXPECT_EQ(wrapPeriod(20, 10), 0.0);
  EXPECT_EQ(wrapPeriod(-2.5, 10), 7.5);
  EXPECT_EQ(wrapPeriod(-1e-18, 10), 0.0);  // rounds to the period: 0
  PositionTable t;
  t.subPixel(10, -1e18, 0, 4, 2.0, false);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

}  // namespace position_table_test
