/*
 * Rounds a zoom to a whole multiple or a whole fraction of the base factor and builds the matching
 * list of choices. SimulationZoomStep takes its candidate from stepOf, which leaves zooms below
 * the base to fractionStep, and then brings the result within kMaxZoom. The functions share no
 * state.
 */
#include "zoom_steps.h"

#include <algorithm>
#include <cmath>

#include "view_geometry.h"

namespace veyra::views {

double simulationBase(double printerDpi, int spotSizeFactor, double resX) {
  // resX counts pixels per millimetre, so 25.4 * resX is the design's dpi; it must not be 0. With
  // resX 10 (254 dpi), 508 dpi and factor 1 the base is 2.
  const double dpi = printerDpi != 0.0 ? printerDpi : 25.4 * resX;
  const int k = spotSizeFactor != 0 ? spotSizeFactor : 1;
  return dpi / (k * resX * 25.4);
}

namespace {

double fractionStep(double zoom, double b) {
  if (zoom <= b / 8) return b / 8;
  if (zoom > 0.75 * b) return b;
  // Each limit is the reciprocal of the midpoint between two divisors: 0.4 is 1 / 2.5, between b /
  // 2 and b / 3. With b = 1, a zoom of 0.3 lies below 0.4 but above 2 / 7 and gives b / 3.
  const double limits[] = {0.4, 2.0 / 7, 2.0 / 9, 2.0 / 11, 2.0 / 13, 2.0 / 15};
  for (int i = 0; i < 6; ++i)
    if (zoom >= limits[i] * b) return b / (i + 2);
  return b / 8;
}

double stepOf(double zoom, double b) {
  if (zoom < b) return fractionStep(zoom, b);
  // Rounds to the nearest multiple: zoom 4 with b 1.5 gives n = 3, so 4.5 if that is below
  // kMaxZoom.
  const double n = std::trunc(zoom / b + 0.5);
  if (n * b < kMaxZoom) return n * b;
  return std::max(n - 1, 1.0) * b;  // one step back, as the zoom boxes expect
}

}  // namespace

double SimulationZoomStep(double zoom, double b) {
  // Written as a negation so that a NaN base also returns the zoom unchanged.
  if (!(b > 0)) return zoom;
  const double step = stepOf(zoom, b);
  if (step <= kMaxZoom) return step;
  // Never beyond the largest zoom: the largest step that stays within it.
  if (const double n = std::floor(kMaxZoom / b); n >= 1) return n * b;
  // Reached only when b itself exceeds kMaxZoom; divisors rise, so the first fraction that fits is
  // the largest.
  for (int k = 2; k <= 8; ++k)
    if (b / k <= kMaxZoom) return b / k;
  return kMaxZoom;
}

QString BuildZoomList(double basePercent, double minZoom) {
  QString list;
  const auto add = [&](double v) { list += QString::asprintf("%.1f#", v); };
  // basePercent is in per cent but minZoom is a factor, hence the 100 below. For 100 and 0.3 the
  // list is "400.0#300.0#200.0#100.0#50.0#33.3#"; the base is added without a limit check.
  for (int m = 4; m >= 2; --m)
    if (m * basePercent <= 3200) add(m * basePercent);
  add(basePercent);
  for (int d = 2; d <= 8; ++d)
    if (basePercent / d >= 100 * minZoom) add(basePercent / d);
  return list;
}

}  // namespace veyra::views
