/*
 * Checks the colour formulas against Little CMS where it has a counterpart, and elsewhere against
 * worked examples and round trips. The conversions are plain calls from an input triple to an
 * output triple, so the tests need no initialisation and share only the constant white. Random
 * inputs come from fixed seeds, so a failure can be repeated. Scales differ between functions:
 * those with a 1 in their name take white as Y = 1, the others as Y = 100.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <random>

#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"

namespace colour_space_test {

namespace {

const cmsCIEXYZ kLcmsW65{0.94811, 1.0, 1.07304};

TEST(Lab, AgreesWithLittleCmsForTheD65TenDegreeWhite) {
  std::mt19937 rng(7);
  // From 0.5 the range reaches below 0.886, where Lab changes from the cube root to its linear
  // segment, and it goes past white at the top.
  std::uniform_real_distribution<float> u(0.5f, 110.0f);
  for (int i = 0; i < 2000; ++i) {
    const float xyz[3] = {u(rng), u(rng), u(rng)};
    float lab[3];
    XYZToLab(xyz, lab);
    const cmsCIEXYZ in{xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
    cmsCIELab ref;
    cmsXYZ2Lab(&kLcmsW65, &ref, &in);
    EXPECT_NEAR(lab[0], ref.L, 2e-4);
    EXPECT_NEAR(lab[1], ref.a, 5e-4);
    EXPECT_NEAR(lab[2], ref.b, 5e-4);
    float back[3];
    LabToXYZ(lab, back);
    // The tolerance grows with the value: 0.2 at 100, but 0.001 at 0.5.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], xyz[k], 2e-3 * xyz[k]);
  }
}

TEST(Lab, WhiteBlackAndTheLinearSegment) {
  const float white[3] = {94.811f, 100.0f, 107.304f}, black[3] = {0, 0, 0};
  float lab[3], xyz[3];
  XYZToLab(white, lab);
  EXPECT_NEAR(lab[0], 100, 1e-4);
  EXPECT_NEAR(lab[1], 0, 1e-4);
  EXPECT_NEAR(lab[2], 0, 1e-4);
  XYZToLab(black, lab);
  EXPECT_NEAR(lab[0], 0, 1e-4);
  // With L = 0 the result must be black whatever a and b are. The bare formula would give X of
  // about 1.28 for a = 50.
  const float dark[3] = {0, 50, -50}, full[3] = {100, 0, 0};
  LabToXYZ(dark, xyz);
  EXPECT_EQ(xyz[0] + xyz[1] + xyz[2], 0.0f);
  LabToXYZ(full, xyz);
  EXPECT_NEAR(xyz[0], 94.811, 1e-3);
  EXPECT_NEAR(xyz[2], 107.304, 1e-3);
  const float unit[3] = {0.94811f, 1.0f, 1.07304f};
  XYZ1ToLab(unit, lab);
  EXPECT_NEAR(lab[0], 100, 1e-4);
  const float d50[3] = {96.42f, 100.0f, 82.49f};
  XYZ_D50ToLab_D50(d50, lab);
  EXPECT_NEAR(lab[1], 0, 1e-4);
}

TEST(Lch, ExamplesAroundTheAxes) {
  struct Case {
    float lab[3];
    float C, h;
  };
  // Components close to zero are snapped to it. The first pair has a length of 0.0007 but must
  // give chroma 0 and hue 0; the second would have hue 179.9989 but must give 180. Hues below the
  // a axis are negative, so straight down is -90 and not 270.
  const Case cases[] = {{{50, 0.0005f, -0.0005f}, 0, 0},
                        {{50, -10, 0.0002f}, 10, 180},
                        {{50, 0, -3}, 3, -90},
                        {{50, -1, -1}, std::sqrt(2.0f), -135}};
  for (const auto& c : cases) {
    float lch[3];
    LabToLch(c.lab, lch);
    EXPECT_NEAR(lch[1], c.C, 1e-5);
    EXPECT_NEAR(lch[2], c.h, 1e-4);
  }
  // Hue 270 is accepted as the same direction as -90. At 179.9995 the sine would leave b at
  // 0.00009, above the tolerance, so b has to be snapped to 0.
  const float in1[3] = {50, 10, 270}, in2[3] = {50, 10, 179.9995f}, in3[3] = {50, 10, -135};
  float lab[3];
  LchToLab(in1, lab);
  EXPECT_NEAR(lab[1], 0, 1e-5);
  EXPECT_NEAR(lab[2], -10, 1e-5);
  LchToLab(in2, lab);
  EXPECT_NEAR(lab[1], -10, 1e-5);
  EXPECT_NEAR(lab[2], 0, 1e-5);
  LchToLab(in3, lab);
  EXPECT_NEAR(lab[1], -7.0710678, 1e-4);
  EXPECT_NEAR(lab[2], -7.0710678, 1e-4);
}

TEST(XyYAndHsv, Examples) {
  const float zero[3] = {0, 0, 0};
  float out[3];
  // Black has X + Y + Z = 0 and so no chromaticity of its own; a fixed x and y stand in for the
  // division by zero.
  XYZ1ToxyY1(zero, out);
  EXPECT_FLOAT_EQ(out[0], 0.4042f);
  EXPECT_FLOAT_EQ(out[1], 0.3611f);
  EXPECT_EQ(out[2], 0);
  // y = 0 would be a divisor, so the result must be black even though Y is 0.5.
  const float noY[3] = {0.3f, 0, 0.5f};
  xyY1ToXYZ1(noY, out);
  EXPECT_EQ(out[0] + out[1] + out[2], 0.0f);
  const float xyz[3] = {0.2f, 0.3f, 0.4f};
  float xyY[3], back[3];
  XYZ1ToxyY1(xyz, xyY);
  xyY1ToXYZ1(xyY, back);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], xyz[k], 1e-6);

  // Without saturation only the value counts: 0.5 x 255 = 127.5, not rounded. Hue 360 must act as
  // hue 0.
  const float grey[3] = {0, 0, 0.5f}, red360[3] = {360, 1, 1};
  HSVToRGB(grey, out);
  EXPECT_FLOAT_EQ(out[0], 127.5f);
  EXPECT_FLOAT_EQ(out[2], 127.5f);
  HSVToRGB(red360, out);
  EXPECT_FLOAT_EQ(out[0], 255);
  EXPECT_FLOAT_EQ(out[1], 0);
  const float black[3] = {0, 0, 0}, red[3] = {255, 0, 0}, teal[3] = {0, 128, 128};
  RGBToHSV(black, out);
  EXPECT_EQ(out[0] + out[1] + out[2], 0.0f);
  RGBToHSV(red, out);
  EXPECT_FLOAT_EQ(out[0], 0);
  EXPECT_FLOAT_EQ(out[1], 1);
  EXPECT_FLOAT_EQ(out[2], 1);
  RGBToHSV(teal, out);
  EXPECT_NEAR(out[0], 180, 1e-4);
  HSVToRGB(out, back);
  EXPECT_NEAR(back[1], 128, 1e-3);
}

TEST(Differences, EqualToLittleCms) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> L(1, 100), ab(-90, 90), near(-3, 3);
  for (int i = 0; i < 5000; ++i) {
    const float a[3] = {L(rng), ab(rng), ab(rng)};
    // Half the pairs close together, as colour tolerances are used.
    const float b[3] = {i % 2 ? L(rng) : a[0] + near(rng), i % 2 ? ab(rng) : a[1] + near(rng),
                        i % 2 ? ab(rng) : a[2] + near(rng)};
    const cmsCIELab la{a[0], a[1], a[2]}, lb{b[0], b[1], b[2]};
    ASSERT_NEAR(DeltaE(a, b), cmsDeltaE(&la, &lb), 1e-6);
    for (auto [l, c] : {std::pair{2.0, 1.0}, std::pair{1.0, 1.0}}) {
      // CMC weights its terms by the first colour, so swapping a and b would change the result;
      // both libraries must get the same order.
      ASSERT_NEAR(DeltaCMC(a, b, l, c), cmsCMCdeltaE(&la, &lb, l, c), 1e-6)
          << a[0] << " " << a[1] << " " << a[2] << " / " << b[0] << " " << b[1] << " " << b[2];
    }
  }
  const float same[3] = {40, -20, 60};
  EXPECT_EQ(DeltaE(same, same), 0);
  EXPECT_EQ(DeltaCMC(same, same, 2, 1), 0);
}

TEST(Adaptation, PaperWhiteMapsToItself) {
  using namespace veyra::colour_conversion;
  // The white of one illuminant must land on the white of the other, in both directions, or
  // neutral greys would take on a tint.
  const Vec3 d50 = adapt(adapt65To50(), kW65);
  const Vec3 d65 = adapt(adapt50To65(), kW50);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(d50[k], kW50[k], 1e-4) << k;
    EXPECT_NEAR(d65[k], kW65[k], 1e-4) << k;
  }
  // In the 16-bit form Y = 100 is 32768, which leaves room for values up to almost twice white.
  const std::uint16_t white16[3] = {encodeXYZ16(kW65[0]), encodeXYZ16(kW65[1]), encodeXYZ16(kW65[2])};
  std::uint16_t out[3];
  adapt16(adapt65To50(), white16, out);
  EXPECT_NEAR(out[0], 31595, 1);  // 0.9642 x 32768
  EXPECT_NEAR(out[1], 32768, 1);
  EXPECT_NEAR(out[2], 27030, 1);  // 0.8249 x 32768
  // 250 would encode as 81920 and -3 as a negative number; both are clamped to the ends of the
  // range instead of wrapping.
  EXPECT_EQ(encodeXYZ16(250), 65535);
  EXPECT_EQ(encodeXYZ16(-3), 0);
}

}  // namespace

}  // namespace colour_space_test
