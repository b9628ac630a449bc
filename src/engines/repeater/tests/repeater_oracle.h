#pragma once
// What each pixel of a block shows, computed from the definitions one pixel at a time in
// 64 bits: the zoomed axis of a repeat (each tile trunc(N x z) positions long, the first
// position the first that shows the start), the side drop (columns of tiles shift down),
// the head drop (rows of tiles shift right) and no drop (nothing outside the tile).
#include <cmath>
#include <cstdint>

#include "framework/interfaces/pixmap.h"

namespace veyra::test::repeater {

inline std::int64_t oPosMod(std::int64_t v, std::int64_t n) { return ((v % n) + n) % n; }
inline std::int64_t oFloorDiv(std::int64_t v, std::int64_t n) { return (v - oPosMod(v, n)) / n; }
inline std::int64_t oRound(double r) {
  return static_cast<std::int64_t>(r >= 0 ? std::floor(r + 0.5) : std::ceil(r - 0.5));
}

struct AxisPos {
  std::int64_t index, repeat;
};

// Position i of a zoomed axis of tile length N from `start`.
inline AxisPos repeatAxis(std::int64_t start, std::int64_t N, double z, std::int64_t i) {
  const std::int64_t within = oPosMod(start, N);
  std::int64_t s = 0;
  while (static_cast<std::int64_t>(std::trunc(static_cast<double>(s) / z)) < within) ++s;
  std::int64_t P = static_cast<std::int64_t>(std::trunc(static_cast<double>(N) * z));
  if (P < 1) P = 1;
  const std::int64_t t = s + i;
  return {static_cast<std::int64_t>(std::trunc(static_cast<double>(oPosMod(t, P)) / z)),
          oFloorDiv(t, P) + oFloorDiv(start, N)};
}

// Position i of an axis without repeat: the index it shows, unbounded.
inline std::int64_t plainAxis(std::int64_t start, double z, std::int64_t i) {
  std::int64_t s = static_cast<std::int64_t>(std::floor(static_cast<double>(start) * z)) - 3;
  while (static_cast<std::int64_t>(std::floor(static_cast<double>(s) / z)) < start) ++s;
  return static_cast<std::int64_t>(std::floor(static_cast<double>(s + i) / z));
}

struct Plane {
  std::int64_t W, H;
  double D;  // the drop in pixels
  _EDropKind kind;
};

struct TilePixel {
  bool inside;
  std::int64_t x, y;
};

// The tile pixel that block column k, row i shows for a block at (x0, y0).
inline TilePixel oracle(const Plane& p, std::int64_t x0, std::int64_t y0, double zx, double zy, std::int64_t k,
                        std::int64_t i) {
  if (p.kind == DropKind_None) {
    const std::int64_t x = plainAxis(x0, zx, k), y = plainAxis(y0, zy, i);
    return {x >= 0 && x < p.W && y >= 0 && y < p.H, x, y};
  }
  const AxisPos col = repeatAxis(x0, p.W, zx, k), row = repeatAxis(y0, p.H, zy, i);
  if (p.kind == DropKind_Side)
    return {true, col.index, oPosMod(row.index - oRound(static_cast<double>(col.repeat) * p.D), p.H)};
  return {true, oPosMod(col.index - oRound(static_cast<double>(row.repeat) * p.D), p.W), row.index};
}

// The plane pixel (x, y) unzoomed: where a write of it lands in the tile.
inline TilePixel planeToTile(const Plane& p, std::int64_t x, std::int64_t y) { return oracle(p, x, y, 1, 1, 0, 0); }

}  // namespace veyra::test::repeater
