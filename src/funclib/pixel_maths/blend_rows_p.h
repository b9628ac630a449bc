#pragma once
// Row kernels of the TRC blends, written so that the compiler vectorises them at -O2:
// rows go in chunks of a fixed pixel count (a known trip count, which GCC's default cost
// model asks for), the per-pixel alpha is spread into a byte plane first, and each byte
// is then blended with 16-bit integer arithmetic only. The byte forms give exactly the
// results of mixPlain and mixPacked for bytes d, s and alpha 0..255.
#include <cstdint>
#include <type_traits>

#include "funclib/pixel_maths/pixel_rect_p.h"

namespace veyra::pixel_maths {

constexpr unsigned kRowChunk = 64;

// d + (s - d) x a / 255 truncated toward zero: the non-negative d x (255 - a) + s x a,
// raised by 254 when the quotient rounds up (s < d), then divided by 255 as
// (n + 1) x 257 >> 16, exact below 65535.
inline std::uint8_t mixBytePlain(std::uint8_t d, std::uint8_t s, std::uint8_t a) {
  const std::uint16_t n =
      std::uint16_t(std::uint16_t(d * std::uint16_t(255 - a)) + std::uint16_t(s * a) + (s < d ? 255 : 1));
  return std::uint8_t((unsigned(n) * 257u) >> 16);
}

// d + (((s - d) x a) >> 8) is (d x 256 + (s - d) x a) >> 8 with a non-negative sum.
inline std::uint8_t mixBytePacked(std::uint8_t d, std::uint8_t s, std::uint8_t a) {
  return std::uint8_t(std::uint16_t(std::uint16_t(d * std::uint16_t(256 - a)) + std::uint16_t(s * a)) >> 8);
}

// opacity x cov / 255 (plain) or >> 8 (packed) for values 0..255.
template <typename Mix>
inline std::uint32_t alphaWide(std::uint32_t opacity, std::uint32_t cov) {
  const std::uint32_t p = opacity * cov;
  if constexpr (std::is_same_v<Mix, PackedMix>)
    return p >> 8;
  else
    return (p + 1 + (p >> 8)) >> 8;
}

template <typename Mix>
inline void blendBytes(const std::uint8_t* __restrict s, std::uint8_t* __restrict d, const std::uint8_t* __restrict a,
                       unsigned n) {
  for (unsigned j = 0; j < n; ++j) {
    if constexpr (std::is_same_v<Mix, PackedMix>)
      d[j] = mixBytePacked(d[j], s[j], a[j]);
    else
      d[j] = mixBytePlain(d[j], s[j], a[j]);
  }
}

// Calls piece(offset, count) over n pixels: full chunks with count a compile-time
// constant, then the rest.
template <typename Piece>
inline void inChunks(unsigned n, Piece&& piece) {
  unsigned done = 0;
  for (; n - done >= kRowChunk; done += kRowChunk) piece(done, std::integral_constant<unsigned, kRowChunk>{});
  if (done < n) piece(done, n - done);
}

// Blends n pixels into d (blue, green and red; alpha bytes kept): the source chunk at
// pixel off is srcAt(off), the effective alpha of pixel i is alphaAt(i).
// The same with the alpha of pixel i given already spread over its colour bytes
// (alpha x 0x010101, as a table of a source plane's values holds it).
template <typename Mix, typename SrcAt, typename SpreadAt>
inline void blendChunksSpread(std::uint32_t* d, unsigned n, SrcAt&& srcAt, SpreadAt&& spreadAt) {
  inChunks(n, [&](unsigned off, auto count) {
    // Alpha 0 in the fourth byte leaves the destination's alpha as it is.
    alignas(16) std::uint32_t a[kRowChunk];
    for (unsigned i = 0; i < count; ++i) a[i] = spreadAt(off + i);
    blendBytes<Mix>(reinterpret_cast<const std::uint8_t*>(srcAt(off)), reinterpret_cast<std::uint8_t*>(d + off),
                    reinterpret_cast<const std::uint8_t*>(a), count * 4);
  });
}

template <typename Mix, typename SrcAt, typename AlphaAt>
inline void blendChunks(std::uint32_t* d, unsigned n, SrcAt&& srcAt, AlphaAt&& alphaAt) {
  blendChunksSpread<Mix>(d, n, srcAt, [&alphaAt](unsigned i) { return std::uint32_t(alphaAt(i)) * 0x010101u; });
}

template <typename Mix, typename AlphaAt>
inline void blendRowTRC(const std::uint32_t* s, std::uint32_t* d, unsigned n, AlphaAt&& alphaAt) {
  blendChunks<Mix>(
      d, n, [s](unsigned off) { return s + off; }, alphaAt);
}

// A chunk of pixels of one colour, the source of the colour-painting blends.
struct ColourRow {
  alignas(16) std::uint32_t px[kRowChunk];
  explicit ColourRow(std::uint32_t colour) {
    for (auto& p : px) p = colour;
  }
};

template <typename Mix, typename AlphaAt>
inline void paintRowTRC(const ColourRow& colour, std::uint32_t* d, unsigned n, AlphaAt&& alphaAt) {
  blendChunks<Mix>(
      d, n, [&colour](unsigned) { return colour.px; }, alphaAt);
}

}  // namespace veyra::pixel_maths
