#pragma once
// The colour plane's arithmetic: each model's components normalised to 0..1, a colour from
// normalised values (screen colour and XYZ), the HLS of a screen colour, and the maps
// between values and pixels of a plane, a slider and a gamut outline.
#include <array>

#include "colour_rules.h"

namespace veyra::picker {

enum PlaneModel : int { kLabModel = 0, kRgbModel = 1, kHlsModel = 2, kLchModel = 3 };

using Normalised = std::array<double, 3>;

struct ComponentRange {
  double min, max;
};
// The range mapped onto 0..1 for component i (0..2) of model.
ComponentRange componentRange(int model, int i);

// The normalised coordinates of xyz, not clamped (a colour outside the model's ranges gives
// values below 0 or above 1); a negative LCh hue is placed at +360.
Normalised placeColour(int model, const Xyz& xyz);

struct PlaneColour {
  unsigned long rgb = 0;  // packed, each channel truncated, its low 8 bits
  Xyz xyz{};
};
PlaneColour colourAt(int model, const Normalised& c);

// Hue, lightness and saturation 0..1 of a packed colour; a grey has hue and saturation 0.
Normalised rgbToHls(unsigned long rgb);

// (bottom - y) / (bottom - top), y clamped into top..bottom; 0 when the range is empty.
double sliderValue(int y, int top, int bottom);
int sliderY(double value, int top, int bottom);

// A row's or column's value: index / extent, cut to whole hundredths from 0.01 on.
double quantised(int index, int extent);

// A point of an outline (thousandths of a and b) in a width x height plane.
int outlineX(int a, int width);
int outlineY(int b, int height);

}  // namespace veyra::picker
