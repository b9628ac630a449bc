#include "large_allocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

LargeAllocatorItf* g_pLargeAllocator = nullptr;

namespace {

// Blocks of a megabyte and more are mapped directly, so freeing a large area returns its
// pages to the system at once; smaller ones come from the heap.
class CLargeAllocator final : public LargeAllocatorItf {
  static constexpr std::size_t mapThreshold = std::size_t{1} << 20;

 public:
  void* Allocate(std::size_t bytes) override {
    if (bytes < mapThreshold) {
      void* p = std::malloc(bytes ? bytes : 1);
      if (!p) throw std::bad_alloc();
      return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Unmapped again unless it is recorded.
    auto unmap = [bytes](void* q) { munmap(q, bytes); };
    std::unique_ptr<void, decltype(unmap)> owned(p, unmap);
    std::lock_guard g(lock_);
    mapped_.emplace(p, bytes);
    return owned.release();
  }

  void Free(void* block) noexcept override {
    if (!block) return;
    {
      std::lock_guard g(lock_);
      auto it = mapped_.find(block);
      if (it != mapped_.end()) {
        munmap(block, it->second);
        mapped_.erase(it);
        return;
      }
    }
    std::free(block);
  }

 private:
  std::mutex lock_;
  std::unordered_map<void*, std::size_t> mapped_;
};

}  // namespace

LargeAllocatorItf* CreateLargeAllocator() { return new CLargeAllocator(); }

namespace veyra::areas {
LargeAllocatorItf& largeAllocator() {
  if (g_pLargeAllocator) return *g_pLargeAllocator;
  static CLargeAllocator fallback;
  return fallback;
}
}  // namespace veyra::areas
