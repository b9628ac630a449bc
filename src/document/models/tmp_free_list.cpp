#include "tmp_free_list.h"

namespace veyra::models {

void TmpFreeList::reset() {
  regions_.clear();
  regions_.push_back(kInitial);
}

std::optional<std::uint64_t> TmpFreeList::take(std::uint64_t bytes) {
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
  regions_.push_front({position, bytes});
}

bool TmpFreeList::anyTaken() const {
  return !(regions_.size() == 1 && regions_.front().ui64Position == kInitial.ui64Position &&
           regions_.front().ui64Size == kInitial.ui64Size);
}

}  // namespace veyra::models
