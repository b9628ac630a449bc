// LabToColorRef through the sRGB display transform against transicc on a Lab grid: inside the
// gamut each channel is transicc's value within the level the display transform's rounding
// to whole levels may take; outside it (where the tools clip differently) a channel stays a
// byte and the top byte stays zero.
#include <cmath>

#include "cromvik_fixture.h"
#include "funclib/colour_conversion/lab_to_colorref.h"

namespace cromvik_test {
namespace lab_to_colorref_test {
namespace {

// The program's D65 Lab as transicc's D50 Lab input.
std::array<double, 3> labD50(const float lab[3]) {
  float xyz[3], lab50[3];
  LabToXYZ(lab, xyz);
  const veyra::colour_conversion::Vec3 d50 =
      veyra::colour_conversion::adapt(veyra::colour_conversion::adapt65To50(), {xyz[0], xyz[1], xyz[2]});
  const float in[3] = {float(d50[0]), float(d50[1]), float(d50[2])};
  XYZ_D50ToLab_D50(in, lab50);
  return {lab50[0], lab50[1], lab50[2]};
}

std::vector<std::array<double, 3>> transiccOf(const std::vector<std::array<float, 3>>& labs) {
  QString input;
  for (const auto& lab : labs) {
    const auto l50 = labD50(lab.data());
    input += QString::asprintf("%.6f %.6f %.6f\n", l50[0], l50[1], l50[2]);
  }
  QProcess p;
  p.start("transicc", {"-i", "*Lab", "-o", kSrgb, "-t", "1", "-n"});
  if (!p.waitForStarted()) return {};
  p.write(input.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished()) return {};
  std::vector<std::array<double, 3>> rgb;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    const QStringList parts = l.split(' ', Qt::SkipEmptyParts);
    bool ok = parts.size() == 3;
    std::array<double, 3> v{};
    for (int c = 0; ok && c < 3; ++c) v[std::size_t(c)] = parts[c].toDouble(&ok);
    if (ok) rgb.push_back(v);
  }
  return rgb;
}

using LabToColorRefTest = Display;

TEST_F(LabToColorRefTest, IsTransiccsDisplayColourAndStaysABytePerChannel) {
  std::vector<std::array<float, 3>> labs;
  for (float L : {0.0f, 5.0f, 25.0f, 50.0f, 75.0f, 95.0f, 100.0f})
    for (float a : {-120.0f, -40.0f, -20.0f, 0.0f, 15.0f, 30.0f, 120.0f})
      for (float b : {-120.0f, -30.0f, -10.0f, 0.0f, 20.0f, 40.0f, 120.0f}) labs.push_back({L, a, b});
  const auto want = transiccOf(labs);
  if (want.empty()) GTEST_SKIP() << "transicc does not answer";
  ASSERT_EQ(want.size(), labs.size());
  int inside = 0, outside = 0;
  for (std::size_t i = 0; i < labs.size(); ++i) {
    const std::uint32_t got = LabToColorRef(labs[i][0], labs[i][1], labs[i][2]);
    EXPECT_EQ(got >> 24, 0u);
    const auto& t = want[i];
    // Beyond the gamut by more than the rounding: the tools' clipping differs.
    if (std::any_of(t.begin(), t.end(), [](double v) { return v < -0.5 || v > 255.5; })) {
      ++outside;
      continue;
    }
    ++inside;
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(int((got >> (8 * c)) & 0xFF), std::clamp(t[std::size_t(c)], 0.0, 255.0), 1.0)
          << "Lab " << labs[i][0] << "," << labs[i][1] << "," << labs[i][2] << " channel " << c;
  }
  EXPECT_GT(inside, 40);
  EXPECT_GT(outside, 40);
}

TEST_F(LabToColorRefTest, BlackIsTheDisplayTransformsBlack) {
  const float xyz[3] = {0, 0, 0};
  float rgb[3];
  XYZToRGB(xyz, rgb);
  const auto cut = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 255.0f)); };
  EXPECT_EQ(LabToColorRef(0, 0, 0), cut(rgb[0]) | cut(rgb[1]) << 8 | cut(rgb[2]) << 16);
}

}  // namespace
}  // namespace lab_to_colorref_test
}  // namespace cromvik_test
