#pragma once
// Plane geometry shared by the coordinate classes.
#include <cmath>
#include <cstdint>

namespace veyra::coordinates {

// Rounds half away from zero to a 32-bit integer, as every conversion of positions does.
inline int roundHalfAway(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

constexpr double kPi = 3.141592653589793;
constexpr double kOneBy180 = 0.005555555555555556;
inline double degreesToRadians(double a) { return a * kPi * kOneBy180; }

}  // namespace veyra::coordinates

// Distance of (x, y) from the straight line through (x1, y1) in direction theta, where
// theta = atan2(dx, dy) of the line (x difference first) and s, c its sine and cosine.
double CalcDist(double x, double y, double x1, double y1, double theta, double s, double c);
