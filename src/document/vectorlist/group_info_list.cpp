// The group tree's records, lookups and the adaptation of its ranges to moved, inserted
// and removed objects.
#include <algorithm>

#include "error_numbers.h"
#include "framework/out_param.h"
#include "group_info_list_p.h"
#include "platform/memory.h"

namespace veyra::vectorlist {

// Keeps the object ranges of a group tree in step with the object list they index. Records cover
// start..end inclusive, and nested lists use the same absolute indexes as the root, so a removal
// or move works through the records of a list and then goes down into their nested lists. Records
// own nested lists, while parent_ and parentIdx_ are plain back links: code that erases, inserts
// or sorts records must call relink afterwards, and code that lets a nested list go clears its
// parent_ first, since others may still hold it.
GroupRec& GroupRef::rec() const { return list->records()[idx]; }

CGroupInfoList::CGroupInfoList(GroupTreeOwner* owner, CGroupInfoList* parent, std::uint32_t parentIdx)
    : owner_(owner), parent_(parent), parentIdx_(parentIdx) {}

CGroupInfoList::~CGroupInfoList() {
  // A nested list someone still holds must not reach back into this one.
  for (GroupRec& r : records_)
    if (r.nested) r.nested->parent_ = nullptr;
}

// The result is borrowed: the reference taken by the query ends with this call, so the caller must
// keep the list alive. A null or foreign list gives null.
CGroupInfoList* CGroupInfoList::implOf(IVectorGrpList* list) {
  ComPtr<IGroupInfoListSelf> self;
  if (!list || FAILED(queryInterface(list, &self)) || !self) return nullptr;
  return self->self();
}

CGroupInfoList* CGroupInfoList::rootOfTree() {
  CGroupInfoList* l = this;
  while (l->parent_) l = l->parent_;
  return l;
}

// owner_ is a plain pointer, so it has to be cleared at every level before the owner goes; the
// calls that use it test it for null.
void CGroupInfoList::detachOwner() {
  owner_ = nullptr;
  for (GroupRec& r : records_)
    if (r.nested) r.nested->detachOwner();
}

void CGroupInfoList::clearRecords(std::size_t keep) {
  for (std::size_t k = keep; k < records_.size(); ++k)
    if (records_[k].nested) records_[k].nested->parent_ = nullptr;
  if (keep < records_.size()) records_.resize(keep);
}

// parentIdx_ must equal the position of the owning record, because groupListAndIdxOfObject and
// adaptForInsertAt climb the tree through it. After an erase at 1, the nested list of former
// record 2 would otherwise name the wrong record.
void CGroupInfoList::relink() {
  for (std::uint32_t k = 0; k < records_.size(); ++k)
    if (records_[k].nested) {
      records_[k].nested->parent_ = this;
      records_[k].nested->parentIdx_ = k;
    }
}

ComPtr<CGroupInfoList> CGroupInfoList::newNested(std::uint32_t parentIdx) {
  return ComPtr<CGroupInfoList>(new CGroupInfoList(owner_, this, parentIdx));
}

void CGroupInfoList::checkIndex(std::uint32_t idx) const {
  if (idx >= records_.size()) VEYRA_THROW(err::IndexOutOfRange);
}

// Both outputs are cleared first, so they read as "no records" when the allocation throws. The
// buffer belongs to the receiver, who frees it with CoTaskMemFree.
void handOutRecords(const std::vector<_SimpleIndexOPRec>& recs, _SimpleIndexOPRec** out, unsigned int* count) {
  if (out) *out = nullptr;
  if (count) *count = 0;
  if (recs.empty() || !out || !count) return;
  auto* buffer = static_cast<_SimpleIndexOPRec*>(CoTaskMemAlloc(recs.size() * sizeof(_SimpleIndexOPRec)));
  if (!buffer) throw std::bad_alloc();
  std::copy(recs.begin(), recs.end(), buffer);
  *out = buffer;
  *count = static_cast<unsigned int>(recs.size());
}

// ---- IVectorGrpList: plain reads and writes of records

HRESULT CGroupInfoList::RemoveGroup(unsigned int u_uiIdx) {
  VEYRA_COM_TRY
  checkIndex(u_uiIdx);
  removeGroupLocal(u_uiIdx, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetNrOfGroups(unsigned int* u_puiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  *u_puiCount = static_cast<unsigned int>(records_.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetGroupInfo(unsigned int u_uiIdx, _SimpleGroupInfo* u_pInfo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pInfo);
  checkIndex(u_uiIdx);
  const GroupRec& r = records_[u_uiIdx];
  u_pInfo->m_uiStartIdx = r.start;
  u_pInfo->m_uiEndIdx = r.end;
  u_pInfo->m_boClippedGroup = r.clipped;
  u_pInfo->m_boIsExpanded = r.expanded;
  u_pInfo->m_boIsSelected = r.selected;
  u_pInfo->m_bstrName = r.name;
  // This is the live nested list, not a copy: later changes to the tree show through it, while the
  // range and flags above are a snapshot.
  u_pInfo->m_pVectorGroupList = ComPtr<IVectorGrpList>(r.nested.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetGroupLevelOfObject(unsigned int u_uiObjIdx, unsigned int* u_puiLevel) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiLevel);
  unsigned level = 0;
  // Each record around the object adds one, the root's included, so an object that lies in no
  // group gives 0.
  findDeepest(u_uiObjIdx, &level);
  *u_puiLevel = level;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetGroupListAndIdxOfObject(_EGroupType u_eType, unsigned int u_uiObjIdx,
                                                   IVectorGrpList** u_ppList, unsigned int* u_puiIdx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppList);
  VEYRA_REQUIRE_OUT(u_puiIdx);
  const GroupRef ref = groupListAndIdxOfObject(u_eType, u_uiObjIdx);
  *u_ppList = ref.list;
  // The caller receives a reference of its own. An object in no group yields a null list and index
  // 0xFFFFFFFF, still with S_OK.
  if (ref.list) ref.list->AddRef();
  *u_puiIdx = ref.idx;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::SetExpanded(unsigned int u_uiIdx, char u_boExpanded) {
  VEYRA_COM_TRY
  checkIndex(u_uiIdx);
  records_[u_uiIdx].expanded = u_boExpanded != 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetExpanded(unsigned int u_uiIdx, char* u_pboExpanded) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboExpanded);
  checkIndex(u_uiIdx);
  *u_pboExpanded = records_[u_uiIdx].expanded;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::SetSelected(unsigned int u_uiIdx, unsigned char u_boSelected) {
  VEYRA_COM_TRY
  checkIndex(u_uiIdx);
  records_[u_uiIdx].selected = u_boSelected;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetSelected(unsigned int u_uiIdx, unsigned char* u_pboSelected) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSelected);
  checkIndex(u_uiIdx);
  *u_pboSelected = records_[u_uiIdx].selected;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetParentGroupInfoList(IVectorGrpList** u_ppParent) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppParent);
  *u_ppParent = parent_;
  if (parent_) parent_->AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::GetParentGroupInfoListIdx(unsigned int* u_puiIdx) {
  return putOut(*this, u_puiIdx, parentIdx_);
}

HRESULT CGroupInfoList::CopyTreeFrom(IVectorGrpList* u_pOther) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pOther);
  // Only trees of this library can be copied: the records are read directly.
  CGroupInfoList* other = implOf(u_pOther);
  if (!other) VEYRA_THROW(err::UnknownName);
  copyTreeFrom(*other);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// One pass is enough: only lists are released, never records, so no list becomes empty through the
// release of those below it.
std::size_t CGroupInfoList::releaseEmptyNested() {
  std::size_t released = 0;
  for (GroupRec& r : records_) {
    if (!r.nested) continue;
    if (r.nested->records_.empty()) {
      r.nested->parent_ = nullptr;
      r.nested = nullptr;
      ++released;
    } else {
      released += r.nested->releaseEmptyNested();
    }
  }
  return released;
}

HRESULT CGroupInfoList::CheckRepairSubGroupPointers() {
  VEYRA_COM_TRY
  // One message for the whole check, however many lists it released.
  if (releaseEmptyNested() > 0 && owner_) {
    // Reached only after the release has been done; a tree without an owner is repaired just the
    // same, but nobody is told.
    owner_->tellSubGroupsRepaired();
    owner_->markModified();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::SetGroupName(unsigned int u_uiIdx, const QString& u_bstrName) {
  VEYRA_COM_TRY
  checkIndex(u_uiIdx);
  records_[u_uiIdx].name = u_bstrName;
  if (owner_) owner_->markModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- lookups

GroupRec* CGroupInfoList::findDeepest(std::uint32_t i, unsigned* level) {
  // The first record that holds i decides. If its nested list has no record for i, as in a gap
  // between subgroups, the record itself is the deepest one.
  for (GroupRec& r : records_) {
    if (!r.contains(i)) continue;
    if (level) ++*level;
    if (r.nested)
      if (GroupRec* deeper = r.nested->findDeepest(i, level)) return deeper;
    return &r;
  }
  return nullptr;
}

GroupRef CGroupInfoList::findDeepestListAndIdx(std::uint32_t i) {
  for (std::uint32_t k = 0; k < records_.size(); ++k) {
    GroupRec& r = records_[k];
    if (!r.contains(i)) continue;
    if (r.nested) {
      const GroupRef deeper = r.nested->findDeepestListAndIdx(i);
      if (deeper.list) return deeper;
    }
    return {this, k};
  }
  return {};
}

GroupRef CGroupInfoList::groupListAndIdxOfObject(_EGroupType type, std::uint32_t i) {
  GroupRef ref = findDeepestListAndIdx(i);
  // Climbs until the list is a direct child of the root list. With object 4 in 0..9, then 2..6,
  // then 3..5, the answer is the record 2..6; an object held by a root record alone keeps that
  // record.
  if (type != GroupType_TopButNotLayer || !ref.list) return ref;
  while (ref.list->parent_ && ref.list->parent_->parent_) ref = {ref.list->parent_, ref.list->parentIdx_};
  return ref;
}

// ---- removal of objects and groups

void CGroupInfoList::removeGroupLocal(std::uint32_t idx, bool forceTopLevel) {
  checkIndex(idx);
  GroupRec& r = records_[idx];
  // An empty record covers no objects, so it is erased in any list, the root included, whatever
  // forceTopLevel says. dropEmpty relies on this branch.
  if (r.empty()) {
    if (r.nested) r.nested->parent_ = nullptr;
    records_.erase(records_.begin() + idx);
    relink();
    return;
  }
  // Copied because the removal below changes the record and may erase it.
  const std::uint32_t start = r.start, end = r.end;
  // The index passed stays at start, since the next object moves into the freed place each time.
  if (owner_)
    for (std::uint32_t k = start; k <= end; ++k) owner_->destroyObjectAt(start);
  // This empties the record, and dropEmpty then erases it in a nested list. In the root it stays
  // as an empty record unless forceTopLevel is set.
  removeObjectIdxInRange(start, end, forceTopLevel);
}

namespace {

// Empty records go from nested lists (and from the root when forced); a removal looks at
// the same position again.
void dropEmpty(CGroupInfoList& list, bool dropFromRoot) {
  auto& recs = list.records();
  for (std::uint32_t k = 0; k < recs.size();) {
    if (recs[k].empty() && (!list.isRoot() || dropFromRoot)) {
      list.removeGroupLocal(k, false);
      // k stays put because the following record has moved into this position.
      continue;
    }
    ++k;
  }
}

}  // namespace

void CGroupInfoList::removeObjectIdx(std::uint32_t i) {
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    // Removing the first object leaves start alone, as the next object takes its index: 3..7
    // without object 3 becomes 3..6, and without object 1 it becomes 2..6.
    if (i == r.start || (i > r.start && i <= r.end)) {
      if (r.start == r.end)
        r.makeEmpty();
      else
        --r.end;
    } else if (i < r.start) {
      --r.start;
      --r.end;
    }
    if (r.nested) r.nested->removeObjectIdx(i);
  }
  dropEmpty(*this, false);
}

void CGroupInfoList::removeObjectIdxInRange(std::uint32_t a, std::uint32_t b, bool forceTopLevel) {
  // Example for removing 3..5, so m = 3: 7..9 becomes 4..6, 1..8 becomes 1..5, 1..4 becomes 1..2,
  // 4..9 becomes 3..6, and 4..5 becomes empty.
  const std::uint32_t m = b - a + 1;
  for (GroupRec& r : records_) {
    // A record that ends before the range is unaffected, and so are its subgroups, which lie
    // inside it.
    if (r.empty() || r.end < a) continue;
    if (r.start > b) {
      r.start -= m;
      r.end -= m;
    } else if (r.start >= a && r.end <= b) {
      r.makeEmpty();
    } else if (r.start < a) {
      r.end = r.end > b ? r.end - m : a - 1;
    } else {
      // Begins inside the removed range and ends behind it: what is left of it starts at a.
      r.start = a;
      r.end -= m;
    }
    if (r.nested) r.nested->removeObjectIdxInRange(a, b, false);
  }
  dropEmpty(*this, forceTopLevel);
}

// Takes the grouping off a range while the objects keep their indexes, so nothing is shifted. For
// 3..5, a record 1..4 becomes 1..2, 4..9 becomes 6..9, and 1..9, which reaches beyond both ends,
// stays. Emptied records in nested lists are erased without destroying objects.
void CGroupInfoList::removeGroupInfosInRange(std::uint32_t a, std::uint32_t b) {
  for (GroupRec& r : records_) {
    if (r.empty() || r.end < a || r.start > b) continue;
    if (r.start >= a && r.end <= b)
      r.makeEmpty();
    else if (r.start < a && r.end <= b)
      r.end = a - 1;
    else if (r.start >= a)
      r.start = b + 1;  // begins inside and ends behind: keeps the part behind the range
    if (r.nested) r.nested->removeGroupInfosInRange(a, b);
  }
  dropEmpty(*this, false);
}

void CGroupInfoList::dissolveSingleObjectGroups() {
  for (std::uint32_t k = 0; k < records_.size();) {
    GroupRec& r = records_[k];
    if (r.nested) {
      // Children go first, so a nested list that loses its last record here can be released before
      // its own record is judged.
      r.nested->dissolveSingleObjectGroups();
      if (r.nested->records_.empty()) {
        r.nested->parent_ = nullptr;
        r.nested = nullptr;
      }
    }
    // Root records stay even with a single object, since they stand for packages.
    if (!isRoot() && !r.empty() && r.start == r.end) {
      if (r.nested) r.nested->parent_ = nullptr;
      records_.erase(records_.begin() + k);
      relink();
      continue;
    }
    ++k;
  }
}

// ---- adaptation to moved and inserted objects

void CGroupInfoList::incInRange(std::uint32_t a, std::uint32_t b) {
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    // Tested first, because a record starting at the moved object goes along with it and keeps its
    // size: 5..5 becomes 2..2.
    if (r.start == a) {
      r.end -= a - b;
      r.start = b;
    } else {
      if (r.start >= b && r.start < a) ++r.start;
      if (r.end >= b && r.end < a) ++r.end;
    }
    if (r.nested) r.nested->incInRange(a, b);
  }
}

// The opposite direction, a < b: the objects a + 1 to b go down by one. For a = 2 and b = 5, a
// record 3..5 becomes 2..4 and 1..4 becomes 1..3.
void CGroupInfoList::decInRange(std::uint32_t a, std::uint32_t b) {
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    if (r.start > a && r.start <= b) --r.start;
    if (r.end > a && r.end <= b) --r.end;
    if (r.nested) r.nested->decInRange(a, b);
  }
}

// Moves the block of size objects at a so that it begins at b. With a = 0, size 2 and b = 3, a
// record 0..1 becomes 3..4 and 2..4 becomes 0..2. The top bit of sizeAndFlag asks for the record
// order to be kept.
void CGroupInfoList::moveInvolved(std::uint32_t a, std::uint32_t b, std::uint32_t sizeAndFlag) {
  const bool keepOrder = sizeAndFlag & 0x80000000u;
  const std::uint32_t size = sizeAndFlag & 0x7FFFFFFFu;
  const std::uint32_t blockEnd = a + size - 1;
  bool movedOutside = false;
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    if (r.start >= a && r.end <= blockEnd) {
      // For b < a the difference wraps as an unsigned value, and the addition wraps it back to the
      // right index.
      r.start += b - a;
      r.end += b - a;
    } else if ((r.start <= a && r.end >= blockEnd) || r.start == a) {
      // contains the block, or starts with it and reaches beyond: stays
    } else if (b < a) {
      if (r.start >= b && r.start < a) {
        r.start += size;
        r.end += size;
        movedOutside = true;
      }
    } else if (r.start > a && r.start <= b) {
      r.start -= size;
      r.end -= size;
      movedOutside = true;
    } else if (r.start > b && r.start < b + size && r.size() < size) {
      // A small record behind b can still lie among the objects that close the gap: in the example
      // above, 4..4 becomes 2..2.
      r.start -= size;
      r.end -= size;
      movedOutside = true;
    }
    // The size goes down without the flag, so nested lists are sorted again even when this list
    // keeps its order.
    if (r.nested) r.nested->moveInvolved(a, b, size);
  }
  if (movedOutside && !keepOrder) {
    // Empty records start at 0xFFFFFFFF and therefore go to the end, in their old order.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const GroupRec& x, const GroupRec& y) { return x.start < y.start; });
    relink();
  }
}

void CGroupInfoList::adaptForAppendAfter(std::uint32_t a) {
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    if (r.start <= a) {
      // A record that ends exactly at a takes the new object in: 2..5 with a = 5 becomes 2..6.
      if (r.end >= a) ++r.end;
    } else {
      ++r.start;
      ++r.end;
      if (r.nested) r.nested->adaptForAppendAfter(a);
    }
  }
}

void CGroupInfoList::incAll() {
  // Empty records stay empty: one past 0xFFFFFFFF would make them cover object 0.
  for (GroupRec& r : records_) {
    if (r.empty()) continue;
    ++r.start;
    ++r.end;
    if (r.nested) r.nested->incAll();
  }
}

namespace {

// Shifts by one every non-empty record of the list that starts at or behind a, except
// record `except`.
void shiftFrom(CGroupInfoList& list, std::uint32_t a, std::uint32_t except) {
  auto& recs = list.records();
  for (std::uint32_t j = 0; j < recs.size(); ++j) {
    GroupRec& o = recs[j];
    if (j == except || o.empty() || o.start < a) continue;
    ++o.start;
    ++o.end;
    // Nested ranges begin no earlier than their record, so when the record shifts, everything
    // below it does too.
    if (o.nested) o.nested->incAll();
  }
}

}  // namespace

// Inserts one object at a into record k of g. With 2..4 nested in a root record 0..9 and a = 5,
// the record becomes 2..5, a sibling 5..7 becomes 6..8, the root record becomes 0..10, and a root
// record 10..12 becomes 11..13.
void CGroupInfoList::adaptForInsertAt(std::uint32_t a, CGroupInfoList* g, std::uint32_t k) {
  if (!g || k >= g->records_.size()) VEYRA_THROW(err::IndexOutOfRange);
  GroupRec& r = g->records_[k];
  if (r.empty()) {
    r.start = r.end = a;
  } else if (a >= r.start && a <= r.end + 1) {
    ++r.end;
  }
  if (r.nested) shiftFrom(*r.nested, a, kNoIndex);
  shiftFrom(*g, a, k);
  for (CGroupInfoList* list = g; list->parent_; list = list->parent_) {
    CGroupInfoList* p = list->parent_;
    // Each enclosing record grows by the new object, so it is left out of the shift that moves its
    // later siblings.
    ++p->records_[list->parentIdx_].end;
    shiftFrom(*p, a, list->parentIdx_);
  }
}

// Order matters: each record's indexes refer to the tree as the ones before it left it.
void CGroupInfoList::applyRecords(const std::vector<_SimpleIndexOPRec>& recs, std::size_t from) {
  for (std::size_t i = from; i < recs.size(); ++i) {
    const _SimpleIndexOPRec& r = recs[i];
    if (r.m_eIndexOP == IndexOP_ShiftIdx1ToIdx2) {
      if (r.m_uiIdx1 < r.m_uiIdx2)
        decInRange(r.m_uiIdx1, r.m_uiIdx2);
      else
        incInRange(r.m_uiIdx1, r.m_uiIdx2);
    } else if (r.m_eIndexOP == IndexOP_ShiftGroupAtIdx1ToIdx2) {
      moveInvolved(r.m_uiIdx1, r.m_uiIdx2, r.m_uiNrOfIdx);
    } else {
      VEYRA_THROW(err::UnknownName);
    }
  }
}

// ---- copies

void CGroupInfoList::copyTreeFrom(const CGroupInfoList& other) {
  if (&other == this) return;
  // Built completely before the old records go, so other may be a list inside this very tree, and
  // an exception while copying leaves this tree as it was.
  std::vector<GroupRec> copy;
  copy.reserve(other.records_.size());
  for (std::uint32_t k = 0; k < other.records_.size(); ++k) {
    GroupRec r = other.records_[k];
    if (r.nested) {
      // The copied record still shares the source's nested list, so it gets a new one that carries
      // this tree's owner.
      ComPtr<CGroupInfoList> nested = newNested(k);
      nested->copyTreeFrom(*other.records_[k].nested);
      r.nested = nested;
    }
    copy.push_back(std::move(r));
  }
  clearRecords(0);
  records_ = std::move(copy);
  relink();
}

void CGroupInfoList::applyTree(std::uint32_t pos, std::uint32_t start, const GroupRec& rec) {
  GroupRec copy = rec;
  // For a record 5..8 placed at 2 the shift is 0xFFFFFFFD: the end becomes 5, and a nested 6..7
  // becomes 3..4.
  const std::uint32_t shift = start - rec.start;  // unsigned wrap-around moves both ways
  copy.start = start;
  copy.end = rec.end + shift;
  copy.nested = nullptr;
  if (rec.nested) {
    // The index 0 is provisional; relink sets the real one once the record has its place.
    copy.nested = newNested(0);
    const auto& nestedRecs = rec.nested->records_;
    for (std::uint32_t j = 0; j < nestedRecs.size(); ++j)
      copy.nested->applyTree(j, nestedRecs[j].start + shift, nestedRecs[j]);
  }
  if (pos == kNoIndex || pos >= records_.size())
    records_.push_back(std::move(copy));
  else
    records_.insert(records_.begin() + pos, std::move(copy));
  relink();
}

}  // namespace veyra::vectorlist
