// The transformer's selection following the design: models and packages removed, the colour
// information reloaded, and the selections other views ask for.
#include <algorithm>
#include <cstring>

#include "framework/interfaces/vector_selection_request.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

// True when the event ends here.
bool CVectorTransformer::followDesign(unsigned long source, _EObserverEvent reason, const QByteArray& data) {
  const bool fromDesign = pattern() && IsSameObserver(source, pattern());
  switch (reason) {
    case ObserverEvent_RemovePackage:
      DeselectAll(true);
      removeModel(data);
      return false;
    case ObserverEvent_RemoveModel: removeModel(data); return false;
    case ObserverEvent_ColorInfoLoaded:
      if (!fromDesign) return false;
      DeselectAll(true);
      announce();
      return false;
    case ObserverEvent_VectorObjShouldBeSelected:
      if (fromDesign) listRequest(data);
      return false;
    case ObserverEvent_PictureEditColorChanged:
    case ObserverEvent_ScreenShadingChanged:
    case ObserverEvent_MultipleSelectModel:
      if (selection_->Count() >= 2) mergeDesignColours();
      return false;
    case ObserverEvent_MultipleToggleModel: return toggleModels();
    case ObserverEvent_ColorInfoModeChanged: SyncPackageSelection(); return false;
    default: return false;
  }
}

// The model (the second 16-bit field) leaves every selected object and every copy; a payload
// shorter than that names no model.
void CVectorTransformer::removeModel(const QByteArray& data) {
  if (data.size() < 4) return;
  std::uint16_t model = 0;
  std::memcpy(&model, data.constData() + 2, sizeof model);
  const auto deselect = [model](const std::vector<ComPtr<IVectorObj>>& objects) {
    for (const ComPtr<IVectorObj>& o : objects) {
      char found = 0, multiple = 0;
      VEYRA_CHECK(o->DeselectModel(model, &found, &multiple), o.Get());
    }
  };
  deselect(selection_->Objects());
  deselect(selection_->WorkCopies());
  deselect(selection_->RepeatCopies());
  TakeParametersFromSelection();
  RefreshSelectionDisplay(true);
}

// Models switched on or off: with one package the copies lose the models switched off; with
// more the packages the selection does not lie in are ignored.
bool CVectorTransformer::toggleModels() {
  IPattern* design = pattern();
  if (!design) return false;
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design);
  if (selection_->Count() == 0) {
    if (packages > 1) selectAllModels(SelectStatus_Ignore, -1);
    UpdateGroupMarks();
    return true;
  }
  if (packages < 2) {
    dropUnselectedModels();
    return false;  // the framework filters the tool's own lists
  }
  SyncPackageSelection();
  return true;
}

// Mode 0 replaces the selection, any other mode adds to it (toggling), bit 1 drops it first.
// With the range flag the first two indexes are a range; one index alone is no range.
void CVectorTransformer::listRequest(const QByteArray& data) {
  const std::optional<VectorSelectionRequest> r =
      VectorSelectionRequest::fromRecord(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
  if (!r) return;
  const unsigned char mode = r->modifiers;
  if (mode == 0 || (mode & VectorSelectionRequest::kShift)) DeselectAll(false);
  if (r->indexes.empty()) {
    UpdateGroupMarks();
    return;
  }
  WaitCursor wait;
  const ComPtr<IVectorObjList> list = objectList();
  if (!list) return;
  std::vector<std::uint32_t>& done = selection_->DoneIndexes();
  done.clear();
  const auto& idx = r->indexes;
  const bool range = r->range && idx.size() >= 2;
  const std::uint32_t first = range ? static_cast<std::uint32_t>(std::min(idx[0], idx[1])) : 0;
  const std::uint32_t last = range ? static_cast<std::uint32_t>(std::max(idx[0], idx[1])) : 0;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    const std::uint32_t at = static_cast<std::uint32_t>(idx[i]);
    if (at == kNoHit) continue;
    if (range) {
      if (std::find(done.begin(), done.end(), at) != done.end()) continue;
      if (selection_->SelectIndexRange(list.Get(), at, first, last)) {
        ++i;
        continue;
      }
    }
    ComPtr<IVectorObj> object;
    VEYRA_CHECK(list->GetObject(at, object.ReleaseAndGetAddressOf()), list.Get());
    selectObject(object.Get(), at, mode != 0, false);
  }
  listRequest_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{listRequest_};
  TakeParametersFromSelection();
  RefreshSelectionDisplay(true);
}

}  // namespace veyra::vector_tools
