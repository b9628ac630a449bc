#pragma once
// The harmony wheel's rules: the colour of each degree at a brightness, the markers derived
// from the one dragged, the angle of a point around the centre, the brightness bar, and the
// search of the wheel position nearest to a colour.
#include <array>

namespace veyra::picker::harmony {

inline constexpr int kMaxColours = 6;
inline constexpr int kFirstAngle = -30;  // the wheel's slices run from -30 to 329 degrees
inline constexpr int kLastAngle = 329;
inline constexpr int kMaxBrightness = 200;

using Angles = std::array<short, kMaxColours>;

// 0x00BBGGRR of the slice at angle a (-30..329) at brightness 0..200 (100: the pure wheel).
// The search variant has the full channel one less at brightness 20, 40, 60, 80 and 100 and
// the zero channel one less 20, 40, 60 or 80 above 100, as the matching always had.
unsigned long wheelColour(int angle, int brightness, bool search = false);

// The markers after marker `base` moved: clockwise in index order, 360 / count apart.
void deriveAngles(Angles& angles, int count, int base);

// The angle in degrees (0 at the right, counter-clockwise) of (x, y) around (cx, cy). On the
// axes through the centre it is 0, 90, 180 or 270; at the centre itself `previous`.
double angleOfPoint(int x, int y, int cx, int cy, double previous);

// The first marker whose angle lies within -4..+5 degrees of `angle` (no wrap at 0 and 360),
// or -1.
int grabbedMarker(const Angles& angles, int count, double angle);

// The brightness of a pointer at y on a bar from top to bottom (at most 200), and the
// pointer's y for a brightness. In double, so a bar under 200 pixels has its steps too.
int brightnessAt(int y, int top, int bottom);
int pointerY(int top, int height, int brightness);

struct WheelMatch {
  int angle = 0;  // 0..359
  int brightness = 100;
  int tolerance = 5;  // the tolerance that found it
};
// The wheel position whose colour lies nearest to rgb: candidates within a tolerance that
// starts at 5 and doubles until one is found; the smallest sum of channel differences wins,
// the lowest brightness and then the lowest angle among equal ones.
WheelMatch matchWheel(unsigned long rgb);

}  // namespace veyra::picker::harmony
