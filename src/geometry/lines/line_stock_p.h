#pragma once
// A per-thread stock of the line heap's buffers by size class: a cache that brings a line in
// gives up the buffer of the line it drops and takes one of another size, and that pair of
// a free and an allocation of a few KiB cost more than reading the line. The stock is small
// and bounded; what it does not keep goes back to the heap, and what it hands out is the
// heap's own memory, so freeElements frees it wherever it ends.
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "line_heap.h"

namespace veyra::lines::stock {

// A class is a multiple of 256 bytes; a buffer is shelved by what it really holds, rounded
// down, so a buffer taken from class k holds at least k * 256 bytes.
constexpr std::size_t kClassBytes = 256;
constexpr std::size_t kClasses = 256;  // up to 64 KiB
constexpr std::size_t kPerClass = 4;
constexpr std::size_t kMostBytes = std::size_t(1) << 20;  // per thread

struct Shelf {
  void* at[kPerClass];
  std::size_t count;
};
// Trivially destructible: still usable while the thread's other objects are destroyed.
struct Shelves {
  Shelf shelf[kClasses];
  std::size_t bytes;
  bool closed;  // the thread is ending: nothing more is kept
};
inline thread_local Shelves t_shelves{};

// Empties the shelves when the thread ends.
struct Closer {
  bool armed = false;
  Closer() = default;
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  ~Closer() {
    Shelves& s = t_shelves;
    s.closed = true;
    for (Shelf& f : s.shelf)
      while (f.count) freeElements(f.at[--f.count]);
    s.bytes = 0;
  }
};
inline thread_local Closer t_closer;

// A buffer of at least `bytes` from the shelves, or null.
inline void* take(std::size_t bytes) noexcept {
  const std::size_t k = (bytes + kClassBytes - 1) / kClassBytes;
  Shelves& s = t_shelves;
  if (k == 0 || k >= kClasses || s.closed) return nullptr;
  Shelf& f = s.shelf[k];
  if (f.count == 0) return nullptr;
  s.bytes -= k * kClassBytes;
  return f.at[--f.count];
}

// Keeps the heap's buffer p, known to hold at least `bytes`, or frees it.
inline void giveHolding(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  Shelves& s = t_shelves;
  const std::size_t k = bytes / kClassBytes;
  if (s.closed || k == 0 || k >= kClasses || s.shelf[k].count == kPerClass || s.bytes + k * kClassBytes > kMostBytes)
    return freeElements(p);
  t_closer.armed = true;  // the first buffer kept arranges the emptying at the thread's end
  Shelf& f = s.shelf[k];
  f.at[f.count++] = p;
  s.bytes += k * kClassBytes;
}

// The same for a buffer of unknown size: the heap is asked, which reads the buffer's header.
inline void give(void* p) noexcept {
  if (p) giveHolding(p, ::malloc_usable_size(p));
}

// n elements of T, from the shelves when they hold a buffer of that size; as allocElements.
template <class T>
T* takeElements(std::uint64_t n) {
  const std::uint64_t count = n == 0 ? 1 : n;
  const std::uint64_t bytes = count * sizeof(T);
  if (bytes / sizeof(T) == count && bytes <= kClasses * kClassBytes)
    if (void* p = take(static_cast<std::size_t>(bytes))) return static_cast<T*>(p);
  return allocElements<T>(n);
}

}  // namespace veyra::lines::stock
