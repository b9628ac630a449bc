/*
 * Computes the value one pixel should have from a Case, independently of any image. A pixel's
 * place becomes a distance from the centre, scaled so that the shorter side reaches as far as the
 * longer one. That distance falls in the inner core, in the band where inner fades to outer, or
 * outside. Four of the fades are closed formulas and the fifth reads a table, unpacked from text
 * on first use.
 */
#pragma once
// The cursor creator's pixels straight from the profile formulas: the model the creator's own
// tests and the cursor preview's tests hold the images against.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace veyra::paintcursors::oracle {

// The soft curve as the runs "value x count" from k = 0.
inline const char* const kSoftCurveRuns =
    "254x25 253x16 252x14 251x9 250x6 249x11 248x7 247x7 246x3 245x12 243x9 242x3 241x4 240x5 239x6 238x4 237x8 235x7 "
    "234x1 233x7 232x1 231x4 230x4 229x5 228x5 227x2 226x5 225x1 224x4 223x3 222x3 221x4 220x3 219x3 218x5 217x4 216x3 "
    "215x3 214x4 213x3 211x3 210x4 209x5 208x1 207x5 205x4 204x3 203x2 202x3 201x3 200x5 198x4 197x3 196x2 195x3 194x3 "
    "193x3 192x4 191x2 190x1 189x3 188x4 187x1 186x4 185x2 184x3 183x2 182x1 181x5 179x4 178x5 177x1 176x2 175x3 174x5 "
    "172x2 171x2 170x3 169x2 168x5 167x1 166x2 165x2 164x5 163x1 162x4 161x1 160x4 159x1 158x2 157x3 156x4 155x1 154x4 "
    "153x1 152x2 151x3 150x2 149x3 148x4 146x3 145x3 144x4 143x3 142x2 141x1 140x4 139x1 138x2 137x3 136x2 135x5 134x2 "
    "133x3 132x2 131x1 130x4 129x3 127x7 126x3 125x2 124x3 123x2 122x3 121x3 120x4 119x1 118x2 117x3 116x4 115x1 114x4 "
    "113x3 112x3 110x4 109x3 108x2 107x5 106x1 105x2 104x3 103x5 102x2 101x3 100x2 99x3 98x4 97x1 96x4 95x3 94x2 93x5 "
    "92x1 91x4 90x3 89x3 88x4 87x3 86x1 85x2 84x5 83x2 82x5 81x2 80x5 79x1 78x2 77x7 76x1 75x4 74x3 73x5 72x3 71x2 "
    "70x2 69x6 67x7 66x3 65x4 64x3 63x5 62x3 61x5 60x5 58x5 57x4 56x5 55x3 54x2 53x6 52x5 51x2 50x5 49x5 48x5 47x5 "
    "46x3 45x7 44x5 43x3 42x5 41x2 40x5 39x8 38x7 37x3 36x5 35x9 34x1 33x9 32x5 31x3 30x12 29x3 28x8 27x5 26x7 25x10 "
    "24x8 23x7 22x7 21x6 20x8 19x11 18x10 17x10 16x11 15x7 14x12 13x10 12x15 11x13 10x15 9x20 8x17 7x18 6x22 5x26 4x32 "
    "3x33 2x60 1x65";

// Each run is split at its x: "254x25" appends 25 copies of 254. The count comes first in the
// insert call, the value second.
inline std::vector<int> softCurveFromRuns() {
  std::vector<int> s;
  std::istringstream in(kSoftCurveRuns);
  std::string run;
  while (in >> run) {
    const auto x = run.find('x');
    s.insert(s.end(), std::stoi(run.substr(x + 1)), std::stoi(run.substr(0, x)));
  }
  return s;
}

// Unpacked once, at the first call, and shared by later ones; callers get a reference to the same
// vector.
inline const std::vector<int>& S() {
  static const std::vector<int> s = softCurveFromRuns();
  return s;
}

// The core is c across, body 1 measures distance as a circle and body 0 as a square, and soft
// picks the fade from 0 to 4. One byte means 8-bit values; any other count is taken as 16-bit.
struct Case {
  unsigned w, h, c, inner, outer;
  int soft, body, bytes;
};

// One pixel, straight from the formulas (t kept inside the band, as the creator decides).
inline long expectedPixel(const Case& k, unsigned x, unsigned y) {
  const long mask = k.bytes == 1 ? 0xFF : 0xFFFF;
  // Signed, since inner may be below outer; an unsigned difference would wrap.
  const long in = k.inner & mask, out = k.outer & mask, D = in - out;
  if (k.w < 3 || k.h < 3) return in;
  // The 3x3 circle has fixed factors: the centre is inner, the corners are 0 and the four edge
  // pixels share e. With inner 255, outer 0 and soft 1, e is trunc(220.8) = 220.
  if (k.w == 3 && k.h == 3 && k.body == 1) {
    long e = 0;
    switch (k.soft) {
      case 0: e = (in + out) / 2; break;
      case 1: e = out + long(std::trunc(D * 0.86602540378444)); break;
      case 2: e = out + long(std::trunc(D * 0.13397459621556)); break;
      case 3: e = out + long(std::trunc(D * 0.5)); break;
      case 4: e = out + long(std::trunc(D * 0.2559055118110236)); break;
      default: e = 0;
    }
    const bool mid = x == 1, midY = y == 1;
    return mid && midY ? in : (mid || midY ? e : 0);
  }
  if (k.body != 0 && k.body != 1) return 0;
  if (k.soft < 0 || k.soft > 4) return 0;
  // Only the shorter axis is stretched: 8x4 gives sx 1 and sy 2.
  const double sx = k.w > k.h ? 1.0 : double(k.h) / k.w, sy = k.w > k.h ? double(k.w) / k.h : 1.0;
  const double cx = k.w / 2.0, cy = k.h / 2.0;
  const unsigned M = std::max(k.w, k.h);
  const double m = std::max(cx, cy);
  // Parity and the size limit of 4 shift R and r by the same amount, so the band is always (M - c)
  // / 2. For M 6 and c 4, R is 2.5, r is 1.5 and the band is 1.
  double R = 0, r = 0;
  if (M > 4 && M % 2 == 1) R = m, r = k.c / 2.0;
  if (M > 4 && M % 2 == 0) R = m - 0.5, r = k.c / 2.0 - 0.5;
  if (M <= 4 && M % 2 == 1) R = m - 0.5, r = k.c / 2.0 - 0.5;
  if (M <= 4 && M % 2 == 0) R = m - 1, r = k.c / 2.0 - 1;
  const double band = R - r;
  // Makes distances symmetric about the centre. Width 5 gives 2, 1, 0, 1, 2; width 6 gives 2, 1,
  // 0, 0, 1, 2.
  auto axis = [](double i, double centre, bool odd) {
    if (odd) return i >= centre ? i - centre + 0.5 : centre - i - 0.5;
    return i >= centre ? i - centre : centre - i - 1;
  };
  const double dX = axis(x, cx, k.w % 2) * sx, dY = axis(y, cy, k.h % 2) * sy;
  const double d = k.body == 1 ? std::sqrt(dX * dX + dY * dY) : std::max(dX, dY);
  if (k.body == 1 && d > R) return 0;
  if (d <= r) return in;
  // Must come before the divisions by band below.
  if (band <= 0) return out;
  // A square body can pass R: at 4x3 the top row has dY 1.33 against R 1. Unclamped, the root in
  // case 1 would go negative and the index in case 4 would run past 1285.
  const double t = std::min(d - r, band);
  double f = 0;
  switch (k.soft) {
    case 0: f = (band - t) / band; break;
    case 1: f = std::sqrt(band * band - t * t) / band; break;
    case 2: f = 1 - std::sqrt(band * band - (band - t) * (band - t)) / band; break;
    case 3: f = (std::cos(M_PI * t / band) + 1) * 0.5; break;
    case 4: f = S()[std::size_t(std::round(t * 1285 / band))] / 254.0; break;
  }
  // Truncation goes towards zero, so the result leans to outer: inner 15 and outer 10 at f 0.5
  // give 12, swapped they give 13.
  return (out + long(std::trunc(D * f))) & mask;
}

}  // namespace veyra::paintcursors::oracle
