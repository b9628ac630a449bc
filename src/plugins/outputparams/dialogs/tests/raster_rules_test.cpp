// The raster data page's arithmetic against oracles written here.
#include <gtest/gtest.h>

#include <numeric>

#include "plugins/outputparams/dialogs/raster_rules.h"

namespace raster_rules_test {

using namespace veyra::outputparams;

namespace {

// Two resolutions are pinned from both ends: 2 and 256 tones both give 254/255 of 100, while 257
// and 4096 both give 4094/4095. A count in between takes the limit of its tier, not one computed
// from the count itself.
TEST(RasterRules, TheLevelEndsBelowTheLastTone) {
  EXPECT_DOUBLE_EQ(rasterLevelMaximum(2), 100.0 * 254 / 255);
  EXPECT_DOUBLE_EQ(rasterLevelMaximum(256), 99.6078431372549);
  EXPECT_DOUBLE_EQ(rasterLevelMaximum(257), 99.97557997557998);
  EXPECT_DOUBLE_EQ(rasterLevelMaximum(4096), 100.0 * 4094 / 4095);
}

TEST(RasterRules, WhatEachModeUses) {
  struct Row {
    _ERasterMode mode;
    bool size, angle, level, correction, graph, form, twoLevel;
  };
  const Row rows[] = {
      {RasterMode_2Level, false, false, true, false, false, false, true},
      {RasterMode_Random, false, false, false, false, true, false, false},
      {RasterMode_UserDefined, false, false, false, true, true, false, false},
      {RasterMode_EqualCircle, true, true, false, true, true, true, false},
  };
  for (const Row& r : rows) {
    const RasterModeFlags f = rasterModeFlags(r.mode);
    // Comparing whole vectors makes a failure print all seven flags of the mode at once.
    EXPECT_EQ((std::vector<bool>{f.size, f.angle, f.level, f.correction, f.graph, f.formFactor, f.twoLevel}),
              (std::vector<bool>{r.size, r.angle, r.level, r.correction, r.graph, r.form, r.twoLevel}))
        << int(r.mode);
  }
  for (int m : {1, 2, 3, 5, 6, 8, 9}) {
    const RasterModeFlags f = rasterModeFlags(_ERasterMode(m));
    EXPECT_TRUE(f.size && f.angle && f.correction && f.graph) << m;
    EXPECT_FALSE(f.level || f.formFactor || f.twoLevel) << m;
  }
}

TEST(RasterRules, TwoLevelCurves) {
  const std::vector<unsigned short> c = twoLevelCurve(50, 256);
  ASSERT_EQ(c.size(), 255u);
  // The curve leaves out tone 0, so c[i - 1] belongs to tone i and 256 tones give 255 entries.
  // Half of 255 is 127.5, so 127 is the last tone at 0 and 128 the first at 4095.
  for (unsigned i = 1; i <= 255; ++i) EXPECT_EQ(c[i - 1], i <= 127 ? 0 : 4095) << i;
  EXPECT_EQ(twoLevelCurve(0, 256).front(), 4095) << "level 0: every tone prints";
  EXPECT_TRUE(twoLevelCurve(50, 1).empty());
  // A calibration's curve of 9 values at level 50: from 0.5 · 10 = 5 on.
  std::vector<unsigned short> k(9, 17);
  makeTwoLevel(k, 50);
  EXPECT_EQ(k, (std::vector<unsigned short>{0, 0, 0, 0, 0, 4095, 4095, 4095, 4095}));
}

TEST(RasterRules, TheDotWindowOfAGraph) {
  std::vector<unsigned short> identity(4096);
  std::iota(identity.begin(), identity.end(), 0);
  // 10 and 90 percent of 4095 are 409.5 and 3685.5; both are cut to whole numbers, and on the
  // identity graph index and value are equal.
  GraphWindow w = graphWindow(identity.data(), 4096, 10, 90);
  EXPECT_EQ(w.maxX, 3685);
  EXPECT_EQ(w.minX, 409);
  EXPECT_EQ(w.minY, 409);
  EXPECT_EQ(w.maxY, 3685);
  EXPECT_TRUE(w.shown);
  w = graphWindow(identity.data(), 4096, 0, 100);
  EXPECT_EQ(w.minX, 0);
  EXPECT_EQ(w.maxX, 4095);
  EXPECT_FALSE(w.shown);
  w = graphWindow(nullptr, 0, 10, 90);
  EXPECT_EQ(w.maxX, 0);
  // A falling graph: the last index within each dot.
  const unsigned short falling[] = {4095, 3000, 2000, 1000, 0};
  // The limits are about 1023 and 3071. Index 4 holds 0, which lies within both, so both ends land
  // on it.
  w = graphWindow(falling, 5, 25, 75);
  EXPECT_EQ(w.minX, 4);
  EXPECT_EQ(w.maxX, 4);
}

}  // namespace

}  // namespace raster_rules_test
