#pragma once
// The display transforms on a real monitor profile for the colour tests, and transicc as
// the peer that says what a profile makes of a colour.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_maths_p.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace cromvik_test {

inline const char* const kSrgb = "/usr/share/color/icc/colord/sRGB.icc";
inline const char* const kAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    CCM_ReleaseAll();
    veyra::colour_conversion::DisplaySettings s;
    s.monitorProfile = QString::fromUtf8(profile());
    s.renderingIntent = 1;
    CCM_Initialize(s);
  }
  void TearDown() override { CCM_ReleaseAll(); }
  virtual const char* profile() const { return kSrgb; }
};

inline unsigned baLX(int L, int a, int b, int X) {
  return unsigned(b) | unsigned(a) << 8 | unsigned(L) << 16 | unsigned(X) << 24;
}
inline int chan(unsigned w, int byte) { return (w >> (8 * byte)) & 0xFF; }

// In-gamut colours of the usual display profiles (saturated ones clip differently per tool).
inline std::vector<unsigned> inGamutBaLX() {
  std::vector<unsigned> px;
  for (int L : {40, 128, 200, 250})
    for (int a : {100, 127, 150})
      for (int b : {100, 127, 160}) px.push_back(baLX(L, a, b, 0));
  return px;
}

// Lab of a baLX pixel as transicc's D50 Lab input: decoded, to XYZ, adapted to D50.
inline std::array<double, 3> labD50Of(unsigned w) {
  float lab[3], xyz[3], lab50[3];
  veyra::colour_conversion::decodeLab8({std::uint8_t(chan(w, 2)), std::uint8_t(chan(w, 1)), std::uint8_t(chan(w, 0))},
                                       lab);
  LabToXYZ(lab, xyz);
  const veyra::colour_conversion::Vec3 d50 =
      veyra::colour_conversion::adapt(veyra::colour_conversion::adapt65To50(), {xyz[0], xyz[1], xyz[2]});
  const float in[3] = {float(d50[0]), float(d50[1]), float(d50[2])};
  XYZ_D50ToLab_D50(in, lab50);
  return {lab50[0], lab50[1], lab50[2]};
}

// R, G, B (0..255, not rounded) that transicc gives for each baLX pixel through the
// profile with the intent; empty when transicc does not answer one line a pixel.
inline std::vector<std::array<double, 3>> transiccRgb(const std::vector<unsigned>& px, const char* profile,
                                                      int intent) {
  QString input;
  for (unsigned w : px) {
    const auto lab = labD50Of(w);
    input += QString::asprintf("%.6f %.6f %.6f\n", lab[0], lab[1], lab[2]);
  }
  QProcess p;
  p.start("transicc", {"-i", "*Lab", "-o", profile, "-t", QString::number(intent), "-n"});
  if (!p.waitForStarted()) return {};
  p.write(input.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished()) return {};
  std::vector<std::array<double, 3>> rgb;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    const QStringList parts = l.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 3) continue;
    std::array<double, 3> v{};
    bool numeric = true;
    for (int c = 0; c < 3; ++c) {
      bool ok = false;
      v[c] = parts[c].toDouble(&ok);
      numeric = numeric && ok;
    }
    if (numeric) rgb.push_back(v);
  }
  if (rgb.size() != px.size()) return {};
  return rgb;
}

// baLXToBGRA of the pixels matches transicc through the profile within a level.
inline void expectDisplayAsTransicc(const std::vector<unsigned>& px, const char* profile, int intent) {
  const auto want = transiccRgb(px, profile, intent);
  ASSERT_EQ(want.size(), px.size()) << "transicc gave no answer for " << profile;
  std::vector<unsigned> out(px.size());
  baLXToBGRA(reinterpret_cast<const unsigned char*>(px.data()), out.data(), int(px.size()));
  for (std::size_t i = 0; i < px.size(); ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(chan(out[i], 2 - c), std::clamp(want[i][c], 0.0, 255.0), 1.0)
          << profile << " pixel " << i << " channel " << c;
}

}  // namespace cromvik_test
