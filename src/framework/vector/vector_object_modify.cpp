// Modifying an object of the design's list with its own tool: ModifyObject loads the listed
// object's record into the tool, which then takes its outline back in the modifying state,
// selects the listed object while it edits it, and lets go of it when the edit ends.
#include <array>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/plugin/plugin_services.h"
#include "vector_object.h"

namespace veyra::vector {

void CVectorObject::StartModification(unsigned int index) {
  // A class that draws through no object handler has no outline to hand back.
  if (!info_.objectHandlerSink) return;
  std::array<double, 6> exact{};
  std::array<float, 6> matrix{};
  std::vector<ObjectHandlerPoint> points;
  {
    std::lock_guard g(lock_);
    exact = data_.matrix;
    for (std::size_t i = 0; i < exact.size(); ++i) matrix[i] = static_cast<float>(exact[i]);
    points.reserve(data_.points.size());
    for (const PointF& p : data_.points) points.push_back({p.x, p.y});
  }
  VEYRA_CHECK(ReInitVectorObject(index, matrix.data(), points.data(), static_cast<unsigned int>(points.size())),
              static_cast<IVectorObj*>(this));
  // The handler's matrix has single precision: an element the tool kept stays the exact one.
  std::lock_guard g(lock_);
  for (std::size_t i = 0; i < exact.size(); ++i)
    if (data_.matrix[i] == static_cast<double>(matrix[i])) data_.matrix[i] = exact[i];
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

}  // namespace veyra::vector
