/*
 * Stateless calculations for repeats, drops, speeds and typed values. Sizes are guarded before
 * they are divided by, and the form !(x > 0.0) also turns NaN away.
 */
#include "plugins/outputparams/dialogs/detail_rules.h"

#include <algorithm>
#include <cmath>

namespace veyra::outputparams {
namespace {

constexpr int kFocusMin = 10, kFocusMax = 500;
constexpr double kMsPerMinute = 60000.0;  // mm per m and seconds per minute

// The height is derived from the whole number of repeats, so that they close the circumference
// without a gap.
RepeatFit fit(double circumference, double repeats) {
  RepeatFit f;
  f.repeats = std::max(1, int(repeats));
  f.height = circumference / f.repeats;
  return f;
}

}  // namespace

RepeatFit repeatsFromHeight(double circumference, double height) {
  if (!(height > 0.0)) return fit(circumference, 1);
  // With circumference 640 and height 200, 3.2 + 0.5 is cut to 3 repeats of 213.33 mm.
  return fit(circumference, std::trunc(circumference / height + 0.5));
}

RepeatFit repeatsFromWidth(double circumference, double width, double ratio) {
  const double across = width * ratio;
  if (!(across > 0.0)) return fit(circumference, 1);
  return fit(circumference, std::round(circumference / across));
}

double clampRepeat(double v) { return std::clamp(v, kMinRepeat, kMaxRepeat); }

double proportionalWidth(double height, double designWidth, double designHeight) {
  // Without a usable design height the repeat becomes square.
  return designHeight > 0.0 ? clampRepeat(height * designWidth / designHeight) : clampRepeat(height);
}

double proportionalHeight(double width, double designWidth, double designHeight) {
  return designWidth > 0.0 ? clampRepeat(width * designHeight / designWidth) : clampRepeat(width);
}

double scaledDrop(double size, double designDrop, double base) { return base > 0.0 ? size * designDrop / base : 0.0; }

bool matchesDesign(const RepeatGeometry& design, const RepeatGeometry& repeat, double resX, double resY,
                   bool sideDrop) {
  if (!(resX > 0.0) || !(resY > 0.0)) return false;
  // At 10 pixels per mm the tolerance is 0.1 mm.
  const double pixelX = 1.0 / resX, pixelY = 1.0 / resY;
  return std::abs(design.width - repeat.width) <= pixelX && std::abs(design.height - repeat.height) <= pixelY &&
         std::abs(design.drop - repeat.drop) <= (sideDrop ? pixelY : pixelX);
}

// The tighter limit wins on both ends: 1000 mm at 2400 RPM gives 40 m/s, which a cut limit of 25
// reduces to 25.
Range speedRange(double circumference, Range drumSpeed, Range cutSpeed) {
  return {std::max(circumference * drumSpeed.min / kMsPerMinute, cutSpeed.min),
          std::min(circumference * drumSpeed.max / kMsPerMinute, cutSpeed.max)};
}

int clampedFocus(const QString& typed) {
  bool ok = false;
  // Parsed as long long so that 99999999999 still counts as a number and gives 500; empty text or
  // "12.5" fails and gives 10.
  const long long v = typed.trimmed().toLongLong(&ok);
  if (!ok) return kFocusMin;
  return int(std::clamp<long long>(v, kFocusMin, kFocusMax));
}

int exactEntry(const QStringList& entries, const QString& text) {
  // Of duplicates the first one wins.
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i] == text) return int(i);
  return -1;
}

}  // namespace veyra::outputparams
