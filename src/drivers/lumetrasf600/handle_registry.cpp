/*
 * Keeps the registered device pointers in one unordered array and searches it linearly; a handle
 * is only compared by address, never dereferenced. The array is allocated by the first add and
 * grows by kGrowth, and handleRegistry() gives its callers one shared instance, built on first
 * use.
 */
#include "drivers/lumetrasf600/handle_registry_p.h"

#include <algorithm>

namespace veyra::lumetrasf600 {

HandleRegistry::~HandleRegistry() = default;  // devices still registered are not deleted

void HandleRegistry::add(Lumetra_BASE* device) {
  if (!entries_) {
    entries_ = std::make_unique<Lumetra_BASE*[]>(kGrowth);
    capacity_ = kGrowth;
  }
  entries_[count_++] = device;
  // Grows right after the slot is filled, not before: the 20th device takes the capacity from 20
  // to 40.
  if (count_ == capacity_) {
    auto grown = std::make_unique<Lumetra_BASE*[]>(capacity_ + kGrowth);
    std::copy_n(entries_.get(), count_, grown.get());
    entries_ = std::move(grown);
    capacity_ += kGrowth;
  }
}

bool HandleRegistry::remove(Lumetra_BASE* device) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (entries_[i] != device) continue;
    // The last entry fills the gap, so the order changes: removing A from A, B, C leaves C, B.
    entries_[i] = entries_[--count_];
    return true;
  }
  return false;
}

Lumetra_BASE* HandleRegistry::find(const void* handle) const {
  if (!handle) return nullptr;
  for (std::size_t i = 0; i < count_; ++i) {
    if (entries_[i] == handle) return entries_[i];
  }
  return nullptr;
}

HandleRegistry& handleRegistry() {
  static HandleRegistry registry;
  return registry;
}

}  // namespace veyra::lumetrasf600
