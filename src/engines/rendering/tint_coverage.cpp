// A spot screen's tints from its tint curve: the blend draws value v as
// dst + a(v) (colour - dst) in each colour byte, so the coverage a of each byte is where the
// curve's colour at v lies between its paper (tint 0) and the full colour. A linear curve gives
// v / 255 in every byte, the spread of the screens without a curve.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engines/rendering/blend_plan_p.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace veyra::rendering {

namespace {

constexpr int kValues = 256;
// Bytes of paper and full colour closer than this give the byte no tint of its own: it takes
// the value's share, as without a curve.
constexpr int kLeastSpan = 4;

// The 16-bit XYZ of the display conversion, as the base colour makes it.
unsigned short xyz16(float v) {
  return static_cast<unsigned short>(std::clamp(std::trunc(double(v) * 327.68 + 0.5), 0.0, 65535.0));
}

// The curve at each of the 256 values, linear between its samples, in the render's bytes.
std::vector<std::uint32_t> curveBytes(const float* xyz, unsigned samples, bool lab) {
  std::vector<unsigned short> words(3 * kValues);
  for (int v = 0; v < kValues; ++v) {
    const double at = double(v) * (samples - 1) / (kValues - 1);
    const unsigned k = std::min(static_cast<unsigned>(at), samples - 2);
    const double f = at - k;
    for (int c = 0; c < 3; ++c) {
      const float a = xyz[3 * k + c], b = xyz[3 * (k + 1) + c];
      words[3 * std::size_t(v) + c] = xyz16(static_cast<float>(a + f * (b - a)));
    }
  }
  std::vector<unsigned char> bytes(4 * kValues);
  if (lab)
    XYZTobaLX(words.data(), bytes.data(), kValues);
  else
    XYZToBGRA(words.data(), bytes.data(), kValues);
  std::vector<std::uint32_t> out(kValues);
  for (int v = 0; v < kValues; ++v) {
    std::memcpy(&out[std::size_t(v)], &bytes[4 * std::size_t(v)], 4);
    out[std::size_t(v)] &= 0xFFFFFFu;
  }
  return out;
}

int byteOf(std::uint32_t px, int c) { return static_cast<int>((px >> (8 * c)) & 0xFFu); }

}  // namespace

std::vector<std::uint32_t> tintCoverage(const float* xyz, unsigned samples, std::uint32_t colour, bool lab) {
  if (!xyz || samples < 2) return {};
  const std::vector<std::uint32_t> curve = curveBytes(xyz, samples, lab);
  const std::uint32_t paper = curve.front();
  for (int c = 0; c < 3; ++c)
    if (std::abs(byteOf(curve.back(), c) - byteOf(colour, c)) > 1) return {};
  std::vector<std::uint32_t> coverage(kValues, 0);
  for (int v = 0; v < kValues; ++v) {
    std::uint32_t packed = 0;
    for (int c = 0; c < 3; ++c) {
      const int span = byteOf(paper, c) - byteOf(colour, c);
      int a = v;
      if (std::abs(span) >= kLeastSpan)
        a = static_cast<int>(std::lround(255.0 * (byteOf(paper, c) - byteOf(curve[std::size_t(v)], c)) / span));
      packed |= static_cast<std::uint32_t>(std::clamp(a, 0, 255)) << (8 * c);
    }
    coverage[std::size_t(v)] = packed;
  }
  return coverage;
}

}  // namespace veyra::rendering
