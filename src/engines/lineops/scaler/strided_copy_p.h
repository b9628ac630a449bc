#pragma once
// Every step-th pixel of a source into consecutive destination pixels: the sampling of a
// zoom out by a whole factor, where the position table is one even step. Bytes at a step of
// 2 or 4 are packed sixteen at a time (the common zooms 1/2 and 1/4 of 8-bit screens).
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veyra::lineops::scaler {

template <class T, std::uint32_t K>
void copyEveryKth(T* out, const T* src, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) out[i] = src[std::uint64_t{i} * K];
}

#if defined(__SSE2__)
// Sixteen bytes from 16 * K: the low byte of each 2- or 4-byte lane, packed.
template <std::uint32_t K>
std::uint32_t packEveryKthByte(std::uint8_t* out, const std::uint8_t* src, std::uint32_t n) {
  static_assert(K == 2 || K == 4);
  std::uint32_t i = 0;
  const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; i + 16 <= n; i += 16) {
    const std::uint8_t* p = src + std::uint64_t{i} * K;
    __m128i r;
    if constexpr (K == 2) {
      const __m128i low = _mm_set1_epi16(0x00FF);
      r = _mm_packus_epi16(_mm_and_si128(load(p), low), _mm_and_si128(load(p + 16), low));
    } else {
      // Lanes of at most 255 pass the signed pack unchanged.
      const __m128i low = _mm_set1_epi32(0xFF);
      const __m128i a = _mm_packs_epi32(_mm_and_si128(load(p), low), _mm_and_si128(load(p + 16), low));
      const __m128i b = _mm_packs_epi32(_mm_and_si128(load(p + 32), low), _mm_and_si128(load(p + 48), low));
      r = _mm_packus_epi16(a, b);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
  return i;
}
#endif

// out[i] = src[i * step] for i < n; the caller's source holds (n - 1) * step + 1 pixels.
template <class T>
void copyEveryStep(T* out, const T* src, std::uint32_t n, std::uint32_t step) {
  switch (step) {
    case 1: std::memcpy(out, src, std::uint64_t{n} * sizeof(T)); return;
    case 2:
    case 4: {
      std::uint32_t done = 0;
#if defined(__SSE2__)
      // The last block reads at most step - 1 pixels past the last one taken: only
      // whole blocks that end inside the source are packed.
      if constexpr (sizeof(T) == 1) {
        const std::uint32_t whole = n > 0 ? n - 1 : 0;
        done = step == 2 ? packEveryKthByte<2>(out, src, whole) : packEveryKthByte<4>(out, src, whole);
      }
#endif
      if (step == 2)
        copyEveryKth<T, 2>(out + done, src + std::uint64_t{done} * 2, n - done);
      else
        copyEveryKth<T, 4>(out + done, src + std::uint64_t{done} * 4, n - done);
      return;
    }
    default:
      for (std::uint32_t i = 0; i < n; ++i) out[i] = src[std::uint64_t{i} * step];
  }
}

}  // namespace veyra::lineops::scaler
