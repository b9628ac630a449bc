#pragma once
// Blue, green and red of 32-bit pixels packed as 3 bytes each: a portable form on words
// and an SSSE3 form with byte shuffles, which give the same bytes.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VEYRA_NUMBREL_PACK24_SSSE3 1
#endif

namespace veyra::pixel_maths {

// Pixels [from, n) of src into dst (which points at pixel 0's bytes).
inline void pack24From(const std::uint32_t* src, unsigned char* dst, unsigned from, unsigned n) {
  unsigned i = from;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels into three words.
    for (; i + 4 <= n; i += 4) {
      const std::uint32_t p0 = src[i] & 0xFFFFFFu, p1 = src[i + 1] & 0xFFFFFFu, p2 = src[i + 2] & 0xFFFFFFu,
                          p3 = src[i + 3];
      const std::uint32_t words[3] = {p0 | p1 << 24, p1 >> 8 | p2 << 16, p2 >> 16 | p3 << 8};
      std::memcpy(dst + std::size_t(i) * 3, words, sizeof words);
    }
  }
  for (; i < n; ++i) {
    dst[std::size_t(i) * 3] = static_cast<unsigned char>(src[i]);
    dst[std::size_t(i) * 3 + 1] = static_cast<unsigned char>(src[i] >> 8);
    dst[std::size_t(i) * 3 + 2] = static_cast<unsigned char>(src[i] >> 16);
  }
}

inline void pack24Portable(const std::uint32_t* src, unsigned char* dst, unsigned n) { pack24From(src, dst, 0, n); }

#if defined(VEYRA_NUMBREL_PACK24_SSSE3)
// Four pixels a shuffle; each 16-byte store runs 4 bytes into the next group's place, so
// the last groups are left to the word form.
[[gnu::target("ssse3")]] inline void pack24Ssse3(const std::uint32_t* src, unsigned char* dst, unsigned n) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  unsigned i = 0;
  for (; i + 6 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + std::size_t(i) * 3), _mm_shuffle_epi8(p, order));
  }
  pack24From(src, dst, i, n);
}

inline bool haveSsse3() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return have;
}
#endif

inline void pack24(const std::uint32_t* src, unsigned char* dst, unsigned n) {
#if defined(VEYRA_NUMBREL_PACK24_SSSE3)
  if (haveSsse3()) return pack24Ssse3(src, dst, n);
#endif
  pack24Portable(src, dst, n);
}

}  // namespace veyra::pixel_maths
