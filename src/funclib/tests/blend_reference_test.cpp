// The blend kernels against a per-pixel reference written from the blend formulas, on
// random buffers and rectangles that start at odd places, run past the buffers and have
// widths that are no multiple of any vector size.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "funclib/pixel_maths/pixel_blend.h"

namespace blend_reference_test {

using namespace veyra::pixel_maths;

namespace {

// Plain: A = opacity x cov / 255, d + (s - d) x A / 255 truncating toward zero.
// Packed: A = (opacity x cov) >> 8, d + (((s - d) x A) >> 8) rounding toward minus infinity.
int alphaOf(bool packed, int opacity, int cov) { return packed ? (opacity * cov) >> 8 : opacity * cov / 255; }
// The two roundings part when s is below d: with d = 10, s = 5, a = 100 the product is -500, so
// plain gives 10 - 1 = 9 and packed 10 - 2 = 8. Packed also stops short of the source: d = 0, s =
// 255, a = 254 gives 253.
int mix(bool packed, int d, int s, int a) { return packed ? d + (((s - d) * a) >> 8) : d + (s - d) * a / 255; }
// Mixes the three low bytes one by one and stops before shift 24, so the destination keeps its top
// byte. Each mix lies in 0..255 for a in 0..255, so no byte spills into its neighbour.
TRC mixTRC(bool packed, TRC d, TRC s, int a) {
  TRC out = d & 0xFF000000u;
  for (int sh = 0; sh < 24; sh += 8) out |= TRC(mix(packed, int((d >> sh) & 0xFF), int((s >> sh) & 0xFF), a)) << sh;
  return out;
}

// The size of the source plane and the start in it, the same for the destination, then the
// rectangle asked for before clipping. The tables below fill it by position, so the field order
// matters.
struct BlendGeometry {
  unsigned srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h;
};

// Rectangles inside, across the edges and past either buffer.
const BlendGeometry kBlendGeometries[] = {
    {131, 7, 0, 0, 131, 7, 0, 0, 131, 7}, {200, 9, 3, 1, 157, 11, 5, 2, 149, 8}, {67, 5, 1, 0, 300, 6, 250, 1, 67, 5},
    {1, 1, 0, 0, 1, 1, 0, 0, 1, 1},       {90, 4, 89, 3, 90, 4, 0, 0, 5, 5},     {64, 3, 0, 0, 64, 3, 0, 0, 64, 3},
    {77, 3, 80, 0, 77, 3, 0, 0, 5, 2},    {129, 3, 0, 0, 129, 3, 0, 0, 0, 3},
};

// One generator with a fixed seed serves all tests, so the buffers a test sees depend on which
// draws came before it: running a test alone gives it other data than a full run does.
std::mt19937 g_rng(20240611);

// Values are drawn from 0 to max inclusive. The extremes are then set as pairs, 0 followed by max,
// at every 17th index; a plane of three elements or fewer, such as the 1 x 1 geometry, stays
// purely random.
template <typename T>
std::vector<T> randomPlane(std::size_t n, unsigned max) {
  std::uniform_int_distribution<unsigned> dist(0, max);
  std::vector<T> v(n);
  for (auto& x : v) x = T(dist(g_rng));
  // Runs of the extreme values, where the rounding differs most.
  for (std::size_t i = 0; i + 3 < n; i += 17) v[i] = 0, v[i + 1] = T(max);
  return v;
}

// Runs kernel on copies of dst and checks every destination pixel against
// expect(srcIndex, oldDst) inside the clipped rectangle and unchanged outside it.
template <typename D, typename Kernel, typename Expect>
void checkAgainstReference(const BlendGeometry& g, const std::vector<D>& dst, Kernel kernel, Expect expect) {
  // The kernel paints a copy, so dst still holds the old pixels for the expectation and can serve
  // the next kernel unchanged.
  std::vector<D> got = dst;
  kernel(got.data());
  // What is left of a plane after a start position, 0 when the start is at or past the end.
  // Without the test the unsigned subtraction would wrap: start 80 in width 77 must give 0, not
  // about four billion.
  const auto fit = [](unsigned len, unsigned pos) { return pos < len ? len - pos : 0u; };
  // The tightest of the three limits wins. For the 300 wide destination started at 250, the
  // request for 67 columns leaves 66 in the source and 50 in the destination, so 50 are expected
  // to change.
  const unsigned cols = std::min({g.w, fit(g.srcW, g.srcX), fit(g.dstW, g.dstX)});
  const unsigned rows = std::min({g.h, fit(g.srcH, g.srcY), fit(g.dstH, g.dstY)});
  for (unsigned y = 0; y < g.dstH; ++y) {
    for (unsigned x = 0; x < g.dstW; ++x) {
      const std::size_t di = std::size_t(y) * g.dstW + x;
      D want = dst[di];
      // The walk covers the whole destination, not just the rectangle, so a kernel that writes
      // outside its clipped area fails too. The lower bounds are tested before the unsigned
      // differences are formed.
      if (x >= g.dstX && x - g.dstX < cols && y >= g.dstY && y - g.dstY < rows) {
        // Moves the destination position to the source start: with destination start 250,1 and
        // source start 1,0 in a 67 wide source, pixel 250,1 reads source index 1.
        const std::size_t si = std::size_t(y - g.dstY + g.srcY) * g.srcW + (x - g.dstX + g.srcX);
        want = expect(si, dst[di]);
      }
      // A failed ASSERT returns from this helper only, so each call reports its first wrong pixel
      // and the calling test goes on with its next kernel.
      ASSERT_EQ(got[di], want) << "pixel " << x << "," << y;
    }
  }
}

// The parameter is true for the plain path and is handed to the kernels as their last flag.
class BlendReference : public ::testing::TestWithParam<bool> {
 protected:
  bool plain() const { return GetParam(); }
  // Packed arithmetic is expected only when the plain path is not forced and IsMMX() holds. Where
  // it does not hold, the Packed instance checks against the plain formulas as well.
  bool packed() const { return !GetParam() && IsMMX(); }
};

TEST_P(BlendReference, TRCSources) {
  for (const BlendGeometry& g : kBlendGeometries) {
    // Opacity 0 must leave the destination as it was. At opacity 1 plain alpha is 1 only for
    // coverage 255, while packed alpha is 255 >> 8 = 0 even there.
    for (int op : {255, 200, 1, 0}) {
      const auto src = randomPlane<TRC>(std::size_t(g.srcW) * g.srcH, 0xFFFFFFFFu);
      const auto alpha = randomPlane<L08>(std::size_t(g.srcW) * g.srcH, 255);
      const auto dst = randomPlane<TRC>(std::size_t(g.dstW) * g.dstH, 0xFFFFFFFFu);
      const bool p = packed();
      const auto o = L08(op);
      SCOPED_TRACE(testing::Message() << "opacity " << op << " width " << g.w);
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendTRCToTRC(src.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH, g.dstX, g.dstY, o, g.w,
                               g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, src[i], alphaOf(p, op, int(src[i] >> 24))); });
      // Full coverage still passes through the opacity scaling here, so at opacity 200 the packed
      // alpha is 51000 >> 8 = 199.
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendTRCToTRCNoAlpha(src.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH, g.dstX, g.dstY, o,
                                      g.w, g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, src[i], alphaOf(p, op, 255)); });
      // This kernel is expected to use the opacity itself as alpha, with no scaling: 200 stays 200
      // on the packed path, one more than in the check above.
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendTRCNoAlphaToTRC(src.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH, g.dstX, g.dstY, o,
                                      g.w, g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, src[i], op); });
      // The alpha plane has the source's geometry, so one index serves both, and the top byte of
      // src must have no effect.
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendTRCWithAlphaBufferToTRC(src.data(), alpha.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW,
                                              g.dstH, g.dstX, g.dstY, o, g.w, g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, src[i], alphaOf(p, op, alpha[i])); });
    }
  }
}

TEST_P(BlendReference, ColourThroughGreyAndMask) {
  const TRC colour = 0x9A03FE80u;
  std::vector<unsigned char> lut(256);
  // As 7 is odd, the table holds each byte value once. It maps 0 to 3 and 36 to 255, so a kernel
  // that skipped pixels on the raw grey value rather than the mapped one would fail.
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<unsigned char>((i * 7 + 3) & 0xFF);
  for (const BlendGeometry& g : kBlendGeometries) {
    for (int op : {255, 130, 0}) {
      const auto grey = randomPlane<L08>(std::size_t(g.srcW) * g.srcH, 255);
      const auto grey12 = randomPlane<L12>(std::size_t(g.srcW) * g.srcH, 4095);
      const auto dst = randomPlane<TRC>(std::size_t(g.dstW) * g.dstH, 0xFFFFFFFFu);
      const bool p = packed();
      const auto o = L08(op);
      SCOPED_TRACE(testing::Message() << "opacity " << op << " width " << g.w);
      using Blend = void (*)(TRC, const L08*, unsigned, unsigned, unsigned, unsigned, TRC*, unsigned, unsigned,
                             unsigned, unsigned, unsigned char, unsigned, unsigned, bool);
      // Each row pairs a kernel with its coverage function and says whether it has packed
      // arithmetic. The flat kernel turns a non-zero mask byte into full coverage and is held to
      // the plain formulas on both paths.
      const struct {
        Blend blend;
        bool packedPath;
        std::function<int(int)> cov;
      } masks[] = {{AlphaBlendColorToTRC, true, [](int m) { return m; }},
                   {AlphaBlendColorToTRCInverted, true, [](int m) { return 255 - m; }},
                   {AlphaBlendColorToTRCFlat, false, [](int m) { return m ? 255 : 0; }}};
      for (const auto& m : masks) {
        const bool mp = p && m.packedPath;
        checkAgainstReference(
            g, dst,
            [&](TRC* d) {
              m.blend(colour, grey.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH, g.dstX, g.dstY, o, g.w,
                      g.h, plain());
            },
            [&](std::size_t i, TRC d) { return mixTRC(mp, d, colour, alphaOf(mp, op, m.cov(grey[i]))); });
      }
      // The null table stands for the grey value used directly. The casts give both entries one
      // type, which the braced list needs to deduce its element type.
      for (const unsigned char* table :
           {static_cast<const unsigned char*>(nullptr), static_cast<const unsigned char*>(lut.data())}) {
        checkAgainstReference(
            g, dst,
            [&](TRC* d) {
              AlphaBlendL08ToTRC(grey.data(), g.srcW, g.srcH, g.srcX, g.srcY, colour, d, g.dstW, g.dstH, g.dstX, g.dstY,
                                 o, g.w, g.h, plain(), table);
            },
            [&](std::size_t i, TRC d) {
              const int cov = table ? table[grey[i]] : grey[i];
              return mixTRC(p, d, colour, alphaOf(p, op, cov));
            });
      }
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendL08ToTRCInverted(grey.data(), g.srcW, g.srcH, g.srcX, g.srcY, colour, d, g.dstW, g.dstH, g.dstX,
                                       g.dstY, o, g.w, g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, colour, alphaOf(p, op, 255 - grey[i])); });
      // The 12-bit value becomes coverage by dropping its low four bits: 4095 gives 255, 2056
      // gives 128 and anything below 16 gives 0.
      checkAgainstReference(
          g, dst,
          [&](TRC* d) {
            AlphaBlendL12ToTRC(grey12.data(), g.srcW, g.srcH, g.srcX, g.srcY, colour, d, g.dstW, g.dstH, g.dstX, g.dstY,
                               o, g.w, g.h, plain());
          },
          [&](std::size_t i, TRC d) { return mixTRC(p, d, colour, alphaOf(p, op, std::min(grey12[i] >> 4, 255))); });
    }
  }
}

TEST_P(BlendReference, ConstantColour) {
  for (const BlendGeometry& g : kBlendGeometries) {
    // This kernel has no opacity argument; the colour's top byte is the alpha, so the four colours
    // cover full, half, least and none.
    for (TRC colour : {0xFF123456u, 0x80FF00FFu, 0x01ABCDEFu, 0x00FFFFFFu}) {
      const auto dst = randomPlane<TRC>(std::size_t(g.dstW) * g.dstH, 0xFFFFFFFFu);
      const bool p = packed();
      // The rectangle is clipped to the destination only: the source geometry is the
      // destination's own.
      const BlendGeometry one{g.dstW, g.dstH, g.dstX, g.dstY, g.dstW, g.dstH, g.dstX, g.dstY, g.w, g.h};
      // The alpha is used unscaled, so alpha 1 still acts on the packed path: d = 200 and s = 100
      // give 200 + (-100 >> 8) = 199, where plain leaves 200. The source index is ignored, as
      // there is no source plane.
      checkAgainstReference(
          one, dst,
          [&](TRC* d) {
            AlphaBlendColorWithConstAlphaToTRC(colour, d, g.dstW, g.dstH, g.dstX, g.dstY, g.w, g.h, plain());
          },
          [&](std::size_t, TRC d) { return mixTRC(p, d, colour, int(colour >> 24)); });
    }
  }
}

// Every tail length of the row kernels (widths 1..130 across two chunks of 64), at odd
// offsets and the opacities where the rounding turns.
TEST_P(BlendReference, GreyDestinationsAtEveryTailLength) {
  for (unsigned w = 1; w <= 130; ++w) {
    // The source starts at column 3 of w + 3, so the row ends exactly at the plane's edge. It
    // starts at row 1 of 2, so just one of the two rows asked for is blended.
    const BlendGeometry g{w + 3, 2, 3, 1, w + 5, 3, 1, 0, w, 2};
    const auto mask = randomPlane<L08>(std::size_t(g.srcW) * g.srcH, 255);
    const auto grey = randomPlane<L08>(std::size_t(g.srcW) * g.srcH, 255);
    const auto dst = randomPlane<L08>(std::size_t(g.dstW) * g.dstH, 255);
    for (int op : {0, 1, 254, 255}) {
      const bool p = packed();
      const auto o = L08(op);
      SCOPED_TRACE(testing::Message() << "opacity " << op << " width " << w);
      // The two ends of the range force mixes that only darken or only lighten, and 77 gives both
      // signs of s - d.
      for (int value : {0, 77, 255}) {
        checkAgainstReference(
            g, dst,
            [&](L08* d) {
              AlphaBlendDensityToL08(L08(value), mask.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH, g.dstX,
                                     g.dstY, o, g.w, g.h, plain());
            },
            [&](std::size_t i, L08 d) { return L08(mix(p, d, value, alphaOf(p, op, mask[i]))); });
        checkAgainstReference(
            g, dst,
            [&](L08* d) {
              AlphaBlendDensityToL08Inverted(L08(value), mask.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW, g.dstH,
                                             g.dstX, g.dstY, o, g.w, g.h, plain());
            },
            [&](std::size_t i, L08 d) { return L08(mix(p, d, value, alphaOf(p, op, 255 - mask[i]))); });
      }
      // The expectation is plain on both paths, so this kernel must give the same bytes whether or
      // not the plain flag is set.
      checkAgainstReference(
          g, dst,
          [&](L08* d) {
            AlphaBlendL08WithAlphaBufferToL08(grey.data(), mask.data(), g.srcW, g.srcH, g.srcX, g.srcY, d, g.dstW,
                                              g.dstH, g.dstX, g.dstY, o, g.w, g.h, plain());
          },
          [&](std::size_t i, L08 d) { return L08(mix(false, d, grey[i], alphaOf(false, op, mask[i]))); });
    }
  }
}

// A colour painted through densities: every width across the widest vector, the next one
// and the portable rest, and rows longer than the piece a look-up table maps at a time.
TEST_P(BlendReference, ColourThroughDensitiesAtEveryTailLength) {
  std::vector<unsigned char> lut(256);
  // Another table with each byte value once, falling from the start: grey 0 maps to full coverage
  // and grey 51 to none, the reverse of what the raw values would suggest.
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<unsigned char>(255 - ((i * 5) & 0xFF));
  std::vector<unsigned> widths;
  for (unsigned w = 1; w <= 48; ++w) widths.push_back(w);
  widths.insert(widths.end(), {1023, 1024, 1025, 2071});
  const TRC colour = 0x7F10E0A5u;
  for (unsigned w : widths) {
    // Unlike the geometry above, one column stays free to the right of the rectangle in both
    // planes, so a write past the tail shows up as a changed destination pixel.
    const BlendGeometry g{w + 2, 2, 1, 1, w + 4, 3, 3, 0, w, 2};
    const auto grey = randomPlane<L08>(std::size_t(g.srcW) * g.srcH, 255);
    const auto dst = randomPlane<TRC>(std::size_t(g.dstW) * g.dstH, 0xFFFFFFFFu);
    for (int op : {0, 1, 254, 255})
      for (const unsigned char* table :
           {static_cast<const unsigned char*>(nullptr), static_cast<const unsigned char*>(lut.data())}) {
        const bool p = packed();
        SCOPED_TRACE(testing::Message() << "opacity " << op << " width " << w << (table ? " through the table" : ""));
        checkAgainstReference(
            g, dst,
            [&](TRC* d) {
              AlphaBlendL08ToTRC(grey.data(), g.srcW, g.srcH, g.srcX, g.srcY, colour, d, g.dstW, g.dstH, g.dstX, g.dstY,
                                 L08(op), g.w, g.h, plain(), table);
            },
            [&](std::size_t i, TRC d) {
              return mixTRC(p, d, colour, alphaOf(p, op, table ? table[grey[i]] : grey[i]));
            });
      }
  }
}

// A coverage plane as a vector object's drawing leaves it: runs of no cover and of full cover
// with partial cover between, the coverage in the byte at shift and anything in the others.
std::vector<TRC> coveragePlane(std::size_t n, unsigned shift) {
  // The kind of a run is none, full or partial coverage. A run has at least one pixel, so the
  // outer loop, which has no step of its own, always moves on.
  std::uniform_int_distribution<unsigned> kind(0, 2), run(1, 12), any(0, 0xFFFFFFFFu);
  std::vector<TRC> v(n);
  for (std::size_t i = 0; i < n;) {
    const unsigned k = kind(g_rng);
    // The test of i against n cuts the last run at the end of the plane.
    for (unsigned left = run(g_rng); left > 0 && i < n; --left, ++i) {
      const TRC cov = k == 0 ? 0 : k == 1 ? 255 : any(g_rng) & 0xFF;
      // The random bits are cleared only in the coverage byte, so a kernel that reads another byte
      // gets noise. With shift 8 and coverage 0x40 the pixel carries 0x4000 there and random bits
      // elsewhere.
      v[i] = (any(g_rng) & ~(0xFFu << shift)) | cov << shift;
    }
  }
  return v;
}

// A plain TEST without the path parameter: these kernels take no such flag and are held to the
// plain formulas alone.
TEST(BlendThroughCoverage, TheBlueOrGreenByteCoversColoursAndDensitiesAtEveryTailLength) {
  const TRC colour = 0x5EC01F2Au;
  const unsigned char density = 0xB3;
  std::vector<unsigned> widths;
  for (unsigned w = 1; w <= 40; ++w) widths.push_back(w);
  widths.insert(widths.end(), {255, 256, 1023});
  for (unsigned shift : {0u, 8u})
    for (unsigned w : widths) {
      // The clipped rectangle is the full w by 3, but the two planes have different widths and
      // starts, so a kernel that mixed up the two strides would go wrong from the second row.
      const BlendGeometry g{w + 3, 3, 2, 0, w + 5, 4, 1, 1, w, 3};
      const auto cov = coveragePlane(std::size_t(g.srcW) * g.srcH, shift);
      const auto covOf = [&](std::size_t i) { return int(cov[i] >> shift & 0xFF); };
      const auto colourKernel =
          shift ? &AlphaBlendColorWithAlphaGreenOfTrcToTrc : &AlphaBlendColorWithAlphaBlueOfTrcToTrc;
      const auto densityKernel =
          shift ? &AlphaBlendDensityWithAlphaGreenOfTrcToL08 : &AlphaBlendDensityWithAlphaBlueOfTrcToL08;
      const auto trc = randomPlane<TRC>(std::size_t(g.dstW) * g.dstH, 0xFFFFFFFFu);
      const auto grey = randomPlane<L08>(std::size_t(g.dstW) * g.dstH, 255);
      for (int op : {0, 1, 254, 255})
        for (bool flat : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << "opacity " << op << " width " << w << (flat ? " flat" : "") << (shift ? " green" : " blue"));
          // Truncating division, as in the plain formula: opacity 254 with coverage 128 gives
          // 32512 / 255 = 127.
          const auto a = [&](std::size_t i) { return op * covOf(i) / 255; };
          // Coverage 0 keeps the pixel in either mode. Flat writes the whole colour wherever there
          // is any coverage, its top byte included and whatever the opacity, even 0; otherwise the
          // destination's top byte stays.
          checkAgainstReference(
              g, trc,
              [&](TRC* d) {
                colourKernel(cov.data(), g.srcW, g.srcH, g.srcX, g.srcY, colour, d, L08(op), g.dstW, g.dstH, g.dstX,
                             g.dstY, g.w, g.h, flat);
              },
              [&](std::size_t i, TRC d) { return covOf(i) == 0 ? d
                                                 : flat        ? colour
                                                               : mixTRC(false, d, colour, a(i)); });
          // The same three outcomes for a grey plane: kept at coverage 0, replaced by the density
          // when flat, else mixed.
          checkAgainstReference(
              g, grey,
              [&](L08* d) {
                densityKernel(cov.data(), g.srcW, g.srcH, g.srcX, g.srcY, density, d, L08(op), g.dstW, g.dstH, g.dstX,
                              g.dstY, g.w, g.h, flat);
              },
              [&](std::size_t i, L08 d) {
                return covOf(i) == 0 ? d : flat ? density : L08(mix(false, d, density, a(i)));
              });
        }
    }
}

// Two planes of each kind, as blends of either kind take them.
struct Planes {
  std::vector<TRC> trc[2];
  std::vector<L08> grey[2];
  // The pointer leads into this object's own vectors, so a blend built from one Planes must not be
  // used to paint another, and the object must outlive the blend.
  void* at(bool isGrey, int k) { return isGrey ? static_cast<void*>(grey[k].data()) : trc[k].data(); }
  // Compares all four planes, so a write into a plane that no blend named is caught too.
  bool operator==(const Planes&) const = default;
};

// One blend through the kernel of its coverage byte (green: shift 8).
void blendThrough(const std::vector<TRC>& cov, const BlendGeometry& g, unsigned shift, const CoverageBlend& b) {
  // The destination start is passed as the coverage start as well, so srcX and srcY of the
  // geometry play no part. A grey blend takes just the low byte of its value: 0x1F80C040 becomes
  // density 0x40.
  if (b.grey)
    (shift ? AlphaBlendDensityWithAlphaGreenOfTrcToL08 : AlphaBlendDensityWithAlphaBlueOfTrcToL08)(
        cov.data(), g.srcW, g.srcH, g.dstX, g.dstY, L08(b.value & 0xFF), static_cast<L08*>(b.dst), b.opacity, g.dstW,
        g.dstH, g.dstX, g.dstY, g.w, g.h, b.flat);
  else
    (shift ? AlphaBlendColorWithAlphaGreenOfTrcToTrc : AlphaBlendColorWithAlphaBlueOfTrcToTrc)(
        cov.data(), g.srcW, g.srcH, g.dstX, g.dstY, b.value, static_cast<TRC*>(b.dst), b.opacity, g.dstW, g.dstH,
        g.dstX, g.dstY, g.w, g.h, b.flat);
}

// Both coverages of one drawing in one pass give what the green kernel and then the blue one
// give, into one plane or two of either kind.
TEST(BlendThroughCoverage, GreenThenBlueInOnePassIsTheTwoKernelsInTurn) {
  struct Case {
    bool greenGrey, blueGrey, samePlane;
  };
  // Blends of different kinds have no shared-plane case, since a grey and a colour blend paint
  // different vectors even in the same slot.
  for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{false, false, false},
                       Case{false, true, false}, Case{true, false, false}})
    for (unsigned w : {1u, 7u, 8u, 13u, 64u, 131u}) {
      const BlendGeometry g{w + 4, 5, 1, 2, w + 6, 7, 1, 2, w, 3};
      // Green and blue each anything, so that pixels with both happen too.
      const auto green = coveragePlane(std::size_t(g.srcW) * g.srcH, 8);
      const auto blue = coveragePlane(std::size_t(g.srcW) * g.srcH, 0);
      std::vector<TRC> cov(green.size());
      // The green byte comes from one random plane and the blue from the other, and the upper two
      // bytes are 0. Drawing them apart makes pixels with both, either or neither.
      for (std::size_t i = 0; i < cov.size(); ++i) cov[i] = (green[i] & 0xFF00u) | (blue[i] & 0xFFu);
      const std::size_t planeSize = std::size_t(g.dstW) * g.dstH;
      const auto trc = randomPlane<TRC>(planeSize, 0xFFFFFFFFu);
      const auto grey = randomPlane<L08>(planeSize, 255);
      const int blueSlot = c.samePlane ? 0 : 1;
      for (int op : {255, 77}) {
        SCOPED_TRACE(testing::Message() << "case " << c.greenGrey << c.blueGrey << c.samePlane << " width " << w
                                        << " opacity " << op);
        // The copy is taken before anything is painted, so both ways start from the same pixels.
        Planes once{{trc, trc}, {grey, grey}}, twice = once;
        const auto fill = [&](Planes& p) {
          return CoverageBlend{p.at(c.greenGrey, 0), c.greenGrey, 0x1F80C040u, L08(op), false};
        };
        // The pen is flat and the fill is not, so the order shows: where both cover a pixel of a
        // shared plane, the pen must replace what the fill has just mixed, not be mixed over by
        // it.
        const auto pen = [&](Planes& p) {
          return CoverageBlend{p.at(c.blueGrey, blueSlot), c.blueGrey, 0xE0306090u, L08(op), true};
        };
        AlphaBlendThroughGreenThenBlueOfTrc(cov.data(), g.srcW, g.srcH, g.dstX, g.dstY, g.w, g.h, fill(once), pen(once),
                                            g.dstW, g.dstH);
        // Green has to be painted before blue here, as that is the order the single pass is
        // compared with.
        blendThrough(cov, g, 8, fill(twice));
        blendThrough(cov, g, 0, pen(twice));
        EXPECT_TRUE(once == twice);
      }
    }
}

// Runs each TEST_P above twice, with true named Plain and false named Packed in the test names.
INSTANTIATE_TEST_SUITE_P(Paths, BlendReference, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Plain" : "Packed"; });

}  // namespace

}  // namespace blend_reference_test
