/*
 * Checks the test for rising curves and the inversion of such curves, in their 16-bit and 32-bit
 * forms. The inverted tables come back as task memory, which the tests hold in a smart pointer so
 * that it is freed even when an assertion leaves early.
 */
#include "funclib/design_utils/curve_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/memory.h"

namespace {

using US = unsigned short;

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <typename T>
using TaskMem = std::unique_ptr<T[], TaskMemFree>;

TEST(CurveRisingTest, AnswersForPlainAndTolerantTests) {
  struct Case {
    std::vector<US> curve;
    int tolerance;  // -1: the test without tolerance
    bool rises;
  };
  const Case cases[] = {
      {{0, 5, 5, 9}, -1, true},  // equal neighbours are allowed
      {{0, 5, 4}, -1, false},   {{0, 5, 4}, 1, true}, {{0, 5, 3}, 1, false},
      {{3, 0}, 5, true},     // tolerance above the first value: p starts at 0
      {{9, 4, 0}, 5, true},  // each step may fall by the tolerance
      {{9, 3}, 5, false},       {{7}, -1, true},      {{65535, 0}, 65535, true},
  };
  // Each case runs on the 16-bit values and on a widened copy, which must agree. With tolerance 1,
  // a fall from 5 to 4 passes and one from 5 to 3 does not.
  for (const Case& c : cases) {
    const auto n = static_cast<US>(c.curve.size());
    const std::vector<unsigned> wide(c.curve.begin(), c.curve.end());
    if (c.tolerance < 0) {
      EXPECT_EQ(CheckCurveForIncrease(c.curve.data(), n), c.rises) << c.curve.size();
      EXPECT_EQ(CheckCurveForIncrease(wide.data(), n), c.rises) << c.curve.size();
    } else {
      EXPECT_EQ(CheckCurveForIncrease(c.curve.data(), n, static_cast<US>(c.tolerance)), c.rises);
      EXPECT_EQ(CheckCurveForIncrease(wide.data(), n, static_cast<unsigned>(c.tolerance)), c.rises);
    }
  }
}

TEST(CurveRisingTest, NoCurveOrNoValuesDoesNotRise) {
  // A valid array with a count of 0, to separate "no values" from "no curve".
  const US one[1] = {0};
  const unsigned wide[1] = {0};
  EXPECT_FALSE(CheckCurveForIncrease(static_cast<const US*>(nullptr), 3));
  EXPECT_FALSE(CheckCurveForIncrease(static_cast<const unsigned*>(nullptr), 3, 1u));
  EXPECT_FALSE(CheckCurveForIncrease(one, 0));
  EXPECT_FALSE(CheckCurveForIncrease(wide, 0, 4u));
}

TEST(CurveInversion, TakesTheNearestIndexWithTiesToTheLowerOne) {
  // Targets 0-5 lie nearest 0 (5 ties), 6-15 nearest 10 (15 ties), 16-20 nearest 20; above
  // the last value every target takes the last index.
  const US curve[3] = {0, 10, 20};
  const unsigned wide[3] = {0, 10, 20};
  auto expected = [](unsigned i) { return i <= 5 ? 0u : (i <= 15 ? 1u : 2u); };
  // The last argument is the highest target, not the number of entries: 25 gives 26 entries, 0 to
  // 25.
  TaskMem<US> a(ConvertConstantlyRisingCurve_Fx_To_Fy(curve, 3, US(25)));
  TaskMem<unsigned> b(ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(wide, 3u, 25u));
  TaskMem<US> c(ConvertConstantlyRisingCurve_Fx_To_Fy(wide, 3u, US(25)));
  ASSERT_TRUE(a && b && c);
  for (unsigned i = 0; i <= 25; ++i) {
    EXPECT_EQ(a[i], expected(i)) << i;
    EXPECT_EQ(b[i], expected(i)) << i;
    EXPECT_EQ(c[i], expected(i)) << i;
  }
}

TEST(CurveInversion, ACurveStartingAboveZeroAndFlatStretchesTakeTheFirstIndex) {
  const US curve[4] = {4, 6, 6, 8};
  TaskMem<US> inv(ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(curve, 4, US(9)));
  ASSERT_TRUE(inv);
  // Target 5 ties between 4 and 6 and takes index 0. Target 6 takes the first of the equal values,
  // index 1. Target 7 ties between 6 and 8 and takes index 2, the neighbour just below 8.
  const US want[10] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 3};
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(inv[i], want[i]) << i;
}

TEST(CurveInversion, WithoutACurveEveryEntryIsZero) {
  // Even then the table has its full length, here 5 entries for targets 0 to 4.
  TaskMem<unsigned> inv(ConvertConstantlyRisingCurve_Fx_To_Fy(static_cast<const unsigned*>(nullptr), 0u, 4u));
  ASSERT_TRUE(inv);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(inv[i], 0u);
}

}  // namespace
