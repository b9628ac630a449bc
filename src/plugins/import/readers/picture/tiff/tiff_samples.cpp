#include "tiff_samples.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace veyra::import {
namespace {

// Sample k of pixel i as 8 bits: sub-byte samples scaled to 0..255 (palette indices not),
// 16-bit samples by their high byte.
struct Samples {
  const SampleLayout& s;
  const std::uint8_t* in;
  unsigned raw(std::uint32_t i, int k) const {
    const std::uint64_t n = std::uint64_t(i) * s.samplesPerPixel + k;
    switch (s.bitsPerSample) {
      case 8: return in[n];
      case 16: {
        std::uint16_t v;
        std::memcpy(&v, in + n * 2, 2);  // libtiff hands samples in the machine's order
        return v >> 8;
      }
      default: {
        const std::uint64_t bit = n * s.bitsPerSample;
        const unsigned shift = 8 - s.bitsPerSample - unsigned(bit % 8);
        return (in[bit / 8] >> shift) & ((1u << s.bitsPerSample) - 1);
      }
    }
  }
  unsigned scaled(std::uint32_t i, int k) const {
    const unsigned v = raw(i, k);
    return s.bitsPerSample < 8 ? v * 255u / ((1u << s.bitsPerSample) - 1) : v;
  }
};

unsigned unpremultiplied(unsigned c, unsigned a) { return a == 0 ? 0 : std::min(255u, c * 255u / a); }

void greyRow(const SampleLayout& s, const Samples& in, std::uint32_t width, std::uint8_t* out) {
  const bool alpha = s.layout == PixelLayout::InkAlpha;
  for (std::uint32_t i = 0; i < width; ++i) {
    unsigned g = in.scaled(i, 0);
    const unsigned a = alpha ? in.raw(i, 1) : 255;
    if (alpha && s.alphaKind == 1) g = a == 0 ? 0 : unpremultiplied(g, a);
    unsigned ink = s.minIsBlack ? 255 - g : g;
    if (alpha && s.alphaKind == 1 && a == 0) ink = s.minIsBlack ? 255 : 0;
    if (alpha) {
      out[2 * i] = std::uint8_t(ink);
      out[2 * i + 1] = std::uint8_t(a);
    } else {
      out[i] = std::uint8_t(ink);
    }
  }
}

void rgbRow(const SampleLayout& s, const Samples& in, std::uint32_t width, std::uint8_t* out) {
  for (std::uint32_t i = 0; i < width; ++i, out += 4) {
    unsigned r = in.raw(i, 0), g = in.raw(i, 1), b = in.raw(i, 2);
    const unsigned a = s.alphaKind ? in.raw(i, 3) : 255;
    if (s.alphaKind == 1) r = unpremultiplied(r, a), g = unpremultiplied(g, a), b = unpremultiplied(b, a);
    out[0] = std::uint8_t(b), out[1] = std::uint8_t(g), out[2] = std::uint8_t(r), out[3] = std::uint8_t(a);
  }
}

// 255 - v of every byte, eight bytes a word (a byte loop is not vectorised at -O2).
void invertBytes(const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
  std::uint32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, in + i, 8);
    v = ~v;
    std::memcpy(out + i, &v, 8);
  }
  for (; i < count; ++i) out[i] = std::uint8_t(255 - in[i]);
}

// Three-byte RGB pixels as BGRA with opacity 255, four pixels a shuffle; returns how many
// were done. It stops six pixels before the end, where a 16-byte load would pass the row.
#if defined(__x86_64__)
[[gnu::target("ssse3")]] std::uint32_t rgbToBgraSsse3(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  std::uint32_t i = 0;
  for (; i + 6 <= width; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3ull * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4ull * i), _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
  }
  return i;
}
#endif

std::uint32_t rgbToBgraVector(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width) {
#if defined(__x86_64__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) return rgbToBgraSsse3(in, out, width);
#endif
  (void)in, (void)out, (void)width;
  return 0;
}

// The common 8-bit rows without associated alpha, sample by sample without the general
// unpacking: the same values as the general path.
bool plainRow(const SampleLayout& s, std::uint32_t width, const std::uint8_t* in, std::uint8_t* out) {
  if (s.bitsPerSample != 8 || s.alphaKind == 1) return false;
  const std::size_t spp = std::size_t(s.samplesPerPixel);
  switch (s.colour) {
    case PictureColour::Grey:
      // The flags are read once: the output bytes may alias the layout, which keeps the
      // compiler from vectorising a loop that reads them.
      if (s.layout != PixelLayout::Ink || spp != 1) return false;
      if (s.minIsBlack)
        invertBytes(in, out, width);
      else
        std::memcpy(out, in, width);
      return true;
    case PictureColour::RGB:
      if (s.alphaKind)
        for (std::uint32_t i = 0; i < width; ++i, in += spp, out += 4)
          out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
      else if (spp == 3) {
        const std::uint32_t done = rgbToBgraVector(in, out, width);
        in += 3ull * done, out += 4ull * done;
        for (std::uint32_t i = done; i < width; ++i, in += 3, out += 4)
          out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
      } else
        for (std::uint32_t i = 0; i < width; ++i, in += spp, out += 4)
          out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
      return true;
    case PictureColour::CMYK:
      if (spp == 4) return std::memcpy(out, in, std::size_t(width) * 4), true;
      for (std::uint32_t i = 0; i < width; ++i, in += spp, out += 4) std::memcpy(out, in, 4);
      return true;
    default: return false;
  }
}

}  // namespace

std::uint64_t storedRowBytes(const SampleLayout& s, std::uint32_t width) {
  return (std::uint64_t(width) * s.samplesPerPixel * s.bitsPerSample + 7) / 8;
}

void convertRow(const SampleLayout& s, std::uint32_t width, const std::uint8_t* in, std::uint8_t* out) {
  if (plainRow(s, width, in, out)) return;
  const Samples samples{s, in};
  switch (s.colour) {
    case PictureColour::BiLevel:
    case PictureColour::Grey: return greyRow(s, samples, width, out);
    case PictureColour::RGB:
    case PictureColour::Defined:  // not a TIFF's, read as RGB
    case PictureColour::High: return rgbRow(s, samples, width, out);
    case PictureColour::Palette:
      for (std::uint32_t i = 0; i < width; ++i, out += 4) {
        const unsigned index = samples.raw(i, 0);
        const std::uint32_t c = index < s.palette.size() ? s.palette[index] : 0;
        out[0] = std::uint8_t(c), out[1] = std::uint8_t(c >> 8), out[2] = std::uint8_t(c >> 16), out[3] = 255;
      }
      return;
    case PictureColour::CMYK:
      for (std::uint32_t i = 0; i < width; ++i, out += 4)
        for (int k = 0; k < 4; ++k) out[k] = std::uint8_t(samples.raw(i, k));
      return;
    case PictureColour::Lab:
      for (std::uint32_t i = 0; i < width; ++i, out += 3) {
        out[0] = std::uint8_t(samples.raw(i, 0));
        for (int k = 1; k < 3; ++k) out[k] = std::uint8_t(samples.raw(i, k) ^ 0x80);  // signed to offset 128
      }
      return;
  }
}

}  // namespace veyra::import
