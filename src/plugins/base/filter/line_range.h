#pragma once
// The lines of a model a filter turn changes, cut to the quick mask's area.
#include "framework/interfaces/cmd_types.h"

namespace veyra::filter {

struct LineRange {
  int first = 0;
  int count = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// UpdateMode_None gives no line, UpdateMode_All the range as it is; a rectangle keeps the
// lines between its corners' x in either order (both included). The count is never negative.
LineRange clipToQuickMask(LineRange range, _EUpdateMode mode, int cornerX1, int cornerX2);

}  // namespace veyra::filter
