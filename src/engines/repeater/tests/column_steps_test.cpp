// The stepped walk over a column map gives, position by position, the index and repeat the
// map divides out: at zooms in and out, starts on both sides of 0 and far from it.
#include <gtest/gtest.h>

#include <cstdint>

#include "engines/repeater/repeat_math.h"

namespace column_steps_test {

using veyra::repeater::ColumnMap;
using veyra::repeater::ColumnSteps;

TEST(ColumnSteps, StepsThroughTheIndicesAndRepeatsOfTheMap) {
  struct Case {
    std::int64_t x0, N;
    double z;
  } cases[] = {
      {0, 2048, 1.0},        {-5000, 2048, 0.25},   {123, 7, 3.0},  {-1, 10, 0.3},
      {2147483000, 97, 0.5}, {-2147483000, 5, 2.5}, {17, 1, 0.125}, {3, 640, 1.0 / 3},
  };
  for (const Case& c : cases) {
    const ColumnMap map(c.x0, c.N, c.z);
    ColumnSteps step(map);
    for (std::int64_t k = 0; k < 3000; ++k, step.next()) {
      ASSERT_EQ(step.index(), map.index(k)) << c.x0 << " " << c.N << " " << c.z << " at " << k;
      ASSERT_EQ(step.repeat(), map.repeat(k)) << c.x0 << " " << c.N << " " << c.z << " at " << k;
    }
  }
}

}  // namespace column_steps_test
