#pragma once
// The transformer's selection: four parallel sequences in
// ascending list order — the selected objects, a working copy of each, their list indexes and
// their stroke widths when selected. Each selected object is marked selected and observed by
// the tool; each working copy is given to the object handler.
//
// The object handler is the input module's IVectorObjectHandler, not declared yet: the three
// calls the selection makes on it go through WorkCopyHandler, which the tool will answer by
// forwarding. Taking the parameters, the group marks and the refresh (the notify parts) are
// the tool's, after these operations.
#include <cstdint>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/com_ptr.h"

namespace veyra::vector_tools {

struct WorkCopyHandler {
  virtual ~WorkCopyHandler() = default;
  virtual HRESULT AddVectorObject(IVectorObj* copy, char update) = 0;
  virtual HRESULT RemoveVectorObject(IVectorObj* copy, char update) = 0;
  virtual HRESULT RemoveAllVectorObjects() = 0;
  // The repeat copies: shown, never picked.
  virtual HRESULT AddRepeatVectorObject(IVectorObj* copy) = 0;
  virtual HRESULT RemoveRepeatVectorObject(IVectorObj* copy) = 0;
};

// A new object of the object's class holding its data; failures throw CVeyraException.
ComPtr<IVectorObj> MakeWorkCopy(IVectorObj* object);
// The framework's way: Destroy, the final destroy, the release.
void DestroyWorkCopy(ComPtr<IVectorObj> copy);

class CSelectionSet {
 public:
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

  // observer: the tool's sink, which observes every selected object.
  CSelectionSet(IObserverSink* observer, WorkCopyHandler* handler) : observer_(observer), handler_(handler) {}
  CSelectionSet(const CSelectionSet&) = delete;
  CSelectionSet& operator=(const CSelectionSet&) = delete;
  ~CSelectionSet();

  // Selecting one object, without notifying: a found object is left alone, or toggled off with add; a new one
  // replaces the selection, or joins it with add. Failures throw CVeyraException.
  void SelectObject(IVectorObj* object, std::uint32_t index, bool add);
  // Adding one: a working copy of the object's class with its handler data, at the first position
  // whose index is at least the new one.
  void AddToSelection(IVectorObj* object, std::uint32_t index);
  // Selecting one whose index is known not to be selected (select all, the rubber band): as
  // SelectObject with add, without searching the selection for it, which would make selecting
  // thousands quadratic.
  void SelectUnselected(IVectorObj* object, std::uint32_t index);
  // Dropping the selection, without the refresh: every copy leaves the handler and is destroyed (the repeat
  // copies too), every object is unmarked and no longer observed.
  void DropAll();
  // The list indexes read anew after the list changed order; the sequences stay ascending.
  void Reindex(IVectorObjList* list);
  // The repeat copies behind the working copies, in grid order (column, row, object).
  std::vector<ComPtr<IVectorObj>>& RepeatCopies() { return repeat_; }
  const std::vector<ComPtr<IVectorObj>>& RepeatCopies() const { return repeat_; }
  // Copies from `keep` on leave the handler and are destroyed, the last first.
  void TrimRepeatCopies(std::size_t keep);
  // Selecting a range of indexes: false when index lies outside [first, last]; otherwise the range is added when
  // index is not selected and toggled off when it is. Every k of the range is appended to
  // DoneIndexes(), the skipped ones too.
  bool SelectIndexRange(IVectorObjList* list, std::uint32_t index, std::uint32_t first, std::uint32_t last);

  std::size_t Count() const { return indexes_.size(); }
  bool IsSelected(std::uint32_t index) const;
  const std::vector<ComPtr<IVectorObj>>& Objects() const { return objects_; }
  const std::vector<ComPtr<IVectorObj>>& WorkCopies() const { return copies_; }
  const std::vector<std::uint32_t>& Indexes() const { return indexes_; }
  const std::vector<double>& StrokeWidths() const { return widths_; }
  // A width given to the whole selection replaces every remembered one.
  void SetStrokeWidths(double width) { widths_.assign(widths_.size(), width); }
  std::uint32_t LastHit() const { return lastHit_; }
  // Counts every change of the working copies (added, removed, reordered).
  std::uint64_t Generation() const { return generation_; }
  std::vector<std::uint32_t>& DoneIndexes() { return done_; }

 private:
  std::size_t find(IVectorObj* object) const;
  void removeAt(std::size_t pos);

  IObserverSink* observer_;
  WorkCopyHandler* handler_;
  std::vector<ComPtr<IVectorObj>> objects_, copies_, repeat_;
  std::vector<std::uint32_t> indexes_;
  std::vector<double> widths_;
  std::uint32_t lastHit_ = kNoIndex;
  std::uint64_t generation_ = 0;
  std::vector<std::uint32_t> done_;
};

}  // namespace veyra::vector_tools
