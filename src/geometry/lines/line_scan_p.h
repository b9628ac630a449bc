#pragma once
// The two searches the encoder spends its time in, several pixels per step: where a run
// of one value ends, and where the next three equal pixels begin. A portable form on
// 64-bit words and an SSE2 form give the same answers; Scan picks the faster one.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veyra::lines::scan {

// First index in [from, n) whose pixel differs from v; n when there is none.
template <class T>
std::uint64_t runEndScalar(const T* p, std::uint64_t from, std::uint64_t n, T v) {
  while (from < n && p[from] == v) ++from;
  return from;
}

// First k in [from, n - 2) with p[k] == p[k + 1] == p[k + 2]; n when there is none.
template <class T>
std::uint64_t tripleStartScalar(const T* p, std::uint64_t from, std::uint64_t n) {
  for (std::uint64_t k = from; k + 2 < n; ++k)
    if (p[k] == p[k + 1] && p[k] == p[k + 2]) return k;
  return n;
}

// Pixels in 64-bit words: a zero element of a ^ b marks equal pixels.
struct Portable {
  template <class T>
  static std::uint64_t load(const T* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // One bit at the top of each element of T.
  template <class T>
  static constexpr std::uint64_t highBits() {
    std::uint64_t m = 0;
    for (unsigned i = 0; i < 64; i += 8 * sizeof(T)) m |= std::uint64_t{1} << (i + 8 * sizeof(T) - 1);
    return m;
  }
  // High bit of the zero elements of x. Borrows only run upwards from a zero element,
  // so the lowest bit set marks the first zero element exactly (little-endian order).
  template <class T>
  static std::uint64_t zeroElements(std::uint64_t x) {
    constexpr std::uint64_t high = highBits<T>();
    constexpr std::uint64_t low = high >> (8 * sizeof(T) - 1);
    return (x - low) & ~x & high;
  }

  template <class T>
  static std::uint64_t runEnd(const T* p, std::uint64_t from, std::uint64_t n, T v) {
    constexpr std::uint64_t step = 8 / sizeof(T);
    const std::uint64_t pattern = ~std::uint64_t{0} / static_cast<T>(~T{0}) * v;
    std::uint64_t k = from;
    for (; k + step <= n; k += step) {
      const std::uint64_t x = load(p + k) ^ pattern;
      if (x) return k + static_cast<unsigned>(__builtin_ctzll(x)) / (8 * sizeof(T));
    }
    return runEndScalar(p, k, n, v);
  }

  template <class T>
  static std::uint64_t tripleStart(const T* p, std::uint64_t from, std::uint64_t n) {
    constexpr std::uint64_t step = 8 / sizeof(T);
    std::uint64_t k = from;
    for (; k + step + 2 <= n; k += step) {
      const std::uint64_t b = load(p + k + 1);
      const std::uint64_t z = zeroElements<T>((load(p + k) ^ b) | (b ^ load(p + k + 2)));
      if (z) return k + static_cast<unsigned>(__builtin_ctzll(z)) / (8 * sizeof(T));
    }
    return tripleStartScalar(p, k, n);
  }
};

#if defined(__SSE2__)
// Sixteen bytes a step; a compare sets every byte of an equal element, so the bit of a
// byte in the mask divided by the element size is the element's index.
struct Sse2 {
  template <class T>
  static __m128i eq(__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 1) return _mm_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2) return _mm_cmpeq_epi16(a, b);
    else return _mm_cmpeq_epi32(a, b);
  }
  template <class T>
  static __m128i splat(T v) {
    if constexpr (sizeof(T) == 1) return _mm_set1_epi8(static_cast<char>(v));
    else if constexpr (sizeof(T) == 2) return _mm_set1_epi16(static_cast<short>(v));
    else return _mm_set1_epi32(static_cast<int>(v));
  }
  template <class T>
  static __m128i load(const T* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }

  template <class T>
  static std::uint64_t runEnd(const T* p, std::uint64_t from, std::uint64_t n, T v) {
    constexpr std::uint64_t step = 16 / sizeof(T);
    const __m128i s = splat(v);
    std::uint64_t k = from;
    for (; k + 2 * step <= n; k += 2 * step) {
      const unsigned a = static_cast<unsigned>(_mm_movemask_epi8(eq<T>(load(p + k), s)));
      const unsigned b = static_cast<unsigned>(_mm_movemask_epi8(eq<T>(load(p + k + step), s)));
      const unsigned m = ~(a | b << 16);
      if (m) return k + static_cast<unsigned>(__builtin_ctz(m)) / sizeof(T);
    }
    return Portable::runEnd(p, k, n, v);
  }

  template <class T>
  static unsigned triples(const T* p) {
    const __m128i b = load(p + 1);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(eq<T>(load(p), b), eq<T>(b, load(p + 2)))));
  }

  template <class T>
  static std::uint64_t tripleStart(const T* p, std::uint64_t from, std::uint64_t n) {
    constexpr std::uint64_t step = 16 / sizeof(T);
    std::uint64_t k = from;
    for (; k + 2 * step + 2 <= n; k += 2 * step) {
      const unsigned m = triples(p + k) | triples(p + k + step) << 16;
      if (m) return k + static_cast<unsigned>(__builtin_ctz(m)) / sizeof(T);
    }
    return Portable::tripleStart(p, k, n);
  }
};
using Scan = Sse2;
#else
using Scan = Portable;
#endif

}  // namespace veyra::lines::scan
