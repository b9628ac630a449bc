#include "tmp_free_list.h"

namespace veyra::models {

void TmpFreeList::reset() {
  std::lock_guard g(mutex_);
  regions_.clear();
  regions_.push_back(kInitial);
  holding_ = false;
  held_.clear();
  settingFree_.clear();
}

std::optional<std::uint64_t> TmpFreeList::take(std::uint64_t bytes) {
  std::lock_guard g(mutex_);
  for (auto it = regions_.begin(); it != regions_.end();) {
    if (it->ui64Size == 0) {
      it = regions_.erase(it);
      continue;
    }
    if (it->ui64Size >= bytes) {
      const std::uint64_t at = it->ui64Position;
      it->ui64Position += bytes;
      it->ui64Size -= bytes;
      return at;
    }
    ++it;
  }
  return std::nullopt;
}

void TmpFreeList::giveBack(std::uint64_t position, std::uint64_t bytes) {
  if (bytes == 0) return;
  std::lock_guard g(mutex_);
  if (holding_)
    held_.push_back({position, bytes});
  else
    regions_.push_front({position, bytes});
}

bool TmpFreeList::anyTaken() const {
  std::lock_guard g(mutex_);
  return !(regions_.size() == 1 && regions_.front().ui64Position == kInitial.ui64Position &&
           regions_.front().ui64Size == kInitial.ui64Size);
}

void TmpFreeList::takeBelow(std::uint64_t end) {
  std::lock_guard g(mutex_);
  for (auto it = regions_.begin(); it != regions_.end();) {
    const std::uint64_t last = it->ui64Position + it->ui64Size;
    if (last <= end) {
      it = regions_.erase(it);
      continue;
    }
    if (it->ui64Position < end) {
      it->ui64Size = last - end;
      it->ui64Position = end;
    }
    ++it;
  }
}

void TmpFreeList::freeAll(std::vector<_TmpFileRegion>& from) {
  for (const _TmpFileRegion& r : from) regions_.push_front(r);
  from.clear();
}

void TmpFreeList::companionWriting() {
  std::lock_guard g(mutex_);
  // A write that never ended leaves its space held: the companion may still point at it.
  held_.insert(held_.end(), settingFree_.begin(), settingFree_.end());
  settingFree_ = std::move(held_);
  held_.clear();
  holding_ = true;
}

void TmpFreeList::companionWritten(bool described) {
  std::lock_guard g(mutex_);
  if (described) {
    freeAll(settingFree_);
  } else {
    held_.insert(held_.end(), settingFree_.begin(), settingFree_.end());
    settingFree_.clear();
  }
}

void TmpFreeList::companionEmptied() {
  std::lock_guard g(mutex_);
  freeAll(settingFree_);
  freeAll(held_);
  holding_ = false;
}

std::size_t TmpFreeList::heldRegions() const {
  std::lock_guard g(mutex_);
  return held_.size() + settingFree_.size();
}

}  // namespace veyra::models
