/*
 * Computes the level layout of a tile's pyramid and the integer steps between levels.
 * PyramidGeometry::of sets sides and offsets; reduceLevel shrinks a level into the next and
 * expandLevel brings it back to the finer side, each filling a scratch array along the rows before
 * running down the columns. crossFade blends a thin band of one level with the same level of
 * another pyramid. The functions keep no state, so the caller must pass sides that match the
 * layout.
 */
#include <algorithm>
#include <cstdint>
#include <new>

#include "pyramid_p.h"

namespace veyra::screening::texture {

namespace {

int clampIndex(int i, int n) { return std::clamp(i, 0, n - 1); }

int product(double tap, int v) { return static_cast<int>(tap * v); }

// One dimension of reduce: output m weighs the inputs around 2m.
int reduced(const int* in, std::ptrdiff_t stride, int n, int m, const Kernel& k) {
  // The taps sum to 20, so flat areas keep their value: with a = 0.4 they are 1, 5, 8, 5, 1, and a
  // constant 100 gives 2000 / 20 = 100. Output 0 reads inputs 0, 0, 0, 1, 2.
  long long sum = 0;
  for (int t = 0; t < 5; ++t) sum += product(k.tap[t], in[clampIndex(2 * m + t - 2, n) * stride]);
  return static_cast<int>(sum / 20);
}

// One dimension of expand: fine sample x from the coarse samples (x - d) / 2 of even x - d,
// with the taps doubled.
int expanded(const int* in, std::ptrdiff_t stride, int n, int x, const Kernel& k) {
  long long sum = 0;
  for (int t = 0; t < 5; ++t) {
    const int d = x - (t - 2);
    // Even x uses the outer and middle taps, odd x the two 5s; doubled, either set sums to 20. At
    // x = 0 the indexes are 1, 0 and -1, the last clamped to 0.
    if (d % 2 != 0) continue;
    sum += product(2.0 * k.tap[t], in[clampIndex(d / 2, n) * stride]);
  }
  return static_cast<int>(sum / 20);
}

}  // namespace

PyramidGeometry PyramidGeometry::of(int tileSide) {
  // Larger sides would overflow the padded side; no machine holds their pyramids anyway.
  if (tileSide <= 0 || tileSide > (1 << 28)) throw std::bad_alloc();
  PyramidGeometry g;
  g.tile = tileSide;
  for (int x = tileSide; x > 2; x = (x - 1) / 2 + 1) ++g.levels;
  g.border = 1 << g.levels;
  int s = tileSide + 2 * g.border;
  // Summing goes on below level L until the side is 2 or less, though only levels 0 to L get an
  // offset. Tile 3 has L = 1, border 2, sides 7 and 4, offsets 0 and 49, and a total of 49 + 16 +
  // 4 = 69.
  for (int l = 0;; ++l, s = (s - 1) / 2 + 1) {
    if (l <= g.levels) {
      g.offset.push_back(g.total);
      g.side.push_back(s);
    }
    if (g.top == 0 && s <= 4) g.top = s;
    g.total += static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
    if (s <= 2 && l >= g.levels) break;
  }
  if (g.top == 0) g.top = g.side.back();
  return g;
}

void reduceLevel(const int* fine, int fineSide, int* coarse, int coarseSide, const Kernel& k) {
  std::vector<int> rows(static_cast<std::size_t>(fineSide) * coarseSide);
  for (int r = 0; r < fineSide; ++r)
    for (int m = 0; m < coarseSide; ++m)
      rows[static_cast<std::size_t>(r) * coarseSide + m] =
          reduced(fine + static_cast<std::size_t>(r) * fineSide, 1, fineSide, m, k);
  for (int m = 0; m < coarseSide; ++m)
    for (int c = 0; c < coarseSide; ++c)
      coarse[static_cast<std::size_t>(m) * coarseSide + c] = reduced(rows.data() + c, coarseSide, fineSide, m, k);
}

void expandLevel(const int* coarse, int coarseSide, int* out, int fineSide, const Kernel& k, bool add) {
  std::vector<int> rows(static_cast<std::size_t>(coarseSide) * fineSide);
  for (int r = 0; r < coarseSide; ++r)
    for (int x = 0; x < fineSide; ++x)
      rows[static_cast<std::size_t>(r) * fineSide + x] =
          expanded(coarse + static_cast<std::size_t>(r) * coarseSide, 1, coarseSide, x, k);
  for (int y = 0; y < fineSide; ++y)
    for (int x = 0; x < fineSide; ++x) {
      const int v = expanded(rows.data() + x, fineSide, coarseSide, y, k);
      int& o = out[static_cast<std::size_t>(y) * fineSide + x];
      o = add ? o + v : v;
    }
}

void crossFade(int* level, const int* join, int side, int level_, int border, int edge) {
  if (edge < 0 || edge > 3) return;
  const int offset = border >> level_;
  const int width = level_ <= 7 ? 2 : 1;
  for (int k = width; k >= 1; --k) {
    const int band = offset + (width - k);
    if (band >= side) continue;
    const double w = k * (0.4 / width);
    for (int i = 0; i < side; ++i) {
      int row = 0, col = 0;
      switch (edge) {
        case 0: row = band, col = i; break;
        case 1: row = side - 1 - band, col = i; break;
        case 2: row = i, col = band; break;
        default: row = i, col = side - 1 - band; break;
      }
      const std::size_t at = static_cast<std::size_t>(row) * side + col;
      level[at] = static_cast<int>((1.0 - w) * level[at] + w * join[at]);
    }
  }
}

}  // namespace veyra::screening::texture
