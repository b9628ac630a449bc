/*
 * Checks the generator's first values for seed 1, its range, and that equal seeds give equal
 * sequences.
 */
#include <gtest/gtest.h>

#include "platform/random15.h"

TEST(Random15, RepeatsTheKnownSequenceAndStaysInRange) {
  veyra::Random15 r;  // seeded with 1, as rand is before srand
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(r.next(), expected);

  veyra::Random15 a(12345), b(12345);
  int top = 0;
  for (int i = 0; i < 100000; ++i) {
    const int v = a.next();
    ASSERT_EQ(v, b.next());
    ASSERT_GE(v, 0);
    ASSERT_LE(v, veyra::Random15::max);
    top = std::max(top, v);
  }
  // The largest value really occurs, so max is a reachable bound.
  EXPECT_EQ(top, veyra::Random15::max);
  a.seed(1);
  EXPECT_EQ(a.next(), 41);
}
