// The halftone calculator: the straight line from the substrate to the full tone, its
// table sizes, its property and its notifications.
#include <gtest/gtest.h>

#include "engines/screening/tests/simulation_fixture.h"
#include "platform/memory.h"

using namespace veyra::screening::test;

namespace {

using Halftone = Simulation;

TEST_F(Halftone, RunsFromTheSubstrateWhiteToTheInksOwnLab) {
  ICOMHalftone* red = ink(41.2f, 21.3f, 1.9f);
  const float xyz[3] = {41.2f, 21.3f, 1.9f};
  float want[3];
  XYZToLab(xyz, want);
  EXPECT_EQ(labOf(red, 0), (std::array<float, 3>{100, 0, 0}));
  const auto full = labOf(red, 255);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(full[c], want[c], 1e-4);
  const auto half = labOf(red, 128);
  // Each Lab channel runs linearly from the substrate to the full tone. With a full-tone L of 53,
  // density 128 would give 100 - 47 * 128 / 255, about 76.4.
  EXPECT_NEAR(half[0], 100 + (want[0] - 100) * 128 / 255.0f, 1e-3);
  EXPECT_EQ(labOf(red, -1), full) << "a negative density counts as the full tone";
  // An ink as light as the substrate is white at every density.
  ICOMHalftone* light = ink(94.811f, 100.5f, 107.304f);
  EXPECT_EQ(labOf(light, 255), (std::array<float, 3>{100, 0, 0}));
  float* lab = nullptr;
  // The address passed is valid but the pointer stored there is null, and that is what gets
  // refused.
  EXPECT_EQ(red->toCIELab(3, &lab), E_POINTER);
}

TEST_F(Halftone, KeepsTwoHundredFiftySixLevelsOnlyWhenAskedForExactlyThat) {
  ICOMHalftone* h = ink(20, 20, 20);
  for (const auto& [size, levels] : {std::pair{4096, 255u}, {256, 256u}, {1, 255u}, {0, 255u}}) {
    ASSERT_EQ(h->setSize(size), S_OK);
    float* table = nullptr;
    unsigned int n = 0;
    h->getFastEnergyTable(&table, &n);
    EXPECT_EQ(n, levels) << size;
    ASSERT_NE(table, nullptr);
    // The table holds three channels per level, so 3 * (n - 1) is the first channel of the last
    // level: 765 for 256 levels, 762 for 255. The table is the caller's and is freed in each
    // round.
    EXPECT_EQ(table[3 * (n - 1)], 0.0f) << "setSize clears the tables";
    CoTaskMemFree(table);
  }
  EXPECT_EQ(h->getEnergy(10, 3), 0.0f);
  EXPECT_EQ(h->getEnergy(300, 0), 0.0f);
}

TEST_F(Halftone, SetXYZResetsThePropertyAndANullColourFillsNothing) {
  ICOMHalftone* h = ink(20, 30, 40);
  ASSERT_EQ(h->setProperty(BCP_Opaque), S_OK);
  const float before = h->getEnergy(255, 1);
  ASSERT_EQ(h->setXYZ(nullptr), S_OK);
  _EBaseColorProperties p = BCP_Opaque;
  ASSERT_EQ(h->getProperty(&p), S_OK);
  EXPECT_EQ(p, BCP_None);
  EXPECT_EQ(h->getEnergy(255, 1), before);
  // Without this check the equality above would also hold for a table that is zero throughout.
  EXPECT_GT(before, 0.0f);
  EXPECT_EQ(h->getEnergy(0, 1), 0.0f) << "the substrate has no energy";
}

TEST_F(Halftone, EstimatesTheDensityOfALightness) {
  ICOMHalftone* h = ink(20, 30, 40);
  float d = 0;
  ASSERT_EQ(h->toDensity(40, 30, &d), S_OK);
  EXPECT_EQ(d, 255);
  ASSERT_EQ(h->toDensity(40, 100.5, &d), S_OK);
  EXPECT_EQ(d, 0);
  // The first argument is the lightness of the full tone and the second the one to place between
  // it and 100: (100 - 70) / (100 - 40) * 255 = 127.5. The calls above fall outside that span, 30
  // below 40 and 100.5 above 100, and are held to 255 and 0.
  ASSERT_EQ(h->toDensity(40, 70, &d), S_OK);
  EXPECT_FLOAT_EQ(d, 127.5f);
}

TEST_F(Halftone, ShowsItsDensitiesInDisplayColours) {
  ICOMHalftone* h = ink(20, 30, 40);
  unsigned char rgb[3] = {};
  unsigned char* p = rgb;
  ASSERT_EQ(h->toRGB(0, &p), S_OK);
  EXPECT_GE(rgb[0], 250);
  EXPECT_GE(rgb[1], 250);
  EXPECT_GE(rgb[2], 250);
  ASSERT_EQ(h->toRGB(255, &p), S_OK);
  // The ink's Z of 40 is twice its X of 20, so at full tone blue must come out above red.
  EXPECT_LT(rgb[0], rgb[2]) << "a bluish ink";
  EXPECT_EQ(h->toRGB(256, &p), E_INVALIDARG);
}

}  // namespace
