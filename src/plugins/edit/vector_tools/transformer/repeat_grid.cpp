// The step-and-repeat rebuild.
#include "repeat_grid.h"

#include <cmath>

#include "framework/veyra_exception.h"
#include "plugins/edit/vector_tools/transformer/transformer_errors.h"

namespace veyra::vector_tools {

namespace {

// Lays out the repeat copies by walking the grid column by column and matching each cell and
// working copy to the next slot of the set's repeat sequence, which is reused, replaced or
// extended as needed. The affine helpers supply one step matrix per cell, applied after the
// working copy's own matrix. The set's sequence and the handler's repeat objects are changed side
// by side, so each copy added to or taken from one has to be added to or taken from the other.
Affine matrixOf(IVectorObj* object) {
  double m[6];
  VEYRA_CHECK(object->GetTransformationMatrixArray(m), object);
  return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

bool sameClass(IVectorObj* a, IVectorObj* b) {
  CLSID ca{}, cb{};
  VEYRA_CHECK(a->GetCLSID(&ca), a);
  VEYRA_CHECK(b->GetCLSID(&cb), b);
  return ca == cb;
}

}  // namespace

// Order matters: a shift by 10 followed by a scale of 2 gives dx = 20, the reverse order gives 10.
Affine Then(const Affine& a, const Affine& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,      a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

std::optional<Affine> Inverse(const Affine& a) {
  const double det = a.m11 * a.m22 - a.m12 * a.m21;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const Affine r{a.m22 / det,
                 -a.m12 / det,
                 -a.m21 / det,
                 a.m11 / det,
                 (a.m21 * a.dy - a.m22 * a.dx) / det,
                 (a.m12 * a.dx - a.m11 * a.dy) / det};
  // A determinant close to zero passes the first test but can still overflow the quotients.
  for (double v : {r.m11, r.m12, r.m21, r.m22, r.dx, r.dy})
    if (!std::isfinite(v)) return std::nullopt;
  return r;
}

Affine GridStep(const RepeatGrid& g, std::uint32_t j, std::uint32_t k) {
  return {1, 0, 0, 1, k * g.shiftX + j * g.distX, k * g.distY + j * g.shiftY};
}

std::uint64_t RepeatCopiesNeeded(std::uint64_t n, const RepeatGrid& g) {
  const std::uint64_t cells = std::uint64_t{g.columns} * g.rows;
  // An empty grid is answered first, since cells - 1 would wrap around in unsigned arithmetic.
  return cells == 0 ? 0 : n * (cells - 1);
}

void RebuildRepeatCopies(CSelectionSet& set, WorkCopyHandler& handler, const float h[6], const RepeatGrid& g,
                         const std::function<bool()>& cancelled, bool copyData) {
  if (std::uint64_t{g.columns} * g.rows > kMaxGridCells || g.columns == 0 || g.rows == 0)
    throw CVeyraException(err::GridTooLarge, VEYRA_SOURCE_FILE, __LINE__).setHresult(E_INVALIDARG);
  const std::size_t n = set.Count();
  const Affine H{h[0], h[1], h[2], h[3], h[4], h[5]};
  // An empty selection gets the identity, so a singular h does not stop the surplus copies from
  // being trimmed.
  const std::optional<Affine> inverse = n > 0 ? Inverse(H) : std::optional<Affine>(Affine{});
  if (!inverse) VEYRA_THROW(err::SingularTransformation);
  const auto needed = static_cast<std::size_t>(RepeatCopiesNeeded(n, g));
  std::vector<ComPtr<IVectorObj>>& copies = set.RepeatCopies();
  if (needed < copies.size()) set.TrimRepeatCopies(needed);
  if (n == 0) return;
  // The slot runs on across cells, skipping cell (0, 0), where the working copies themselves lie.
  // With 2 rows and 3 objects, column 1, row 0, object 1 is slot 4.
  std::size_t i = 0;
  for (std::uint32_t j = 0; j < g.columns; ++j) {
    if (cancelled && cancelled()) return;
    for (std::uint32_t k = 0; k < g.rows; ++k) {
      if (j == 0 && k == 0) continue;
      // Undoing H first makes the step count in the selection's own frame: under a scale of 2, a
      // distX of 10 moves the copy by 20.
      const Affine step = Then(Then(*inverse, GridStep(g, j, k)), H);
      for (std::size_t l = 0; l < n; ++l, ++i) {
        IVectorObj* w = set.WorkCopies()[l].Get();
        if (i < copies.size() && !sameClass(copies[i].Get(), w)) {
          ComPtr<IVectorObj> old = std::move(copies[i]);
          copies[i] = MakeWorkCopy(w);
          // The handler lets go of the old copy before it is destroyed.
          VEYRA_CHECK(handler.RemoveRepeatVectorObject(old.Get()), nullptr);
          DestroyWorkCopy(std::move(old));
          VEYRA_CHECK(handler.AddRepeatVectorObject(copies[i].Get()), nullptr);
        } else if (i < copies.size() && copyData) {
          VEYRA_CHECK(w->CopyVecObjHandlerDataTo(copies[i].Get()), w);
        } else if (i >= copies.size()) {
          copies.push_back(MakeWorkCopy(w));
          VEYRA_CHECK(handler.AddRepeatVectorObject(copies.back().Get()), nullptr);
        }
        // The matrix is set in all branches, since even a reused copy may stand in another cell
        // than before.
        const Affine m = Then(matrixOf(w), step);
        VEYRA_CHECK(copies[i]->SetTransformationMatrix(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy), copies[i].Get());
      }
    }
  }
}

}  // namespace veyra::vector_tools
