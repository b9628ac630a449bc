/*
 * Converts between packed RGB, XYZ and HLS without keeping any state. Packed results are all put
 * together by packRgb, which masks the channels, so the callers only bring their values to the
 * 0..255 scale.
 */
#include "colour_rules.h"

#include <cmath>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::picker {

namespace {

// Truncates, so 0.5 gives 127. The mask wraps instead of clamping, hence v must lie in 0..1.
int channel(double v) { return int(std::trunc(v * 255.0)) & 0xFF; }

// One channel of the HLS conversion at hue x (degrees).
double hlsValue(double m1, double m2, double x) {
  // One turn is added or taken off at most, enough for a hue of 0..360 shifted by 120.
  if (x > 360.0)
    x -= 360.0;
  else if (x < 0.0)
    x += 360.0;
  if (x < 60.0) return m1 + (m2 - m1) * x / 60.0;
  if (x < 180.0) return m2;
  if (x < 240.0) return m1 + (m2 - m1) * (240.0 - x) / 60.0;
  return m1;
}

}  // namespace

unsigned long packRgb(int r, int g, int b) {
  return (unsigned long)(r & 0xFF) | ((unsigned long)(g & 0xFF) << 8) | ((unsigned long)(b & 0xFF) << 16);
}

unsigned long xyzToPacked(const Xyz& xyz) {
  float rgb[3];
  XYZToRGB(xyz.data(), rgb);
  return packRgb(int(std::trunc(rgb[0])), int(std::trunc(rgb[1])), int(std::trunc(rgb[2])));
}

Xyz packedToXyz(unsigned long rgb) {
  const float in[3] = {float(rgb & 0xFF), float((rgb >> 8) & 0xFF), float((rgb >> 16) & 0xFF)};
  Xyz out{};
  RGBToXYZ(in, out.data());
  return out;
}

Xyz roundXyz(float x, float y, float z) {
  auto two = [](float v) { return float(std::trunc(double(v) * 100.0 + 0.5) * 0.01); };
  return {two(x), two(y), two(z)};
}

unsigned long hlsToRgb(double hue, double lightness, double saturation) {
  if (saturation == 0.0) {
    const int grey = channel(lightness);
    return packRgb(grey, grey, grey);
  }
  // Hue 0, lightness 0.5, saturation 1: m2 is 1 and m1 is 0; red is read at 120 and gives 255,
  // green at 0 and blue at 240 give 0.
  const double m2 = lightness > 0.5 ? lightness + saturation - lightness * saturation : lightness * (1.0 + saturation);
  const double m1 = 2.0 * lightness - m2;
  return packRgb(channel(hlsValue(m1, m2, hue + 120.0)), channel(hlsValue(m1, m2, hue)),
                 channel(hlsValue(m1, m2, hue - 120.0)));
}

}  // namespace veyra::picker
