// The polar fills: positions numbered along circles swept at fixed angle steps.
#include <cmath>

#include "cells_p.h"
#include "raster_maths_p.h"

namespace veyra::screening {

namespace {
constexpr double kCircleAngleStep = 0.002039995229603762;      // 2 pi / 3080
constexpr double kRoundChessAngleStep = 0.005817764173314432;  // 2 pi / 1080
}  // namespace

bool CircleCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  const std::int64_t W = W_, H = H_;
  const double c = static_cast<double>(W / 2);
  const double radiusStep = std::sqrt(2.0) / 4, last = W * std::sqrt(2.0) / 2;
  std::uint32_t n = 0;  // 0 also marks a free entry, so the centre is numbered twice
  for (double r = 0; r <= last; r += radiusStep) {
    for (double alpha = 0; alpha < 2 * kPi; alpha += kCircleAngleStep) {
      const std::int64_t X = roundR(c + r * std::cos(alpha)), Y = roundR(c + r * std::sin(alpha));
      if (X < 0 || X >= W || Y < 0 || Y >= H) continue;
      std::uint16_t& e = cell_->at(static_cast<std::size_t>(Y), static_cast<std::size_t>(X));
      if (e == 0) e = static_cast<std::uint16_t>(std::min<std::uint32_t>(n++, 65535));
    }
  }
  // Scaled to 0..4094; n never passes the entry count plus one, so the product fits.
  std::uint16_t* d = cell_->data();
  for (std::size_t i = 0; i < static_cast<std::size_t>(W * W) && i < cell_->entries(); ++i)
    d[i] = static_cast<std::uint16_t>(std::uint64_t{d[i]} * 4094 / (n ? n : 1));
  cell_->finish();
  return true;
}

bool RoundChessCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  const std::int64_t W = W_, H = H_;
  // The diamond around the cell centre.
  const std::int64_t o = static_cast<std::int64_t>((W + 1) * -0.5);
  std::int64_t w = 1, d = 1;
  bool widestRepeated = false;
  for (std::int64_t y = 0; y < W && y < H; ++y) {
    for (std::int64_t x = -(w / 2) - o, end = x + w; x < end; ++x)
      if (x >= 0 && x < W) cell_->at(static_cast<std::size_t>(y), static_cast<std::size_t>(x)) = 4094;
    if (w + 2 > W) {
      d = (W % 2 == 0 && !widestRepeated) ? 0 : -1;
      widestRepeated = true;
    }
    w += 2 * d;
  }
  // Numbered from outside in; the half-cell-shifted image counts down toward the corners.
  const double A = 2047.5 / static_cast<double>(W + W * W / 2);
  const double c = static_cast<double>(W / 2);
  const double radiusStep = std::sqrt(2.0) / 4;
  double f = 0;
  for (double r = static_cast<double>(W / 2 + 1); r >= 0; r -= radiusStep) {
    for (double alpha = 0; alpha < 2 * kPi; alpha += kRoundChessAngleStep) {
      const std::int64_t X = roundR(c + r * std::cos(alpha)), Y = roundR(c + r * std::sin(alpha));
      if (X < 0 || X >= W || Y < 0 || Y >= H) continue;
      std::uint16_t& e = cell_->at(static_cast<std::size_t>(Y), static_cast<std::size_t>(X));
      if (e != 4094) continue;
      e = static_cast<std::uint16_t>(f * A + 2047.5);
      cell_->at(static_cast<std::size_t>(modN(Y + W / 2, W)), static_cast<std::size_t>(modN(X + W / 2, W))) =
          static_cast<std::uint16_t>(roundR(2047 - f * A));
      f += 1;
    }
  }
  cell_->finish();
  return true;
}

}  // namespace veyra::screening
