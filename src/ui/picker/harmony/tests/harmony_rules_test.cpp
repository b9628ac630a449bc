// The harmony wheel's rules, each against what its formula gives worked by hand: the wheel's
// colours, the derived markers, the grab window, the angles on and off the axes, the
// brightness bar of any height and the widening match search.
#include <gtest/gtest.h>

#include "ui/picker/colour_rules.h"
#include "ui/picker/harmony/harmony_rules.h"

namespace veyra::picker::harmony {
namespace harmony_rules_test {
namespace {

TEST(HarmonyWheel, TheColourRuleAtEachBrightness) {
  struct Case {
    int angle, brightness;
    unsigned long rgb;
  };
  // 0x00BBGGRR. At 100 the pure wheel; below it darkens (full = B * 255 / 100, varying v * B /
  // 100), above it lightens towards white (zero = (B - 100) * 255 / 100).
  for (const Case& c : {Case{-30, 100, 0x0000FF}, Case{90, 100, 0x00FFFF}, Case{120, 100, 0x00FF00},
                        Case{0, 100, 0x0040FF},    // green = trunc(30 * 2.125 + 0.5) = 64
                        Case{200, 100, 0xFFBB00},  // green = 255 - trunc(20 * 3.4 + 0.5) = 187
                        Case{-30, 0, 0x000000}, Case{120, 0, 0x000000}, Case{90, 20, 0x003333},
                        Case{0, 20, 0x000C33},   // 51, 64 * 20 / 100 = 12
                        Case{0, 150, 0x7F9FFF},  // zero 127, green 64 + 191 * 50 / 100 = 159
                        Case{-30, 200, 0xFFFFFF}, Case{250, 200, 0xFFFFFF}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " at " << c.brightness);
    EXPECT_EQ(wheelColour(c.angle, c.brightness), c.rgb);
  }
  // The search's own steps: full one less at 20..100 in twenties, zero one less 20..80 above.
  EXPECT_EQ(wheelColour(120, 100, true), 0x00FE00u);
  EXPECT_EQ(wheelColour(120, 120, true), 0x33FF32u);  // zero red 51 - 1, blue 51
  EXPECT_EQ(wheelColour(120, 99, true), wheelColour(120, 99));
}

TEST(HarmonyWheel, MarkersFollowClockwiseFromTheOneMoved) {
  Angles three{0, 100, 0, 0, 0, 0};
  deriveAngles(three, 3, 1);
  EXPECT_EQ((std::array<short, 3>{three[0], three[1], three[2]}), (std::array<short, 3>{220, 100, 340}));
  Angles six{10, 0, 0, 0, 0, 0};
  deriveAngles(six, 6, 0);
  EXPECT_EQ(six, (Angles{10, 310, 250, 190, 130, 70}));
  Angles two{};
  deriveAngles(two, 2, 0);
  EXPECT_EQ(two[1], 180) << "a new dialog's second marker";
}

TEST(HarmonyWheel, AMarkerIsGrabbedFromFourBelowToFiveAbove) {
  const Angles at{1, 181, 0, 0, 0, 0};
  EXPECT_EQ(grabbedMarker(at, 2, -2.9), 0);
  EXPECT_EQ(grabbedMarker(at, 2, 5.9), 0);
  EXPECT_EQ(grabbedMarker(at, 2, 6.0), -1);
  EXPECT_EQ(grabbedMarker(at, 2, 359.0), -1) << "no wrap at 0 and 360";
  EXPECT_EQ(grabbedMarker(at, 2, 178.0), 1);
  EXPECT_EQ(grabbedMarker(at, 1, 181.0), -1) << "only the markers shown";
}

TEST(HarmonyWheel, AnglesAroundTheCentreAndOnItsAxes) {
  struct Case {
    int x, y;
    double angle;
  };
  for (const Case& c : {Case{110, 90, 45}, Case{90, 90, 135}, Case{90, 110, 225}, Case{110, 110, 315},
                        Case{120, 100, 0}, Case{80, 100, 180}, Case{100, 80, 90}, Case{100, 120, 270}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_NEAR(angleOfPoint(c.x, c.y, 100, 100, -1), c.angle, 1e-9);
  }
  EXPECT_EQ(angleOfPoint(100, 100, 100, 100, 42.0), 42.0) << "the centre keeps the angle";
}

TEST(HarmonyWheel, TheBrightnessBarWorksAtAnyHeight) {
  // 200 pixels: one step a pixel; 100: two steps a pixel; 50 (under 200 in integers the
  // divisor was 0).
  EXPECT_EQ(brightnessAt(10, 10, 210), 200);
  EXPECT_EQ(brightnessAt(110, 10, 210), 100);
  EXPECT_EQ(brightnessAt(60, 10, 110), 100);
  EXPECT_EQ(brightnessAt(35, 10, 60), 100);
  EXPECT_EQ(brightnessAt(59, 10, 60), 4);
  EXPECT_EQ(brightnessAt(5, 5, 5), 0);
  EXPECT_EQ(pointerY(10, 50, 100), 35);
  EXPECT_EQ(pointerY(10, 50, 0), 60);
  EXPECT_EQ(pointerY(10, 200, 150), 60);
}

TEST(HarmonyWheel, TheMatchWidensItsToleranceUntilAPositionFits) {
  // Greys lie off the wheel: above 100 its full channel is 255, so a grey g is at least 255 - g
  // away, and the tolerance must exceed that.
  struct Case {
    unsigned long rgb;
    int tolerance;
  };
  for (const Case& c :
       {Case{0x0000FE, 5}, Case{0xFCFCFC, 5}, Case{0xFAFAFA, 10}, Case{0xF5F5F5, 20}, Case{0xEBEBEB, 40}}) {
    SCOPED_TRACE(c.rgb);
    const WheelMatch m = matchWheel(c.rgb);
    EXPECT_EQ(m.tolerance, c.tolerance);
    const unsigned long found = wheelColour(m.angle > kLastAngle ? m.angle - 360 : m.angle, m.brightness, true);
    for (int shift : {0, 8, 16})
      EXPECT_LT(std::abs(int((found >> shift) & 0xFF) - int((c.rgb >> shift) & 0xFF)), m.tolerance);
  }
  const WheelMatch red = matchWheel(0x0000FE);
  EXPECT_EQ(red.angle, 330) << "-30 degrees, given as 330";
  EXPECT_GE(red.brightness, 99);
}

}  // namespace
}  // namespace harmony_rules_test
}  // namespace veyra::picker::harmony
