// The tool's parameters and the design's colour changes in every working copy.
#include "attribute_propagation.h"

#include <algorithm>

#include "framework/interfaces/edit_plugin.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/vector_attributes.h"

namespace veyra::vector_tools {

namespace {

// Receives the count and the three arrays that a colour getter hands over. The destructor frees
// them, so they are released even when a check throws halfway through a read. Copying is deleted
// because two owners would free the same arrays twice.
struct TaskArrays {
  unsigned short n = 0;
  unsigned short* m = nullptr;
  unsigned int* t = nullptr;
  unsigned int* v = nullptr;
  TaskArrays() = default;
  TaskArrays(const TaskArrays&) = delete;
  TaskArrays& operator=(const TaskArrays&) = delete;
  ~TaskArrays() {
    CoTaskMemFree(m);
    CoTaskMemFree(t);
    CoTaskMemFree(v);
  }
};

// The values the tool and a copy share, read alike from either.
VectorPen wholePenOf(IVectorObj* o) {
  VectorPen g = ReadPen(o);
  ReadEditValues(EditPartOf(o).Get(), g);
  return g;
}

// Writes the whole pen without comparing, so values in which this copy differed from the others
// are overwritten too.
void applyAllTo(IVectorObj* c, const VectorPen& g) {
  WritePen(c, g);
  WriteEditValues(EditPartOf(c).Get(), g);
}

// An entry is identified by model and type together. The same model may therefore appear under two
// types, and the value plays no part in the match.
bool sameKey(const ColourEntries& l, std::size_t i, std::uint16_t model, std::uint32_t type) {
  return l.models[i] == model && l.types[i] == type;
}
bool holds(const ColourEntries& l, std::uint16_t model, std::uint32_t type) {
  for (std::size_t i = 0; i < l.size(); ++i)
    if (sameKey(l, i, model, type)) return true;
  return false;
}
// The three lists are parallel, so an entry has to leave all of them at once or later indices
// would pair a model with a foreign value. The index must be below the size.
void removeAt(ColourEntries& l, std::size_t i) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  l.models.erase(l.models.begin() + at);
  l.types.erase(l.types.begin() + at);
  l.values.erase(l.values.begin() + at);
}

}  // namespace

ColourEntries ReadColours(IVectorObj* o, ColourKind kind) {
  TaskArrays a;
  VEYRA_CHECK(
      kind == ColourKind::Stroke ? o->GetStrokeColor(&a.n, &a.m, &a.t, &a.v) : o->GetFillColor(&a.n, &a.m, &a.t, &a.v),
      o);
  ColourEntries l;
  // A count without its arrays is an error, while a zero count with null arrays passes and yields
  // an empty list.
  if (a.n && (!a.m || !a.t || !a.v)) VEYRA_THROW(CVeyraException::Unexpected);
  l.models.assign(a.m, a.m + a.n);
  l.types.assign(a.t, a.t + a.n);
  l.values.assign(a.v, a.v + a.n);
  return l;
}

void WriteColours(IVectorObj* o, ColourKind kind, const ColourEntries& l) {
  // The setters take a 16-bit count; 65536 entries would be cut to 0 by the cast below.
  if (l.size() > 0xFFFF) VEYRA_THROW(CVeyraException::Unexpected);
  // The setters take non-const pointers, so they get a private copy and the caller's list stays
  // the same for the next object.
  ColourEntries c = l;
  const auto n = static_cast<unsigned short>(c.size());
  VEYRA_CHECK(kind == ColourKind::Stroke ? o->SetStrokeColor(n, c.models.data(), c.types.data(), c.values.data())
                                         : o->SetFillColor(n, c.models.data(), c.types.data(), c.values.data()),
              o);
}

// The first copy stands for all of them: a value goes out only where the tool differs from it, and
// then to every copy. With widths 1 and 3 in the copies, a tool width of 1 writes nothing and the
// 3 survives, while 2 sets both. The result tells whether anything was written; applyAll reports
// true even for equal values.
bool ApplyGraphicParameters(IVectorObj* tool, const WorkCopies& copies, bool applyAll) {
  if (copies.empty()) return false;
  const VectorPen now = wholePenOf(tool);
  if (applyAll) {
    for (const ComPtr<IVectorObj>& c : copies) applyAllTo(c.Get(), now);
    return true;
  }
  // Taken by value before the first write, so the comparisons below don't see the changes made on
  // the way.
  const VectorPen first = wholePenOf(copies.front().Get());
  bool changed = false;
  const auto each = [&](auto&& write) {
    changed = true;
    for (const ComPtr<IVectorObj>& c : copies) write(c.Get(), EditPartOf(c.Get()));
  };
  using E = ComPtr<IEditPlugIn>;
  if (now.joining != first.joining)
    each([&](IVectorObj* c, E) { VEYRA_CHECK(c->SetVectorJoiningMode(now.joining), c); });
  // Both caps are set in one call, so each copy's other cap is read back first and kept.
  if (now.startCap != first.startCap)
    each([&](IVectorObj* c, E) {
      _EVectorLineCap s{}, e{};
      VEYRA_CHECK(c->GetVectorLineCap(&s, &e), c);
      VEYRA_CHECK(c->SetVectorLineCap(now.startCap, e), c);
    });
  if (now.endCap != first.endCap)
    each([&](IVectorObj* c, E) {
      _EVectorLineCap s{}, e{};
      VEYRA_CHECK(c->GetVectorLineCap(&s, &e), c);
      VEYRA_CHECK(c->SetVectorLineCap(s, now.endCap), c);
    });
  if (now.width != first.width) each([&](IVectorObj* c, E) { VEYRA_CHECK(c->SetVectorStrokeWidth(now.width), c); });
  if (now.miter != first.miter) each([&](IVectorObj* c, E) { VEYRA_CHECK(c->SetVectorMiterLimit(now.miter), c); });
  if (now.fillMode != first.fillMode)
    each([&](IVectorObj* c, E) { VEYRA_CHECK(c->SetVectorFillMode(now.fillMode), c); });
  if (now.opacity != first.opacity) each([&](IVectorObj*, E e) { VEYRA_CHECK(e->SetOpacity(now.opacity), e.Get()); });
  if (now.dashCap != first.dashCap) each([&](IVectorObj* c, E) { VEYRA_CHECK(c->SetVectorDashCap(now.dashCap), c); });
  // Offset and lengths are written together, so each copy's own lengths are read and passed back.
  // If the lengths differ too, the next step reads the offset just stored here.
  if (now.dash.offset != first.dash.offset)
    each([&](IVectorObj* c, E) { WriteDash(c, {now.dash.offset, ReadDash(c).lengths}); });
  // Any differing element gives every copy the whole array, each with its own offset.
  if (now.dash.lengths != first.dash.lengths)
    each([&](IVectorObj* c, E) { WriteDash(c, {ReadDash(c).offset, now.dash.lengths}); });
  if (now.algorithm != first.algorithm)
    each([&](IVectorObj*, E e) { VEYRA_CHECK(e->SetAlgorithm(now.algorithm), e.Get()); });
  if (now.edgeToEdge != first.edgeToEdge)
    each([&](IVectorObj*, E e) { VEYRA_CHECK(e->SetEdgeToEdge(now.edgeToEdge), e.Get()); });
  return changed;
}

// The algorithm comes from the tool, but its name comes from the caller.
void ApplyAlgorithm(IVectorObj* tool, const WorkCopies& copies, const QString& name) {
  const ComPtr<IEditPlugIn> t = EditPartOf(tool);
  _EEditAlgorithm algorithm{};
  VEYRA_CHECK(t->GetAlgorithm(&algorithm), t.Get());
  for (const ComPtr<IVectorObj>& c : copies) {
    const ComPtr<IEditPlugIn> e = EditPartOf(c.Get());
    VEYRA_CHECK(e->SetAlgorithm(algorithm), e.Get());
    VEYRA_CHECK(e->SetAlgorithmName(name), e.Get());
  }
}

// Target 1 means stroke, 2 fill and 3 both; colourApply forces both. The tool's lists replace
// those of each copy entirely, unlike the merge below.
void ApplyColours(IVectorObj* tool, const WorkCopies& copies, int target, bool colourApply) {
  const bool stroke = colourApply || target == 1 || target == 3;
  const bool fill = colourApply || target == 2 || target == 3;
  const ColourEntries s = stroke ? ReadColours(tool, ColourKind::Stroke) : ColourEntries{};
  const ColourEntries f = fill ? ReadColours(tool, ColourKind::Fill) : ColourEntries{};
  char edgeToEdge = 0;
  short fillScreen = 0, strokeScreen = 0;
  const ComPtr<IEditPlugIn> t = EditPartOf(tool);
  VEYRA_CHECK(t->GetEdgeToEdge(&edgeToEdge), t.Get());
  // Outside edge-to-edge mode the copies keep their own touch-fit screens.
  if (edgeToEdge) VEYRA_CHECK(tool->GetTouchFitScreen(&fillScreen, &strokeScreen), tool);
  for (const ComPtr<IVectorObj>& c : copies) {
    if (stroke) WriteColours(c.Get(), ColourKind::Stroke, s);
    if (fill) WriteColours(c.Get(), ColourKind::Fill, f);
    if (edgeToEdge) VEYRA_CHECK(c->SetTouchFitScreen(fillScreen, strokeScreen), c.Get());
  }
}

// Carries the step from before to after into a copy that may have entries of its own. With before
// {1, 2}, after {1, 3} and copy {1, 2, 5}, all of one type, 2 is removed and 3 appended, giving
// {1, 5, 3}.
ColourEntries MergeColours(ColourEntries copy, const ColourEntries& before, const ColourEntries& after) {
  bool unchangedSet = before.size() == after.size();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (holds(after, before.models[i], before.types[i])) continue;
    unchangedSet = false;
    // Runs backwards so that an erase doesn't shift entries still to be visited.
    for (std::size_t k = copy.size(); k-- > 0;)
      if (sameKey(copy, k, before.models[i], before.types[i])) removeAt(copy, k);
  }
  for (std::size_t i = 0; i < after.size(); ++i) {
    const std::uint16_t m = after.models[i];
    const std::uint32_t t = after.types[i];
    std::size_t old = before.size();
    for (std::size_t k = 0; k < before.size(); ++k)
      if (sameKey(before, k, m, t)) old = k;
    if (old < before.size()) {
      // A new value for an existing key is passed on only when no key was added or removed;
      // otherwise the copy keeps its own value.
      if (!unchangedSet || before.values[old] == after.values[i]) continue;
      for (std::size_t k = 0; k < copy.size(); ++k)
        if (sameKey(copy, k, m, t)) copy.values[k] = after.values[i];
    } else if (!holds(copy, m, t)) {
      // Reached only when the copy lacks the new key; one it already holds keeps its value.
      copy.models.push_back(m);
      copy.types.push_back(t);
      copy.values.push_back(after.values[i]);
    }
  }
  return copy;
}

// The states are indexed by model number, and a model past their end counts as hidden. States {1,
// 0, 1} keep models 0 and 2 and drop 1 and 3; the remaining order is unchanged.
ColourEntries KeepShownModels(ColourEntries list, const std::vector<char>& states) {
  for (std::size_t k = list.size(); k-- > 0;)
    if (list.models[k] >= states.size() || !states[list.models[k]]) removeAt(list, k);
  return list;
}

}  // namespace veyra::vector_tools
