#pragma once
// The grid of a view: vertical lines at file X positions and horizontal lines at file Y
// positions, in insertion order, and how input snaps onto them.
#include <vector>

#include "platform/hresult.h"

namespace veyra::views {

// The grid lines of one direction.
class GridAxis {
 public:
  const std::vector<int>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  void add(int pos) { lines_.push_back(pos); }
  // Replaces the line at index (which must exist) with pos; false when it already was pos.
  bool move(int pos, int index);
  void remove(int index);
  void clear() { lines_.clear(); }

  // The first line equal to pos, else the first within trunc(max(5 / zoom, 1)); -1 for none.
  int find(int pos, double zoom) const;
  // The line nearest to pos (the first of equally near ones); -1 for an empty list.
  int nearest(int pos) const;

 private:
  std::vector<int> lines_;
};

// The tolerance within which input snaps to a grid line: trunc(max(24 / zoom X, 3)).
int snapTolerance(double zoomX);

// Moves pos onto the nearest line when it lies within the tolerance (a negative tolerance
// means any distance); returns the distance moved.
int snapToAxis(const GridAxis& axis, int* pos, int tolerance);

// The cells per repeat across and down that the grid options start with; a grid switched on
// before any value was set shows these.
inline constexpr unsigned int kGridStartCells = 10;

struct Grid {
  GridAxis x;  // vertical lines
  GridAxis y;  // horizontal lines

  // nx by ny divisions per repeat. With fit the lines divide the repeat evenly and the
  // distances come back; without, the distances given are limited to the division and the
  // lines start at 0. E_INVALIDARG (grid unchanged) for a count of 0 or above the design.
  HRESULT setInRepeats(unsigned int width, unsigned int height, unsigned int nx, unsigned int ny, bool fit,
                       unsigned int* dx, unsigned int* dy);
  // Lines every dx and dy pixels. With fit the counts come from the distances and the
  // distances are evened out; without, the counts given are limited to the design.
  // E_INVALIDARG (grid unchanged) for a distance of 0, or, with fit, above the design.
  HRESULT setDistance(unsigned int width, unsigned int height, unsigned int* dx, unsigned int* dy, bool fit,
                      unsigned int* nx, unsigned int* ny);
};

}  // namespace veyra::views
