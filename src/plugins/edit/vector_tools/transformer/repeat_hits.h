#pragma once
// Where a view shows the design's repeat over and over (the repeat view, or the design's
// objects multiplied), each copy of an object can be clicked or caught by the rubber band: a
// place in any copy is taken back into the design by whole repeats, with the drop, as the
// magic selection and the drawing tools fold their points.
#include <vector>

#include <cstddef>

#include "framework/interfaces/drop_kind.h"

namespace veyra::vector_tools {

struct RepeatLattice {
  double width = 0, height = 0;  // one repeat
  double drop = 0;               // a side drop moves each column down, a head drop each row across
  _EDropKind kind = DropKind_None;
};

struct Span {
  double x0, y0, x1, y1;  // x0 <= x1, y0 <= y1
};

struct Shift {
  double x, y;
};

// Every whole-repeat shift s (of the lattice) for which place − s meets target (closed sides),
// column by column; at most kMaxRepeatShifts, none for a lattice without size.
inline constexpr std::size_t kMaxRepeatShifts = 4096;
std::vector<Shift> RepeatShiftsMeeting(const Span& place, const Span& target, const RepeatLattice& lattice);

}  // namespace veyra::vector_tools
