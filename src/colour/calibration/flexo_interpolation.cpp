// The flexo curve interpolation on curves held in memory.
#include "flexo_interpolation_p.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/curve_helpers.h"
#include "platform/memory.h"

namespace veyra::calibration::flexo {

namespace {

// Derives a depth curve for a requested speed, circumference and resolution from stored curves,
// and turns a curve into a depth-to-power table. axisFactors measures how strongly the peak value
// changes along each axis, and those factors weight the distances by which derivedCurve picks the
// nearest curves. Its stages run from one curve to eight, and the first that fills all its slots
// decides the result. Picks chooses the curves, while step and interpolationStep blend them
// pairwise, one axis after the other. Nothing is kept between calls.
double peakOf(const StoredCurve& c) {
  unsigned short peak = 0;
  for (const unsigned short v : c.values) peak = std::max(peak, v);
  return peak;
}

// The margin is one percent of the second argument, and the limit itself is outside: against b =
// 200 the difference must be below 2.
bool near(double a, double b) { return std::fabs(a - b) < 1.0 * b * 0.01; }

}  // namespace

// For each axis, averages the slope of the peak over pairs of curves that nearly agree on the
// other two axes, and returns its absolute value. Peaks of 1000 at speed 100 and 800 at speed 200
// give -200 / 100, so a factor of 2.
Factors axisFactors(const std::vector<StoredCurve>& curves) {
  std::array<double, 3> sum{}, count{};
  for (const StoredCurve& a : curves) {
    for (const StoredCurve& b : curves) {
      if (&a == &b) continue;
      const double pa = peakOf(a), pb = peakOf(b);
      for (int axis = 0; axis < 3; ++axis) {
        const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
        if (!near(a.at[o1], b.at[o1]) || !near(a.at[o2], b.at[o2])) continue;
        const double xa = a.at[axis], xb = b.at[axis];
        if (axis == Resolution) {
          if (!(xa < xb)) continue;
          ++count[axis];
          sum[axis] += (pb - pa) / (xb - xa);
        } else {
          // A pair at the same place adds to the count but not to the sum, as its slope would
          // divide by zero; it pulls the average towards 0.
          if (!(xa <= xb)) continue;
          ++count[axis];
          if (xa != xb) sum[axis] += (pa - pb) / (xa - xb);
        }
      }
    }
  }
  Factors f;
  for (int axis = 0; axis < 3; ++axis) {
    // Without a single pair the factor is -1, a mark and not a slope; the stages below replace it
    // or give up on it.
    f.f[axis] = count[axis] > 0 ? std::fabs(sum[axis] / count[axis]) : -1.0;
    if (count[axis] == 0) f.warning = 77;
  }
  return f;
}

std::vector<unsigned short> interpolationStep(const std::vector<unsigned short>& a, double xa,
                                              const std::vector<unsigned short>& b, double xb, double t) {
  // w is the weight of the lower curve a. With xa = 100, xb = 200 and t = 125 it is 0.75, so
  // values 1000 and 2000 blend to 1250. Equal places would divide by zero and count half each.
  const double w = xa == xb ? 0.5 : (xb - t) / (xb - xa);
  const std::size_t na = a.size(), nb = b.size();
  const std::size_t n = std::max(na, nb);
  std::vector<unsigned short> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    // A longer curve of one value has no divisor: both are read at index 0.
    const std::size_t ia = n > 1 ? k * (na - 1) / (n - 1) : 0;
    // Indexes scale with the length: for 3 and 5 values, k = 3 reads index 3 * 2 / 4 = 1 of the
    // shorter one. Neither curve may be empty, because the size minus one is unsigned;
    // derivedCurve drops empty curves beforehand.
    const std::size_t ib = n > 1 ? k * (nb - 1) / (n - 1) : 0;
    const double v = std::trunc((1 - w) * b[ib] + w * a[ia]);
    // A t outside xa to xb takes w out of 0 to 1, so the blend is limited before the cast.
    out[k] = static_cast<unsigned short>(std::clamp(v, 0.0, 65535.0));
  }
  return out;
}

namespace {

// Keeps the nearest curve offered for each slot. The comparison is strict, so at equal distance
// the earlier offer stays, which makes the order of the curves decide ties. The pointers refer to
// the caller's vector, which must not change meanwhile.
struct Picks {
  explicit Picks(std::size_t n) : curve(n, nullptr), distance(n, std::numeric_limits<double>::infinity()) {}
  void offer(std::size_t slot, const StoredCurve* c, double d) {
    if (d < distance[slot]) {
      distance[slot] = d;
      curve[slot] = c;
    }
  }
  bool full() const {
    for (const StoredCurve* c : curve)
      if (!c) return false;
    return true;
  }
  std::vector<const StoredCurve*> curve;
  std::vector<double> distance;
};

// A curve between others: its values and its place on each axis.
struct Point {
  std::vector<unsigned short> values;
  std::array<double, 3> at;
};

Point pointOf(const StoredCurve* c) { return {c->values, c->at}; }

// A step along axis; the result's place on the later axes is blended with the step's weight.
Point step(const Point& lower, const Point& upper, int axis, const Request& r) {
  const double xa = lower.at[axis], xb = upper.at[axis];
  const double w = xa == xb ? 0.5 : (xb - r.at[axis]) / (xb - xa);
  Point out{interpolationStep(lower.values, xa, upper.values, xb, r.at[axis]), {}};
  for (int i = 0; i < 3; ++i) out.at[i] = (1 - w) * upper.at[i] + w * lower.at[i];
  // Set to the requested place exactly, without the rounding of the blend above.
  out.at[axis] = r.at[axis];
  return out;
}

// Ties the candidate curves to the request; both are references and must outlive it. half is the
// absolute half-width of each band, and its edge is outside, so a tolerance of 0 admits no curve.
struct Search {
  const std::vector<StoredCurve>& curves;
  const Request& r;
  std::array<double, 3> half{};

  bool inside(const StoredCurve& c, int axis) const { return std::fabs(c.at[axis] - r.at[axis]) < half[axis]; }
  double distance(const StoredCurve& c, const std::array<double, 3>& f) const {
    double d = 0;
    for (int i = 0; i < 3; ++i) d += (f[i] * (c.at[i] - r.at[i])) * (f[i] * (c.at[i] - r.at[i]));
    return std::sqrt(d);
  }
};

// Gives an axis whose factor could not be computed the weight 1, while a true 0 stays: -1, 0, 2
// becomes 1, 0, 2.
std::array<double, 3> atLeastZero(std::array<double, 3> f) {
  for (double& v : f)
    if (v < 0) v = 1;
  return f;
}

// Needs a curve inside the band on all three axes and returns the nearest one's values unchanged.
std::optional<std::vector<unsigned short>> oneCurve(const Search& s, const std::array<double, 3>& factors) {
  const std::array<double, 3> f = atLeastZero(factors);
  Picks picks(1);
  for (const StoredCurve& c : s.curves)
    if (s.inside(c, Speed) && s.inside(c, Circumference) && s.inside(c, Resolution))
      picks.offer(0, &c, s.distance(c, f));
  if (!picks.full()) return std::nullopt;
  return picks.curve[0]->values;
}

// Tries each axis in turn as the one to interpolate along, with the other two inside their bands.
// A curve exactly at the request counts as the lower one.
std::optional<std::vector<unsigned short>> twoCurves(const Search& s, const std::array<double, 3>& factors) {
  const std::array<double, 3> f = atLeastZero(factors);
  for (int axis = 0; axis < 3; ++axis) {
    Picks picks(2);
    for (const StoredCurve& c : s.curves) {
      if (!s.inside(c, (axis + 1) % 3) || !s.inside(c, (axis + 2) % 3)) continue;
      picks.offer(c.at[axis] <= s.r.at[axis] ? 0 : 1, &c, s.distance(c, f));
    }
    if (picks.full()) return step(pointOf(picks.curve[0]), pointOf(picks.curve[1]), axis, s.r).values;
  }
  return std::nullopt;
}

std::optional<std::vector<unsigned short>> fourCurves(const Search& s, const std::array<double, 3>& factors) {
  for (int fixed = 0; fixed < 3; ++fixed) {
    std::array<double, 3> f = factors;
    if (f[fixed] < 0) f[fixed] = 1;
    // A zero factor would drop its axis from the distance, so this pass is skipped.
    if (f[0] == 0 || f[1] == 0 || f[2] == 0) continue;
    const int first = fixed == Speed ? Circumference : Speed;
    const int second = fixed == Resolution ? Circumference : Resolution;
    Picks picks(4);
    for (const StoredCurve& c : s.curves) {
      if (!s.inside(c, fixed)) continue;
      const int u1 = c.at[first] > s.r.at[first] ? 1 : 0;
      const int u2 = c.at[second] > s.r.at[second] ? 1 : 0;
      // The slot is two bits: slot 2 is above the request on the first axis and not above it on
      // the second. Slots 0 and 2, like 1 and 3, differ only in the first axis and are blended
      // first.
      picks.offer(std::size_t(2 * u1 + u2), &c, s.distance(c, f));
    }
    if (!picks.full()) continue;
    const Point low = step(pointOf(picks.curve[0]), pointOf(picks.curve[2]), first, s.r);
    const Point high = step(pointOf(picks.curve[1]), pointOf(picks.curve[3]), first, s.r);
    return step(low, high, second, s.r).values;
  }
  return std::nullopt;
}

std::optional<std::vector<unsigned short>> eightCurves(const Search& s, const std::array<double, 3>& f) {
  if (f[0] < 0 || f[1] < 0 || f[2] < 0) return std::nullopt;
  Picks picks(8);
  for (const StoredCurve& c : s.curves) {
    const double d = s.distance(c, f);
    for (int k = 0; k < 8; ++k) {
      bool fits = true;
      for (int axis = 0; axis < 3 && fits; ++axis) {
        // Bit 2 of k stands for speed, bit 1 for circumference, bit 0 for resolution: k = 5 wants
        // speed and resolution at or above the request and circumference at or below. Both sides
        // include the request, so one curve can fill several corners. No bands apply here.
        const bool upper = (k >> (2 - axis)) & 1;
        fits = upper ? c.at[axis] >= s.r.at[axis] : c.at[axis] <= s.r.at[axis];
      }
      if (fits) picks.offer(std::size_t(k), &c, d);
    }
  }
  if (!picks.full()) return std::nullopt;
  std::vector<Point> bySpeed;
  // k and k + 4 differ only in the speed bit. The four results keep the other two bits as their
  // index, which is why 0 pairs with 2 and 1 with 3 next.
  for (int k = 0; k < 4; ++k) bySpeed.push_back(step(pointOf(picks.curve[k]), pointOf(picks.curve[k + 4]), Speed, s.r));
  const Point low = step(bySpeed[0], bySpeed[2], Circumference, s.r);
  const Point high = step(bySpeed[1], bySpeed[3], Circumference, s.r);
  return step(low, high, Resolution, s.r).values;
}

}  // namespace

std::vector<unsigned short> derivedCurve(const std::vector<StoredCurve>& stored, const std::array<double, 3>& factors,
                                         const Request& request) {
  std::vector<StoredCurve> curves;
  for (const StoredCurve& c : stored)
    if (c.hasValues && !c.values.empty()) curves.push_back(c);
  Search s{curves, request, {}};
  // Speed and circumference turn from percent into absolute widths: 5 percent of speed 200 gives
  // 10, so 191 fits and 190 does not.
  s.half = {request.at[Speed] * request.tolerance[Speed] * 0.01,
            request.at[Circumference] * request.tolerance[Circumference] * 0.01, request.tolerance[Resolution]};
  for (auto stage : {oneCurve, twoCurves, fourCurves, eightCurves})
    if (std::optional<std::vector<unsigned short>> found = stage(s, factors)) return std::move(*found);
  VEYRA_THROW(err::NoCurveInBand);
}

std::vector<unsigned short> powerTable(const std::vector<unsigned short>& curve) {
  // The length is passed on as an unsigned short, which limits it to 65535 values.
  if (curve.empty() || curve.size() > 65535 ||
      !CheckCurveForIncrease(curve.data(), static_cast<unsigned short>(curve.size()), 10))
    VEYRA_THROW(err::CurveDoesNotRise);
  std::unique_ptr<unsigned short, void (*)(void*)> table(
      ConvertConstantlyRisingCurve_Fx_To_Fy_toTaskMem(curve.data(), static_cast<unsigned short>(curve.size()),
                                                      static_cast<unsigned short>(kPowerTableDepths)),
      CoTaskMemFree);
  if (!table) VEYRA_THROW(CVeyraException::OutOfMemory);
  // The entries for depths 0 to 30000 are copied into the vector before the holder frees the task
  // memory.
  return {table.get(), table.get() + kPowerTableDepths + 1};
}

}  // namespace veyra::calibration::flexo
