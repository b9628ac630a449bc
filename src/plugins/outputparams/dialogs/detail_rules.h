#pragma once
// The arithmetic of the output detail page's coupling rules, apart from the page's controls:
// the repeats that fit a circumference, the proportional side of a repeat, the drop of a
// scaled repeat, whether a repeat matches its design, the speed range of a drum, and the
// focus and mesh texts typed. Lengths in mm, resolutions in pixels per mm.
#include <QString>
#include <QStringList>

#include "ui/fields/mesh_entries.h"

namespace veyra::outputparams {

inline constexpr double kMinRepeat = 0.1, kMaxRepeat = 6000.0;

// Repeats of an endless screen and the repeat height that fits them exactly.
struct RepeatFit {
  int repeats = 1;
  double height = 0.0;
};

// From a repeat height: n = trunc(c / h + 0.5), at least one (a height over twice the
// circumference would give none, and a height of c / 0).
RepeatFit repeatsFromHeight(double circumference, double height);
// From a proportional repeat width w with r = design height / design width: n = c / (w × r)
// rounded half away from zero, at least one.
RepeatFit repeatsFromWidth(double circumference, double width, double ratio);
// The other side of a proportional repeat, within the repeat range.
double proportionalWidth(double height, double designWidth, double designHeight);
double proportionalHeight(double width, double designWidth, double designHeight);
double clampRepeat(double v);

// The drop of a repeat of `size` whose design of that base size has the drop designDrop.
double scaledDrop(double size, double designDrop, double base);

// A repeat matches its design when each side and the drop differ by at most one output pixel
// (the drop along the height for a side drop, else along the width).
struct RepeatGeometry {
  double width = 0.0, height = 0.0, drop = 0.0;
};
bool matchesDesign(const RepeatGeometry& design, const RepeatGeometry& repeat, double resX, double resY, bool sideDrop);

// The speed range (m/s) of a drum of circumference c (mm) within its drum speed (RPM) and cut
// speed (m/s) limits.
struct Range {
  double min = 0.0, max = 0.0;
};
Range speedRange(double circumference, Range drumSpeed, Range cutSpeed);

// The focus typed, as a whole number within 10 … 500 µm.
int clampedFocus(const QString& typed);

using fields::meshDigits;
// The entry whose text is exactly `text`, case included; -1 when none is.
int exactEntry(const QStringList& entries, const QString& text);

}  // namespace veyra::outputparams
