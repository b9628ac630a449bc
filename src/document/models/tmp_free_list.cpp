/*
 * Hands out byte ranges first-fit from a vector whose last element is the front of the list; a
 * tree of maxima over it tells take() which way to go. A slot's size, its leaf and live_ must
 * agree, so sizes change through setSize() or are followed by rebuild(). Public methods lock
 * mutex_ and the private helpers rely on that, since one thread can't lock a std::mutex twice.
 * Space given back while holding_ is set waits in held_, then in settingFree_ during a companion
 * write.
 */
#include "tmp_free_list.h"

#include <algorithm>

namespace veyra::models {

namespace {
// A power of two, as is each capacity doubled from it, so the leaves lie on one level in slot
// order.
constexpr std::size_t kFirstSlots = 16;
}  // namespace

void TmpFreeList::reset() {
  std::lock_guard g(mutex_);
  slots_.clear();
  largest_.clear();
  capacity_ = 0;
  live_ = 0;
  pushFront(kInitial);
  holding_ = false;
  held_.clear();
  settingFree_.clear();
}

void TmpFreeList::rebuild(std::size_t capacity) {
  capacity_ = capacity;
  largest_.assign(2 * capacity_, 0);
  live_ = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    largest_[capacity_ + i] = slots_[i].ui64Size;
    if (slots_[i].ui64Size != 0) ++live_;
  }
  for (std::size_t n = capacity_ - 1; n >= 1; --n) largest_[n] = std::max(largest_[2 * n], largest_[2 * n + 1]);
}

void TmpFreeList::setSize(std::size_t slot, std::uint64_t bytes) {
  const std::uint64_t old = slots_[slot].ui64Size;
  if ((old == 0) != (bytes == 0)) bytes == 0 ? --live_ : ++live_;
  slots_[slot].ui64Size = bytes;
  std::size_t n = capacity_ + slot;
  largest_[n] = bytes;
  for (n /= 2; n >= 1; n /= 2) largest_[n] = std::max(largest_[2 * n], largest_[2 * n + 1]);
}

void TmpFreeList::pushFront(const _TmpFileRegion& r) {
  if (slots_.size() == capacity_) {
    // Full: empty slots go, and the tree grows until at least half of it is free again.
    std::erase_if(slots_, [](const _TmpFileRegion& s) { return s.ui64Size == 0; });
    // Sixteen live slots give 2 * 17 = 34, so 16 grows to 64; had ten been empty, six would stay
    // and 14 fits in 16.
    std::size_t capacity = std::max(capacity_, kFirstSlots);
    while (2 * (slots_.size() + 1) > capacity) capacity *= 2;
    rebuild(capacity);
  }
  // Pushed with size 0 so that setSize() sees the change from empty and counts the slot in live_.
  slots_.push_back({r.ui64Position, 0});
  setSize(slots_.size() - 1, r.ui64Size);
}

std::optional<std::size_t> TmpFreeList::firstFitting(std::uint64_t bytes) const {
  const std::uint64_t need = std::max<std::uint64_t>(bytes, 1);  // an empty region fits nothing
  if (capacity_ == 0 || largest_[1] < need) return std::nullopt;
  // The root has shown that a fit exists, so when the right half, nearer the front, has none, the
  // left must.
  std::size_t n = 1;
  while (n < capacity_) n = largest_[2 * n + 1] >= need ? 2 * n + 1 : 2 * n;  // front end first
  return n - capacity_;
}

std::optional<std::uint64_t> TmpFreeList::take(std::uint64_t bytes) {
  std::lock_guard g(mutex_);
  const std::optional<std::size_t> slot = firstFitting(bytes);
  if (!slot) return std::nullopt;
  _TmpFileRegion& r = slots_[*slot];
  const std::uint64_t at = r.ui64Position;
  // The rest keeps its place in the list; for 0 bytes nothing is taken, yet a position is
  // returned.
  r.ui64Position += bytes;
  setSize(*slot, r.ui64Size - bytes);
  return at;
}

void TmpFreeList::giveBack(std::uint64_t position, std::uint64_t bytes) {
  if (bytes == 0) return;
  std::lock_guard g(mutex_);
  if (holding_)
    held_.push_back({position, bytes});
  else
    pushFront({position, bytes});
}

bool TmpFreeList::anyTaken() const {
  std::lock_guard g(mutex_);
  // Regions are not merged: take(100) on a new list, given back, leaves two and still counts as
  // taken.
  if (live_ != 1) return true;
  const _TmpFileRegion& r = slots_[*firstFitting(1)];
  return !(r.ui64Position == kInitial.ui64Position && r.ui64Size == kInitial.ui64Size);
}

void TmpFreeList::takeBelow(std::uint64_t end) {
  std::lock_guard g(mutex_);
  for (_TmpFileRegion& r : slots_) {
    if (r.ui64Size == 0) continue;
    const std::uint64_t last = r.ui64Position + r.ui64Size;
    if (last <= end) {
      r.ui64Size = 0;
    } else if (r.ui64Position < end) {
      r.ui64Size = last - end;
      r.ui64Position = end;
    }
  }
  // The loop wrote sizes without setSize(), so the tree and live_ are worked out anew.
  rebuild(capacity_);
}

std::vector<_TmpFileRegion> TmpFreeList::regions() const {
  std::lock_guard g(mutex_);
  std::vector<_TmpFileRegion> out;
  out.reserve(live_);
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (it->ui64Size != 0) out.push_back(*it);
  return out;
}

void TmpFreeList::freeAll(std::vector<_TmpFileRegion>& from) {
  for (const _TmpFileRegion& r : from) pushFront(r);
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
    // Held again, these are set apart once more by the next companionWriting().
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
