#pragma once
// White points, chromatic adaptation and the 16-bit XYZ encoding shared by the colour
// conversions.
#include <array>
#include <cmath>
#include <cstdint>

namespace veyra::colour_conversion {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<std::array<float, 3>, 3>;

// The D65 white of the 10 degree observer, in which all colours are held, and D50.
inline constexpr Vec3 kW65n{0.94811, 1.0, 1.07304};
inline constexpr Vec3 kW50n{0.9642, 1.0, 0.8249};
inline constexpr Vec3 kW65{0.94811 * 100, 1.0 * 100, 1.07304 * 100};
inline constexpr Vec3 kW50{0.9642 * 100, 1.0 * 100, 0.8249 * 100};

// Bradford adaptation from the D65/10 white to D50 and back.
const Mat3& adapt65To50();
const Mat3& adapt50To65();

// Each component rounded to single precision; components <= 0 become 0. Inline: it runs
// for every pixel of the packed conversions.
inline Vec3 adapt(const Mat3& m, const Vec3& v) {
  Vec3 r;
  for (int i = 0; i < 3; ++i) {
    const float c = float(double(m[i][0]) * v[0] + double(m[i][1]) * v[1] + double(m[i][2]) * v[2]);
    r[i] = c <= 0 ? 0.0 : double(c);
  }
  return r;
}

// 1.15 fixed point: 32768 stands for 100.
inline double decodeXYZ16(std::uint16_t v) { return v * 0.0030517578125; }
inline std::uint16_t encodeXYZ16(double v) {
  const double e = std::trunc(v * 327.68 + 0.5);
  if (!(e > 0)) return 0;
  return e > 65535 ? 65535 : std::uint16_t(e);
}
// The 16-bit numbers themselves adapted: below 0 gives 0, else rounded, at most 65535.
void adapt16(const Mat3& m, const std::uint16_t* in, std::uint16_t* out);

// The Lab function of a white-relative component.
double labF(double t);
Vec3 xyzToLab(const Vec3& xyz, const Vec3& white);
Vec3 labToXyz(const Vec3& lab, const Vec3& white);
Vec3 labToLch(const Vec3& lab);

}  // namespace veyra::colour_conversion
