#pragma once
// The step-and-repeat copies of a selection: a grid of copies laid out in the selection's own
// frame, so that columns and rows follow a rotation or scale the object handler applied.
//
// Matrices are row vectors, x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy, and Then(a, b)
// is "a point goes through a first, then b" (a × b). A copy at column j, row k of working copy
// W is Then(Then(Then(Mw, H'), T(j, k)), H): W's own matrix, the handler's transformation H
// undone, the grid step, H again.
#include <cstdint>
#include <functional>
#include <optional>

#include "plugins/edit/vector_tools/transformer/selection_set.h"

namespace veyra::vector_tools {

struct Affine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  bool operator==(const Affine&) const = default;
};
Affine Then(const Affine& a, const Affine& b);
// None for a singular matrix or one that is not finite.
std::optional<Affine> Inverse(const Affine& a);

struct RepeatGrid {
  std::uint32_t columns = 1, rows = 1;
  double distX = 0, distY = 0;    // between columns in x, between rows in y
  double shiftX = 0, shiftY = 0;  // of each row in x, of each column in y
};
inline constexpr std::uint64_t kMaxGridCells = 10000;

// The translation of column j, row k: (k·shiftX + j·distX, k·distY + j·shiftY).
Affine GridStep(const RepeatGrid& g, std::uint32_t j, std::uint32_t k);
// n × (columns × rows − 1), in 64 bits.
std::uint64_t RepeatCopiesNeeded(std::uint64_t n, const RepeatGrid& g);

// Rebuilds the selection's repeat copies for the grid and the handler's transformation h (six
// floats): surplus copies leave from the end, a copy of the same class is reused (data and
// matrix only), one of another class is replaced, new ones are appended and given to the
// handler. cancelled() is asked before each column; a pass it ends keeps what it made. With
// copyData false a reused copy keeps its data and only takes its matrix: the caller knows the
// working copies' data is what the copies already hold.
// Throws CVeyraException: columns × rows above kMaxGridCells (E_INVALIDARG) or a singular h
// (error 6), both before any copy changes.
void RebuildRepeatCopies(CSelectionSet& set, WorkCopyHandler& handler, const float h[6], const RepeatGrid& g,
                         const std::function<bool()>& cancelled, bool copyData = true);

}  // namespace veyra::vector_tools
