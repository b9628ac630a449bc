// The transformer's selection set.
#include "selection_set.h"

#include <algorithm>

#include "framework/catching.h"
#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/plugin.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::vector_tools {

namespace {

// Holds the selected objects as four parallel sequences, sorted by list index: index, object,
// working copy and stroke width. Selecting an object makes a copy, registers the observer, marks
// the object and hands the copy to the handler; deselecting undoes this and destroys the copy. An
// entry must therefore enter, leave or move in all four sequences at once, and the handler is told
// to drop a copy before that copy is destroyed. Repeat copies live in a sequence of their own and
// are taken off from its end.
ComPtr<IObserving> observingOf(IVectorObj* object) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(object, &observing), object);
  return observing;
}

void destroyCopy(ComPtr<IVectorObj> copy) { DestroyWorkCopy(std::move(copy)); }

// Tear-down: a copy that fails its destroy is released all the same.
void destroyQuietly(ComPtr<IVectorObj>& copy) {
  ComPtr<IPlugIn> plugIn;
  if (FAILED(queryInterface(copy.Get(), &plugIn))) return;
  // Dropped first, so that plugIn is the only reference this function still holds when the destroy
  // runs.
  copy = nullptr;
  CFinalDestroyPtr<IPlugIn> end(std::move(plugIn));
  end.resetNoThrow();
}

}  // namespace

// Takes the caller's reference by value and, unlike destroyQuietly, throws when the destroy fails.
// Callers move their pointer in, so that no reference of theirs outlives the call.
void DestroyWorkCopy(ComPtr<IVectorObj> copy) {
  ComPtr<IPlugIn> plugIn;
  VEYRA_CHECK(queryInterface(copy.Get(), &plugIn), copy.Get());
  copy = nullptr;
  CFinalDestroyPtr<IPlugIn> end(std::move(plugIn));
  end.reset();
}

// Creates a fresh object of the same class and fills it through the source's own data copy. The
// caller owns the result and has to end it with DestroyWorkCopy; the handler does not know it yet.
ComPtr<IVectorObj> MakeWorkCopy(IVectorObj* object) {
  CLSID clsid{};
  VEYRA_CHECK(object->GetCLSID(&clsid), object);
  ComPtr<IVectorObj> copy;
  VEYRA_CHECK(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObj>(),
                               reinterpret_cast<void**>(copy.ReleaseAndGetAddressOf())),
              nullptr);
  try {
    VEYRA_CHECK(object->CopyVecObjHandlerDataTo(copy.Get()), object);
  } catch (...) {
    DestroyWorkCopy(std::move(copy));
    throw;
  }
  return copy;
}

CSelectionSet::~CSelectionSet() {
  // A tear-down failure is the handler's or an object's; the sequences are empty regardless.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The selection could not drop its objects at its end"),
                    [&] { DropAll(); });
}

bool CSelectionSet::IsSelected(std::uint32_t index) const {
  // Relies on indexes_ being ascending, which AddToSelection and Reindex maintain.
  return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

// Compares by pointer, not by list index; the sequence's size means not found.
std::size_t CSelectionSet::find(IVectorObj* object) const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].Get() == object) return i;
  return objects_.size();
}

void CSelectionSet::removeAt(std::size_t pos) {
  ++generation_;
  // These references keep both objects alive after the sequences let go of them. The entry is
  // erased before the calls below, so it is gone from the set even when one of them throws.
  ComPtr<IVectorObj> object = objects_[pos], copy = copies_[pos];
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(pos));
  copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(pos));
  indexes_.erase(indexes_.begin() + static_cast<std::ptrdiff_t>(pos));
  widths_.erase(widths_.begin() + static_cast<std::ptrdiff_t>(pos));
  VEYRA_CHECK(handler_->RemoveVectorObject(copy.Get(), 1), nullptr);
  VEYRA_CHECK(object->SetObjectSelected(0), object.Get());
  const ComPtr<IObserving> observing = observingOf(object.Get());
  VEYRA_CHECK(observing->RemoveObserver(observer_), observing.Get());
  destroyCopy(std::move(copy));
}

// With add, a click toggles: a selected object leaves, another joins. Without add, a click on a
// selected object leaves the whole selection as it is, and one on another object replaces it.
void CSelectionSet::SelectObject(IVectorObj* object, std::uint32_t index, bool add) {
  if (!object) VEYRA_THROW(CVeyraException::Unexpected);
  lastHit_ = index;
  const std::size_t pos = find(object);
  if (pos < objects_.size()) {
    if (add) removeAt(pos);
    return;
  }
  if (!add) DropAll();
  AddToSelection(object, index);
}

// Skips the search SelectObject makes, so the caller must know that the object is not selected;
// otherwise it would be entered twice.
void CSelectionSet::SelectUnselected(IVectorObj* object, std::uint32_t index) {
  if (!object) VEYRA_THROW(CVeyraException::Unexpected);
  lastHit_ = index;
  AddToSelection(object, index);
}

void CSelectionSet::AddToSelection(IVectorObj* object, std::uint32_t index) {
  // Made before the object is touched, so a failure here needs nothing undone.
  ComPtr<IVectorObj> copy = MakeWorkCopy(object);
  const ComPtr<IObserving> observing = [&] {
    try {
      ComPtr<IObserving> o = observingOf(object);
      VEYRA_CHECK(o->AddObserver(observer_), o.Get());
      return o;
    } catch (...) {
      destroyCopy(std::move(copy));
      throw;
    }
  }();
  // The four sequences take the entry only once the object is marked and the handler holds
  // the copy, so that a failure leaves them as they were.
  try {
    VEYRA_CHECK(object->SetObjectSelected(1), object);
    VEYRA_CHECK(handler_->AddVectorObject(copy.Get(), 0), nullptr);
  } catch (...) {
    object->SetObjectSelected(0);
    observing->RemoveObserver(observer_);
    destroyCopy(std::move(copy));
    throw;
  }
  const auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
  // Taken before the first insert, which invalidates the iterator. Index 5 joining {3, 8} gives
  // position 1 for all four sequences.
  const auto pos = at - indexes_.begin();
  // The call's result is not checked; 1.0 stands if it leaves the width untouched.
  double width = 1.0;
  object->GetVectorStrokeWidth(&width);
  ++generation_;
  indexes_.insert(at, index);
  widths_.insert(widths_.begin() + pos, width);
  objects_.insert(objects_.begin() + pos, ComPtr<IVectorObj>(object));
  copies_.insert(copies_.begin() + pos, copy);
}

// Takes copies off the end until keep are left; a keep at or above the size changes nothing.
void CSelectionSet::TrimRepeatCopies(std::size_t keep) {
  while (repeat_.size() > keep) {
    ComPtr<IVectorObj> copy = std::move(repeat_.back());
    repeat_.pop_back();
    VEYRA_CHECK(handler_->RemoveRepeatVectorObject(copy.Get()), nullptr);
    destroyCopy(std::move(copy));
  }
}

void CSelectionSet::Reindex(IVectorObjList* list) {
  if (indexes_.empty() || !list) return;
  ++generation_;
  std::vector<IVectorObj*> raw;
  for (const ComPtr<IVectorObj>& o : objects_) raw.push_back(o.Get());
  std::vector<unsigned int> now(raw.size(), kNoIndex);
  VEYRA_CHECK(list->GetIndexesOfObjects(raw.data(), static_cast<unsigned int>(raw.size()), now.data()), list);
  // Sorts positions instead of the entries, so one order can rearrange all four sequences: new
  // indexes {7, 2, 5} give the order {1, 2, 0} and the indexes {2, 5, 7}.
  std::vector<std::size_t> order(now.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return now[a] < now[b]; });
  std::vector<ComPtr<IVectorObj>> objects, copies;
  std::vector<std::uint32_t> indexes;
  std::vector<double> widths;
  for (std::size_t i : order) {
    objects.push_back(objects_[i]), copies.push_back(copies_[i]);
    indexes.push_back(now[i]), widths.push_back(widths_[i]);
  }
  // Swapped in only when complete, so a failed index query leaves the old sequences in place.
  objects_ = std::move(objects), copies_ = std::move(copies);
  indexes_ = std::move(indexes), widths_ = std::move(widths);
}

void CSelectionSet::DropAll() {
  if (indexes_.empty() && repeat_.empty()) return;
  ++generation_;
  // Everything moves into locals first, so the set is already empty when the outside calls below
  // run or fail.
  std::vector<ComPtr<IVectorObj>> repeat = std::move(repeat_);
  repeat_.clear();
  std::vector<ComPtr<IVectorObj>> objects = std::move(objects_), copies = std::move(copies_);
  const std::vector<std::uint32_t> indexes = std::move(indexes_);
  objects_.clear();
  copies_.clear();
  indexes_.clear();
  widths_.clear();
  // The handler drops its objects before the copies are destroyed. Its failure does not stop the
  // clean-up; it is kept and thrown at the end.
  HRESULT first = handler_->RemoveAllVectorObjects();
  ComPtr<IUnknown> failed;
  for (std::size_t i = repeat.size(); i-- > 0;) destroyQuietly(repeat[i]);
  // From the last entry down, as the tool does; every object and copy is tried.
  for (std::size_t i = objects.size(); i-- > 0;) {
    // An entry without a list index skips the deselecting and observer calls, but its copy is
    // still destroyed.
    if (indexes[i] != kNoIndex) {
      HRESULT hr = objects[i]->SetObjectSelected(0);
      ComPtr<IObserving> observing;
      if (SUCCEEDED(hr)) hr = queryInterface(objects[i].Get(), &observing);
      if (SUCCEEDED(hr)) hr = observing->RemoveObserver(observer_);
      // Only the first failure is kept, with its object; later ones do not replace it.
      if (FAILED(hr) && SUCCEEDED(first)) {
        first = hr;
        failed = ComPtr<IUnknown>(objects[i].Get());
      }
    }
    destroyQuietly(copies[i]);
  }
  VEYRA_CHECK(first, failed.Get());
}

bool CSelectionSet::SelectIndexRange(IVectorObjList* list, std::uint32_t index, std::uint32_t first,
                                     std::uint32_t last) {
  if (index < first || index > last) return false;
  if (!list) VEYRA_THROW(CVeyraException::Unexpected);
  // The state of the hit index decides for the whole range. With only 4 selected and the range
  // 3..5, a hit on 3 adds 3 and 5, while a hit on 4 just removes 4.
  const bool adding = !IsSelected(index);
  // The end is tested inside the loop, because k <= last would never turn false for the largest
  // 32-bit last.
  for (std::uint32_t k = first;; ++k) {
    if (IsSelected(k) != adding) {
      ComPtr<IVectorObj> object;
      VEYRA_CHECK(list->GetObject(k, object.ReleaseAndGetAddressOf()), list);
      // SelectObject toggles when adding, so it may be called only for indexes not yet in the
      // wanted state.
      SelectObject(object.Get(), k, true);
    }
    // Records each index passed over, including those that needed no change.
    done_.push_back(k);
    if (k == last) break;
  }
  return true;
}

}  // namespace veyra::vector_tools
