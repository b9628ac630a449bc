// The equal-circle cell: the rotated lattice spanned by (a, b) and (-b, a) in cell pixels,
// repeated on the smallest square found, with one elliptic dot per lattice point.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cells_p.h"
#include "engines/screening/error_numbers.h"
#include "geometry/areas/large_allocator.h"
#include "raster_maths_p.h"

namespace veyra::screening {

namespace {
// Beyond these the cell would take more than the hexagon super-cell, or its build
// (4n)^2 positions per angle step: refused as a period that does not fit.
constexpr std::int64_t kMostSide = 4212;
// At 64 the build tries 256 * 256 = 65536 lattice positions for each angle step.
constexpr std::int64_t kMostMultiple = 64;
}  // namespace

// Rounds the wanted period to whole pixels and finds the square on which that lattice repeats. At
// resolution 100, raster size 50 and 45 degrees the period is 20 pixels, so a = b = 14, n = 1 and
// the side is 28.
EqualCircleCell::Lattice EqualCircleCell::latticeFor(double angle, double resX, double resY, double rasterSize) {
  const double A = kPi / 2 - angle * kPi / 180;
  Lattice l{};
  l.a = roundR(std::cos(A) * resX * 10 / rasterSize);
  l.b = roundR(std::sin(A) * resY * 10 / rasterSize);
  if (l.a == 0 && l.b == 0) VEYRA_THROW(err::RasterPeriodTooLarge);  // below half a pixel
  if (l.a == 0) {
    // An upright lattice would repeat after b pixels already; small periods are multiplied to come
    // near 256: b = 20 gives n = 12 and a side of 240.
    const std::int64_t t = l.b > 256 ? l.b : 256;
    l.n = t / l.b;
    l.side = l.b * l.n;
  } else if (l.b == 0) {
    l.n = 1;
    l.side = l.a;
  } else {
    const std::int64_t p = std::max<std::int64_t>(l.a, 1), q = std::max<std::int64_t>(l.b, 1);
    const bool wide = p > q;
    const std::int64_t big = wide ? p : q, small = wide ? q : p;
    std::int64_t s = big;
    l.n = big / small;
    if (big % small != 0) {
      // Looks for the first multiple of the larger component that the smaller divides: 6 and 4
      // stop at s = 12 with n = 3, and the side becomes 52 * 3 / 6 = 26. If the loop runs out, n
      // is at least 1000 and the check below refuses it.
      for (int t = 1; t < 1000;) {
        ++t;
        s += big;
        l.n = s / small;
        if (s % small == 0) break;
      }
    }
    const double len = std::sqrt(static_cast<double>(p * p + q * q)), phi = std::atan2(q, p);
    l.side = roundR(len * l.n / (wide ? std::cos(phi) : std::sin(phi)));
  }
  if (l.n < 1 || l.side < 1 || l.side > kMostSide || l.n > kMostMultiple) VEYRA_THROW(err::RasterPeriodTooLarge);
  return l;
}

EqualCircleCell::EqualCircleCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info)
    : SimpleDotStrategy(owner, errors, info, 1, 1),
      lattice_(latticeFor(info.dbRasterAngle, info.dbResX, info.dbResY, info.dbRasterSize)) {
  const auto side = static_cast<unsigned int>(lattice_.side);
  if (lattice_.a == 0) {
    info_.dbRasterSize = 10 / (lattice_.b / info_.dbResX);
    info_.dbRasterAngle = 0;
  } else if (lattice_.b == 0) {
    info_.dbRasterSize = 10 / (lattice_.a / info_.dbResY);
    info_.dbRasterAngle = 90;
  } else {
    const double A = kPi / 2 - info_.dbRasterAngle * kPi / 180;
    if (A != 0) info_.dbRasterAngle = 90 - std::atan2(lattice_.b, lattice_.a) * 180 / kPi;
    info_.dbRasterSize =
        10 / (std::sqrt(static_cast<double>(lattice_.a * lattice_.a + lattice_.b * lattice_.b)) / info_.dbResX);
  }
  replaceCell(side, side);
  rowCopy_ = true;
}

// Grows an ellipse from the cell's centre and numbers positions in the order it reaches them. The
// same sample is applied at every lattice shift that falls inside the cell, so all dots grow
// together.
bool EqualCircleCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  const std::int64_t W = W_, H = H_, a = lattice_.a, b = lattice_.b, n = lattice_.n;
  const double k = info_.dbFormFactor * 0.01;
  // The visit number of each position, 0 while unvisited: numbers may pass 16 bits before
  // they are scaled.
  auto& allocator = veyra::areas::largeAllocator();
  const std::unique_ptr<std::uint32_t, void (*)(std::uint32_t*)> order(
      static_cast<std::uint32_t*>(allocator.Allocate(cell_->entries() * sizeof(std::uint32_t))),
      [](std::uint32_t* p) { veyra::areas::largeAllocator().Free(p); });
  std::uint32_t* visit = order.get();
  std::fill(visit, visit + cell_->entries(), 0u);
  std::uint64_t counter = 0, assigned = 0;
  // Past this radius every ellipse has crossed the whole cell.
  const double lastRadius = 2.0 * static_cast<double>(W + H) / std::min(1.0, k) + 1;
  for (double r = 0.25; r <= lastRadius; r += 0.25) {
    // The arc between samples is a sixteenth of a pixel at form factor 100, whatever the radius.
    const double step = 1 / (16 * r);
    for (double alpha = 0; alpha < 2 * kPi; alpha += step) {
      const std::int64_t X = roundRA(W / 2.0 + r * std::cos(alpha)), Y = roundRA(H / 2.0 + r * std::sin(alpha) * k);
      bool any = false;
      for (std::int64_t i = -2 * n; i < 2 * n; ++i) {
        for (std::int64_t j = -2 * n; j < 2 * n; ++j) {
          const std::int64_t column = X + j * a - i * b, row = Y + j * b + i * a;
          if (column < 0 || column >= W || row < 0 || row >= H) continue;
          const auto index = static_cast<std::size_t>(row * W + column);
          if (visit[index]) continue;
          // Stored one higher than the counter, because 0 means unvisited.
          visit[index] = static_cast<std::uint32_t>(counter + 1);
          ++assigned;
          any = true;
        }
      }
      // Advances once per sample, not per position, so equivalent positions of all dots share a
      // number.
      if (any) ++counter;
    }
    if (assigned >= cell_->entries()) break;
  }
  std::uint16_t* d = cell_->data();
  // Scales the numbers into 0 to 4093: of 400 steps the first gives 0, the 201st 2047 and the last
  // 4083. The maximum with 1 avoids a division by zero, and the 64-bit product cannot overflow.
  const std::uint64_t top = std::max<std::uint64_t>(counter, 1);
  for (std::size_t i = 0; i < cell_->entries(); ++i)
    d[i] = static_cast<std::uint16_t>(visit[i] ? std::uint64_t{visit[i] - 1} * 4094 / top : 0);
  cell_->finish();
  return true;
}

// The lattice has to travel with the dot, since BuildCell on the copy reads it. The cast is
// unchecked: copyDotTo must hand back an EqualCircleCell.
void EqualCircleCell::CopyTo(IRaster2Applier* target, char share) {
  auto& t = static_cast<EqualCircleCell&>(copyDotTo(target, share != 0));
  t.lattice_ = lattice_;
}

}  // namespace veyra::screening
