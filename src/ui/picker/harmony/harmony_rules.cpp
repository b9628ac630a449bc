/*
 * Maps a wheel angle and a brightness to a packed colour, and finds the way back from a colour by
 * trying wheel positions against that same map, so a change to a slice's colour also moves the
 * matches. The other functions turn pointer positions into angles, marker indices and brightness,
 * and spread the remaining markers from the one moved. Nothing is kept between calls; the caller
 * owns the angles.
 */
#include "harmony_rules.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "ui/picker/colour_rules.h"

namespace veyra::picker::harmony {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

int rounded(double v) { return int(std::trunc(v + 0.5)); }

struct Segment {
  int full, varying, zero;  // channel indices: 0 red, 1 green, 2 blue
  int value;                // the varying channel at brightness 100
};

// The tests run upwards, so each line needs only its upper bound. A slope is 255 over the
// segment's width: 255 / 120 = 2.125 up to 90, 255 / 30 = 8.5 up to 120. Angles from 331 on must
// come in less 360, or the last line gives a negative channel.
Segment segmentOf(int a) {
  if (a < 90) return {0, 1, 2, rounded((a + 30) * 2.125)};
  if (a < 120) return {1, 0, 2, rounded(255 - (a - 90) * 8.5)};
  if (a < 180) return {1, 2, 0, rounded((a - 120) * 4.25)};
  if (a < 255) return {2, 1, 0, rounded(255 - (a - 180) * 3.4)};
  if (a < 285) return {2, 0, 1, rounded((a - 255) * 8.5)};
  return {0, 2, 1, rounded(255 - (a - 285) * double(5.6666665f))};
}

bool isStep(int v) { return v == 20 || v == 40 || v == 60 || v == 80; }

}  // namespace

unsigned long wheelColour(int angle, int b, bool search) {
  const Segment s = segmentOf(angle);
  int c[3];
  if (b <= 100) {
    c[s.full] = b * 255 / 100 - (search && (isStep(b) || b == 100) ? 1 : 0);
    c[s.varying] = s.value * b / 100;
    c[s.zero] = 0;
  } else {
    c[s.full] = 255;
    c[s.varying] = s.value + (255 - s.value) * (b - 100) / 100;
    c[s.zero] = (b - 100) * 255 / 100 - (search && isStep(b - 100) ? 1 : 0);
  }
  return packRgb(c[0], c[1], c[2]);
}

void deriveAngles(Angles& angles, int count, int base) {
  if (count < 1 || count > kMaxColours || base < 0 || base >= count) return;
  const int step = 360 / count;
  auto wrap = [](int v) { return short(v < 0 ? v + 360 : v); };
  // Must run before the next loop, which carries on from the last marker. With count 3 and marker
  // 1 at 100, marker 2 gets 100 - 120 + 360 = 340, then marker 0 gets 340 - 120 = 220.
  for (int i = base + 1; i < count; ++i) angles[i] = wrap(angles[base] - (i - base) * step);
  for (int j = 0; j < base; ++j) angles[j] = wrap(angles[count - 1] - (j + 1) * step);
}

double angleOfPoint(int x, int y, int cx, int cy, double previous) {
  const int dx = std::abs(x - cx), dy = std::abs(y - cy);
  if (dx == 0 && dy == 0) return previous;
  if (dy == 0) return x > cx ? 0.0 : 180.0;
  if (dx == 0) return y < cy ? 90.0 : 270.0;
  // t is measured from the vertical axis, and dy is not 0 here. Ten right and ten below the centre
  // gives t = 45 and 270 + 45 = 315.
  const double t = std::atan(double(dx) / double(dy)) * kDegreesPerRadian;
  if (y < cy) return x > cx ? 90.0 - t : 90.0 + t;
  return x < cx ? 270.0 - t : 270.0 + t;
}

int grabbedMarker(const Angles& angles, int count, double angle) {
  for (int i = 0; i < count; ++i)
    if (angles[i] - 4 < angle && angle < angles[i] + 5) return i;
  return -1;
}

int brightnessAt(int y, int top, int bottom) {
  if (bottom <= top) return 0;
  const double step = (bottom - top) / double(kMaxBrightness);
  const int b = int(std::trunc(kMaxBrightness - std::trunc((y - top) / step)));
  return b > kMaxBrightness ? kMaxBrightness : b;
}

int pointerY(int top, int height, int brightness) {
  return top + int(std::trunc(height / double(kMaxBrightness) * (kMaxBrightness - brightness)));
}

WheelMatch matchWheel(unsigned long rgb) {
  const int target[3] = {int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)};
  // Ends at 320 at the latest, since no channel difference exceeds 255.
  for (int tolerance = 5;; tolerance *= 2) {
    WheelMatch best;
    int bestSum = std::numeric_limits<int>::max();
    // Brightness stops at 199, where white still matches: the zero channel is 99 * 255 / 100 =
    // 252, 3 away.
    for (int b = 0; b < kMaxBrightness; ++b)
      for (int a = kFirstAngle; a <= kLastAngle; ++a) {
        const unsigned long c = wheelColour(a, b, true);
        const int d[3] = {std::abs(int(c & 0xFF) - target[0]), std::abs(int((c >> 8) & 0xFF) - target[1]),
                          std::abs(int((c >> 16) & 0xFF) - target[2])};
        if (d[0] >= tolerance || d[1] >= tolerance || d[2] >= tolerance) continue;
        const int sum = d[0] + d[1] + d[2];
        if (sum < bestSum) bestSum = sum, best = {a < 0 ? a + 360 : a, b, tolerance};
      }
    if (bestSum != std::numeric_limits<int>::max()) return best;
  }
}

}  // namespace veyra::picker::harmony
