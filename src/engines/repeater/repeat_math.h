#pragma once
// Arithmetic on positions of the endless plane: wrapping into the tile, the repeat column
// of a position and the drop of that column (halves away from zero).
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

// The vertical shift of the repeat column holding file column x.
inline std::int64_t DropOffsetForColumn(std::int64_t x, std::int64_t W, double D) {
  if (W == 0) return 0;
  return static_cast<std::int64_t>(RoundHalfAway(static_cast<double>(FloorDiv(x, W)) * D));
}

// Buffer columns of a zoomed block: which file column and repeat column each one shows.
class ColumnMap {
 public:
  ColumnMap(std::int64_t x0, std::int64_t W, double zx) : W_(W), zx_(zx) {
    const std::int64_t xr = PosMod(x0, W);
    sx_ = static_cast<std::int64_t>(RoundHalfAway(static_cast<double>(xr) * zx));
    while (static_cast<std::int64_t>(std::trunc(static_cast<double>(sx_) / zx)) < xr) ++sx_;
    k0_ = FloorDiv(x0, W);
    period_ = static_cast<std::int64_t>(std::trunc(static_cast<double>(W) * zx));
    if (period_ < 1) period_ = 1;
  }
  std::int64_t fileColumn(std::int64_t k) const {
    const std::int64_t fx = static_cast<std::int64_t>(std::trunc(static_cast<double>(PosMod(sx_ + k, period_)) / zx_));
    return W_ > 0 && fx >= W_ ? W_ - 1 : fx;
  }
  std::int64_t repeatColumn(std::int64_t k) const { return FloorDiv(sx_ + k, period_) + k0_; }
  std::int64_t startColumn() const { return sx_; }
  std::int64_t period() const { return period_; }

 private:
  std::int64_t W_;
  double zx_;
  std::int64_t sx_ = 0, k0_ = 0, period_ = 1;
};

}  // namespace veyra::repeater
