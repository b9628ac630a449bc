// The hexagon super-cell: 19 x 11 tiles of four hexagon centres each, so that the
// hexagonal lattice repeats on a square cell.
#include <algorithm>
#include <cmath>

#include "cells_p.h"
#include "raster_maths_p.h"

namespace veyra::screening {

namespace {
constexpr std::uint32_t kRadius = 128;
constexpr int kTilesX = 19, kTilesY = 11;
const double kTileWidth = 256 * std::cos(kPi / 6);
const unsigned int kSide = static_cast<unsigned int>(roundR(kTileWidth * kTilesX));  // 4212
const double kTileHeight = kSide / static_cast<double>(kTilesY);

// The hexagonal norm: the projection on the nearest of the directions 0, 60, 120 ... degrees.
double hexagonDistance(double dx, double dy) {
  const double rho = std::sqrt(dx * dx + dy * dy);
  const double phi = std::atan2(dy, dx) - 2 * kPi;
  const auto n = static_cast<std::int64_t>(phi * 6 / kPi);
  const double s = 2 * std::floor(n / 2.0);
  return rho * std::cos(phi - s * kPi / 6);
}
}  // namespace

HexagonCell::HexagonCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info, bool round)
    : DotStrategy(owner, errors, info, 1, 1), round_(round) {
  replaceCell(kSide, kSide);
  // The super-cell spans fifteen average hexagon periods.
  info_.dbRasterSize /= (kTilesX + kTilesY) * 0.5;
}

bool HexagonCell::BuildCell() {
  if (!cell_) return false;
  cell_->clear();
  const double R = kRadius, SX = kTileWidth, SY = kTileHeight;
  const double centres[4][2] = {{SX / 2, R / 2}, {0, SY - R}, {SX, SY - R}, {SX / 2, SY + R / 2}};
  const auto rows = static_cast<std::int64_t>(SY + 1.5), columns = static_cast<std::int64_t>(SX + 1.5);
  const std::size_t entries = cell_->entries();
  std::uint16_t* cell = cell_->data();
  const double scale = round_ ? 4094 / R : 4094 / (R * std::cos(kPi / 6));
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < columns; ++j) {
      double d = R;
      for (const auto& c : centres) {
        const double dx = c[0] - j, dy = c[1] - i;
        d = std::min(d, round_ ? std::sqrt(dx * dx + dy * dy) : hexagonDistance(dx, dy));
      }
      const double value = d * scale;
      for (int u = 0; u < kTilesY; ++u) {
        for (int k = 0; k < kTilesX; ++k) {
          const std::int64_t row = roundR(u * SY) + i, column = roundR(k * SX) + j;
          const auto index = static_cast<std::size_t>(row * kSide + column);
          if (index >= entries) continue;  // a column past the edge continues on the next row
          if (round_)
            cell[index] = static_cast<std::uint16_t>(std::max<double>(cell[index], value));
          else
            cell[index] = static_cast<std::uint16_t>(std::min(4094.0, std::floor(value)));
        }
      }
    }
  }
  cell_->finish();
  return true;
}

void HexagonCell::CopyTo(IRaster2Applier* target, char share) {
  auto& t = static_cast<HexagonCell&>(copyDotTo(target, share != 0));
  t.round_ = round_;
}

}  // namespace veyra::screening
