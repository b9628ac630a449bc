// The line applier against a brute-force oracle of its walk (each destination pixel painted
// alone by the method's kernel at its wrapped source and destination positions), in every
// method, pixel width and variant; the written cases; and the lines and records it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engines/lineops/testing/line_applier_methods.h"
#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/line_applier.h"
#include "framework/interfaces/repeater.h"
#include "funclib/pixel_maths/grey_convert.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/tone.h"

using namespace veyra::test::lineops;
namespace nb = veyra::pixel_maths;

namespace applier_test {

// Compares the line applier with an oracle that paints one pixel at a time. `walksAsTheOracle`
// builds random source and destination lines, runs a method on them through `callMethod`, and
// expects the pixels that `oracle` gets by calling `paintOne` at each wrapped position. The
// enumerators are the method numbers shared by the oracle and `callMethod`, and the loops run from
// `Blend` to `AlphaRubber`, so their order matters. Further tests pin hand-computed results, empty
// lines and the error number of each refusal.
enum Method { Blend, BlendDensity, BlendDensityFlat, Lighter, Darker, TwoLevel, Rubber, AlphaRubber };

// `Blend` and `TwoLevel` read source pixels as wide as the destination's; the other methods read a
// one-byte mask whatever the destination width. The answer decides which kind of source line is
// built.
bool readsMask(int m) { return m != Blend && m != TwoLevel; }

// One pixel d painted from source pixel (or mask value) s by the method's kernel.
template <class P>
void paintOne(int m, std::uint32_t s, P& d, const _BufferApplyPara& p) {
  // The source value is prepared in both readings and each method uses one. A mask value is at
  // most 255, so narrowing loses nothing where `mask` is read.
  const L08 mask = static_cast<L08>(s);
  const P src = static_cast<P>(s);
  // The three parameters count only as zero or non-zero, and only `Lighter` and `Darker` look at
  // them.
  const bool tones[3] = {p.param1 != 0, p.param2 != 0, p.param3 != 0};
  if constexpr (sizeof(P) == 1) {
    switch (m) {
      case Blend:
        return nb::AlphaBlendL08ToL08(&src, nullptr, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, false, 1, 1, true);
      case BlendDensity:
        return nb::AlphaBlendDensityToL08(L08(p.value), &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      // The flat kernels for one-byte and two-byte pixels take no alpha, so `p.alpha` has no
      // effect on them, unlike the four-byte one below.
      case BlendDensityFlat:
        return nb::AlphaBlendDensityToL08Flat(L08(p.value), &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, 1, 1);
      case Lighter: return nb::LighterL08WithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      case Darker: return nb::DarkerL08WithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      case TwoLevel: d = src ? 255 : 0; return;
      // `Rubber` and `AlphaRubber` both land here: on grey pixels they are the same blend towards
      // 0.
      default: return nb::AlphaBlendDensityToL08(0, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
    }
  } else if constexpr (sizeof(P) == 2) {
    switch (m) {
      case Blend:
        return nb::AlphaBlendL12ToL12(&src, nullptr, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, false, 1, 1, true);
      case BlendDensity:
        return nb::AlphaBlendDensityToL12(L12(p.value), &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      case BlendDensityFlat:
        return nb::AlphaBlendDensityToL12Flat(L12(p.value), &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, 1, 1);
      case Lighter: return nb::LighterL12WithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      case Darker: return nb::DarkerL12WithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      // 4095 is full scale for two-byte pixels, as 255 is for one-byte ones: any non-zero source
      // gives the maximum.
      case TwoLevel: d = src ? 4095 : 0; return;
      default: return nb::AlphaBlendDensityToL12(0, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
    }
  } else {
    switch (m) {
      case Blend: return nb::AlphaBlendTRCToTRC(&src, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      case BlendDensity:
        return nb::AlphaBlendColorToTRC(p.value, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      case BlendDensityFlat:
        return nb::AlphaBlendColorToTRCFlat(p.value, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      case Lighter: return nb::LighterTRCWithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      case Darker: return nb::DarkerTRCWithAlpha(&mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, tones);
      // Four-byte pixels have no two-level form, so the destination stays as it is.
      case TwoLevel: return;
      // Only on four-byte pixels do the two rubbers differ: this one blends towards 0xFFFFFFFF,
      // while `AlphaRubber` goes through the alpha kernel with 0.
      case Rubber: return nb::AlphaBlendColorToTRC(0xFFFFFFFFu, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
      default: return nb::AlphaBlendAlphaToTRC(0, &mask, 1, 1, 0, 0, &d, 1, 1, 0, 0, p.alpha, 1, 1, true);
    }
  }
}

// In C++ the remainder takes the sign of the dividend, hence the second step: wrap(-1, 10) gives
// -1, then 9. An empty line yields 0 instead of a division by zero.
std::int64_t wrap(std::int64_t p, std::int64_t n) { return n ? ((p % n) + n) % n : 0; }

template <class P>
std::vector<P> oracle(int m, const std::vector<std::uint32_t>& src, int s, std::vector<P> dst, int d, int count,
                      const _BufferApplyPara& p) {
  const std::int64_t S = src.size(), D = dst.size();
  // The count is capped at the destination length, so no pixel is painted twice and a count of 3 *
  // D gives the same result as D. The source has no such cap: with S = 4 and D = 10 it is repeated
  // two and a half times.
  for (std::int64_t i = 0; i < std::min<std::int64_t>(count, D); ++i)
    paintOne(m, src[std::size_t(wrap(s + i, S))], dst[std::size_t(wrap(d + i, D))], p);
  return dst;
}

template <class T>
std::vector<T> seeded(std::size_t n, std::uint32_t max, std::mt19937& rng) {
  std::vector<T> v(n);
  // The sum is done in 64 bits because `max` + 1 would wrap to 0 for 0xFFFFFFFF, and the remainder
  // would then divide by zero.
  for (auto& x : v) x = static_cast<T>(rng() % (std::uint64_t{max} + 1));
  // With n = 10 this sets positions 0, 1, 5 and 6. Vectors of one or two elements stay random.
  for (std::size_t i = 0; i + 2 < n; i += 5) v[i] = 0, v[i + 1] = static_cast<T>(max);  // the ends, as runs
  return v;
}

template <class P>
void walksAsTheOracle() {
  constexpr std::uint32_t full = sizeof(P) == 1 ? 255 : sizeof(P) == 2 ? 4095 : 0xFFFFFFFFu;
  // Seeding with the pixel width makes every run repeat the same values, so a failure can be
  // reproduced.
  std::mt19937 rng(sizeof(P));
  _BufferApplyPara para;
  para.param1 = 1;
  para.param3 = 1;
  // Source and destination lengths: equal, source shorter, source longer, and a single source
  // pixel repeated.
  const std::pair<int, int> sizes[] = {{10, 10}, {4, 10}, {13, 7}, {1, 5}};
  for (bool compressed : {true, false}) {
    // The width picks base type 1, 3 or 5, and the expanded variant is one higher.
    const int type = (sizeof(P) == 1 ? 1 : sizeof(P) == 2 ? 3 : 5) + (compressed ? 0 : 1);
    auto applier = engine<ILineApplier>(CLSID_LineApplier, {type});
    for (int m = Blend; m <= AlphaRubber; ++m)
      for (auto [S, D] : sizes)
        for (int s : {-1, 0, 3, S - 1, 23})
          for (int count : {0, 1, D - 1, D, 3 * D}) {
            // About half the cases get full opacity, which a plain random byte would rarely hit.
            para.alpha = static_cast<unsigned char>(rng() % 2 ? 255 : rng());
            para.value = static_cast<std::uint32_t>(rng()) & full;
            const auto dst0 = seeded<P>(std::size_t(D), full, rng);
            // `d` can be negative too: s = -1 with a count of 0 gives -1, which applier and oracle
            // must both wrap to the last pixel.
            const int d = (s + count) % D;
            const bool srcCompressed = rng() % 2;
            // Only `dl` is initialised here; `sl` is filled below, once the method has decided
            // between mask and pixels.
            ComPtr<ILineData> sl, dl = lineOf(dst0, rng() % 2);
            std::vector<std::uint32_t> src;
            if (readsMask(m)) {
              const auto mask = seeded<std::uint8_t>(std::size_t(S), 255, rng);
              src.assign(mask.begin(), mask.end());
              sl = lineOf(mask, srcCompressed);
            } else {
              const auto px = seeded<P>(std::size_t(S), full, rng);
              src.assign(px.begin(), px.end());
              sl = lineOf(px, srcCompressed);
            }
            // A failed assertion leaves this function, so the remaining combinations of this width
            // are skipped while the other widths still run.
            ASSERT_EQ(callMethod(applier.Get(), m, sl.Get(), s, dl.Get(), d, count, &para), S_OK);
            ASSERT_EQ(pixelsOf<P>(dl.Get()), oracle<P>(m, src, s, dst0, d, count, para))
                << "bytes " << sizeof(P) << " method " << m << " S " << S << " D " << D << " s " << s << " d " << d
                << " count " << count << " compressed " << compressed;
            // The destination always ends in the variant's form, even for a count of 0.
            EXPECT_EQ(compressedOf(dl.Get()), compressed);
            // The expanded variant expands the source in place, while the compressed one leaves it
            // in the form it came in. So it ends compressed only when both flags are true.
            EXPECT_EQ(compressedOf(sl.Get()), compressed && srcCompressed);
          }
  }
}

}  // namespace applier_test

using namespace applier_test;

TEST(LineApplier, EveryMethodWalksBothLinesAsTheOracle) {
  walksAsTheOracle<std::uint8_t>();
  walksAsTheOracle<std::uint16_t>();
  walksAsTheOracle<std::uint32_t>();
}

TEST(LineApplier, TheWrittenCasesHold) {
  _BufferApplyPara para;
  para.alpha = 128;
  auto a8 = engine<ILineApplier>(CLSID_LineApplier, {2});
  // `para` is captured by reference, so each change of alpha below takes effect at the next call.
  auto blend = [&](ILineApplier* a, auto src, auto dst) {
    auto s = lineOf(src, false), d = lineOf(dst, false);
    EXPECT_EQ(a->DoBlend(s.Get(), 0, d.Get(), 0, int(dst.size()), &para), S_OK);
    return pixelsOf<typename decltype(dst)::value_type>(d.Get());
  };
  // (0 - 10) x 128 / 255 truncates to -5, not -6.
  EXPECT_EQ(blend(a8.Get(), std::vector<std::uint8_t>{0}, std::vector<std::uint8_t>{10}), std::vector<std::uint8_t>{5});
  // The two extremes are exact: 255 replaces the destination with the source, and 0 leaves it
  // alone.
  para.alpha = 255;
  EXPECT_EQ(blend(a8.Get(), std::vector<std::uint8_t>{0, 77}, std::vector<std::uint8_t>{10, 3}),
            (std::vector<std::uint8_t>{0, 77}));
  para.alpha = 0;
  EXPECT_EQ(blend(a8.Get(), std::vector<std::uint8_t>{0, 77}, std::vector<std::uint8_t>{10, 3}),
            (std::vector<std::uint8_t>{10, 3}));
  auto trc = engine<ILineApplier>(CLSID_LineApplier, {5});
  // Even at alpha 255 nothing changes, because the source pixel 0x00FFFFFF has a top byte of 0 and
  // that byte weighs the blend as well.
  para.alpha = 255;
  EXPECT_EQ(blend(trc.Get(), std::vector<std::uint32_t>{0x00FFFFFF}, std::vector<std::uint32_t>{0x80102030}),
            std::vector<std::uint32_t>{0x80102030});
  auto colour = lineOf(std::vector<std::uint32_t>{0xFF000000, 0x00ABCDEF}, false);
  // The same line serves as source and destination, and no parameter record is given; `Do2Level`
  // accepts both.
  EXPECT_EQ(trc->Do2Level(colour.Get(), 0, colour.Get(), 0, 2, nullptr), S_OK);
  EXPECT_EQ(pixelsOf<std::uint32_t>(colour.Get()), (std::vector<std::uint32_t>{0xFF000000, 0x00ABCDEF}));
  // Both variants of a width report the even, expanded type: 1 and 2 give 2, 3 and 4 give 4, 5 and
  // 6 give 6.
  for (auto [type, stored] : {std::pair{1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 6}, {6, 6}}) {
    _EPixmapType t = PixmapType_None;
    EXPECT_EQ(engine<ILineApplier>(CLSID_LineApplier, {type})->GetPixmapType(&t), S_OK);
    EXPECT_EQ(t, stored);
  }
  // An empty source: nothing to repeat, unless nothing is asked for.
  auto empty = lineOf(std::vector<std::uint8_t>{}, false);
  auto dst = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  EXPECT_EQ(a8->DoBlend(empty.Get(), 0, dst.Get(), 0, 3, &para), E_FAIL);
  EXPECT_EQ(lastError(a8.Get()), 3);
  EXPECT_EQ(a8->DoBlend(empty.Get(), 0, dst.Get(), 0, 0, &para), S_OK);
  // An empty destination caps the count of 3 at 0, so the empty source is not an error here.
  EXPECT_EQ(a8->DoBlend(empty.Get(), 0, empty.Get(), 0, 3, &para), S_OK);
  EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), (std::vector<std::uint8_t>{1, 2, 3}));
  // The compressed variant expands and compresses even for no pixels.
  auto a1 = engine<ILineApplier>(CLSID_LineApplier, {1});
  // A negative count paints nothing, but the destination, expanded until now, comes back
  // compressed.
  EXPECT_EQ(a1->DoRubber(lineOf(std::vector<std::uint8_t>{9}, false).Get(), 0, dst.Get(), 0, -4, &para), S_OK);
  EXPECT_TRUE(compressedOf(dst.Get()));
}

TEST(LineApplier, RefusesMissingRecordsAndLinesAndSourcesOfAnotherWidth) {
  _BufferApplyPara para;
  // `record`, `src` and `dst` say whether that argument is passed or replaced by null; `srcBytes`
  // is the source's pixel width.
  struct Case {
    int type, method, srcBytes;
    bool record, src, dst;
    int error;
  };
  // Error 3 stands for a missing record, 4244 for a missing line and 4245 for a source of the
  // wrong width. `Rubber` on type 6 refuses a four-byte source because it wants a one-byte mask,
  // and `TwoLevel` on type 3 refuses a one-byte source because it wants two-byte pixels.
  const Case cases[] = {
      {2, Blend, 1, false, true, true, 3},      {2, BlendDensity, 1, true, false, true, 4244},
      {2, Darker, 1, true, true, false, 4244},  {4, BlendDensity, 2, true, true, true, 4245},
      {6, Rubber, 4, true, true, true, 4245},   {5, Lighter, 2, true, true, true, 4245},
      {4, Blend, 1, true, true, true, 4245},    {6, Blend, 1, true, true, true, 4245},
      {3, TwoLevel, 1, true, true, true, 4245}, {2, BlendDensityFlat, 1, false, true, true, 3},
  };
  for (const Case& c : cases) {
    auto applier = engine<ILineApplier>(CLSID_LineApplier, {c.type});
    const int bytes = c.type <= 2 ? 1 : c.type <= 4 ? 2 : 4;
    auto src = makeLine(c.srcBytes);
    src->InitLine(4, 1);
    auto dst = makeLine(bytes);
    dst->InitLine(4, 1);
    EXPECT_EQ(callMethod(applier.Get(), c.method, c.src ? src.Get() : nullptr, 0, c.dst ? dst.Get() : nullptr, 0, 4,
                         c.record ? &para : nullptr),
              E_FAIL);
    EXPECT_EQ(lastError(applier.Get()), c.error) << "type " << c.type << " method " << c.method;
    // A refusal comes before any conversion: the even types would otherwise have left the
    // destination expanded.
    EXPECT_TRUE(compressedOf(dst.Get()));
  }
  auto applier = engine<ILineApplier>(CLSID_LineApplier, {2});
  auto dst = lineOf(std::vector<std::uint8_t>{1, 2, 3}, false);
  EXPECT_EQ(applier->Do2Level(lineOf(std::vector<std::uint8_t>{1}, false).Get(), 0, dst.Get(), 0, 3, nullptr), S_OK);
  // The run of 4 overshoots the line's length of 3, so expanding the source fails.
  EXPECT_EQ(applier->DoBlend(rawLine<std::uint8_t>({4, 1}, 3).Get(), 0, dst.Get(), 0, 3, &para), E_FAIL);
  EXPECT_EQ(lastError(applier.Get()), 3);
  for (int type : {0, 7}) {
    HRESULT hr = S_OK;
    created(CLSID_LineApplier, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
  }
}
