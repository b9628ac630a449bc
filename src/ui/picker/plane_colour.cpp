/*
 * Converts between colours and normalised positions in four models, with XYZ as the common form.
 * One range table scales components in both directions, so placing a colour and reading it back
 * use the same limits; HLS bypasses the table and goes through the packed screen colour. A model
 * number outside 0..3 is treated as Lab. The slider, grid and outline functions are independent
 * maps between pixels and values.
 */
#include "plane_colour.h"

#include <algorithm>
#include <cmath>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::picker {

namespace {

// Rows are indexed by the PlaneModel value, so their order must follow the enum.
constexpr ComponentRange kRanges[4][3] = {
    {{0, 100}, {-128, 127}, {-128, 127}},
    {{0, 255}, {0, 255}, {0, 255}},
    {{0, 1}, {0, 1}, {0, 1}},
    {{0, 100}, {0, 127}, {0, 360}},
};

int validModel(int model) { return model >= 0 && model < 4 ? model : kLabModel; }

int truncated(float v) { return int(std::trunc(v)); }

}  // namespace

ComponentRange componentRange(int model, int i) { return kRanges[validModel(model)][std::clamp(i, 0, 2)]; }

Normalised placeColour(int model, const Xyz& xyz) {
  model = validModel(model);
  float v[3] = {};
  switch (model) {
    case kLabModel: XYZToLab(xyz.data(), v); break;
    case kRgbModel: XYZToRGB(xyz.data(), v); break;
    case kHlsModel: return rgbToHls(xyzToPacked(xyz));
    default:
      XYZToLch(xyz.data(), v);
      if (v[2] < 0) v[2] += 360.0f;
      break;
  }
  Normalised c{};
  for (int i = 0; i < 3; ++i) {
    const ComponentRange r = kRanges[model][i];
    // A Lab a of 0 gives 128 / 255 = 0.502, not exactly one half, because the range is uneven.
    c[std::size_t(i)] = (double(v[i]) - r.min) / (r.max - r.min);
  }
  return c;
}

PlaneColour colourAt(int model, const Normalised& c) {
  model = validModel(model);
  PlaneColour out;
  if (model == kHlsModel) {
    out.rgb = hlsToRgb(c[0] * 360.0, c[1], c[2]);
    // Taken from the packed colour, not the components, so both fields describe the same screen
    // colour.
    out.xyz = packedToXyz(out.rgb);
    return out;
  }
  float v[3];
  for (int i = 0; i < 3; ++i) {
    const ComponentRange r = kRanges[model][i];
    v[i] = float(r.min + c[std::size_t(i)] * (r.max - r.min));
  }
  if (model == kLabModel)
    LabToXYZ(v, out.xyz.data());
  else if (model == kRgbModel)
    RGBToXYZ(v, out.xyz.data());
  else
    LchToXYZ(v, out.xyz.data());
  float rgb[3];
  XYZToRGB(out.xyz.data(), rgb);
  out.rgb = packRgb(truncated(rgb[0]), truncated(rgb[1]), truncated(rgb[2]));
  return out;
}

Normalised rgbToHls(unsigned long rgb) {
  const double r = double(rgb & 0xFF) / 255.0, g = double((rgb >> 8) & 0xFF) / 255.0,
               b = double((rgb >> 16) & 0xFF) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double lightness = (max + min) / 2.0;
  // Greys leave here because d would be 0 and is a divisor below.
  if (max == min) return {0.0, lightness, 0.0};
  const double d = max - min;
  const double saturation = lightness >= 0.5 ? d / (2.0 - max - min) : d / (max + min);
  // Counted in sixths of the circle from the largest channel. Red 1, green 0, blue 0.5 gives -0.5,
  // then -0.083, and wraps to 0.917.
  double hue = r == max ? (g - b) / d : g == max ? 2.0 + (b - r) / d : 4.0 + (r - g) / d;
  hue /= 6.0;
  if (hue < 0) hue += 1.0;
  return {hue, lightness, saturation};
}

double sliderValue(int y, int top, int bottom) {
  if (bottom <= top) return 0.0;
  y = std::clamp(y, top, bottom);
  return double(bottom - y) / double(bottom - top);
}

int sliderY(double value, int top, int bottom) { return top + int(std::trunc(double(bottom - top) * (1.0 - value))); }

double quantised(int index, int extent) {
  if (extent <= 0) return 0.0;
  const double v = double(index) / double(extent);
  // 1 of 3 becomes 0.33, while 1 of 200 stays 0.005 instead of being cut to 0.
  return v * 100.0 >= 1.0 ? std::trunc(v * 100.0) / 100.0 : v;
}

// In 256 pixels a = -128000 falls on 0 and 127000 on 255. The vertical map is flipped, so larger b
// lies higher.
int outlineX(int a, int width) { return int(std::trunc((a * 0.001 + 128.5) * width / 256.0)); }
int outlineY(int b, int height) { return int(std::trunc(height - (b * 0.001 + 128.5) * height / 256.0)); }

}  // namespace veyra::picker
