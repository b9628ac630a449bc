// The device handles a driver library handed out: looked up before every call, so a null,
// destroyed or foreign handle never reaches an object.
#pragma once

#include <cstddef>
#include <memory>

#include "drivers/lumetrasf600/lumetra_base.h"

namespace veyra::lumetrasf600 {

class HandleRegistry {
 public:
  static constexpr std::size_t kGrowth = 20;

  ~HandleRegistry();
  void add(Lumetra_BASE* device);  // throws std::bad_alloc
  bool remove(Lumetra_BASE* device);
  Lumetra_BASE* find(const void* handle) const;
  std::size_t count() const { return count_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::unique_ptr<Lumetra_BASE*[]> entries_;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;
};

HandleRegistry& handleRegistry();

}  // namespace veyra::lumetrasf600
