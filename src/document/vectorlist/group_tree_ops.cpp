// Grouping, ungrouping and clipping of a selection of objects, through the selection
// analysis that finds the group the selection lies in and the whole groups it holds.
#include <algorithm>

#include "error_numbers.h"
#include "group_info_list_p.h"

namespace veyra::vectorlist {

SelectionAnalysis CGroupInfoList::analyseSelection(const unsigned int* idx, unsigned int n) {
  SelectionAnalysis s;
  if (n == 0) return s;
  VEYRA_REQUIRE_IN(idx);
  s.sorted.assign(idx, idx + n);
  std::sort(s.sorted.begin(), s.sorted.end());
  s.sorted.erase(std::unique(s.sorted.begin(), s.sorted.end()), s.sorted.end());
  const std::vector<std::uint32_t>& v = s.sorted;

  s.enclosing = findDeepestListAndIdx(v[0]);
  if (!s.enclosing.list) VEYRA_THROW(err::MixedGroupSelection);

  std::size_t i = 0;
  // The selection may be exactly a group the views marked as selected as a whole, or a
  // group holding it: climb while it is.
  auto startsWith = [&](const GroupRec& e) {
    const std::size_t last = e.end - e.start;
    return v[0] == e.start && last < v.size() && v[last] == e.end;
  };
  while (s.enclosing.list->parent() && s.enclosing.rec().selected == 0xFF && startsWith(s.enclosing.rec())) {
    const GroupRec& e = s.enclosing.rec();
    s.wholes.assign(1, s.enclosing);
    i = e.end - e.start + 1;
    s.wholeFlag = true;
    s.enclosing = {s.enclosing.list->parent(), s.enclosing.list->parentIdx()};
  }

  const GroupRec& e = s.enclosing.rec();
  for (; i < v.size();) {
    const GroupRef deepest = findDeepestListAndIdx(v[i]);
    if (deepest.list == s.enclosing.list) {
      if (deepest.idx != s.enclosing.idx) VEYRA_THROW(err::MixedGroupSelection);
      ++i;
      continue;
    }
    // Deeper: it must open a nested group of E that the selection then holds whole.
    const auto* nestedRecs = e.nested ? &e.nested->records() : nullptr;
    std::uint32_t found = kNoIndex;
    if (nestedRecs)
      for (std::uint32_t k = 0; k < nestedRecs->size(); ++k)
        if ((*nestedRecs)[k].start == v[i]) found = k;
    if (found == kNoIndex) VEYRA_THROW(err::MixedGroupSelection);
    const GroupRec& g = (*nestedRecs)[found];
    const std::size_t last = i + (g.end - g.start);
    if (last >= v.size() || v[last] != g.end) VEYRA_THROW(err::MixedGroupSelection);
    s.wholes.push_back({e.nested.Get(), found});
    i = last + 1;
  }
  return s;
}

void CGroupInfoList::makeGroup(const std::vector<std::uint32_t>& sorted, const std::vector<std::uint32_t>* sizes,
                               bool clipping, const QString& name, bool subGrouping, bool singleGroupOnly,
                               std::vector<_SimpleIndexOPRec>& recs) {
  const std::uint32_t n = static_cast<std::uint32_t>(sorted.size());
  const std::uint32_t b = sorted[0];
  const std::size_t firstRec = recs.size();
  for (std::uint32_t j = 0; j < n; ++j) {
    if (sorted[j] == b + j) continue;
    if (owner_) owner_->moveObject(sorted[j], b + j);
    const std::uint32_t size = sizes ? (*sizes)[j] : 0;
    if (size == 0)
      recs.push_back({sorted[j], b + j, 0, IndexOP_ShiftIdx1ToIdx2});
    else if (size != kNoIndex)
      recs.push_back({sorted[j], b + j, size, IndexOP_ShiftGroupAtIdx1ToIdx2});
  }
  applyRecords(recs, firstRec);

  const std::uint32_t e = b + n - 1;
  ComPtr<CGroupInfoList> sub;
  if (subGrouping) {
    sub = newNested(0);
    for (std::uint32_t k = 0; k < records_.size();) {
      GroupRec& r = records_[k];
      if (!r.empty() && r.start >= b && r.end <= e) {
        if (clipping && singleGroupOnly) r.clipped = true;
        sub->records_.push_back(std::move(r));
        records_.erase(records_.begin() + k);
        continue;
      }
      ++k;
    }
    sub->relink();
  }
  GroupRec g;
  g.start = b;
  g.end = e;
  g.clipped = clipping && !singleGroupOnly;
  g.name = name.isEmpty() ? defaultName() : name;
  g.nested = sub;
  auto at =
      std::find_if(records_.begin(), records_.end(), [&](const GroupRec& r) { return !r.empty() && r.start > b; });
  records_.insert(at, std::move(g));
  relink();
}

HRESULT CGroupInfoList::GroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx, char u_boClipping,
                                     const QString& u_bstrName, _SimpleIndexOPRec** u_ppRecs,
                                     unsigned int* u_puiNrOfRecs, char* u_pboResult) {
  std::vector<_SimpleIndexOPRec> recs;
  const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_OUT(u_ppRecs);
    VEYRA_REQUIRE_OUT(u_puiNrOfRecs);
    VEYRA_REQUIRE_OUT(u_pboResult);
    *u_ppRecs = nullptr;
    *u_puiNrOfRecs = 0;
    *u_pboResult = 0;
    if (u_uiNrOfIdx < 2) return;
    SelectionAnalysis s = analyseSelection(u_puiIdx, u_uiNrOfIdx);
    if (s.sorted.size() < 2) return;
    GroupRec& e = s.enclosing.rec();
    if (s.wholes.size() == 1 && s.wholeFlag && u_boClipping) {
      s.wholes[0].rec().clipped = true;
    } else {
      if (!e.nested) e.nested = s.enclosing.list->newNested(s.enclosing.idx);
      ComPtr<CGroupInfoList> target = e.nested;
      if (s.wholes.empty()) {
        target->makeGroup(s.sorted, nullptr, u_boClipping, u_bstrName, false, s.wholeFlag, recs);
      } else {
        std::vector<std::uint32_t> sizes(s.sorted.size(), 0);
        for (const GroupRef& w : s.wholes) {
          const GroupRec& r = w.rec();
          const auto pos = std::lower_bound(s.sorted.begin(), s.sorted.end(), r.start) - s.sorted.begin();
          for (std::uint32_t k = 0; k < r.size(); ++k) sizes[pos + k] = k == 0 ? r.size() : kNoIndex;
        }
        target->makeGroup(s.sorted, &sizes, u_boClipping, u_bstrName, true, s.wholeFlag, recs);
      }
    }
    if (owner_) {
      owner_->markModified();
      owner_->informGroupingChanged(s.sorted[0]);
    }
    *u_pboResult = 1;
  });
  // The moves made so far go to the caller even after a failure, so that it can undo them.
  if (u_ppRecs && u_puiNrOfRecs) {
    const HRESULT out =
        comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { handOutRecords(recs, u_ppRecs, u_puiNrOfRecs); });
    if (FAILED(out)) return out;
  }
  return hr;
}

namespace {

// The whole groups of a selection as ranges, taken before the tree changes.
std::vector<std::pair<std::uint32_t, std::uint32_t>> wholeRanges(const SelectionAnalysis& s) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (const GroupRef& w : s.wholes) ranges.emplace_back(w.rec().start, w.rec().end);
  if (ranges.empty()) VEYRA_THROW(err::NoWholeGroup);
  return ranges;
}

}  // namespace

HRESULT CGroupInfoList::UnGroupObjects(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) {
  VEYRA_COM_TRY
  if (u_uiNrOfIdx == 0) return S_OK;
  const SelectionAnalysis s = analyseSelection(u_puiIdx, u_uiNrOfIdx);
  const auto ranges = wholeRanges(s);
  GroupRec& e = s.enclosing.rec();
  if (e.nested) {
    for (const auto& [a, b] : ranges) e.nested->removeGroupInfosInRange(a, b);
    if (e.nested->records_.empty()) {
      e.nested->parent_ = nullptr;
      e.nested = nullptr;
    }
  }
  if (owner_) {
    owner_->markModified();
    owner_->informGroupingChanged(ranges.front().first);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::ReleaseClipping(unsigned int* u_puiIdx, unsigned int u_uiNrOfIdx) {
  VEYRA_COM_TRY
  if (u_uiNrOfIdx == 0) return S_OK;
  const SelectionAnalysis s = analyseSelection(u_puiIdx, u_uiNrOfIdx);
  const auto ranges = wholeRanges(s);
  for (const GroupRef& w : s.wholes) w.rec().clipped = false;
  if (owner_) {
    owner_->markModified();
    owner_->informGroupingChanged(ranges.front().first);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vectorlist
