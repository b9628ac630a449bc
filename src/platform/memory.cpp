#include "memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The header in front of every global block, padded so the bytes keep malloc's alignment.
struct alignas(std::max_align_t) BlockHeader {
  SIZE_T size;
  std::atomic<int> locks;
};

BlockHeader* headerOf(HGLOBAL h) { return static_cast<BlockHeader*>(h); }

}  // namespace

void* CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes ? bytes : 1); }

void CoTaskMemFree(void* p) { std::free(p); }

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  void* raw =
      (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + bytes) : std::malloc(sizeof(BlockHeader) + bytes);
  if (!raw) return nullptr;
  return new (raw) BlockHeader{bytes, 0};
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;
  headerOf(h)->~BlockHeader();
  std::free(h);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL h) { return h ? headerOf(h)->size : 0; }

void* GlobalLock(HGLOBAL h) {
  if (!h) return nullptr;
  headerOf(h)->locks.fetch_add(1, std::memory_order_relaxed);
  return headerOf(h) + 1;
}

BOOL GlobalUnlock(HGLOBAL h) {
  if (!h) return 0;
  int count = headerOf(h)->locks.load(std::memory_order_relaxed);
  // Never below zero: an extra unlock is answered as "not locked".
  while (count > 0 && !headerOf(h)->locks.compare_exchange_weak(count, count - 1)) {
  }
  return count > 1 ? 1 : 0;
}

namespace veyra {
void ReturnFreedMemoryToSystem() noexcept { ::malloc_trim(0); }
}  // namespace veyra
