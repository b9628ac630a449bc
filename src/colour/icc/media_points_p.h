#pragma once
// The paper white and full-ink black of a printer's samples, and the media-relative Lab of
// the profile's colorimetric tables: ICC version 2 scales XYZ so that the paper is the
// connection space's D50 white, and absolute colorimetric scales back by the white point
// tag, so other colour management systems reproduce the samples as measured.
#include <lcms2.h>

namespace veyra::icc {

struct MediaPoints {
  cmsCIEXYZ white{0.9642, 1.0, 0.8249}, black{0, 0, 0};

  // White: the sample with every channel at 255 (no ink); black: every channel at 0. A
  // white without a usable lightness stays D50 (the tables then hold the samples as they are).
  static MediaPoints ofSamples(const double* values);
  // The fixed points of the profiles written before: their tables hold the measured samples.
  static MediaPoints fixedPoints();
  bool isFixed() const;

  void toRelative(const double* measured, double* relative) const;
  void toMeasured(const double* relative, double* measured) const;
};

}  // namespace veyra::icc
