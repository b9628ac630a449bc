// The walk of the line tracer: every segment is stepped along its longer axis with two
// double additions per step; spaced tracing compares squared distances and carries the
// distance left after the last dab into the next segment and the next call.
#include "line_tracer_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "error_numbers.h"
#include "platform/class_table.h"

namespace veyra::soft_strokes {

namespace {

struct Point {
  double x = 0, y = 0;
};

// Half away from zero, then toward zero.
int roundFP(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

double dist2(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The two values a position carries (opacity and size, or fade and taper).
struct Values {
  // 1023 is full scale, and what each position carries when Do gets no pressure values.
  int a = 1023, b = 1023;
};

// What differs between Do and DoForFading.
struct Style {
  bool fading = false;
  // Do with pressure values: the spacing shrinks with the size pressure.
  bool sizeSpacing = false;
  // A size pressure z becomes z * sizeRange / 1023 + minSize, so 0 maps to minSize and 1023 to
  // 1023.
  unsigned int minSize = 0, sizeRange = 1023;
};

// One call's walk along the polygon. run reads the points in order, segment reports the positions
// between two of them, and finish deals with the very last point. For spaced tracing each segment
// reads the carried distance from *traced_ and writes it back at its end, which is how it passes
// from segment to segment and on to the next call.
class Walk {
 public:
  Walk(ICoordPolygon* polygon, ICoordPair* pair, bool closed, unsigned int distance, double* traced, ILineTracerCB* cb,
       const Style& style)
      : polygon_(polygon), pair_(pair), closed_(closed), d_(distance), traced_(traced), cb_(cb), style_(style) {}

  int pointCount() {
    int n = 0;
    VEYRA_CHECK(polygon_->GetNrOfPoints(&n), polygon_);
    return n;
  }

  // valuesAt(index, endPoint, segments) gives the values at a segment's end point.
  template <class ValuesAt>
  void run(int points, ValuesAt&& valuesAt) {
    // Fewer than two points report nothing and leave *traced_ as it was.
    if (points <= 1) return;
    const bool progress = cb_->IsProgressUpdateUsed() != 0;
    int lastPercent = 0;
    Point cur = point(0);
    // A closed polygon gets one more segment, back to point 0: three points give n = 4 and end
    // points 1, 2, 0.
    const int n = closed_ ? points + 1 : points;
    Values v = valuesAt(0, 0, n);
    std::int64_t lastD = 0;
    for (int index = 1; index < n; ++index) {
      const int end = (closed_ && index == n - 1) ? 0 : index;
      const Point prev = cur;
      cur = point(end);
      const Values vPrev = v;
      v = valuesAt(index, end, n);
      if (progress) {
        // n is at least 2 here, so the divisor is not zero. With n = 4 the percentages are 33, 66
        // and 100; on long polygons a repeated percentage is not sent again.
        const int pct = static_cast<int>(static_cast<std::int64_t>(index) * 100 / (n - 1));
        if (pct != lastPercent) {
          cb_->UpdateProgress(pct);
          lastPercent = pct;
        }
      }
      lastD = segment(prev, cur, vPrev, v, index);
    }
    finish(cur, v, n, lastD);
  }

 private:
  Point point(int index) {
    VEYRA_CHECK(polygon_->GetPoint(index, pair_), polygon_);
    int x = 0, y = 0;
    VEYRA_CHECK(pair_->GetFP(&x, &y), pair_);
    return {static_cast<double>(x), static_cast<double>(y)};
  }

  void report(Point p, Values v, bool last, int nr) {
    const auto x = roundFP(p.x), y = roundFP(p.y);
    const auto a = static_cast<unsigned short>(v.a), b = static_cast<unsigned short>(v.b);
    if (style_.fading)
      cb_->NewPositionForFading(x, y, a, b, last ? 1 : 0, nr);
    else
      cb_->NewPosition(x, y, a, b, last ? 1 : 0, nr);
  }

  unsigned int spacing(int size) const {
    if (!style_.sizeSpacing) return d_;
    const auto z = static_cast<unsigned int>(static_cast<unsigned short>(size));
    // With a minimum of 50 percent minSize is 511, so for d_ = 20 the spacing runs from 9 at size
    // pressure 0 to 20 at 1023. It can reach 0, and then every step qualifies for a dab.
    return static_cast<unsigned int>((static_cast<std::uint64_t>(z * style_.sizeRange / 1023 + style_.minSize) * d_) /
                                     1023);
  }

  // Returns the segment's step count.
  std::int64_t segment(Point prev, Point cur, Values from, Values to, int index) {
    const auto dx = static_cast<std::int64_t>(std::llabs(static_cast<long long>(cur.x - prev.x)));
    const auto dy = static_cast<std::int64_t>(std::llabs(static_cast<long long>(cur.y - prev.y)));
    // Counting along the longer axis moves that axis one whole pixel per step: dx = 10 and dy = 4
    // give 10 steps of (1, 0.4).
    const std::int64_t steps = std::max(dx, dy);
    const bool spaced = d_ >= 2;
    if (spaced) {
      lastDrawn_ = prev;
      const double t = spacing(from.b);
      // Distance already covered shortens the way to the first dab. With spacing 10 and 4 carried
      // the threshold is 6 * 6 = 36, so the dab comes 6 pixels in. Without the minimum, a carry
      // larger than the spacing would make the difference negative and its square a false
      // threshold.
      carried_ = std::min(t, *traced_);
      threshold2_ = (t - carried_) * (t - carried_);
    }
    // Two equal points give no steps; skipping them avoids a division by zero.
    if (steps > 0) {
      const double sx = (cur.x > prev.x ? 1.0 : -1.0) * static_cast<double>(dx) / static_cast<double>(steps);
      const double sy = (cur.y > prev.y ? 1.0 : -1.0) * static_cast<double>(dy) / static_cast<double>(steps);
      // Do's pressures are signed 16-bit differences; fading's run one step ahead.
      const std::int64_t dA = style_.fading ? to.a - from.a : static_cast<short>(to.a - from.a);
      const std::int64_t dB = style_.fading ? to.b - from.b : static_cast<short>(to.b - from.b);
      // From 0 to 100 in 4 steps, Do reports 0, 25, 50, 75 and fading reports 25, 50, 75, 100.
      const std::int64_t ahead = style_.fading ? 1 : 0;
      Point p = prev;
      // The end point is left out, as it is the next segment's start or is handled by finish;
      // otherwise joints would be visited twice.
      for (std::int64_t i = 0; i < steps; ++i) {
        const Values vi{static_cast<int>(from.a + dA * (i + ahead) / steps),
                        static_cast<int>(from.b + dB * (i + ahead) / steps)};
        if (!spaced) {
          report(p, vi, false, index);
        } else if (dist2(p, lastDrawn_) >= threshold2_) {
          // From here the full spacing applies, taken at this dab's own size. The carry is spent
          // and must be cleared, or the sum at the segment's end would count it again.
          const double t = spacing(vi.b);
          threshold2_ = t * t;
          carried_ = 0;
          lastDrawn_ = p;
          // The last flag is judged against the end of this segment, so it can also be set before
          // the polygon's final segment.
          report(p, vi, dist2(cur, p) <= threshold2_, index);
        }
        p.x += sx;
        p.y += sy;
      }
    }
    // If no dab was drawn, lastDrawn_ is still the segment's start and carried_ still counts: 4
    // carried plus a segment 3 long leaves 7.
    if (spaced) *traced_ = std::sqrt(dist2(cur, lastDrawn_)) + carried_;
    return steps;
  }

  void finish(Point cur, Values v, int n, std::int64_t lastD) {
    // Unspaced tracing still owes the end point, since segment stops one step short. A final
    // segment without steps reports its point whatever the distance. The number passed is n, one
    // above the last segment's index.
    if (d_ < 2 || lastD == 0) {
      report(cur, v, true, n);
      return;
    }
    // In spaced tracing the end point gets a dab only if the current spacing has been covered.
    // That dab resets the carry, so the next call starts with a full spacing; otherwise the
    // distance written by segment stands.
    if (dist2(cur, lastDrawn_) < threshold2_) return;
    report(cur, v, true, n);
    *traced_ = 0;
  }

  ICoordPolygon* polygon_;
  ICoordPair* pair_;
  bool closed_;
  unsigned int d_;
  double* traced_;
  ILineTracerCB* cb_;
  Style style_;
  Point lastDrawn_;
  double carried_ = 0, threshold2_ = 0;
};

void requireCommon(ICoordPolygon* polygon, unsigned int distance, const double* traced, ILineTracerCB* cb) {
  VEYRA_REQUIRE_IN(polygon);
  VEYRA_REQUIRE_IN(cb);
  // Below 2 the walk does not touch the traced distance, so null is accepted there.
  if (distance >= 2) VEYRA_REQUIRE_IN(traced);
}

// Percent to the 0 to 1023 scale, rounded down: 50 gives 511 and 100 gives 1023.
int percentValue(unsigned int percent) { return static_cast<int>(std::trunc(percent * 1023.0 * 0.01)); }

}  // namespace

CLineTracer::CLineTracer() try { pair_ = createInstance<ICoordPair>(CLSID_CoordPair); }
VEYRA_CTOR_CATCH

HRESULT CLineTracer::Do(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp, unsigned int u_uiDrawDistance,
                        double* u_pdbTracedDistance, unsigned int u_uiMinCursorPercent,
                        unsigned short* u_pusPressureValuesForOpacity, unsigned short* u_pusPressureValuesForSize,
                        unsigned int u_uiNrOfPressureValues, ILineTracerCB* u_pLineTraceCallback) {
  VEYRA_COM_TRY
  requireCommon(u_pCoordPolygon, u_uiDrawDistance, u_pdbTracedDistance, u_pLineTraceCallback);
  const bool pressures = u_uiNrOfPressureValues != 0;
  if (pressures) {
    VEYRA_REQUIRE_IN(u_pusPressureValuesForOpacity);
    VEYRA_REQUIRE_IN(u_pusPressureValuesForSize);
  }
  Style style;
  style.sizeSpacing = pressures;
  // The clamp to 100 keeps sizeRange from wrapping below zero; 25 percent gives minSize 255 and
  // sizeRange 768.
  style.minSize = std::min(u_uiMinCursorPercent, 100u) * 1023 / 100;
  style.sizeRange = 1023 - style.minSize;
  Walk walk(u_pCoordPolygon, pair_.Get(), u_ePolyTyp == PolygonType_Closed, u_uiDrawDistance, u_pdbTracedDistance,
            u_pLineTraceCallback, style);
  const int points = walk.pointCount();
  // One value per point: a shorter array would be read past its end.
  if (pressures && points > 1 && u_uiNrOfPressureValues < static_cast<unsigned int>(points))
    VEYRA_THROW(err::ValueOutOfKind);
  // The arrays are indexed by end, not by index: on the closing segment index equals the point
  // count, one past the required length, while end is 0.
  walk.run(points, [&](int, int end, int) {
    if (!pressures) return Values{};
    return Values{u_pusPressureValuesForOpacity[end], u_pusPressureValuesForSize[end]};
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CLineTracer::DoForFading(ICoordPolygon* u_pCoordPolygon, _EPolygonType u_ePolyTyp,
                                 unsigned int u_uiDrawDistance, double* u_pdbTracedDistance,
                                 unsigned int u_uiStartCursorPercent, unsigned int u_uiEndCursorPercent,
                                 unsigned int u_uiFadeFrom, unsigned int u_uiFadeTo,
                                 ILineTracerCB* u_pLineTraceCallback) {
  VEYRA_COM_TRY
  requireCommon(u_pCoordPolygon, u_uiDrawDistance, u_pdbTracedDistance, u_pLineTraceCallback);
  Style style;
  style.fading = true;
  const bool closed = u_ePolyTyp == PolygonType_Closed;
  Walk walk(u_pCoordPolygon, pair_.Get(), closed, u_uiDrawDistance, u_pdbTracedDistance, u_pLineTraceCallback, style);
  const Values start{percentValue(u_uiFadeFrom), percentValue(u_uiStartCursorPercent)};
  const Values end{percentValue(u_uiFadeTo), percentValue(u_uiEndCursorPercent)};
  // Values are spread evenly over the segments by number, not by length. An open polygon of 5
  // points reaches 1/4, 1/2, 3/4 and then the end values. A closed one returns to the start values
  // on its closing segment, so the joint shows no jump.
  walk.run(walk.pointCount(), [&](int index, int, int n) {
    if (index == 0 || (closed && index == n - 1)) return start;
    const std::int64_t k = index, segments = n - 1;
    return Values{static_cast<int>(start.a + (end.a - start.a) * k / segments),
                  static_cast<int>(start.b + (end.b - start.b) * k / segments)};
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::soft_strokes

using veyra::soft_strokes::CLineTracer;
VEYRA_REGISTER_CLASS(CLineTracer, "{E3E3CC39-47D2-47D4-8AAF-6FA9C5BA1FE3}", "Zonecraft.LineTracer.1",
                     "Zonecraft.LineTrace", "")
