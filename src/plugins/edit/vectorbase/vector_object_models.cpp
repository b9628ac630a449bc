// The vector object's models in the design: deselecting a model, whether the object lies
// in one, the refresh from the design's selection and the touch-fit screens.
#include <algorithm>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "platform/memory.h"
#include "vector_object.h"

namespace veyra::vector {

namespace {

bool removeFirst(ModelList& list, unsigned short model) {
  const auto at = std::ranges::find(list.numbers, model);
  if (at == list.numbers.end()) return false;
  // The position is worked out before the erase, which makes the iterator unusable, and then
  // serves the two parallel arrays.
  const auto i = at - list.numbers.begin();
  list.numbers.erase(at);
  list.colours.erase(list.colours.begin() + i);
  list.pixmapTypes.erase(list.pixmapTypes.begin() + i);
  if (list.selected > 0) --list.selected;
  if (list.numbers.empty()) list.clear();
  return true;
}

bool holds(const ModelList& list, unsigned short model) {
  return std::ranges::find(list.numbers, model) != list.numbers.end();
}

// The selected models of the design's current package, as the refresh takes them over.
ModelList selectedModels(IPattern* pattern) {
  unsigned short package = 0, count = 0, nonTemporary = 0;
  unsigned short* numbers = nullptr;
  unsigned int* values = nullptr;
  _EPixmapType* types = nullptr;
  short alphaMask = 0;
  VEYRA_CHECK(
      pattern->GetSelectedModelProperties(&package, &numbers, &values, &types, &count, &alphaMask, &nonTemporary, 1),
      pattern);
  // The three arrays are owned from here on, before the checks below can throw, so they are freed
  // on each way out. With count 0 null arrays are accepted and the list stays empty.
  std::unique_ptr<void, decltype(&CoTaskMemFree)> n(numbers, &CoTaskMemFree), v(values, &CoTaskMemFree),
      t(types, &CoTaskMemFree);
  ModelList list;
  list.selected = count;
  if (count) {
    VEYRA_REQUIRE_IN(numbers);
    VEYRA_REQUIRE_IN(values);
    VEYRA_REQUIRE_IN(types);
    list.numbers.assign(numbers, numbers + count);
    list.colours.assign(values, values + count);
    list.pixmapTypes.assign(types, types + count);
  }
  return list;
}

// The comparison has to come before the move. A difference in selected alone does not count as a
// change, though the new list is taken over in any case, so the caller then skips the redraw.
bool takeOver(ModelList& list, ModelList next) {
  const bool changed =
      list.numbers != next.numbers || list.colours != next.colours || list.pixmapTypes != next.pixmapTypes;
  list = std::move(next);
  return changed;
}

}  // namespace

HRESULT CVectorObject::DeselectModel(unsigned short model, char* found, char* multiple) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(found);
  VEYRA_REQUIRE_OUT(multiple);
  std::lock_guard g(lock_);
  // The two removals are separate statements on purpose: joined by a short-circuiting or, a model
  // found in the stroke would stay in the fill.
  const bool inStroke = removeFirst(data_.strokeModels, model);
  const bool inFill = removeFirst(data_.fillModels, model);
  *found = inStroke || inFill ? 1 : 0;
  *multiple = data_.strokeModels.count() > 0 || data_.fillModels.count() > 0 ? 1 : 0;
  // A touch-fit pair that rested on the deselected screen leaves the object no model of its own.
  if (pattern_ && !deselectTouchFit(model)) *multiple = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Needs pattern_ set and lock_ held, as in DeselectModel. It returns false when the touch-fit
// setting rested on the deselected screen alone, and corrects both screen numbers on the way.
bool CVectorObject::deselectTouchFit(unsigned short model) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern_->GetImageModelContainer(data_.packageNr, container.ReleaseAndGetAddressOf()), pattern_.Get());
  ComPtr<IImageModel> image;
  VEYRA_CHECK(container->GetImageModel(image.ReleaseAndGetAddressOf(), model), container.Get());
  _EModelType type = ModelType_Screen;
  VEYRA_CHECK(image->GetModelType(&type), image.Get());
  short& fill = data_.touchFitFill;
  short& stroke = data_.touchFitStroke;
  if (type == ModelType_Picture) {
    if (fill == -1) fill = kNoTouchFitScreen;
    if (stroke == -1) stroke = kNoTouchFitScreen;
    return true;
  }
  if (type != ModelType_Screen) return true;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
  short screen = 0;
  VEYRA_CHECK(header->GetScreenNrFromPosition(model, data_.packageNr, &screen), header.Get());
  // This must be judged before the loop changes the numbers. For screen 3, fill 3 with stroke 0 or
  // 3 gives false; fill 3 with stroke 5 gives true.
  const bool multiple = !((fill == screen && (stroke == screen || stroke == 0)) || (stroke == screen && fill == 0));
  // Numbers above the deselected screen move down by one. With screen 3, fill 3 and stroke 5,
  // stroke becomes 4 and fill loses its screen, which the next step turns into 0: the pair ends as
  // 0 and 4.
  for (short* s : {&fill, &stroke}) {
    if (*s > screen)
      --*s;
    else if (*s == screen)
      *s = kNoTouchFitScreen;
  }
  if ((fill < 0) != (stroke < 0)) (fill < 0 ? fill : stroke) = 0;
  // A pair of two zeros names no screen. Fill 3 with stroke 0 ends here after screen 3 went, and
  // is reset as a whole.
  if (fill == 0 && stroke == 0) fill = stroke = kNoTouchFitScreen;
  return multiple;
}

bool CVectorObject::modelOfTouchFitScreen(short screen, unsigned short model) {
  // Zero and negative values stand for no screen of this side, so they match no model and the
  // design is not asked.
  if (screen <= 0) return false;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern_->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
  short position = -1;
  VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(screen), data_.packageNr, &position), info.Get());
  return position >= 0 && static_cast<unsigned short>(position) == model;
}

HRESULT CVectorObject::IsThisVectorInModel(unsigned short model, unsigned short package, char* found, char* multiple,
                                           char* touchFit) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(found);
  VEYRA_REQUIRE_OUT(multiple);
  VEYRA_REQUIRE_OUT(touchFit);
  *found = *multiple = *touchFit = 0;
  std::lock_guard g(lock_);
  // An object of another package is reported with all three flags 0, even if it uses the same
  // model number there.
  if (package != data_.packageNr) return S_OK;
  const ModelList& stroke = data_.strokeModels;
  const ModelList& fill = data_.fillModels;
  if (!holds(stroke, model) && !holds(fill, model)) return S_OK;
  *found = 1;
  *multiple = stroke.count() > 1 || fill.count() > 1 ||
                      (stroke.count() == 1 && fill.count() == 1 && stroke.numbers[0] != fill.numbers[0])
                  ? 1
                  : 0;
  // The touch-fit flag needs every screen in use to lie at this model: fill 3 with stroke 0 is
  // enough if screen 3 is there, but fill 3 with stroke 5 needs both there.
  const short f = data_.touchFitFill, s = data_.touchFitStroke;
  if ((f < 0 && s < 0) || !pattern_) return S_OK;
  const bool fillIn = modelOfTouchFitScreen(f, model);
  const bool strokeIn = modelOfTouchFitScreen(s, model);
  *touchFit = (fillIn && s == 0) || (strokeIn && f == 0) || (fillIn && strokeIn) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CVectorObject::RefreshModelsFromSelection() {
  ComPtr<IPattern> design;
  _EBrushGroupMode mode = BrushGroupMode_Both;
  {
    std::lock_guard g(lock_);
    design = pattern_;
    mode = brushGroupMode_;
  }
  if (!design) return false;
  // The design is asked without the lock, and the lists are exchanged together under it
  // afterwards.
  const ModelList selection = selectedModels(design.Get());
  std::lock_guard g(lock_);
  bool changed = false;
  // Each list is skipped only in the mode of the other side, so BrushGroupMode_Both replaces both.
  // The result tells the callers whether a redraw is due.
  if (mode != BrushGroupMode_Stroke) changed |= takeOver(data_.fillModels, selection);
  if (mode != BrushGroupMode_Fill) changed |= takeOver(data_.strokeModels, selection);
  return changed;
}

HRESULT CVectorObject::SetEdgeToEdge(char on) {
  VEYRA_COM_TRY {
    std::lock_guard g(lock_);
    if (data_.edgeToEdge == on) return S_OK;
    if (on && pattern_) {
      short focus = kNoTouchFitScreen;
      VEYRA_CHECK(pattern_->GetTouchFitFocus(data_.packageNr, &focus), pattern_.Get());
      short& fill = data_.touchFitFill;
      short& stroke = data_.touchFitStroke;
      if (brushGroupMode_ == BrushGroupMode_Stroke || brushGroupMode_ == BrushGroupMode_Both) {
        stroke = focus;
        if (fill == kNoTouchFitScreen) fill = focus;
        // In this mode an existing fill screen wins over the focus: fill 4 with focus 2 leaves
        // both at 4. followTouchFitFocus sets both to 2 instead.
        if (brushGroupMode_ == BrushGroupMode_Both) stroke = fill;
      } else if (brushGroupMode_ == BrushGroupMode_Fill) {
        fill = focus;
        if (stroke == kNoTouchFitScreen) stroke = focus;
      }
    } else if (!on) {
      data_.touchFitFill = data_.touchFitStroke = kNoTouchFitScreen;
    }
    data_.edgeToEdge = on;
  }
  // Reached only when the flag really changed, and after the lock was released.
  OnChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::followTouchFitFocus() {
  bool redraw = false;
  {
    std::lock_guard g(lock_);
    if (!pattern_) return;
    short focus = kNoTouchFitScreen;
    VEYRA_CHECK(pattern_->GetTouchFitFocus(data_.packageNr, &focus), pattern_.Get());
    const short fillBefore = data_.touchFitFill, strokeBefore = data_.touchFitStroke;
    short& fill = data_.touchFitFill;
    short& stroke = data_.touchFitStroke;
    if (brushGroupMode_ == BrushGroupMode_Stroke || brushGroupMode_ == BrushGroupMode_Both) {
      stroke = focus;
      // In stroke mode the fill follows only while it has no screen: fill 3, stroke 3 and focus 5
      // give fill 3 and stroke 5.
      if (fill == kNoTouchFitScreen || brushGroupMode_ == BrushGroupMode_Both) fill = focus;
    } else if (brushGroupMode_ == BrushGroupMode_Fill) {
      fill = focus;
      if (stroke == kNoTouchFitScreen) stroke = focus;
    }
    // The numbers are kept up to date even while edgeToEdge is off, but then they do not cause a
    // redraw.
    redraw = (fill != fillBefore || stroke != strokeBefore) && data_.edgeToEdge;
  }
  if (redraw) RequestRedraw();
}

}  // namespace veyra::vector
