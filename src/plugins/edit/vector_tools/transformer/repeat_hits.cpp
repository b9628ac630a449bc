#include "plugins/edit/vector_tools/transformer/repeat_hits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veyra::vector_tools {

// Copy (i, j) of a side drop lies at (i·W, j·H + i·drop); a head drop is the same with the
// axes swapped.
std::vector<Shift> RepeatShiftsMeeting(const Span& place, const Span& target, const RepeatLattice& lattice) {
  std::vector<Shift> out;
  const bool head = lattice.kind == DropKind_Head;
  const double W = head ? lattice.height : lattice.width, H = head ? lattice.width : lattice.height;
  if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H)) return out;
  const double drop = lattice.kind == DropKind_None || !std::isfinite(lattice.drop) ? 0.0 : lattice.drop;
  Span a = place, b = target;
  if (head) {
    std::swap(a.x0, a.y0), std::swap(a.x1, a.y1);
    std::swap(b.x0, b.y0), std::swap(b.x1, b.y1);
  }
  // i·W within [a.x0 − b.x1, a.x1 − b.x0]; then j·H within [a.y0 − i·drop − b.y1, a.y1 − i·drop − b.y0].
  // A place wider than kMaxRepeatShifts repeats meets every object in its first columns already.
  const double i0 = std::ceil((a.x0 - b.x1) / W);
  const double i1 = std::min(std::floor((a.x1 - b.x0) / W), i0 + double(kMaxRepeatShifts));
  if (!std::isfinite(i0) || !std::isfinite(i1)) return out;
  for (double i = i0; i <= i1 && out.size() < kMaxRepeatShifts; ++i) {
    const double j0 = std::ceil((a.y0 - i * drop - b.y1) / H);
    const double j1 = std::min(std::floor((a.y1 - i * drop - b.y0) / H), j0 + double(kMaxRepeatShifts));
    if (!std::isfinite(j0) || !std::isfinite(j1)) return out;
    for (double j = j0; j <= j1 && out.size() < kMaxRepeatShifts; ++j) {
      const double sx = i * W, sy = j * H + i * drop;
      out.push_back(head ? Shift{sy, sx} : Shift{sx, sy});
    }
  }
  return out;
}

}  // namespace veyra::vector_tools
