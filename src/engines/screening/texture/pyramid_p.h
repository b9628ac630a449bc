#pragma once
// The Laplacian pyramid of a square tile in integer arithmetic (Burt and Adelson's scheme):
// the 5-tap generating kernel w = (1/4 - a/2, 1/4, a, 1/4, 1/4 - a/2) scaled by 20 (formed
// as 5 - 10a, 5, 20a, so that an a of a few decimals gives whole taps), each tap's product
// truncated toward zero, the sum divided by 20 (truncating). Reduce and expand run along
// the rows, then along the columns; samples beyond an edge are the edge sample.
#include <cstddef>
#include <vector>

namespace veyra::screening::texture {

struct Kernel {
  double tap[5];
  explicit Kernel(double a) : tap{5.0 - 10.0 * a, 5.0, 20.0 * a, 5.0, 5.0 - 10.0 * a} {}
};

// Sides and offsets of the levels for a tile side s: L halvings of s (x to (x - 1) / 2 + 1)
// until 2 or less; border 2^L; level 0 is s plus the border on both sides.
struct PyramidGeometry {
  int tile = 0;
  int levels = 0;  // L: levels below level 0
  int border = 0;
  std::vector<int> side;            // S_0 .. S_L
  std::vector<std::size_t> offset;  // of each level in a pyramid buffer
  std::size_t total = 0;            // T: S_l^2 summed to the first side of 2 or less
  int top = 0;                      // t: the first side of 4 or less

  static PyramidGeometry of(int tileSide);
};

void reduceLevel(const int* fine, int fineSide, int* coarse, int coarseSide, const Kernel& k);
// Expands the coarse level to the fine side; adds to out when add is set, else writes it.
void expandLevel(const int* coarse, int coarseSide, int* out, int fineSide, const Kernel& k, bool add);

// Level l cross-faded with join along an edge (0 top, 1 bottom, 2 left, 3 right; others do
// nothing), in a band at the border halved once per level: 2 pixels wide up to level 7,
// 1 above; the pixel k of the band's width down to 1 from its inner side weighs the join
// with k * 0.4 / width.
void crossFade(int* level, const int* join, int side, int level_, int border, int edge);

struct PassOptions {
  int mode = 0;
  const char* flags = nullptr;  // by level, 0 finest
  int filterValue = 0;
  int edge1 = -1, edge2 = -1;
  bool secondJoin = false;
};

}  // namespace veyra::screening::texture
