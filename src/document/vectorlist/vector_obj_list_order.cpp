// The operations that change the drawing order as a whole: z-order changes of a
// selection, replay and rewind of index records, merging one package's objects into
// another's, reordering by a position table, and the prepared group copies.
#include <algorithm>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/image_model_container_header.h"
#include "vector_obj_list_p.h"

namespace veyra::vectorlist {

namespace {
// Top bit of a group size used as a flag: combine sets it only on the size it hands to the tree,
// and applyOrderRecord masks it off, so a flagged size never reaches moveBlock.
constexpr std::uint32_t kKeepOrderBit = 0x80000000u;
}

// The block's first object ends up at index to, counted in the finished order. With A B C D E,
// from 1, to 3 and size 2 the result is A D E B C. Only objects_ is reordered; the group ranges
// are moved separately, as modifyZOrder and combine do.
void CVectorObjList::moveBlock(std::uint32_t from, std::uint32_t to, std::uint32_t size) {
  const std::uint64_t n = objects_.size();
  // The sums are formed in 64 bits, since a large index plus the size could wrap in 32 bits and
  // pass the test. Both places are checked before anything moves.
  if (size == 0 || std::uint64_t{from} + size > n || std::uint64_t{to} + size > n) VEYRA_THROW(err::IndexOutOfRange);
  auto b = objects_.begin();
  if (to < from)
    std::rotate(b + to, b + from, b + from + size);
  else if (to > from)
    std::rotate(b + from, b + from + size, b + to + size);
}

// Playing and rewinding share this one switch: forward false applies the exact inverse of the
// record. A swap is its own inverse, so it ignores the direction.
void CVectorObjList::applyOrderRecord(const _SimpleIndexOPRec& rec, bool forward) {
  const std::uint32_t i1 = rec.m_uiIdx1, i2 = rec.m_uiIdx2;
  auto b = objects_.begin();
  switch (rec.m_eIndexOP) {
    case IndexOP_Swap:
      checkSlot(i1);
      checkSlot(i2);
      std::swap(objects_[i1], objects_[i2]);
      return;
    // Forward, the object at i1 goes to index 0 and those below it move up by one; rewinding takes
    // the first object back to i1.
    case IndexOP_ShiftToBegin:
      checkSlot(i1);
      if (forward)
        std::rotate(b, b + i1, b + i1 + 1);
      else
        std::rotate(b, b + 1, b + i1 + 1);
      return;
    // Here the object at i1 goes to the last index, and rewinding takes the last object back to
    // i1. This holds only while the list has as many objects as when the record was played.
    case IndexOP_ShiftToEnd:
      checkSlot(i1);
      if (forward)
        std::rotate(b + i1, b + i1 + 1, objects_.end());
      else
        std::rotate(b + i1, objects_.end() - 1, objects_.end());
      return;
    case IndexOP_ShiftIdx1ToIdx2: forward ? moveObject(i1, i2) : moveObject(i2, i1); return;
    case IndexOP_ShiftGroupAtIdx1ToIdx2: {
      const std::uint32_t size = rec.m_uiNrOfIdx & ~kKeepOrderBit;
      // Because the target index is the block's start after the move, exchanging the two indexes
      // with the same size undoes it.
      forward ? moveBlock(i1, i2, size) : moveBlock(i2, i1, size);
      return;
    }
    default: VEYRA_THROW(err::UnknownName);
  }
}

// Applies all records and tells of the change once, through the destructor of tell. With no
// records it returns before tell exists, so nothing is marked or told.
void CVectorObjList::replay(const _SimpleIndexOPRec* recs, unsigned int n, bool forward) {
  if (n == 0) return;
  VEYRA_REQUIRE_IN(recs);
  struct Tell {
    CVectorObjList& list;
    // The records applied before a failure changed the order too.
    ~Tell() noexcept {
      // An exception leaving this noexcept destructor would end the process, so both calls are
      // wrapped here.
      veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__,
                        QStringLiteral("The changed order of the vector objects could not be told"), [&] {
                          list.markModified();
                          list.inform(ObserverEvent_VectorObjIdxChanged);
                        });
    }
  } tell{*this};
  // Each record's indexes refer to the order its predecessor left behind, so rewinding has to run
  // from the last record to the first.
  for (unsigned int i = 0; i < n; ++i) applyOrderRecord(recs[forward ? i : n - 1 - i], forward);
}

HRESULT CVectorObjList::PlayIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) {
  VEYRA_COM_TRY
  replay(u_pRecs, u_uiNrOfRecs, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjList::RewindIndexOperationRecords(_SimpleIndexOPRec* u_pRecs, unsigned int u_uiNrOfRecs) {
  VEYRA_COM_TRY
  replay(u_pRecs, u_uiNrOfRecs, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- z-order

std::int64_t CVectorObjList::zOrderDistance(_EModifyZOrder mode, const GroupRec& g, std::uint32_t start,
                                            std::uint32_t end, std::uint32_t before, std::uint32_t after) const {
  // The run may start no lower than lower and end no higher than upper: room is left for the
  // selected objects below and above it, so runs keep their mutual order. In a group 0..9 with 2,
  // 3 and 7 selected, moving to the top gives 7 a distance of 2, to 9, and 2..3 an upper of 8 and
  // a distance of 5, to 7..8.
  const std::int64_t lower = std::int64_t{g.start} + before;
  const std::int64_t upper = std::int64_t{g.end} - after;
  if (g.end < end) return 0;
  auto nestedHolding = [&](std::int64_t i) -> const GroupRec* {
    // The neighbour below index 0 is -1, which the cast further down would turn into a huge index.
    if (!g.nested || i < 0) return nullptr;
    for (const GroupRec& n : g.nested->records())
      if (n.contains(static_cast<std::uint32_t>(i))) return &n;
    return nullptr;
  };
  switch (mode) {
    case ModifyZOrder_Up:
      // One step up passes a neighbouring nested group as a whole, because stopping inside would
      // tear it apart. An object at 4 below a nested group 5..7 moves by 3: it lands on 7 and the
      // group on 4..6. If the nested group reaches past upper, the run stays.
      if (const GroupRec* n = nestedHolding(std::int64_t{end} + 1)) return upper < n->end ? 0 : n->size();
      return end < upper ? 1 : 0;
    case ModifyZOrder_Down:
      // Mirror image of the step up: the distance is negative, and the nested group must begin at
      // or above lower.
      if (const GroupRec* n = nestedHolding(std::int64_t{start} - 1))
        return n->start < lower ? 0 : -std::int64_t{n->size()};
      return lower < start ? -1 : 0;
    case ModifyZOrder_Top: return end < upper ? upper - end : 0;
    case ModifyZOrder_Bottom: return lower < start ? lower - start : 0;
  }
  return 0;
}

// Splits the selection into runs of neighbouring indexes and moves each run as a block within the
// enclosing group. One record is appended for each run that really moves, so recs also tells what
// was done if a later step throws.
void CVectorObjList::modifyZOrder(_EModifyZOrder mode, const unsigned int* idx, unsigned int n,
                                  std::vector<_SimpleIndexOPRec>& recs) {
  if (mode < ModifyZOrder_Up || mode > ModifyZOrder_Bottom) VEYRA_THROW(err::UnknownName);
  GroupRec whole;  // a list without a tree orders within all its objects
  GroupRef enclosing;
  std::vector<std::uint32_t> sorted;
  if (root_) {
    SelectionAnalysis s = root_->analyseSelection(idx, n);
    sorted = std::move(s.sorted);
    enclosing = s.enclosing;
  } else {
    // Without a tree the selection is put in order here: the run building below needs ascending
    // indexes without duplicates.
    sorted.assign(idx, idx + n);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::uint32_t i : sorted) checkSlot(i);
    whole.start = 0;
    // ModifyZOrder turns an empty selection away, so at least one index has passed checkSlot
    // before 1 is taken from the size.
    whole.end = static_cast<std::uint32_t>(objects_.size()) - 1;
  }
  // The enclosing group holds every move, so neither it nor its siblings move: its place
  // in its list stays valid while the runs move.
  auto group = [&]() -> const GroupRec& { return enclosing.list ? enclosing.rec() : whole; };

  // A stretch of adjacent selected indexes; before and after count the selected objects in the
  // runs below and above it. Selecting 2, 3 and 7 gives 2..3 with 0 and 1, and 7..7 with 2 and 0.
  struct Run {
    std::uint32_t start, end, before, after;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (!runs.empty() && runs.back().end + 1 == sorted[i])
      runs.back().end = sorted[i];
    else
      runs.push_back({sorted[i], sorted[i], static_cast<std::uint32_t>(i), 0});
  }
  for (Run& r : runs) r.after = static_cast<std::uint32_t>(sorted.size()) - r.before - (r.end - r.start + 1);
  if (runs.size() == 1) runs[0].before = runs[0].after = 0;

  // Moving a run up shifts only objects above its old start. Taking the highest run first
  // therefore keeps the stored indexes of the runs still waiting correct; for downward moves the
  // ascending order does the same.
  const bool upwards = mode == ModifyZOrder_Up || mode == ModifyZOrder_Top;
  if (upwards) std::reverse(runs.begin(), runs.end());
  for (const Run& r : runs) {
    const std::int64_t d = zOrderDistance(mode, group(), r.start, r.end, r.before, r.after);
    if (d == 0) continue;
    const auto to = static_cast<std::uint32_t>(std::int64_t{r.start} + d);
    const std::uint32_t size = r.end - r.start + 1;
    moveBlock(r.start, to, size);
    recs.push_back({r.start, to, size, IndexOP_ShiftGroupAtIdx1ToIdx2});
    // The tree gets the newest record at once, because the distance of the next run is measured on
    // the group ranges.
    if (root_) root_->applyRecords(recs, recs.size() - 1);
  }
}

HRESULT CVectorObjList::ModifyZOrder(_EModifyZOrder u_eMode, unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                                     _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) {
  // Kept outside the guarded block so that the records of moves made before a failure survive it
  // and can still be handed out.
  std::vector<_SimpleIndexOPRec> recs;
  const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_ppRecs);
    VEYRA_REQUIRE_OUT(u_puiNrOfRecs);
    *u_ppRecs = nullptr;
    *u_puiNrOfRecs = 0;
    if (u_uiNrOfIdx == 0) return;  // nothing selected, nothing moves
    VEYRA_REQUIRE_IN(u_puiIdx);
    modifyZOrder(u_eMode, u_puiIdx, u_uiNrOfIdx, recs);
    if (recs.empty()) return;
    markModified();
    inform(ObserverEvent_VectorObjIdxChanged);
    std::uint32_t first = recs.front().m_uiIdx1;
    informGroupingChanged(first);
  });
  // Runs after a failure too, since the caller needs the records to rewind what has moved. The
  // pointers are tested again because a null one is among the failures that lead here. An error in
  // handing out takes precedence over hr.
  if (u_ppRecs && u_puiNrOfRecs) {
    const HRESULT out =
        comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { handOutRecords(recs, u_ppRecs, u_puiNrOfRecs); });
    if (FAILED(out)) return out;
  }
  return hr;
}

// ---- reordering

HRESULT CVectorObjList::ReorganizeObjects(unsigned int* u_puiPositions, unsigned int u_uiNrOfPositions) {
  VEYRA_COM_TRY
  if (u_uiNrOfPositions == 0) return S_OK;
  VEYRA_REQUIRE_IN(u_puiPositions);
  // Entry i is the new index of object i, and the first kNoIndex ends the table. With A B C D and
  // the table 2, 0, 1 the list becomes B C A and D is dropped. A table that begins with kNoIndex
  // drops every object.
  std::uint32_t n = 0;
  while (n < u_uiNrOfPositions && u_puiPositions[n] != kNoIndex) ++n;
  if (n > objects_.size()) VEYRA_THROW(err::IndexOutOfRange);
  std::vector<ComPtr<IVectorObj>> reordered(n);
  // The whole table is checked before any object is moved, so a bad one leaves the list as it was.
  // n different targets below n also fill every slot of the new list.
  std::vector<bool> taken(n, false);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t to = u_puiPositions[i];
    // Two objects on one position would lose one of them.
    if (to >= n || taken[to]) VEYRA_THROW(err::IndexOutOfRange);
    taken[to] = true;
  }
  for (std::uint32_t i = 0; i < n; ++i) reordered[u_puiPositions[i]] = std::move(objects_[i]);
  std::vector<ComPtr<IVectorObj>> dropped(std::make_move_iterator(objects_.begin() + n),
                                          std::make_move_iterator(objects_.end()));
  // The new order is in place before any dropped object is ended.
  objects_ = std::move(reordered);
  // The objects behind the table are the list's own: they are ended, not only released.
  for (ComPtr<IVectorObj>& o : dropped)
    if (!isRaw()) endObject(std::move(o));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- prepared group copies

void CVectorObjList::collectWholeGroups(CGroupInfoList* list, const std::vector<std::uint32_t>& sel) {
  // Finds, for the selection from position i, the outermost group below the top level
  // that the selection holds whole and that starts there.
  auto wholeAt = [&](auto&& self, CGroupInfoList* l, std::size_t i) -> const GroupRec* {
    for (const GroupRec& r : l->records()) {
      if (!r.contains(sel[i])) continue;
      // Records of the root are never taken themselves, only searched for groups inside them.
      if (!l->isRoot() && r.start == sel[i]) {
        // The selection is ascending without duplicates, so matching both ends proves that
        // everything between is selected. For a group 4..6 and the selection 2, 4, 5, 6, i is 1
        // and last is 3, where 6 stands. With 4, 6, 9 the entry at last is 9, and the group is not
        // whole.
        const std::size_t last = i + (r.end - r.start);
        if (last < sel.size() && sel[last] == r.end) return &r;
      }
      return r.nested ? self(self, r.nested.Get(), i) : nullptr;
    }
    return nullptr;
  };
  for (std::size_t i = 0; i < sel.size();) {
    const GroupRec* r = wholeAt(wholeAt, list, i);
    if (!r) {
      ++i;
      continue;
    }
    // A deep copy: later changes of the tree must not reach the prepared records.
    ComPtr<CGroupInfoList> holder(new CGroupInfoList(nullptr, nullptr, 0));
    holder->applyTree(kNoIndex, r->start, *r);
    preparedGroups_.push_back(holder->records().front());
    // Skips the members of the group just taken, as its nested groups are already part of the
    // copy.
    i += r->size();
  }
}

HRESULT CVectorObjList::PrepareGroupInfosToClone(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx,
                                                 IVectorGrpList* u_pGroupList) {
  VEYRA_COM_TRY
  preparedGroups_.clear();
  preparedSelection_.clear();
  // An earlier preparation has been discarded by now, even when the new selection is too small to
  // prepare anything.
  if (u_uiNrOfIdx < 2) return S_OK;
  VEYRA_REQUIRE_IN(u_puiIdx);
  std::vector<std::uint32_t> sel(u_puiIdx, u_puiIdx + u_uiNrOfIdx);
  sel.erase(std::remove(sel.begin(), sel.end(), kNoIndex), sel.end());
  std::sort(sel.begin(), sel.end());
  sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
  // The full selection is kept, ungrouped objects included, because copyPreparedTreeTo works out
  // each group's new place from its rank in it.
  preparedSelection_ = sel;
  if (sel.empty() || !root_) return S_OK;
  CGroupInfoList* list = ownList(u_pGroupList);
  // With no list given, the search starts in the one that holds the first selected object.
  if (!list) list = root_->groupListAndIdxOfObject(GroupType_TopButNotLayer, sel[0]).list;
  if (list) collectWholeGroups(list, sel);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Expects the copies of the prepared selection to lie one after another from dstIdx, in ascending
// order of their sources. The prepared groups are rebuilt over them, nested in the target group,
// and the preparation is used up.
void CVectorObjList::copyPreparedTreeTo(std::uint32_t dstIdx, CGroupInfoList* list, std::uint32_t groupIdx) {
  if (preparedGroups_.empty() || preparedSelection_.empty() || !root_) return;
  GroupRef target = list ? GroupRef{list, groupIdx} : root_->findDeepestListAndIdx(dstIdx);
  if (!target.list || target.idx >= target.list->records().size()) VEYRA_THROW(err::IndexOutOfRange);
  GroupRec& t = target.rec();
  if (!t.nested) t.nested = target.list->newNested(target.idx);
  auto& nestedRecs = t.nested->records();
  // The new groups go behind the nested ones that start at or before dstIdx.
  std::uint32_t pos = 0;
  while (pos < nestedRecs.size() && !(nestedRecs[pos].start > dstIdx)) ++pos;
  for (const GroupRec& p : preparedGroups_) {
    // A group's rank in the selection is its offset among the copies. For the selection 2, 4, 5, 6
    // and dstIdx 10, a group that started at 4 has rank 1 and now starts at 11.
    const auto first = std::lower_bound(preparedSelection_.begin(), preparedSelection_.end(), p.start);
    const auto offset = static_cast<std::uint32_t>(first - preparedSelection_.begin());
    t.nested->applyTree(pos++, dstIdx + offset, p);
  }
  preparedGroups_.clear();
  preparedSelection_.clear();
  markModified();
  informGroupingChanged(dstIdx);
}

HRESULT CVectorObjList::CopyPreparedTreeTo(unsigned int u_uiDstIdx, IVectorGrpList* u_pGroupList,
                                           unsigned int u_uiGroupIdx) {
  VEYRA_COM_TRY
  copyPreparedTreeTo(u_uiDstIdx, ownList(u_pGroupList), u_uiGroupIdx);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- merging packages

void CVectorObjList::combine(std::uint16_t dst, std::uint16_t src, const std::vector<ModelPair>& pairs,
                             std::vector<_SimpleIndexOPRec>& recs) {
  if (!root_ || dst >= root_->records().size() || src >= root_->records().size() || dst == src)
    VEYRA_THROW(err::IndexOutOfRange);
  // An empty source package ends the merge without a record or any change.
  if (root_->records()[src].empty()) return;
  // Copied out now, because the records change below and the source one is emptied.
  const std::uint32_t ss = root_->records()[src].start, se = root_->records()[src].end;
  const std::uint32_t m = se - ss + 1;

  preparedGroups_.clear();
  preparedSelection_.clear();
  for (std::uint32_t i = ss; i <= se; ++i) preparedSelection_.push_back(i);
  // The source's subgroups must be collected while its record still has its nested tree, which is
  // dropped at the end.
  if (preparedSelection_.size() > 1) collectWholeGroups(root_.Get(), preparedSelection_);

  moveColoursToPackage(ss, se, packageAtPosition(src), packageAtPosition(dst), pairs);

  GroupRec* d = &root_->records()[dst];
  // An empty destination takes over the source's range, and a source directly behind the
  // destination only extends it; neither case moves an object or adds a record.
  if (d->empty()) {
    d->start = ss;
    d->end = se;
  } else if (ss == d->end + 1) {
    d->end = se;
  } else {
    _SimpleIndexOPRec rec{};
    // Either way the source objects end up directly behind the destination's. With the destination
    // at 5..7 and the source at 0..1, the record moves three objects from 5 to 0, which leaves the
    // source at 3..4. A source further up is itself moved down to d->end + 1.
    if (ss < d->start)
      rec = {d->start, ss, d->size(), IndexOP_ShiftGroupAtIdx1ToIdx2};
    else
      rec = {ss, d->end + 1, m, IndexOP_ShiftGroupAtIdx1ToIdx2};
    moveBlock(rec.m_uiIdx1, rec.m_uiIdx2, rec.m_uiNrOfIdx);
    recs.push_back(rec);
    // The root keeps package order: the records are moved, never sorted.
    root_->moveInvolved(rec.m_uiIdx1, rec.m_uiIdx2, rec.m_uiNrOfIdx | kKeepOrderBit);
    // Read again after the tree has moved its ranges; only then may the end grow by the m source
    // objects. In the example above 0..2 becomes 0..4.
    d = &root_->records()[dst];
    d->end += m;
    markModified();
    inform(ObserverEvent_VectorObjIdxChanged);
    informGroupingChanged(d->start);
  }
  GroupRec& s = root_->records()[src];
  // Others may still hold a reference to the nested list, so it is cut off from its owner before
  // this record lets go of it.
  if (s.nested) s.nested->detachOwner();
  s.makeEmpty();
  s.nested = nullptr;
  // The last m objects of the destination are the former source objects, so their first index is
  // where the collected subgroups are rebuilt.
  copyPreparedTreeTo(d->end - m + 1, root_.Get(), dst);
}

HRESULT CVectorObjList::CombineTopLevelGroups(unsigned short u_usDstPosition, unsigned short u_usSrcPosition,
                                              unsigned short* u_pusModelPairs, unsigned int u_uiNrOfValues,
                                              _SimpleIndexOPRec** u_ppRecs, unsigned int* u_puiNrOfRecs) {
  std::vector<_SimpleIndexOPRec> recs;
  const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_ppRecs);
    VEYRA_REQUIRE_OUT(u_puiNrOfRecs);
    *u_ppRecs = nullptr;
    *u_puiNrOfRecs = 0;
    // A null table is accepted as long as there is no complete pair to read from it.
    if (u_uiNrOfValues >= 2) VEYRA_REQUIRE_IN(u_pusModelPairs);
    // An odd last value has no partner and pairs nothing.
    std::vector<ModelPair> pairs;
    // Testing k + 1 instead of subtracting from the count keeps a count of 0 from wrapping.
    for (unsigned int k = 0; k + 1 < u_uiNrOfValues; k += 2)
      pairs.push_back({u_pusModelPairs[k], u_pusModelPairs[k + 1]});
    combine(u_usDstPosition, u_usSrcPosition, pairs, recs);
  });
  // As in ModifyZOrder, the records go out even after a failure, since a block may already have
  // moved.
  if (u_ppRecs && u_puiNrOfRecs) {
    const HRESULT out =
        comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { handOutRecords(recs, u_ppRecs, u_puiNrOfRecs); });
    if (FAILED(out)) return out;
  }
  return hr;
}

}  // namespace veyra::vectorlist
