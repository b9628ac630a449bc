// Modifying an object of the design's list with its own tool: ModifyObject loads the listed
// object's record into the tool, which then takes its outline back in the modifying state,
// selects the listed object while it edits it, and lets go of it when the edit ends. An undo
// or redo of the list is followed the same way: the tool takes back the state its listed copy
// got, or, when the copy left the list, ends the edit as an abort does.
#include <array>
#include <optional>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/veyra_view.h"
#include "plugins/base/plugin_services.h"
#include "vector_object.h"

namespace veyra::vector {

CVectorObject::HandlerOutline CVectorObject::handlerOutline() {
  HandlerOutline o;
  std::lock_guard g(lock_);
  o.exact = data_.matrix;
  for (std::size_t i = 0; i < o.exact.size(); ++i) o.matrix[i] = static_cast<float>(o.exact[i]);
  o.points.reserve(data_.points.size());
  for (const PointF& p : data_.points) o.points.push_back({p.x, p.y});
  return o;
}

// The handler's matrix has single precision: an element the tool kept stays the exact one.
void CVectorObject::restoreExactMatrix(const HandlerOutline& o) {
  std::lock_guard g(lock_);
  for (std::size_t i = 0; i < o.exact.size(); ++i)
    if (data_.matrix[i] == static_cast<double>(o.matrix[i])) data_.matrix[i] = o.exact[i];
}

void CVectorObject::StartModification(unsigned int index) {
  // A class that draws through no object handler has no outline to hand back.
  if (!info_.objectHandlerSink) return;
  const HandlerOutline o = handlerOutline();
  VEYRA_CHECK(ReInitVectorObject(index, o.matrix.data(), o.points.data(), static_cast<unsigned int>(o.points.size())),
              static_cast<IVectorObj*>(this));
  restoreExactMatrix(o);
}

HRESULT CVectorObject::ReInitVectorObject(unsigned int index, const float* m, const ObjectHandlerPoint* points,
                                          unsigned int count) {
  VEYRA_COM_TRY
  if (count) VEYRA_REQUIRE_IN(points);
  const ComPtr<IVectorObjList> list = objectList();
  VEYRA_REQUIRE_IN(list.Get());
  ComPtr<IVectorObj> listed;
  VEYRA_CHECK(list->GetObject(index, listed.ReleaseAndGetAddressOf()), list.Get());
  VEYRA_REQUIRE_IN(listed.Get());
  releasePicked();
  {
    std::lock_guard g(lock_);
    edit_.modifying = true;
    edit_.added = false;  // until the Ready step is done: nothing goes to the list before
    edit_.index = static_cast<std::int32_t>(index);
    edit_.indexGuessed = false;
  }
  // A take-over that fails leaves the tool drawing new objects, not holding half of this one.
  struct Revert {
    CVectorObject& o;
    bool done = false;
    ~Revert() {
      if (done) return;
      std::lock_guard g(o.lock_);
      o.edit_.modifying = false;
      o.edit_.index = -1;
    }
  } revert{*this};
  {
    // The Ready step turns the colour information to the current package, which would hand
    // the tool the design's selection: the object keeps its own colours.
    InformedActionGuard quiet(*this);
    VEYRA_CHECK(OnObjectReady(m, points, count), static_cast<IObjectHandlerSink*>(this));
  }
  {
    std::lock_guard g(lock_);
    // The object is in the list already: its changes go there by its index, never as a new one.
    edit_.added = true;
  }
  revert.done = true;
  {
    std::lock_guard g(lock_);
    listed_ = listed;
  }
  pickListed(listed.Get());
  VEYRA_CHECK(OnObjectChanged(m, points, count), static_cast<IObjectHandlerSink*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObject::pickListed(IVectorObj* listed) {
  VEYRA_CHECK(listed->SetObjectSelected(1), listed);
  {
    std::lock_guard g(lock_);
    picked_ = listed;
  }
  announceSelection();
}

void CVectorObject::announceSelection() {
  ComPtr<IObserving> observing;
  if (IPattern* design = pattern(); design && SUCCEEDED(queryInterface(design, observing.ReleaseAndGetAddressOf())))
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_VectorObjSelectionChanged, nullptr, 0), observing.Get());
}

void CVectorObject::releasePicked() {
  ComPtr<IVectorObj> picked;
  char shown = 1;
  {
    std::lock_guard g(lock_);
    picked = std::move(picked_);
    picked_.Reset();
    if (!picked) return;
    shown = data_.displayObject;
    edit_.modifying = edit_.added = false;
    listed_.Reset();
  }
  VEYRA_CHECK(picked->SetObjectSelected(0), picked.Get());
  // ModifyObject hid the listed object while the tool held it: left alone it would stay hidden.
  VEYRA_CHECK(picked->SetDisplayObject(shown), picked.Get());
  if (const ComPtr<IVeyraView> view = hostView()) {
    const ComPtr<ICoordPair> c1 = plugin::coordPair(), c2 = plugin::coordPair();
    _EUpdateMode mode = UpdateMode_Rect;
    VEYRA_CHECK(picked->GetUpdateRect(c1.Get(), c2.Get(), &mode), picked.Get());
    if (mode != UpdateMode_None) VEYRA_CHECK(view->UpdateViewForFilePart(c1.Get(), c2.Get()), view.Get());
  }
  announceSelection();
}

bool CVectorObject::following() {
  std::lock_guard g(lock_);
  return edit_.following;
}

// The copy the list made of the object just added, at the place the list named.
void CVectorObject::holdListed() {
  std::int32_t index = -1;
  {
    std::lock_guard g(lock_);
    index = edit_.index;
  }
  const ComPtr<IVectorObjList> list = objectList();
  unsigned int count = 0;
  if (list) VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  ComPtr<IVectorObj> listed;
  // A list that cannot hand it out leaves the copy unknown: an undo then ends the edit.
  if (index >= 0 && static_cast<unsigned int>(index) < count &&
      FAILED(list->GetObject(static_cast<unsigned int>(index), listed.ReleaseAndGetAddressOf())))
    listed = nullptr;
  std::lock_guard g(lock_);
  listed_ = listed;
}

namespace {

// Where the list holds the object now: its last known place first, else anywhere.
std::optional<unsigned int> placeOf(IVectorObjList* list, IVectorObj* object, std::int32_t known) {
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list);
  const auto holds = [&](unsigned int i) {
    ComPtr<IVectorObj> at;
    VEYRA_CHECK(list->GetObject(i, at.ReleaseAndGetAddressOf()), list);
    return at.Get() == object;
  };
  if (known >= 0 && static_cast<unsigned int>(known) < count && holds(static_cast<unsigned int>(known)))
    return static_cast<unsigned int>(known);
  for (unsigned int i = 0; i < count; ++i)
    if (holds(i)) return i;
  return std::nullopt;
}

}  // namespace

void CVectorObject::followListedObject() {
  if (!info_.objectHandlerSink) return;
  ComPtr<IVectorObj> listed;
  std::int32_t index = -1;
  {
    std::lock_guard g(lock_);
    if (!edit_.added || !edit_.present) return;
    listed = listed_;
    index = edit_.index;
  }
  const ComPtr<IVectorObjList> list = objectList();
  if (!list) return;
  if (!listed) {
    holdListed();
    std::lock_guard g(lock_);
    listed = listed_;
  }
  const std::optional<unsigned int> place = listed ? placeOf(list.Get(), listed.Get(), index) : std::nullopt;
  if (!place) return listedObjectGone();
  retakeListed(listed.Get(), *place);
}

// The tool's object is the listed copy's again, as a take-over hands it one: the outline goes
// back to the handler and the page, and nothing goes to the command manager meanwhile (the
// redo of the change undone would be lost).
void CVectorObject::retakeListed(IVectorObj* listed, unsigned int index) {
  char shown = 1;
  bool modifying = false;
  {
    std::lock_guard g(lock_);
    shown = data_.displayObject;
    modifying = edit_.modifying;
  }
  loadRecordFrom(listed);
  {
    std::lock_guard g(lock_);
    // A taken-over object's copy is hidden while the tool holds it: the tool keeps its own flag.
    data_.displayObject = shown;
    data_.pathValid = 0;
    edit_.index = static_cast<std::int32_t>(index);
    edit_.indexGuessed = false;
    edit_.modifying = true;  // the Ready step takes the outline as given and adds nothing
    edit_.following = true;
  }
  struct Restore {
    CVectorObject& o;
    bool modifying;
    ~Restore() {
      std::lock_guard g(o.lock_);
      o.edit_.modifying = modifying;
      o.edit_.added = true;
      o.edit_.following = false;
    }
  } restore{*this, modifying};
  const HandlerOutline o = handlerOutline();
  const auto count = static_cast<unsigned int>(o.points.size());
  {
    InformedActionGuard quiet(*this);
    VEYRA_CHECK(OnObjectReady(o.matrix.data(), o.points.data(), count), static_cast<IObjectHandlerSink*>(this));
  }
  {
    std::lock_guard g(lock_);
    edit_.added = true;
  }
  VEYRA_CHECK(OnObjectChanged(o.matrix.data(), o.points.data(), count), static_cast<IObjectHandlerSink*>(this));
  restoreExactMatrix(o);
  UpdateBounds();
}

// The listed copy left the list (its addition undone): nothing of it is left to show or to
// deselect, and the tool starts a new object as after an abort.
void CVectorObject::listedObjectGone() {
  {
    std::lock_guard g(lock_);
    listed_.Reset();
    picked_.Reset();
    edit_.index = -1;
    edit_.added = false;
  }
  VEYRA_CHECK(OnObjectAborted(), static_cast<IObjectHandlerSink*>(this));
  // The handler's frame of it goes too (a view that cannot repaint keeps its picture).
  if (const ComPtr<IVeyraView> view = hostView()) view->ViewInvalidate();
}

}  // namespace veyra::vector
