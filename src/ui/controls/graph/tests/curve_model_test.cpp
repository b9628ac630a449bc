// The main graph's operations against the figures of their formulas.
#include <gtest/gtest.h>

#include "ui/controls/graph/curve_model.h"

namespace veyra::controls::graph {
namespace curve_model_test {
namespace {

// Exercises the curve model on curves mostly short enough to work out by hand. The helper loads
// the values one by one and calls told() last, so that a test starts from a curve whose changes
// are already reported. The tests then apply an operation and compare the resulting values, with
// attention to clamping, rounding and curves too short for the usual treatment.
CurveModel curve(std::vector<int> values, int max) {
  CurveModel c(int(values.size()), max);
  for (int i = 0; i < int(values.size()); ++i) c.setValue(i, values[std::size_t(i)]);
  c.told();
  return c;
}

TEST(CurveModel, AValueLandsAtTheClampedIndexAndOneOutsideTheRangeIsDroppedYetCounts) {
  CurveModel c(5, 10);
  c.setValue(-5, 3);
  EXPECT_EQ(c.values()[0], 3);
  EXPECT_TRUE(c.pending());
  // Clears the first change, so the pending state checked below can come only from the dropped
  // value.
  c.told();
  // Index 9 is clamped to 4, but 11 is above the maximum of 10, so the old 0 stays there.
  c.setValue(9, 11);
  EXPECT_EQ(c.values()[4], 0);
  EXPECT_TRUE(c.pending());
  EXPECT_FALSE(c.presetCleared());
}

TEST(CurveModel, StraightLinesRunOnlyForwards) {
  CurveModel up = curve({0, 0, 0, 0, 0, 0, 0, 9}, 10);
  up.interpolate(7, 3);
  EXPECT_EQ(up.values(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 9}));
  up.interpolate(3, 7);
  // From 0 to 9 over four steps is 2.25 a step; 2.25, 4.5 and 6.75 are cut to 2, 4 and 6.
  EXPECT_EQ(up.values(), (std::vector<int>{0, 0, 0, 0, 2, 4, 6, 9}));
  CurveModel down = curve({8, 0, 0, 0, 0}, 10);
  down.interpolate(0, 4);
  EXPECT_EQ(down.values(), (std::vector<int>{8, 6, 4, 2, 0}));
}

TEST(CurveModel, SmoothingAPeakAndCurvesTooShortForTheEndKernels) {
  CurveModel c = curve({0, 0, 0, 22, 0, 0, 0}, 22);
  c.smooth();
  EXPECT_EQ(c.values(), (std::vector<int>{0, 0, 4, 8, 4, 0, 0}));
  CurveModel four = curve({0, 8, 8, 0}, 10);
  four.smooth();
  // The ends keep their values while the two inner ones drop from 8 to 6.
  EXPECT_EQ(four.values(), (std::vector<int>{0, 6, 6, 0}));
  CurveModel two = curve({3, 7}, 10);
  two.smooth();
  EXPECT_EQ(two.values(), (std::vector<int>{3, 7}));
}

TEST(CurveModel, ACtrlDragShiftsRepeatingTheEndOrRound) {
  CurveModel plain = curve({1, 2, 3, 4, 5}, 10);
  plain.applyShift(3, 0, false);
  // The first value fills the three places opened on the left, and the last three values fall off.
  EXPECT_EQ(plain.values(), (std::vector<int>{1, 1, 1, 1, 2}));
  CurveModel round = curve({1, 2, 3, 4, 5}, 10);
  round.applyShift(3, 0, true);
  EXPECT_EQ(round.values(), (std::vector<int>{3, 4, 5, 1, 2}));
  CurveModel left = curve({1, 2, 3, 4, 5}, 10);
  left.applyShift(-2, 0, true);
  // In a curve of five, two places left is the same turn as three right, so the result equals the
  // one above.
  EXPECT_EQ(left.values(), (std::vector<int>{3, 4, 5, 1, 2}));
  CurveModel vertical = curve({1, 2, 3, 9, 5}, 10);
  vertical.applyShift(0, 2, false);
  // A positive second argument lowers the curve: 1 - 2 stops at 0.
  EXPECT_EQ(vertical.values(), (std::vector<int>{0, 0, 1, 7, 3}));
  vertical.applyShift(0, -5, false);
  // Starts from the clamped values, so the first one is 0 + 5 = 5, not 1 - 2 + 5 = 4; 7 + 5 stops
  // at the maximum of 10.
  EXPECT_EQ(vertical.values(), (std::vector<int>{5, 5, 6, 10, 8}));
}

TEST(CurveModel, MirrorFlipAndTheIdentityLine) {
  CurveModel c = curve({1, 2, 3}, 10);
  c.mirror();
  EXPECT_EQ(c.values(), (std::vector<int>{3, 2, 1}));
  c.flip();
  // Each value is taken from the maximum, after the mirror: 10 - 3, 10 - 2, 10 - 1.
  EXPECT_EQ(c.values(), (std::vector<int>{7, 8, 9}));
  std::vector<int> line(256);
  // Cutting the fraction makes entry i equal to i: entry 100 is 100.6 cut to 100, and entry 255 is
  // exactly 255.
  for (int i = 0; i < 256; ++i) line[std::size_t(i)] = int(255.0 / 256 * (i + 1));
  CurveModel identity = curve(line, 255);
  EXPECT_TRUE(identity.isIdentity());
  EXPECT_FALSE(identity.departsFromIdentity());
  line[100] += 11;
  EXPECT_TRUE(curve(line, 255).departsFromIdentity());
  // Now 110 against 100: a distance of ten is still within the tolerance, while the eleven above
  // was not.
  line[100] -= 1;
  EXPECT_FALSE(curve(line, 255).departsFromIdentity());
}

TEST(CurveModel, ACopyOf256Values255PastesInto1024Values4095) {
  std::vector<int> v(256);
  // Neighbouring values differ, so a paste that picked the wrong source entry would show.
  for (int i = 0; i < 256; ++i) v[std::size_t(i)] = (i * 7) % 256;
  const std::vector<double> copied = curve(v, 255).normalised();
  CurveModel target(1024, 4095);
  target.paste(copied);
  // Four target values share each source entry. Index 4 takes entry 1, which is 7 of 255, and
  // becomes 112 of 4095.
  for (int i : {0, 1, 4, 511, 1023})
    EXPECT_EQ(target.values()[std::size_t(i)], int(4095 * copied[std::size_t(i / 4)] + 0.5));
}

TEST(CurveModel, AutomaticSplinePoints) {
  // The step is 255 / 4 = 63.75, and the positions 63.75, 127.5 and 191.25 are cut to whole
  // indices; both ends are included.
  EXPECT_EQ(autoSetIndices(256, 5), (std::vector<int>{0, 63, 127, 191, 255}));
  EXPECT_EQ(autoSetIndices(256, 1), (std::vector<int>{0, 255}));  // at least two
  EXPECT_EQ(autoSetIndices(3, 9), (std::vector<int>{0, 1, 2}));   // at most the values
}

}  // namespace
}  // namespace curve_model_test
}  // namespace veyra::controls::graph
