// The output detail page's arithmetic against the rules worked out here from their text: the
// repeats in a circumference, the proportional side, the drop, the design match by one output
// pixel, the speed range, the focus and the mesh texts.
#include <gtest/gtest.h>

#include "plugins/outputparams/dialogs/detail_rules.h"
#include "testsupport/qstring_print.h"

namespace veyra::outputparams {
namespace detail_rules_test {
namespace {

TEST(DetailRules, RepeatsFitTheCircumference) {
  const struct {
    double c, h;
    int n;
    double height;
  } fromHeight[] = {
      {640, 330, 2, 320},                       // 640 / 330 + 0.5 = 2.44
      {640, 300, 2, 320},                       // 2.63: the whole part
      {640, 640, 1, 640}, {640, 1500, 1, 640},  // over twice the circumference: one repeat, not c / 0
      {640, 0, 1, 640},
  };
  for (const auto& c : fromHeight) {
    const RepeatFit f = repeatsFromHeight(c.c, c.h);
    EXPECT_EQ(f.repeats, c.n) << c.h;
    EXPECT_DOUBLE_EQ(f.height, c.height) << c.h;
  }
  // Endless 600, design 100 x 100, repeat width 250: 2.4 gives 2 repeats of 300, width 300.
  const RepeatFit f = repeatsFromWidth(600, 250, 1.0);
  EXPECT_EQ(f.repeats, 2);
  EXPECT_DOUBLE_EQ(f.height, 300);
  EXPECT_EQ(repeatsFromWidth(600, 240, 1.0).repeats, 3);   // 2.5 rounds away from zero
  EXPECT_EQ(repeatsFromWidth(600, 5000, 1.0).repeats, 1);  // none would fit: one
}

TEST(DetailRules, ProportionalSidesStayInTheRepeatRange) {
  EXPECT_DOUBLE_EQ(proportionalHeight(300, 100, 50), 150);  // design 100 x 50, width 300
  EXPECT_DOUBLE_EQ(proportionalWidth(150, 100, 50), 300);
  EXPECT_DOUBLE_EQ(proportionalWidth(5000, 100, 50), 6000);
  EXPECT_DOUBLE_EQ(proportionalHeight(0.01, 100, 50), 0.1);
  // Per cent width 200 with proportional on: twice the design width, twice its height.
  EXPECT_DOUBLE_EQ(proportionalHeight(200 * 0.01 * 100, 100, 50), 100);
}

TEST(DetailRules, TheDropScalesWithTheRepeatAndTheMatchIsOnePixel) {
  EXPECT_DOUBLE_EQ(scaledDrop(2 * 80, 25, 80), 50);  // a side drop: twice the height, twice the drop
  EXPECT_DOUBLE_EQ(scaledDrop(100, 25, 0), 0);
  const RepeatGeometry design{100, 80, 20};
  const double resX = 10, resY = 20;  // one pixel: 0.1 mm across, 0.05 mm down
  EXPECT_TRUE(matchesDesign(design, {100.09, 80.04, 20.04}, resX, resY, true));  // within a pixel
  EXPECT_FALSE(matchesDesign(design, {100.2, 80, 20}, resX, resY, true));
  EXPECT_FALSE(matchesDesign(design, {100, 80.06, 20}, resX, resY, true));
  EXPECT_FALSE(matchesDesign(design, {100, 80, 20.06}, resX, resY, true));  // the drop along the height
  EXPECT_TRUE(matchesDesign(design, {100, 80, 20.06}, resX, resY, false));  // along the width
}

TEST(DetailRules, SpeedRangeOfTheDrum) {
  // 640 mm at 0 … 2400 RPM is 0 … 25.6 m/s; the cut speed keeps it within 0 … 25.
  const Range r = speedRange(640, {0, 2400}, {0, 25});
  EXPECT_DOUBLE_EQ(r.min, 0);
  EXPECT_DOUBLE_EQ(r.max, 25);
  const Range slow = speedRange(300, {100, 600}, {0.2, 25});
  EXPECT_DOUBLE_EQ(slow.min, 0.5);  // 300 × 100 / 60000
  EXPECT_DOUBLE_EQ(slow.max, 3);
}

TEST(DetailRules, FocusAndMeshTexts) {
  const struct {
    const char* typed;
    int focus;
  } focus[] = {{"7", 10}, {"900", 500}, {"120", 120}, {"", 10}};
  for (const auto& c : focus) EXPECT_EQ(clampedFocus(QString::fromLatin1(c.typed)), c.focus) << c.typed;
  bool stopped = false;
  EXPECT_EQ(meshDigits(QStringLiteral("15a5"), &stopped), QStringLiteral("15"));
  EXPECT_TRUE(stopped);  // the page plays the default sound
  EXPECT_EQ(meshDigits(QStringLiteral("155"), &stopped), QStringLiteral("155"));
  EXPECT_FALSE(stopped);
  const QStringList meshes = {QStringLiteral("125"), QStringLiteral("155"), QStringLiteral("305")};
  EXPECT_EQ(exactEntry(meshes, QStringLiteral("155")), 1);
  EXPECT_EQ(exactEntry(meshes, QStringLiteral("0155")), -1);  // free text
}

}  // namespace
}  // namespace detail_rules_test
}  // namespace veyra::outputparams
