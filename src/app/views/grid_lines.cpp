/*
 * Stores grid lines as unsorted positions, finds and snaps to them by linear search, and fills
 * both axes from either a division count or a distance. Grid's two setters check their input
 * before clearing the old lines, then hand each axis to addEven (fit) or addSpaced (no fit). The
 * in/out arguments are updated to the values used for the lines.
 */
#include "grid_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace veyra::views {

bool GridAxis::move(int pos, int index) {
  // at() throws for a bad index before anything changes; inserting at the same place keeps the
  // other lines' indices.
  if (lines_.at(index) == pos) return false;
  lines_.erase(lines_.begin() + index);
  lines_.insert(lines_.begin() + index, pos);
  return true;
}

void GridAxis::remove(int index) {
  (void)lines_.at(index);
  lines_.erase(lines_.begin() + index);
}

int GridAxis::find(int pos, double zoom) const {
  const auto exact = std::find(lines_.begin(), lines_.end(), pos);
  if (exact != lines_.end()) return int(exact - lines_.begin());
  // Zoom 0.5 gives a tolerance of 10 and zoom 8 gives 1, since 0.625 is raised to the minimum. The
  // distances below use 64 bits because the difference of two ints can overflow.
  const long long t = static_cast<long long>(std::max(5.0 / zoom, 1.0));
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (std::llabs(static_cast<long long>(lines_[i]) - pos) <= t) return int(i);
  return -1;
}

int GridAxis::nearest(int pos) const {
  int best = -1;
  long long bestDistance = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const long long d = std::llabs(static_cast<long long>(lines_[i]) - pos);
    if (best < 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

int snapTolerance(double zoomX) { return static_cast<int>(std::max(24.0 / zoomX, 3.0)); }

int snapToAxis(const GridAxis& axis, int* pos, int tolerance) {
  const int i = axis.nearest(*pos);
  if (i < 0) return 0;
  const int line = axis.lines()[i];
  const long long moved = static_cast<long long>(line) - *pos;
  if (tolerance >= 0 && std::llabs(moved) > tolerance) return 0;
  *pos = line;
  return static_cast<int>(moved);
}

namespace {

// n lines dividing size evenly: trunc(size * i / n), i = 0 .. n - 1.
void addEven(GridAxis& axis, unsigned int size, unsigned int n) {
  // Multiplying before dividing keeps rounding errors from adding up, and 64 bits hold the
  // product: size 100 with n = 3 gives 0, 33, 66.
  for (unsigned int i = 0; i < n; ++i) axis.add(static_cast<int>(std::uint64_t(size) * i / n));
}

// Lines at d * i for i = 0 .. n; with a limit only those below it.
void addSpaced(GridAxis& axis, unsigned int d, unsigned int n, bool limited, std::uint64_t limit) {
  for (std::uint64_t i = 0; i <= n; ++i) {
    const std::uint64_t pos = std::uint64_t(d) * i;
    if (!limited || pos < limit) axis.add(static_cast<int>(pos));
  }
}

}  // namespace

HRESULT Grid::setInRepeats(unsigned int width, unsigned int height, unsigned int nx, unsigned int ny, bool fit,
                           unsigned int* dx, unsigned int* dy) {
  if (nx == 0 || ny == 0 || nx > width || ny > height) return E_INVALIDARG;
  x.clear();
  y.clear();
  if (fit) {
    *dx = width / nx;
    *dy = height / ny;
    addEven(x, width, nx);
    addEven(y, height, ny);
  } else {
    *dx = std::min(*dx, width / nx);
    *dy = std::min(*dy, height / ny);
    // The limit drops a line on the repeat's last pixel or its far edge: width 100 with dx 10 and
    // nx 10 gives 0 to 90. The check above ensures width is at least 1, so the subtraction can't
    // wrap.
    addSpaced(x, *dx, nx, true, std::uint64_t(width) - 1);
    addSpaced(y, *dy, ny, true, std::uint64_t(height) - 1);
  }
  return S_OK;
}

HRESULT Grid::setDistance(unsigned int width, unsigned int height, unsigned int* dx, unsigned int* dy, bool fit,
                          unsigned int* nx, unsigned int* ny) {
  if (*dx == 0 || *dy == 0 || (fit && (*dx > width || *dy > height))) return E_INVALIDARG;
  x.clear();
  y.clear();
  // The count is rounded down first and the distance then widened to match: width 100 with dx 30
  // gives nx 3, dx 33 and lines at 0, 33, 66.
  if (fit) {
    *nx = width / *dx;
    *ny = height / *dy;
    *dx = width / *nx;
    *dy = height / *ny;
    addEven(x, width, *nx);
    addEven(y, height, *ny);
  } else {
    *nx = std::min(*nx, width / *dx);
    *ny = std::min(*ny, height / *dy);
    // Both ends count, so nx + 1 lines result: width 100 with dx 30 and nx limited to 3 gives 0,
    // 30, 60, 90. A distance above the width makes nx 0 and leaves the single line at 0.
    addSpaced(x, *dx, *nx, false, 0);
    addSpaced(y, *dy, *ny, false, 0);
  }
  return S_OK;
}

}  // namespace veyra::views
