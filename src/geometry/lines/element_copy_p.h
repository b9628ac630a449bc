#pragma once
// Copies and fills of pixel elements for the codec's short segments. A library memcpy
// the compiler sees as bounded may become a slow string instruction; these stay plain
// moves of B bytes (16, or 32 and 64 in code built for AVX2 and AVX-512), the last one overlapping the one
// before.
#include <cstdint>
#include <cstring>

namespace veyra::lines {

// B bytes at any address as one value: a single move in code built for a vector unit of
// B bytes (a library memcpy of a constant size may be split into smaller moves).
template <unsigned B, class E = unsigned char>
struct BlockOf {
  typedef E type __attribute__((vector_size(B), aligned(1), __may_alias__));
};
template <unsigned B>
[[gnu::always_inline]] inline void moveBlock(unsigned char* d, const unsigned char* s) {
  using Block = typename BlockOf<B>::type;
  *reinterpret_cast<Block*>(d) = *reinterpret_cast<const Block*>(s);
}

template <unsigned B = 16>
[[gnu::always_inline]] inline void copyBytes(void* to, const void* from, std::uint64_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  if (n > 16 * B) {
    std::memcpy(d, s, n);
  } else if (n >= B) {
    for (std::uint64_t i = 0; i + B < n; i += B) moveBlock<B>(d + i, s + i);
    moveBlock<B>(d + n - B, s + n - B);
  } else if (B > 32 && n >= 32) {
    moveBlock<32>(d, s);
    moveBlock<32>(d + n - 32, s + n - 32);
  } else if (B > 16 && n >= 16) {
    moveBlock<16>(d, s);
    moveBlock<16>(d + n - 16, s + n - 16);
  } else if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else {
    for (std::uint64_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

template <class T, unsigned B = 16>
[[gnu::always_inline]] inline void copyElements(T* d, const T* s, std::uint64_t n) {
  copyBytes<B>(d, s, n * sizeof(T));
}

// B bytes of v repeated, held in a register: stores through a byte pointer cannot alias it.
template <class T, unsigned B>
struct Pattern {
  using Block = typename BlockOf<B, T>::type;
  Block bytes;
  explicit Pattern(T v) : bytes(Block{} + v) {}  // a broadcast
  void storeAt(T* d) const { *reinterpret_cast<Block*>(d) = bytes; }
};

// Two stores of W bytes of v covering the n elements from d on (W to 2W bytes).
template <class T, unsigned W>
[[gnu::always_inline]] inline void fillTwoBlocks(T* d, T v, std::uint64_t n) {
  const Pattern<T, W> block(v);
  block.storeAt(d);
  block.storeAt(d + n - W / sizeof(T));
}

// n copies of v from d on, fewer than B bytes: two overlapping stores of the widest block
// that fits. A loop here became a string store (rep stos), whose start-up took a quarter of
// expanding the short runs of a noisy screen.
template <class T, unsigned B>
[[gnu::always_inline]] inline void fillShortRun(T* d, T v, std::uint64_t n) {
  const std::uint64_t bytes = n * sizeof(T);
  if constexpr (B > 32) {
    if (bytes >= 32) return fillTwoBlocks<T, 32>(d, v, n);
  }
  if constexpr (B > 16) {
    if (bytes >= 16) return fillTwoBlocks<T, 16>(d, v, n);
  }
  if (bytes >= 8) return fillTwoBlocks<T, 8>(d, v, n);
  for (std::uint64_t i = 0; i < n; ++i) d[i] = v;
}

// n copies of v from d on.
template <class T, unsigned B = 16>
[[gnu::always_inline]] inline void fillRun(T* d, T v, std::uint64_t n) {
  if constexpr (sizeof(T) == 1) {
    if (n > 256) {
      std::memset(d, v, n);
      return;
    }
  }
  constexpr std::uint64_t per = B / sizeof(T);
  if (n < per) return fillShortRun<T, B>(d, v, n);
  const Pattern<T, B> block(v);
  // The pattern repeats every element, so the last store may overlap the one before.
  std::uint64_t i = 0;
  for (; i + 4 * per <= n; i += 4 * per) {
    block.storeAt(d + i);
    block.storeAt(d + i + per);
    block.storeAt(d + i + 2 * per);
    block.storeAt(d + i + 3 * per);
  }
  for (; i + per <= n; i += per) block.storeAt(d + i);
  if (i < n) block.storeAt(d + n - per);
}

// fillRun where `room` elements from d on may be written over (later pixels replace
// them): a short run takes a fixed number of stores instead of a loop (one, two, four or
// eight); the longest run of 8-bit pixels (127) takes four of 32 bytes or two of 64.
template <class T, unsigned B = 16>
[[gnu::always_inline]] inline void fillRunWithin(T* d, T v, std::uint64_t n, std::uint64_t room) {
  constexpr std::uint64_t per = B / sizeof(T);
  if (n <= 8 * per && room >= 8 * per) {
    const Pattern<T, B> block(v);
    block.storeAt(d);
    if (n <= per) return;
    block.storeAt(d + per);
    if (n <= 2 * per) return;
    block.storeAt(d + 2 * per);
    block.storeAt(d + 3 * per);
    if (n <= 4 * per) return;
    block.storeAt(d + 4 * per);
    block.storeAt(d + 5 * per);
    block.storeAt(d + 6 * per);
    block.storeAt(d + 7 * per);
    return;
  }
  fillRun<T, B>(d, v, n);
}

}  // namespace veyra::lines
