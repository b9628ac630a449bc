/*
 * Computes tick positions and labels for one ruler from plain numbers, without touching any
 * widget. rulerTicks picks a label step near 50 pixels with labelStep, numbers the ticks in tenths
 * of that step from the file's origin, and converts each number to a window coordinate. Because
 * ticks are numbered from the origin and not from the view start, labels keep their values while
 * the view scrolls.
 */
#include "app/shell/childframes/rulers/ruler_scale.h"

#include <array>
#include <cmath>

namespace veyra::app::rulers {
namespace {

constexpr std::array kSteps = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,  0.05,  0.1,   0.2,
                               0.5,    1.0,    2.0,    5.0,   10.0,  20.0,  50.0, 100.0, 200.0, 500.0, 1000.0};
// The point between two neighbouring steps from which the larger one is taken.
constexpr std::array kMidpoints = {0.00015, 0.00035, 0.0007, 0.0015, 0.0035, 0.007, 0.015, 0.035, 0.07,  0.15, 0.35,
                                   0.7,     1.5,     3.5,    7.5,    15.0,   35.0,  75.0,  150.0, 350.0, 750.0};

double roundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

int tickStart(long long i, double scale) {
  if (i % 10 == 0) return 0;
  return static_cast<int>(std::lround((i % 5 == 0 ? 10 : 14) * scale));
}

}  // namespace

double labelStep(double d) {
  // Written as a negation so that NaN also ends here, with the smallest step.
  if (!(d >= kSteps.front())) return kSteps.front();
  if (d >= kSteps.back()) return kSteps.back();
  if (d == 1.0) return 2.0;
  for (std::size_t k = 0; k + 1 < kSteps.size(); ++k) {
    const double lo = kSteps[k], hi = kSteps[k + 1], t = kMidpoints[k];
    // On the midpoint itself steps up to 1 take the smaller neighbour, larger ones the greater:
    // 0.15 gives 0.1, but 15 gives 20.
    if (hi <= 1.0 && lo <= d && d < hi) return d <= t ? lo : hi;
    if (lo >= 1.0 && lo < d && d <= hi) return d < t ? lo : hi;
  }
  return 1.0;  // d in [0.7, 1) above its midpoint
}

const char* labelFormat(double step) {
  if (step >= 1.0) return "%d";
  return step < 0.1 ? "%.3f" : "%.2f";
}

QString labelText(double value, double step) {
  // The value is rounded to an int first, because "%d" cannot take a double.
  if (step >= 1.0) return QString::asprintf("%d", static_cast<int>(roundHalfAway(value)));
  return QString::asprintf(labelFormat(step), value);
}

std::vector<RulerTick> rulerTicks(const RulerScaleInput& in) {
  std::vector<RulerTick> ticks;
  const double s = in.pixelsPerUnit;
  if (!(s > 0) || !std::isfinite(s) || in.length <= 0) return ticks;
  const double k = in.scale > 0 && std::isfinite(in.scale) ? in.scale : 1.0;
  const double step = labelStep(50.0 * k / s);
  // With 4 pixels per unit and scale 1, 50 pixels span 12.5 units; the step becomes 10, ticks lie
  // 4 pixels apart and labels 40.
  const double p = step * s / 10.0;
  const double start = in.viewZoom * in.startFP;
  const long long i0 = static_cast<long long>(roundHalfAway(start / p));
  const long long count = static_cast<long long>(in.length / p) + 1;
  // Closer than a pixel: labelled ticks only, at least a pixel apart.
  long long stride = 1;
  long long first = i0;
  if (p < 1.0) {
    // A multiple of 10 keeps only labelled ticks. At p = 0.04 the stride is 30, or 1.2 pixels; the
    // next line moves i0 = 7 up to 30, and the double remainder makes this work for negative i0
    // too.
    stride = 10 * static_cast<long long>(std::ceil(1.0 / (10.0 * p)));
    first = i0 + ((-i0) % stride + stride) % stride;
  }
  for (long long i = first; i < i0 + count; i += stride) {
    const double q = static_cast<double>(i) * p;
    RulerTick t;
    t.from = tickStart(i, k);
    t.labelled = i % 10 == 0;
    if (in.horizontal) {
      const double o = q - start;
      t.pos = static_cast<int>(std::trunc(o));
      t.labelPos = static_cast<int>(std::trunc(o - k));
    } else {
      // Vertical positions grow upward, so the file position is subtracted from the bottom row.
      const double y = in.clientHeight - 1 - q + start;
      t.pos = static_cast<int>(std::trunc(y + 0.5));
      t.labelPos = static_cast<int>(std::trunc(y - 2 * k));
    }
    if (t.labelled) t.label = labelText(q / s, step);
    ticks.push_back(std::move(t));
  }
  return ticks;
}

}  // namespace veyra::app::rulers
