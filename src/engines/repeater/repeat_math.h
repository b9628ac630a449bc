#pragma once
// Arithmetic on positions of the endless plane: wrapping into the tile, the repeat column
// (or row) of a position and the drop of that repeat (halves away from zero), all in 64
// bits so that starts near both ends of int32 neither overflow nor lose the repeat.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veyra::repeater {

// v reduced into [0, n); 0 for n = 0.
constexpr std::int64_t PosMod(std::int64_t v, std::int64_t n) {
  if (n == 0) return 0;
  return v >= 0 ? v % n : n - ((-1 - v) % n) - 1;
}

// v / n rounded towards minus infinity; 0 for n = 0.
constexpr std::int64_t FloorDiv(std::int64_t v, std::int64_t n) {
  if (n == 0) return 0;
  return v >= 0 ? v / n : (v + 1) / n - 1;
}

inline double RoundHalfAway(double r) { return r >= 0 ? std::trunc(r + 0.5) : std::trunc(r - 0.5); }

// A double as an integer, truncated or floored, clamped far inside int64 (no cast overflow).
inline std::int64_t ClampedInt(double v) {
  constexpr double kLimit = 4.0e18;
  if (!(v > -kLimit)) return static_cast<std::int64_t>(-kLimit);
  if (v > kLimit) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(v);
}
inline std::int64_t FloorInt(double v) { return ClampedInt(std::floor(v)); }

// x reduced into [0, L) for a finite x and L > 0: the floor remainder, one division however
// far the start lies from the tile.
inline double FloorRemainder(double x, double L) {
  double r = std::fmod(x, L);
  if (r < 0) r += L;
  return r >= L ? 0.0 : r;
}

// The drop of repeat number `repeat` (RoundHalfAway(repeat x D)) taken modulo the period n,
// in [0, n): the line engines see only the position in the tile.
inline std::int64_t DropInTile(std::int64_t repeat, double D, std::int64_t n) {
  if (n == 0 || !std::isfinite(D)) return 0;
  const double drop = RoundHalfAway(static_cast<double>(repeat) * D);
  if (std::fabs(drop) < 4.0e18) return PosMod(static_cast<std::int64_t>(drop), n);
  return PosMod(static_cast<std::int64_t>(std::fmod(drop, static_cast<double>(n))), n);
}

// The vertical shift of the repeat column holding file column x, modulo the tile height H.
inline std::int64_t DropOffsetForColumn(std::int64_t x, std::int64_t W, double D, std::int64_t H) {
  if (W == 0) return 0;
  return DropInTile(FloorDiv(x, W), D, H);
}

// Positions of a zoomed axis of a tile N long from the start x0: position k shows tile index
// `index(k)` of repeat `repeat(k)`; one tile takes trunc(N x z) positions, at least 1.
class ColumnMap {
 public:
  ColumnMap(std::int64_t x0, std::int64_t N, double z) : N_(N), z_(z) {
    const std::int64_t xr = PosMod(x0, N);
    sx_ = ClampedInt(RoundHalfAway(static_cast<double>(xr) * z));
    while (ClampedInt(static_cast<double>(sx_) / z) < xr) ++sx_;
    k0_ = FloorDiv(x0, N);
    period_ = ClampedInt(static_cast<double>(N) * z);
    if (period_ < 1) period_ = 1;
  }
  std::int64_t fileColumn(std::int64_t k) const { return index(k); }
  std::int64_t index(std::int64_t k) const { return indexAt(PosMod(sx_ + k, period_)); }
  // The tile index shown at place m in [0, period) of a repeat.
  std::int64_t indexAt(std::int64_t m) const {
    const std::int64_t fx = ClampedInt(static_cast<double>(m) / z_);
    return N_ > 0 && fx >= N_ ? N_ - 1 : fx;
  }
  std::int64_t repeatColumn(std::int64_t k) const { return repeat(k); }
  std::int64_t repeat(std::int64_t k) const { return FloorDiv(sx_ + k, period_) + k0_; }
  // Positions from k on that stay in the repeat of position k.
  std::int64_t leftInRepeat(std::int64_t k) const { return period_ - PosMod(sx_ + k, period_); }
  std::int64_t startColumn() const { return sx_; }
  std::int64_t period() const { return period_; }

 private:
  std::int64_t N_;
  double z_;
  std::int64_t sx_ = 0, k0_ = 0, period_ = 1;
};

// The positions 0, 1, 2, ... of a map in turn: the place in the repeat and the repeat are
// stepped instead of divided out for each position (a view asks for every column of every
// screen of every tile); the same index and repeat as the map's.
class ColumnSteps {
 public:
  explicit ColumnSteps(const ColumnMap& m) : map_(m), at_(PosMod(m.startColumn(), m.period())), repeat_(m.repeat(0)) {}
  std::int64_t index() const { return map_.indexAt(at_); }
  std::int64_t repeat() const { return repeat_; }
  void next() {
    if (++at_ == map_.period()) at_ = 0, ++repeat_;
  }

 private:
  const ColumnMap& map_;
  std::int64_t at_, repeat_;
};

// An axis without repeat: position k shows index floor((s + k) / z), s the first position
// that shows x0; [first, last) are the positions whose index lies inside [0, N).
class PlainAxis {
 public:
  PlainAxis(std::int64_t x0, std::int64_t N, double z, std::int64_t count) : z_(z) {
    s_ = ClampedInt(RoundHalfAway(static_cast<double>(x0) * z));
    while (FloorInt(static_cast<double>(s_) / z) < x0) ++s_;
    while (first_ < count && index(first_) < 0) ++first_;
    last_ = first_;
    while (last_ < count && index(last_) < N) ++last_;
  }
  // Floor, not truncation: position -1 at a zoom above 1 stays outside the tile.
  std::int64_t index(std::int64_t k) const { return FloorInt(static_cast<double>(s_ + k) / z_); }
  std::int64_t first() const { return first_; }
  std::int64_t last() const { return last_; }

 private:
  double z_;
  std::int64_t s_ = 0, first_ = 0, last_ = 0;
};

// Unzoomed rows y0 .. y0 + height - 1 cut into runs that stay in one repeat row:
// f(first block row, count, repeat row, first tile row).
template <class F>
void forEachTileRowRun(std::int64_t y0, std::int64_t H, std::int64_t height, F&& f) {
  if (H <= 0) return;
  for (std::int64_t i = 0; i < height;) {
    const std::int64_t ty = PosMod(y0 + i, H);
    const std::int64_t n = std::min(H - ty, height - i);
    f(i, n, FloorDiv(y0 + i, H), ty);
    i += n;
  }
}

}  // namespace veyra::repeater
