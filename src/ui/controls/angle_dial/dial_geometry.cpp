/*
 * Converts between pixels, screen angles and dial angles with functions that keep no state; a drag
 * step passes through screenAngleFromPoint, snapToRange, pointAt and dialAngleOfPointer in that
 * order.
 */
#include "dial_geometry.h"

#include <cmath>

#include "funclib/pixel_maths/small_maths.h"

namespace veyra::controls::angle_dial {

namespace {
constexpr double kRadPerDegree = 0.017453292519943295;
constexpr double kDegreePerRad = 57.29577951308232;
constexpr double kFullTurn = 360.0;
}  // namespace

QPoint pointAt(double screenAngle, int radius) {
  if (!std::isfinite(screenAngle)) return {kCentre, kCentre};
  // Sine goes to x and cosine to y because 0 points down and y grows downwards: 90 at radius 20
  // gives (40, 20).
  const double a = screenAngle * kRadPerDegree;
  return {kCentre + int(std::trunc(radius * std::sin(a))), kCentre + int(std::trunc(radius * std::cos(a)))};
}

double screenAngleFromPoint(double x, double y) {
  const double dx = x - kCentre, dy = y - kCentre;
  // atan covers half a turn, so the quadrant supplies the rest: (10, 30) gives -45 + 360 = 315.
  const double quadrant = dy < 0 ? 180.0 : (dx >= 0 ? 0.0 : kFullTurn);
  const double g = dy != 0 ? std::atan(dx / dy) * kDegreePerRad : (dx >= 0 ? 90.0 : -90.0);
  return g + quadrant;
}

double snapToRange(double pointerAngle, double min, double max) {
  const double a = pixel_maths::NormalizeAngle(pointerAngle - kDialToScreen, kFullTurn);
  if (min <= a && a <= max) return pointerAngle;
  if (a <= min) return min + kDialToScreen;
  // Here the angle is past max, so the way to min leads on through 360. For 30 to 60, 350 is 290
  // from max and 40 from min, and goes to 30.
  const double toMax = a - max, toMin = min + kFullTurn - a;
  return (toMax > toMin ? min : max) + kDialToScreen;
}

double dialAngleOfPointer(double pointerAngle) {
  // Screen angles 0 to 90 would turn negative, so they become 270 to 360, and 360 is told as 0.
  const double d = pointerAngle >= 0 && pointerAngle <= 90 ? pointerAngle + 270 : pointerAngle - kDialToScreen;
  return d == kFullTurn ? 0 : d;
}

}  // namespace veyra::controls::angle_dial
