#pragma once
// The edit dialog's changes of the tool's parameters carried into every working copy of the
// selection, and the design's model changes carried into the copies' colour lists, so that
// objects of different colours keep their own. Failures throw CVeyraException.
#include <QString>
#include <cstdint>
#include <vector>

#include "framework/interfaces/vector_obj.h"
#include "platform/com_ptr.h"

namespace veyra::vector_tools {

using WorkCopies = std::vector<ComPtr<IVectorObj>>;

// One colour list: parallel model numbers, pixmap types and values.
struct ColourEntries {
  std::vector<std::uint16_t> models;
  std::vector<std::uint32_t> types;
  std::vector<std::uint32_t> values;
  std::size_t size() const { return models.size(); }
  bool operator==(const ColourEntries&) const = default;
};
enum class ColourKind { Stroke, Fill };
ColourEntries ReadColours(IVectorObj* object, ColourKind kind);
void WriteColours(IVectorObj* object, ColourKind kind, const ColourEntries& list);

// Every value of the tool that differs from the first copy's goes to every copy (a line cap
// keeps each copy's other cap, a dash offset each copy's array, an array each copy's offset);
// with applyAll every value goes. True when anything was written: the caller commits.
bool ApplyGraphicParameters(IVectorObj* tool, const WorkCopies& copies, bool applyAll);
// The tool's algorithm and its name (as the edit dialog names it) to every copy.
void ApplyAlgorithm(IVectorObj* tool, const WorkCopies& copies, const QString& name);
// The tool's stroke list (target 1 or 3) and fill list (target 2 or 3), both with
// colourApply, and the touch-fit screens with edge-to-edge, to every copy.
void ApplyColours(IVectorObj* tool, const WorkCopies& copies, int target, bool colourApply);

// The copy's list after the design's list went from `before` to `after`: models switched off
// leave it, models switched on join it, a value changes only when no model came or went.
ColourEntries MergeColours(ColourEntries copy, const ColourEntries& before, const ColourEntries& after);
// Keeps the entries whose model has a non-zero state; a model past the states is dropped.
ColourEntries KeepShownModels(ColourEntries list, const std::vector<char>& states);

}  // namespace veyra::vector_tools
