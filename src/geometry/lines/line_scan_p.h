#pragma once
// The two searches the encoder spends its time in, several pixels per step: where a run
// of one value ends, and where the next three equal pixels begin. A portable form on
// 64-bit words, an SSE2, an AVX2 and an AVX-512 form give the same answers; Scan is the fastest one
// the processor runs.
#include <cstdint>
#include <cstring>

#include "platform/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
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
    if constexpr (sizeof(T) == 1)
      return _mm_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2)
      return _mm_cmpeq_epi16(a, b);
    else
      return _mm_cmpeq_epi32(a, b);
  }
  template <class T>
  static __m128i splat(T v) {
    if constexpr (sizeof(T) == 1)
      return _mm_set1_epi8(static_cast<char>(v));
    else if constexpr (sizeof(T) == 2)
      return _mm_set1_epi16(static_cast<short>(v));
    else
      return _mm_set1_epi32(static_cast<int>(v));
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

#if defined(__x86_64__) || defined(__i386__)
// Thirty-two bytes a step where the processor has them. Built for that processor only,
// so the searches are called, never inlined, from code built for the baseline.
#define VEYRA_SCAN_AVX2 1
#define VEYRA_AVX2_INLINE [[gnu::target("avx2"), gnu::always_inline]] static inline
struct Avx2 {
  template <class T>
  VEYRA_AVX2_INLINE __m256i eq(__m256i a, __m256i b) {
    if constexpr (sizeof(T) == 1)
      return _mm256_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2)
      return _mm256_cmpeq_epi16(a, b);
    else
      return _mm256_cmpeq_epi32(a, b);
  }
  template <class T>
  VEYRA_AVX2_INLINE __m256i load(const T* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  template <class T>
  VEYRA_AVX2_INLINE std::uint64_t mask(__m256i lo, __m256i hi) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))} << 32;
  }

  template <class T>
  [[gnu::target("avx2"), gnu::noinline]] static std::uint64_t runEnd(const T* p, std::uint64_t from, std::uint64_t n,
                                                                     T v) {
    constexpr std::uint64_t step = 32 / sizeof(T);
    __m256i s;
    if constexpr (sizeof(T) == 1)
      s = _mm256_set1_epi8(static_cast<char>(v));
    else if constexpr (sizeof(T) == 2)
      s = _mm256_set1_epi16(static_cast<short>(v));
    else
      s = _mm256_set1_epi32(static_cast<int>(v));
    std::uint64_t k = from;
    for (; k + 2 * step <= n; k += 2 * step) {
      const std::uint64_t m = ~mask<T>(eq<T>(load(p + k), s), eq<T>(load(p + k + step), s));
      if (m) return k + static_cast<unsigned>(__builtin_ctzll(m)) / sizeof(T);
    }
    return Sse2::runEnd(p, k, n, v);
  }

  template <class T>
  [[gnu::target("avx2"), gnu::noinline]] static std::uint64_t tripleStart(const T* p, std::uint64_t from,
                                                                          std::uint64_t n) {
    constexpr std::uint64_t step = 32 / sizeof(T);
    std::uint64_t k = from;
    for (; k + 2 * step + 2 <= n; k += 2 * step) {
      const __m256i b0 = load(p + k + 1), b1 = load(p + k + step + 1);
      const __m256i t0 = _mm256_and_si256(eq<T>(load(p + k), b0), eq<T>(b0, load(p + k + 2)));
      const __m256i t1 = _mm256_and_si256(eq<T>(load(p + k + step), b1), eq<T>(b1, load(p + k + step + 2)));
      const std::uint64_t m = mask<T>(t0, t1);
      if (m) return k + static_cast<unsigned>(__builtin_ctzll(m)) / sizeof(T);
    }
    return Sse2::tripleStart(p, k, n);
  }
};
#undef VEYRA_AVX2_INLINE

// Sixty-four bytes a step with the compares in mask registers, one bit per element.
#define VEYRA_SCAN_AVX512 1
#define VEYRA_AVX512_INLINE [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] static inline
struct Avx512 {
  template <class T>
  VEYRA_AVX512_INLINE std::uint64_t eq(__m512i a, __m512i b) {
    if constexpr (sizeof(T) == 1)
      return _mm512_cmpeq_epi8_mask(a, b);
    else if constexpr (sizeof(T) == 2)
      return _mm512_cmpeq_epi16_mask(a, b);
    else
      return _mm512_cmpeq_epi32_mask(a, b);
  }
  template <class T>
  VEYRA_AVX512_INLINE __m512i load(const T* p) {
    return _mm512_loadu_si512(p);
  }

  template <class T>
  [[gnu::target("avx512f,avx512bw"), gnu::noinline]] static std::uint64_t runEnd(const T* p, std::uint64_t from,
                                                                                 std::uint64_t n, T v) {
    constexpr std::uint64_t step = 64 / sizeof(T);
    __m512i s;
    if constexpr (sizeof(T) == 1)
      s = _mm512_set1_epi8(static_cast<char>(v));
    else if constexpr (sizeof(T) == 2)
      s = _mm512_set1_epi16(static_cast<short>(v));
    else
      s = _mm512_set1_epi32(static_cast<int>(v));
    constexpr std::uint64_t all = step == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << step) - 1;
    std::uint64_t k = from;
    for (; k + step <= n; k += step) {
      const std::uint64_t m = ~eq<T>(load(p + k), s) & all;
      if (m) return k + static_cast<unsigned>(__builtin_ctzll(m));
    }
    return Avx2::runEnd(p, k, n, v);
  }

  template <class T>
  [[gnu::target("avx512f,avx512bw"), gnu::noinline]] static std::uint64_t tripleStart(const T* p, std::uint64_t from,
                                                                                      std::uint64_t n) {
    constexpr std::uint64_t step = 64 / sizeof(T);
    std::uint64_t k = from;
    for (; k + step + 2 <= n; k += step) {
      const __m512i b = load(p + k + 1);
      const std::uint64_t m = eq<T>(load(p + k), b) & eq<T>(b, load(p + k + 2));
      if (m) return k + static_cast<unsigned>(__builtin_ctzll(m));
    }
    return Avx2::tripleStart(p, k, n);
  }
};
#undef VEYRA_AVX512_INLINE

using veyra::haveAvx2;
using veyra::haveAvx512bw;

// The widest searches this processor runs.
struct Best {
  template <class T>
  static std::uint64_t runEnd(const T* p, std::uint64_t from, std::uint64_t n, T v) {
    if (haveAvx512bw()) return Avx512::runEnd(p, from, n, v);
    return haveAvx2() ? Avx2::runEnd(p, from, n, v) : Sse2::runEnd(p, from, n, v);
  }
  template <class T>
  static std::uint64_t tripleStart(const T* p, std::uint64_t from, std::uint64_t n) {
    if (haveAvx512bw()) return Avx512::tripleStart(p, from, n);
    return haveAvx2() ? Avx2::tripleStart(p, from, n) : Sse2::tripleStart(p, from, n);
  }
};
using Scan = Best;
#else
using Scan = Sse2;
#endif
#else
using Scan = Portable;
#endif

}  // namespace veyra::lines::scan
