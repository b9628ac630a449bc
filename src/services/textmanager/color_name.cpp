/*
 * Converts a colour to hue, lightness and saturation, each 0 to 255, and picks a text number by
 * thresholds. White, black and the greys are decided first, so the hue bands only see colours with
 * a saturation of 20 or more. Within the band of the hue, lightness then chooses black, dark,
 * plain or light.
 */
#include "color_name_p.h"

#include <algorithm>

namespace veyra::textmanager {

namespace {
struct Hls {
  int h, l, s;  // 0 to 255
};

// Red is the low byte: 0x000000FF gives h 0, l 127, s 255, which colorNameText finds in the first
// band as text 106, since 127 is above 105 but not above 187.
Hls toHls(unsigned long rgb) {
  const double r = (rgb & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = ((rgb >> 16) & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  // Equal channels would make the divisor d zero; such greys keep hue and saturation 0.
  if (mx != mn) {
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx)
      h = (g - b) / d;
    else if (g == mx)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
    // Happens when red is largest and blue exceeds green: red 255, green 0, blue 128 gives about
    // -0.08, which becomes 0.92 and so hue 233.
    if (h < 0) h += 1;
  }
  return {static_cast<int>(h * 255), static_cast<int>(l * 255), static_cast<int>(s * 255)};
}

struct HueBand {
  int hueFrom, hueTo;
  int blackUpTo;
  int darkText, darkUpTo;
  int hueText, hueUpTo;
  int lightText;  // above hueUpTo
};

// The band of hue 0-17 also covers 233-255 (red wraps round).
constexpr HueBand kBands[] = {
    {0, 17, 43, 114, 105, 106, 187, 122},    {18, 30, 45, 115, 124, 107, 179, 123},
    {31, 43, 30, 116, 125, 108, 194, 124},   {44, 115, 29, 117, 98, 109, 184, 125},
    {116, 127, 34, 118, 116, 110, 202, 126}, {128, 187, 33, 119, 118, 111, 202, 127},
    {188, 205, 38, 120, 120, 112, 210, 128}, {206, 232, 33, 121, 117, 113, 224, 129},
};
constexpr int kBlack = 75, kWhite = 76;
}  // namespace

int colorNameText(unsigned long rgb) {
  const Hls c = toHls(rgb);
  if (c.l >= 251 || (c.l > 240 && c.s < 40)) return kWhite;
  if (c.l <= 30 || (c.s < 20 && c.l < 63)) return kBlack;
  if (c.s <= 19) return c.l <= 134 ? 131 : c.l <= 233 ? 132 : 130;
  const int hue = c.h >= 233 ? 0 : c.h;
  for (const HueBand& band : kBands) {
    if (hue < band.hueFrom || hue > band.hueTo) continue;
    if (c.l <= band.blackUpTo) return kBlack;
    if (c.l <= band.darkUpTo) return band.darkText;
    if (c.l <= band.hueUpTo) return band.hueText;
    return band.lightText;
  }
  return kBlack;  // unreachable: the bands cover 0 to 255
}

}  // namespace veyra::textmanager
