#pragma once
// The dial's geometry on its 41 x 41 pixels. Inside, angles are screen angles: 0 points straight
// down and they grow towards the right (90 right, 180 up); a dial angle is the screen angle
// minus 90.
#include <QPoint>

namespace veyra::controls::angle_dial {

inline constexpr int kDialSize = 41;
inline constexpr int kCentre = 20;
inline constexpr int kOuterRadius = 20;
inline constexpr int kMarkInnerRadius = 15;
inline constexpr int kPointerLength = 20;
inline constexpr double kDialToScreen = 90.0;

// The pixel at radius r in the screen angle, each offset cut towards zero. The centre for an
// angle that is no finite number.
QPoint pointAt(double screenAngle, int radius);
// The screen angle in [0, 360) of a point seen from the centre; the centre itself gives 90.
double screenAngleFromPoint(double x, double y);
// The pointer's screen angle moved onto the nearer end of [min, max] (dial angles) when its
// dial angle lies outside; a tie goes to the maximum.
double snapToRange(double pointerAngle, double min, double max);
// The dial angle in [0, 360) that a drag reports for a pointer's screen angle in [0, 360).
double dialAngleOfPointer(double pointerAngle);

}  // namespace veyra::controls::angle_dial
