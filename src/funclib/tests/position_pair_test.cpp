// The polar position stored into a real coordinate pair.
#include <gtest/gtest.h>

#include "framework/interfaces/coord.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/small_maths.h"
#include "platform/class_table.h"

namespace position_pair_test {

using namespace veyra::pixel_maths;

namespace {

TEST(GetPositionIntoPair, StoresMillimetresAndRejectsANullPair) {
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  ASSERT_TRUE(pair);
  ASSERT_EQ(pair->SetRes(10, 20), S_OK);
  GetPosition(4, 30, pair.Get());
  // x = 4 cos 30 = 3.464 mm, y = 4 sin 30 = 2 mm; the pair keeps them snapped to its pixels.
  int fx = 0, fy = 0;
  pair->GetXFP(&fx);
  pair->GetYFP(&fy);
  EXPECT_EQ(fx, 35);
  EXPECT_EQ(fy, 40);
  double x = 0, y = 0;
  ASSERT_EQ(pair->GetMM(&x, &y), S_OK);
  EXPECT_DOUBLE_EQ(x, 3.5);
  EXPECT_DOUBLE_EQ(y, 2.0);
  EXPECT_THROW(GetPosition(1, 0, static_cast<ICoordPair*>(nullptr)), CVeyraException);
}

}  // namespace

}  // namespace position_pair_test
