// Arithmetic conversions of single colours.
#include "funclib/colour_conversion/colour_space.h"

#include <algorithm>
#include <cmath>

#include "funclib/colour_conversion/colour_guard_p.h"
#include "funclib/colour_conversion/colour_maths_p.h"

using namespace veyra::colour_conversion;

namespace {

Vec3 in3(const float* in) { return {in[0], in[1], in[2]}; }
void out3(const Vec3& v, float* out) {
  out[0] = float(v[0]);
  out[1] = float(v[1]);
  out[2] = float(v[2]);
}

constexpr Vec3 kW65Unit = kW65n;

}  // namespace

void XYZToLab(const float* in, float* out) { out3(xyzToLab(in3(in), kW65), out); }
void LabToXYZ(const float* in, float* out) { out3(labToXyz(in3(in), kW65), out); }
void XYZ_D50ToLab_D50(const float* in, float* out) { out3(xyzToLab(in3(in), kW50), out); }
void XYZ1ToLab(const float* in, float* out) { out3(xyzToLab(in3(in), kW65Unit), out); }
void LabToXYZ1(const float* in, float* out) { out3(labToXyz(in3(in), kW65Unit), out); }
void LabToLch(const float* in, float* out) { out3(labToLch(in3(in)), out); }

// Accepts hues written as 0..360 as well as the -180..180 that LabToLch produces: 270 is folded to
// -90 and gives a = 0, b = -C.
void LchToLab(const float* in, float* out) {
  const double L = in[0], C = in[1];
  double h = in[2];
  if (h > 180) h -= 360;
  double a, b;
  // Hues within 0.001 degree of an axis are set directly. This keeps the other component exactly
  // zero and keeps the tangent below away from its poles at 90 and -90.
  if (std::fabs(h) < 0.001) {
    a = C, b = 0;
  } else if (180 - std::fabs(h) < 0.001) {
    a = -C, b = 0;
  } else if (std::fabs(h - 90) < 0.001) {
    a = 0, b = C;
  } else if (std::fabs(h + 90) < 0.001) {
    a = 0, b = -C;
  } else {
    // C / sqrt(t * t + 1) is C times the absolute cosine, so a and b start out without their
    // quadrant's signs. The fmax stops rounding from putting a negative number under the root.
    const double t = std::tan(h * 0.017453292519943295);
    a = C / std::sqrt(t * t + 1);
    b = std::sqrt(std::fmax(C * C - a * a, 0.0));
    // Signs by quadrant: C = 10 with h = -120 has magnitudes 5 and 8.66 and becomes (-5, -8.66),
    // while h = 120 negates a alone.
    if (h < -90)
      a = -a, b = -b;
    else if (h < 0)
      b = -b;
    else if (h > 90)
      a = -a;
  }
  out3({L, a, b}, out);
}

void XYZToLch(const float* in, float* out) { CROMVIK_GUARDED(float lab[3]; XYZToLab(in, lab); LabToLch(lab, out)); }

void LchToXYZ(const float* in, float* out) { CROMVIK_GUARDED(float lab[3]; LchToLab(in, lab); LabToXYZ(lab, out)); }

void xyY1ToXYZ1(const float* in, float* out) {
  const double x = in[0], y = in[1], Y = in[2];
  // Chromaticity with y = 0 cannot be scaled to a luminance, so the result is black instead of a
  // division by zero.
  if (y == 0) return out3({0, 0, 0}, out);
  out3({Y * x / y, Y, (1 - x - y) * Y / y}, out);
}

void XYZ1ToxyY1(const float* in, float* out) {
  const double X = in[0], Y = in[1], Z = in[2];
  // Black has no chromaticity of its own; a fixed one is reported with Y = 0, which xyY1ToXYZ1
  // turns back into black.
  if (X == 0 && Y == 0 && Z == 0) {
    out[0] = 0.4042f;
    out[1] = 0.3611f;
    out[2] = 0;
    return;
  }
  const double s = Y + (X + Z);
  out3({X / s, Y / s, Y}, out);
}

void RGBToHSV(const float* in, float* out) {
  const float k = 0.00392156886f;
  const float r = in[0] * k, g = in[1] * k, b = in[2] * k;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double delta = double(mx) - mn;
  const double s = std::clamp(mx != 0 ? delta / mx : 0.0, 0.0, 1.0);
  double h = 0;
  // Greys have delta 0; leaving their hue at 0 avoids dividing by it.
  if (s != 0) {
    // The largest channel picks the sector, red first on a tie: yellow (255, 255, 0) gives 60, and
    // pure blue gives 240.
    if (r == mx)
      h = 60 * ((double(g) - b) / delta);
    else if (g != mx)
      h = 60 * ((double(r) - g) / delta + 4);
    else
      h = 60 * ((double(b) - r) / delta + 2);
    // Only the red sector goes negative, when blue exceeds green: magenta (255, 0, 255) gives -60,
    // which becomes 300.
    if (float(h) < 0) h = double(float(h)) + 360;
    h = std::clamp(h, 0.0, 360.0);
  }
  out3({h, s, std::clamp(double(mx), 0.0, 1.0)}, out);
}

void HSVToRGB(const float* in, float* out) {
  const double S = in[1], v = in[2] * 255.0;
  if (S == 0) return out3({v, v, v}, out);
  // 360 is the same red as 0; left alone it would be sextant 6 and fall to the black default.
  const double h = in[0] == 360 ? 0.0 : in[0];
  const double hh = h * 0.016666666666666666;
  // The whole part selects the sextant and the fraction f blends within it. Hue 90 with S = V = 1
  // gives i = 1 and f = 0.5, hence (127.5, 255, 0); the channels are not rounded.
  const int i = int(hh);
  const double f = hh - i;
  const double p = v * (1 - S), q = v * (1 - S * f), t = v * (1 - S * (1 - f));
  Vec3 rgb;
  switch (i) {
    case 0: rgb = {v, t, p}; break;
    case 1: rgb = {q, v, p}; break;
    case 2: rgb = {p, v, t}; break;
    case 3: rgb = {p, q, v}; break;
    case 4: rgb = {t, p, v}; break;
    case 5: rgb = {v, p, q}; break;
    default: rgb = {0, 0, 0}; break;  // a hue outside 0..360 names no sextant
  }
  for (double& c : rgb) c = c <= 0 ? 0 : std::fmin(c, 255.0);
  out3(rgb, out);
}
