// The vector forms of the grey row kernels against their portable per-pixel form, and the
// kernels built on them against their formulas through the public calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/grey_rows_p.h"
#include "funclib/pixel_maths/invert_alpha_p.h"
#include "funclib/pixel_maths/pack24_p.h"
#include "funclib/pixel_maths/premultiply.h"

namespace grey_rows_test {

namespace {

using namespace veyra::pixel_maths;
using grey::Alpha;
using grey::Row;

template <class P>
using RowFn = grey::RowFn<P>;

// Every vector form this build and processor run.
template <class Mix, class P>
std::vector<RowFn<P>> vectorForms() {
  std::vector<RowFn<P>> forms;
#if defined(VEYRA_NUMBREL_SIMD)
  forms.push_back(&grey::blendRowSse2<Mix, P>);
  if (simd::haveAvx2()) forms.push_back(&grey::blendRowAvx2<Mix, P>);
  if (simd::haveAvx512bw()) forms.push_back(&grey::blendRowAvx512<Mix, P>);
#endif
  return forms;
}

// Random values with the edges (0, 1, max - 1, max) strewn in.
template <class T>
std::vector<T> values(std::mt19937& rng, std::size_t n, unsigned max) {
  std::vector<T> v(n);
  const unsigned edges[] = {0, 1, max - 1, max};
  for (auto& x : v) x = T(rng() % 3 == 0 ? edges[rng() % 4] : rng() % (max + 1));
  return v;
}

// Each vector form on rows of lengths 0, 1, odd tails and more than two vectors, starting
// one to three elements past an aligned address, for every opacity and option.
template <class Mix, class P>
void checkForms(unsigned max) {
  const auto forms = vectorForms<Mix, P>();
  if (forms.empty()) GTEST_SKIP() << "no vector forms in this build";
  std::mt19937 rng(20261215);
  const unsigned lengths[] = {0, 1, 7, 15, 17, 33, 70, 65, 140};
  for (unsigned opacity = 0; opacity < 256; ++opacity) {
    for (unsigned options = 0; options < 96; ++options) {
      Row r;
      r.alpha = Alpha(options % 3);
      r.opacity = opacity;
      r.invert = options & 4;
      r.flat = options & 8;
      r.fromZero = options & 16;
      r.twoLevel = options & 32;
      r.skipZero = (options / 3) & 1;
      r.full = max;
      r.value = rng() % (max + 1);
      const unsigned n = lengths[(opacity + options) % std::size(lengths)];
      const unsigned start = 1 + options % 3;
      const auto src = values<P>(rng, n + start, max);
      const auto cov = values<std::uint8_t>(rng, n + start, 255);
      const auto dst = values<P>(rng, n + start, max);
      const bool withSrc = options % 5 != 0;
      const bool withCov = r.alpha != Alpha::Opacity || options % 2;
      const P* s = withSrc ? src.data() + start : nullptr;
      const std::uint8_t* c = withCov ? cov.data() + start : nullptr;
      auto want = dst;
      grey::blendRowPortable<Mix, P>(want.data() + start, s, c, n, r);
      for (RowFn<P> form : forms) {
        auto got = dst;
        form(got.data() + start, s, c, n, r);
        ASSERT_EQ(got, want) << "opacity " << opacity << " options " << options << " length " << n;
      }
    }
  }
}

TEST(GreyRowKernels, VectorFormsGiveThePortableValuesForBytesPlain) { checkForms<PlainMix, std::uint8_t>(255); }
TEST(GreyRowKernels, VectorFormsGiveThePortableValuesForBytesPacked) { checkForms<PackedMix, std::uint8_t>(255); }
TEST(GreyRowKernels, VectorFormsGiveThePortableValuesForTwelveBitPixels) { checkForms<PlainMix, std::uint16_t>(4095); }
// Words beyond 12 bits take the widest products (a 24-bit numerator).
TEST(GreyRowKernels, VectorFormsGiveThePortableValuesForFullWords) { checkForms<PlainMix, std::uint16_t>(65535); }

// The public twelve-bit blends and alpha products on a plane with a rectangle at an odd
// corner, against their formulas.
TEST(GreyPlanes, TwelveBitBlendsAndAlphaProductsFollowTheirFormulas) {
  std::mt19937 rng(7);
  const unsigned W = 37, H = 5, x = 3, y = 1, w = 29, h = 3;
  const auto src = values<L12>(rng, W * H, 4095);
  const auto mask = values<L08>(rng, W * H, 255);
  const auto dst = values<L12>(rng, W * H, 4095);
  const auto inside = [&](std::size_t i) {
    const unsigned px = unsigned(i % W), py = unsigned(i / W);
    return px >= x && px < x + w && py >= y && py < y + h;
  };
  for (unsigned opacity : {0u, 1u, 128u, 254u, 255u}) {
    auto blended = dst, painted = dst, applied = src;
    AlphaBlendL12ToL12(src.data(), mask.data(), W, H, x, y, blended.data(), W, H, x, y,
                       static_cast<unsigned char>(opacity), 0, false, w, h, true);
    AlphaBlendDensityToL12Inverted(3000, mask.data(), W, H, x, y, painted.data(), W, H, x, y,
                                   static_cast<unsigned char>(opacity), w, h, true);
    ApplyAlphaToL12(applied.data(), mask.data(), W, H, x, y, static_cast<unsigned char>(opacity), w, h, true);
    for (std::size_t i = 0; i < dst.size(); ++i) {
      const int a = int(opacity) * mask[i] / 255, ai = int(opacity) * (255 - mask[i]) / 255;
      const int d = dst[i], s = src[i];
      EXPECT_EQ(blended[i], !inside(i) || s == 0 ? d : d + (s - d) * a / 255) << i;
      EXPECT_EQ(painted[i], inside(i) ? d + (3000 - d) * ai / 255 : d) << i;
      EXPECT_EQ(applied[i], inside(i) ? s * a / 255 : s) << i;
    }
  }
}

// Undoing the alpha gives v x 255 / a rounded down (at least v + 1, at most 255) for every
// pixel and alpha, exactly: a value equal to its alpha comes back as 255.
TEST(GreyPlanes, InvertingTheAlphaMatchesTheExactDivisionForEveryPair) {
  std::vector<L08> buf(256 * 256), alpha(256 * 256);
  for (unsigned i = 0; i < buf.size(); ++i) buf[i] = L08(i & 255), alpha[i] = L08(i >> 8);
  InvertAlphaL08(buf.data(), alpha.data(), 256, 256, 0, 0, false, 256, 256);
  for (unsigned i = 0; i < buf.size(); ++i) {
    const int v = int(i & 255), a = int(i >> 8);
    int want = v;
    if (a != 0 && a != 255) want = std::min(255, std::max(v * 255 / a, v + 1));
    ASSERT_EQ(buf[i], want) << "value " << v << " alpha " << a;
  }
  EXPECT_EQ(buf[128 * 256], 1);
}

// The vector form of undoing the alpha against the portable one, at misaligned starts and at lengths that leave tails.
TEST(GreyPlanes, InvertingTheAlphaVectorFormsMatchThePortableForm) {
#if defined(VEYRA_NUMBREL_INVERT_AVX2)
  std::vector<invert::RowFn> forms;
  if (veyra::haveAvx2()) forms.push_back(&invert::rowAvx2);
  if (veyra::haveAvx512bw()) forms.push_back(&invert::rowAvx512);
  std::vector<L08> v(65536 + 128), a(v.size());
  std::mt19937 rng(12);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = L08(i & 255), a[i] = L08((i >> 8) ^ (i & 7));
  std::shuffle(a.begin(), a.end(), rng);
  for (const invert::RowFn form : forms) {
    for (unsigned start : {0u, 1u, 7u, 31u, 63u}) {
      for (unsigned n : {0u, 1u, 31u, 33u, 63u, 65u, 95u, 159u, 65536u}) {
        auto fast = v, slow = v;
        form(fast.data() + start, a.data() + start, n);
        invert::rowPortable(slow.data() + start, a.data() + start, n);
        ASSERT_EQ(fast, slow) << "start " << start << " length " << n;
      }
    }
  }
#else
  GTEST_SKIP() << "no vector form in this build";
#endif
}

// The cell spans of the chessboard, the key copy and the 24-bit packing against their
// per-pixel forms, at lengths that leave tails.
TEST(ColourFills, SpanAndWordFormsMatchThePerPixelForms) {
  std::mt19937 rng(9);
  for (unsigned n : {0u, 1u, 3u, 5u, 63u, 65u, 130u}) {
    for (int cell : {1, 3, 8}) {
      for (int origin : {-7, 0, 5}) {
        std::vector<TRC> board(std::size_t(n) * 2 + 2, 9);
        ChessboardFillTRCBuffer(board.data(), n + 1, 2, 1, 0, n, 2, origin, -origin, 1, 2, unsigned(cell));
        for (unsigned r = 0; r < 2; ++r) {
          for (unsigned i = 0; i < n; ++i) {
            const auto fd = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
            const int parity = (fd(int(r) - origin, cell) + fd(int(i) + 1 + origin, cell)) & 1;
            ASSERT_EQ(board[r * (n + 1) + i + 1], parity == 0 ? 1u : 2u) << n << " " << cell << " " << origin;
          }
          ASSERT_EQ(board[r * (n + 1)], 9u);
        }
      }
    }
    std::vector<TRC> src(n), dst(n);
    for (auto& p : src) p = rng() % 3 == 0 ? 0x00FF00FFu : TRC(rng());
    for (auto& p : dst) p = TRC(rng());
    auto copied = dst;
    CopyTRCToTRCIfNotKeyColor(src.data(), n, 1, 0, 0, copied.data(), n, 1, 0, 0, n, 1, 0x00FF00FFu);
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(copied[i], src[i] == 0x00FF00FFu ? dst[i] : src[i]);
    std::vector<void (*)(const TRC*, unsigned char*, unsigned)> packs = {&ConvertBufferFrom32To24Bits, &pack24Portable};
#if defined(VEYRA_NUMBREL_PACK24_SSSE3)
    if (haveSsse3()) packs.push_back(&pack24Ssse3);
#endif
    for (auto pack : packs) {
      std::vector<unsigned char> rgb(std::size_t(n) * 3 + 1, 0xAB);
      pack(src.data(), rgb.data(), n);
      for (unsigned i = 0; i < n; ++i)
        for (unsigned b = 0; b < 3; ++b) ASSERT_EQ(rgb[i * 3 + b], (src[i] >> (8 * b)) & 0xFF);
      ASSERT_EQ(rgb.back(), 0xAB) << "written past the last pixel";
    }
  }
}

}  // namespace

}  // namespace grey_rows_test
