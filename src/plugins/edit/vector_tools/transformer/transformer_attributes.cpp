// The tool's parameters, changed in the edit dialog, and the design's model changes reach
// every selected object as one change.
#include <algorithm>
#include <memory>

#include "framework/interfaces/edit_basic_dialog.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/transformer/attribute_propagation.h"
#include "plugins/edit/vector_tools/transformer/transformer_texts.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

// Every copy the tool holds: the working copies and, behind them, the repeat copies.
WorkCopies allCopies(const CSelectionSet& s) {
  WorkCopies all = s.WorkCopies();
  all.insert(all.end(), s.RepeatCopies().begin(), s.RepeatCopies().end());
  return all;
}

int colourTarget(IPattern* design) {
  _EBrushGroupMode mode = BrushGroupMode_Both;
  if (design) VEYRA_CHECK(design->GetBrushGroupMode(&mode), design);
  return mode == BrushGroupMode_Stroke ? 1 : mode == BrushGroupMode_Fill ? 2 : 3;
}

}  // namespace

HRESULT CVectorTransformer::SetVectorStrokeWidth(double width) {
  // The commit writes the remembered widths (scaled); a new width replaces them.
  if (!takingParameters_) selection_->SetStrokeWidths(std::min(width, vector::kMaxStrokeWidth));
  return CVectorObject::SetVectorStrokeWidth(width);
}

HRESULT CVectorTransformer::SetStrokeColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) {
  const HRESULT hr = CVectorObject::SetStrokeColor(n, m, t, v);
  return SUCCEEDED(hr) ? coloursChanged() : hr;
}
HRESULT CVectorTransformer::SetFillColor(unsigned short n, unsigned short* m, unsigned int* t, unsigned int* v) {
  const HRESULT hr = CVectorObject::SetFillColor(n, m, t, v);
  return SUCCEEDED(hr) ? coloursChanged() : hr;
}
HRESULT CVectorTransformer::coloursChanged() {
  VEYRA_COM_TRY
  ApplyToolColours();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorTransformer::OnChanged() {
  CVectorObject::OnChanged();
  if (takingParameters_ || selection_->Count() == 0) return;
  if (ApplyGraphicParameters(this, selection_->WorkCopies(), false)) commit();
}

void CVectorTransformer::OnAlgorithmChanged() {
  if (takingParameters_ || selection_->Count() == 0) return;
  // The copies have no dialog to name the algorithm: the tool's is asked again (a host that
  // names none gives the empty name).
  QString name;
  if (const ComPtr<IEditBasicDialog> dialog = hostDialog())
    if (const HRESULT hr = dialog->GetAlgorithmName(&name); hr != E_NOTIMPL) VEYRA_CHECK(hr, dialog.Get());
  ApplyAlgorithm(this, selection_->WorkCopies(), name);
  commit();
}

void CVectorTransformer::ApplyAll() {
  if (selection_->Count() == 0) return;
  double width = 0;
  VEYRA_CHECK(GetVectorStrokeWidth(&width), static_cast<IVectorObj*>(this));
  selection_->SetStrokeWidths(width);
  ApplyColours(this, selection_->WorkCopies(), colourTarget(pattern()), true);
  ApplyGraphicParameters(this, selection_->WorkCopies(), true);
  commit();
}

void CVectorTransformer::ApplyToolColours() {
  if (takingParameters_ || selection_->Count() == 0) return;
  ApplyColours(this, selection_->WorkCopies(), colourTarget(pattern()), false);
  commit();
}

void CVectorTransformer::commit() {
  changeText_ = kChangeAttributes;
  VEYRA_CHECK(OnObjectsModified(), static_cast<IVectorObj*>(this));
}

// The design's selected models changed: the change, not the list, goes into every copy.
void CVectorTransformer::mergeDesignColours() {
  const int target = colourTarget(pattern());
  const ColourEntries strokeBefore = ReadColours(this, ColourKind::Stroke);
  const ColourEntries fillBefore = ReadColours(this, ColourKind::Fill);
  if (!RefreshModelsFromSelection()) return;
  const auto merge = [&](ColourKind kind, const ColourEntries& before) {
    const ColourEntries after = ReadColours(this, kind);
    for (const ComPtr<IVectorObj>& c : allCopies(*selection_))
      WriteColours(c.Get(), kind, MergeColours(ReadColours(c.Get(), kind), before, after));
  };
  if (target != 2) merge(ColourKind::Stroke, strokeBefore);
  if (target != 1) merge(ColourKind::Fill, fillBefore);
  commit();
}

// Models switched off in the current package leave every copy's lists.
void CVectorTransformer::dropUnselectedModels() {
  IPattern* design = pattern();
  if (!design) return;
  unsigned short count = 0;
  char* raw = nullptr;
  VEYRA_CHECK(design->GetUIStates(data().packageNr, &count, &raw), design);
  const std::unique_ptr<char, decltype(&CoTaskMemFree)> owned(raw, &CoTaskMemFree);
  const std::vector<char> states(raw, raw ? raw + count : raw);
  bool changed = false;
  for (const ComPtr<IVectorObj>& c : allCopies(*selection_))
    for (ColourKind kind : {ColourKind::Stroke, ColourKind::Fill}) {
      const ColourEntries before = ReadColours(c.Get(), kind);
      const ColourEntries kept = KeepShownModels(before, states);
      if (kept.size() == before.size()) continue;
      WriteColours(c.Get(), kind, kept);
      changed = true;
    }
  if (changed) commit();
}

}  // namespace veyra::vector_tools
