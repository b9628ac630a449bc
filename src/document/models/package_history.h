#pragma once
// The additions and removals of packages that undo and redo walk: appending cuts off the
// steps beyond the current index, which undone steps left behind.
#include <vector>

namespace veyra::models {

struct PackageHistoryEntry {
  unsigned short package = 0;
  unsigned short modelsOfPackageZero = 0xFFFF;  // 0xFFFF: an addition not undone yet
};

class PackageHistory {
 public:
  void append(PackageHistoryEntry e) {
    entries_.resize(static_cast<std::size_t>(index_));
    entries_.push_back(e);
    ++index_;
  }
  void clear() {
    entries_.clear();
    index_ = 0;
  }
  const std::vector<PackageHistoryEntry>& entries() const { return entries_; }
  void setModelsOfPackageZero(int i, unsigned short m) {
    entries_.at(static_cast<std::size_t>(i)).modelsOfPackageZero = m;
  }
  int index() const { return index_; }
  void setIndex(int i) {
    index_ = i < 0 ? 0 : (i > static_cast<int>(entries_.size()) ? static_cast<int>(entries_.size()) : i);
  }

 private:
  std::vector<PackageHistoryEntry> entries_;
  int index_ = 0;
};

}  // namespace veyra::models
