#pragma once
// The large-block allocator: whole pixel blocks (areas) in one piece. The application
// creates the process-wide allocator once; until it has, a default one serves.
#include <cstddef>

class LargeAllocatorItf {
 public:
  virtual ~LargeAllocatorItf() = default;
  // A block of at least `bytes` bytes; throws std::bad_alloc.
  virtual void* Allocate(std::size_t bytes) = 0;
  // Frees a block this allocator handed out; null is allowed.
  virtual void Free(void* block) noexcept = 0;
};

extern LargeAllocatorItf* g_pLargeAllocator;

// A new allocator; the caller owns it (and publishes it in g_pLargeAllocator).
LargeAllocatorItf* CreateLargeAllocator();

namespace veyra::areas {
// The published allocator, or the default one.
LargeAllocatorItf& largeAllocator();
}  // namespace veyra::areas
