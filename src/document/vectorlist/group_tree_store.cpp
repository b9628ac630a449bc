// The group tree inside the vector list's record: its size, its save in the current form
// and its load from every stored version, with the checks and repairs of damaged trees.
#include <algorithm>

#include "error_numbers.h"
#include "group_info_list_p.h"
#include "platform/log_hook.h"
#include "stored_form_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vectorlist {

namespace {

void requireBytes(CBinFileArchiver* a, const TreeReadLimits& limits, std::uint64_t bytes) {
  const std::uint64_t pos = a->GetPosition();
  if (pos > limits.end || bytes > limits.end - pos) VEYRA_THROW(err::GroupTreeBeyondRecord);
}

void logRepaired(const QString& path) {
  VEYRA_LOG(LogLevel::Error,
            QStringLiteral("Error: Sub group of vector info of file '%1' was damaged and repaired !").arg(path));
}

}  // namespace

std::uint64_t CGroupInfoList::treeSavedBytes() const {
  std::uint64_t bytes = stored::kTreeCountBytes;
  for (const GroupRec& r : records_) {
    bytes += stored::kTreeRecordBytes + 2ull * static_cast<std::uint64_t>(r.name.size());
    if (r.nested) bytes += r.nested->treeSavedBytes();
  }
  return bytes;
}

void CGroupInfoList::saveTree(CBinFileArchiver* a) const {
  a->SaveValue(static_cast<std::uint32_t>(records_.size()));
  for (const GroupRec& r : records_) {
    a->SaveValue(static_cast<bool>(r.nested));
    a->SaveValue(r.start);
    a->SaveValue(r.end);
    a->SaveValue(static_cast<unsigned char>(r.clipped));
    a->SaveValue(static_cast<unsigned char>(r.expanded));
    a->SaveValue(static_cast<std::uint32_t>(r.name.size()));
    if (!r.name.isEmpty()) a->SaveString_U(r.name, static_cast<UINT>(r.name.size()));
    if (r.nested) r.nested->saveTree(a);
  }
}

HRESULT CGroupInfoList::GetTreeSavedBytes(std::uint64_t* u_pui64Bytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pui64Bytes);
  *u_pui64Bytes = treeSavedBytes();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGroupInfoList::SaveTree(CBinFileArchiver* u_pArchiver) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pArchiver);
  saveTree(u_pArchiver);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CGroupInfoList::loadRecords(CBinFileArchiver* a, const TreeReadLimits& limits, const GroupRec* parentRec,
                                 int depth) {
  if (depth > stored::kMaxGroupDepth) VEYRA_THROW(err::GroupTreeBeyondRecord);
  clearRecords(0);

  requireBytes(a, limits, stored::kTreeCountBytes);
  std::uint32_t count = 0;
  a->LoadValue(count);
  // Every record needs its fixed part: a count the record cannot hold is refused before
  // anything is reserved for it.
  requireBytes(a, limits, std::uint64_t{count} * stored::minTreeRecordBytes(limits.version));
  const QString path = owner_ ? owner_->designPath() : QString();

  for (std::uint32_t i = 0; i < count; ++i) {
    requireBytes(a, limits, stored::minTreeRecordBytes(limits.version));
    GroupRec r;
    bool hasNested = false;
    unsigned char clipped = 0, expanded = 0;
    a->LoadValue(hasNested);
    a->LoadValue(r.start);
    a->LoadValue(r.end);
    a->LoadValue(clipped);
    r.clipped = clipped != 0;
    if (limits.version >= stored::kExpandedVersion) {
      a->LoadValue(expanded);
      r.expanded = expanded != 0;
    }
    if (limits.version >= stored::kNamedVersion) {
      std::uint32_t length = 0;
      a->LoadValue(length);
      requireBytes(a, limits, 2ull * length);
      if (length > 0) a->LoadString_U_AsBSTR(&r.name, length);
    }
    if (r.name.isEmpty()) r.name = defaultName();

    bool keep = true;
    if (parentRec) {
      // A sub-group lies inside its group: clamp it there; one left without objects goes.
      bool repaired = false;
      if (r.start == kNoIndex || r.start > r.end) {
        keep = false;
        repaired = true;
      } else {
        if (r.start < parentRec->start) r.start = parentRec->start, repaired = true;
        if (r.end > parentRec->end) r.end = parentRec->end, repaired = true;
        if (r.start > r.end) keep = false;
      }
      if (repaired) logRepaired(path);
    }
    if (hasNested) {
      ComPtr<CGroupInfoList> nested = newNested(i);
      nested->loadRecords(a, limits, keep ? &r : parentRec, depth + 1);
      if (!nested->records_.empty()) r.nested = nested;
    }
    if (parentRec && r.start == r.end) keep = false;  // a group of one object is no group
    if (keep) records_.push_back(std::move(r));
  }

  if (parentRec) {
    // Siblings never share an object: a record overlapping the one before it is dropped.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const GroupRec& x, const GroupRec& y) { return x.start < y.start; });
    for (std::size_t k = 1; k < records_.size();) {
      if (records_[k].start <= records_[k - 1].end) {
        logRepaired(path);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      ++k;
    }
  }
  relink();
}

std::uint64_t CGroupInfoList::loadTree(CBinFileArchiver* a, const TreeReadLimits& limits) {
  loadRecords(a, limits, nullptr, 0);
  // Top level: the non-empty ranges must chain from object 0 without gap or overlap, in
  // any package order. Empty records take no part in the chain.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  bool damaged = false;
  for (GroupRec& r : records_) {
    if (r.start == kNoIndex) {
      r.end = kNoIndex;
      continue;
    }
    if (r.end < r.start || r.end == kNoIndex) damaged = true;
    ranges.emplace_back(r.start, r.end);
  }
  std::sort(ranges.begin(), ranges.end());
  std::uint64_t expected = 0;
  for (const auto& [s, e] : ranges) {
    if (damaged || s != expected) {
      damaged = true;
      break;
    }
    expected = std::uint64_t{e} + 1;
  }
  if (damaged) {
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Error: Top level groups of vector info of file '%1' is damaged and can not repaired "
                             "automatically !")
                  .arg(owner_ ? owner_->designPath() : QString()));
    VEYRA_THROW(err::TopLevelGroupsDamaged);
  }
  return expected;
}

}  // namespace veyra::vectorlist
