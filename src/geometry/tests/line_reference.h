#pragma once
// Helpers of the line tests: a codec buffer that frees itself, an independent validator
// and decoder of the compressed form, and random pixels with runs.
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/lines/line_codec.h"
#include "geometry/lines/line_heap.h"

namespace veyra::test::lines {

template <class T>
struct Buffer {
  T* p = nullptr;
  unsigned int used = 0, alloc = 0;
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  ~Buffer() { veyra::lines::freeElements(p); }
};

// Validates the form from its definition, without the codec's own walker.
template <class T>
bool isValidLine(const T* b, std::uint64_t used, std::uint64_t n) {
  using F = veyra::lines::CompressedForm<T>;
  if (used == 0) return n == 0;
  if (b[0] == 0) return used == 2;
  if (b[0] == F::literalFlag) return used == n + 1;
  std::uint64_t off = 0, count = 0;
  while (off < used) {
    const T h = b[off];
    const std::uint64_t c = h < F::literalFlag ? h : (h & F::countMask);
    if (c == 0) return false;
    off += h < F::literalFlag ? 2 : c + 1;
    count += c;
  }
  return off == used && count == n;
}

template <class T>
std::vector<T> expandForm(const T* b, std::uint64_t used, std::uint64_t n) {
  using F = veyra::lines::CompressedForm<T>;
  std::vector<T> out;
  if (used == 0) return out;
  if (b[0] == 0) return std::vector<T>(n, b[1]);
  if (b[0] == F::literalFlag) return std::vector<T>(b + 1, b + 1 + n);
  for (std::uint64_t off = 0; off < used;) {
    const T h = b[off];
    if (h < F::literalFlag) {
      out.insert(out.end(), h, b[off + 1]);
      off += 2;
    } else {
      const std::uint64_t c = h & F::countMask;
      out.insert(out.end(), b + off + 1, b + off + 1 + c);
      off += c + 1;
    }
  }
  return out;
}

template <class T>
std::vector<T> expandAll(const Buffer<T>& b, std::uint64_t n) {
  return expandForm(b.p, b.used, n);
}

// Pixels with runs of random length drawn from `colours` values.
template <class T>
std::vector<T> randomPixels(std::mt19937& rng, std::uint64_t n, unsigned colours) {
  std::vector<T> px;
  px.reserve(n);
  while (px.size() < n) {
    const T v = static_cast<T>(rng() % colours * 0x01010101u & 0x00FFFFFFu);
    const std::uint64_t run = rng() % 3 == 0 ? 1 + rng() % 300 : 1 + rng() % 3;
    for (std::uint64_t i = 0; i < run && px.size() < n; ++i) px.push_back(rng() % 5 ? v : static_cast<T>(rng()));
  }
  return px;
}

}  // namespace veyra::test::lines
