#pragma once
// The one heap every party uses for pixel line buffers: lines hand buffers out and take
// them over, and the codec replaces them, so allocation and freeing must match everywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace veyra::lines {

// Element counts the line allocates itself are rounded up to a multiple of 256.
constexpr std::uint64_t roundUp256(std::uint64_t n) { return (n + 255u) & ~std::uint64_t{255}; }

// n elements of T; throws std::bad_alloc. Sizes are computed in 64 bits.
template <class T>
T* allocElements(std::uint64_t n) {
  const std::uint64_t bytes = (n == 0 ? 1 : n) * sizeof(T);
  if (bytes / sizeof(T) != (n == 0 ? 1 : n) || bytes > SIZE_MAX) throw std::bad_alloc();
  void* p = std::malloc(static_cast<std::size_t>(bytes));
  if (!p) throw std::bad_alloc();
  return static_cast<T*>(p);
}

inline void freeElements(void* p) noexcept { std::free(p); }

}  // namespace veyra::lines
