// The dither applier against an error-diffusion reference over a whole image (one error
// plane, so the rows the engine swaps and clears are not restated), the written cases, a
// flat field against netpbm's Floyd-Steinberg as a control, and the preconditions it checks.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/dither_applier.h"
#include "testsupport/shell_pipeline.h"

using namespace veyra::test::lineops;

namespace dither_test {

// Pixels are held as 32-bit values whatever the depth under test; dithered narrows them to its
// pixel type when it builds the engine's lines.
struct Image {
  unsigned width = 0;
  std::vector<std::vector<std::uint32_t>> lines;
};

// A full of 0 asks for random values over the whole 32 bits, top byte included; otherwise values
// run from 0 to full. The generator's sequence is fixed by the standard, so a seed gives the same
// image on each run.
Image seededImage(unsigned width, unsigned height, unsigned full, unsigned seed) {
  std::mt19937 rng(seed);
  Image im{width, {}};
  for (unsigned y = 0; y < height; ++y) {
    std::vector<std::uint32_t> line(width);
    for (unsigned x = 0; x < width; ++x)
      line[x] = full == 0 ? static_cast<std::uint32_t>(rng()) : static_cast<std::uint32_t>(rng() % (full + 1));
    im.lines.push_back(line);
  }
  return im;
}

// Floyd-Steinberg on a serpentine walk over an error plane of single-precision values.
// levels is the grey level count (full 255 or 4095) or, with a palette, unused.
std::vector<std::vector<std::uint32_t>> reference(const Image& im, unsigned levels, float full, unsigned margin,
                                                  const std::vector<std::uint32_t>& palette) {
  // An empty palette selects grey with one error plane; otherwise three planes carry the colour
  // channels separately.
  const bool colour = !palette.empty();
  const int channels = colour ? 3 : 1;
  const std::int64_t W = im.width;
  // There is one error row more than there are lines, so the last line can pass its errors down
  // without a special case.
  std::vector<std::vector<std::vector<float>>> E(
      channels, std::vector<std::vector<float>>(im.lines.size() + 1, std::vector<float>(im.width, 0.0f)));
  // Grey steps per input unit: 2 levels over 255 give 1/255, and 1 level gives 0, which is tested
  // before the division below. Colour callers pass levels as 0, so levels - 1u wraps, but scale is
  // then not read.
  const float scale = static_cast<float>(levels - 1u) * (1.0f / full);
  std::vector<std::vector<std::uint32_t>> out;
  for (std::size_t y = 0; y < im.lines.size(); ++y) {
    // Lines with an even index run left to right and the others right to left; dir also turns the
    // error weights round.
    const int dir = y % 2 ? -1 : 1;
    // The subtraction is done in signed 64 bits and held at 0, so a margin of half the width or
    // more gives an empty row instead of a wrapped size.
    std::vector<std::uint32_t> row(std::max<std::int64_t>(0, W - 2 * std::int64_t{margin}), 0);
    for (std::int64_t k = 0; k < W; ++k) {
      const std::int64_t x = dir > 0 ? k : W - 1 - k;
      const std::uint32_t v = im.lines[y][std::size_t(x)];
      float e[3] = {};
      std::uint32_t o = 0;
      if (!colour) {
        const float t = static_cast<float>(v) + E[0][y][std::size_t(x)];
        if (scale != 0.0f)
          o = static_cast<std::uint32_t>(std::clamp(std::floor(t * scale + 0.5f) / scale, 0.0f, full) + 0.5f);
        // The error is taken from the unclamped sum. For a line of 128 at 2 levels the first pixel
        // becomes 255 with error -127; the next gets -55.5625, stands at 72.4375 and becomes 0.
        e[0] = t - static_cast<float>(o);
      } else {
        float have[3], best = 16777216.0f;
        for (int c = 0; c < 3; ++c) have[c] = float(v >> (16 - 8 * c) & 0xFF) + E[c][y][std::size_t(x)];
        o = palette[0];
        for (std::uint32_t p : palette) {
          // Equality is tested on all 32 bits, although the distance below ignores the top byte.
          // An equal entry ends the search even if the carried error had made an earlier entry
          // nearer.
          if (p == v) {
            o = p;
            break;
          }
          float sum = 0;
          for (int c = 0; c < 3; ++c) {
            const float d = have[c] - float(p >> (16 - 8 * c) & 0xFF);
            sum += d * d;
          }
          // The roots are compared, not the sums: two slightly different sums can round to the
          // same single-precision root, and the strict comparison then keeps the earlier entry.
          if (std::sqrt(sum) < best) best = std::sqrt(sum), o = p;
        }
        // The integer difference is formed first and the carried error added after it. Starting
        // from have instead could round differently and drift from the engine's values.
        for (int c = 0; c < 3; ++c)
          e[c] = float(int(v >> (16 - 8 * c) & 0xFF) - int(o >> (16 - 8 * c) & 0xFF)) + E[c][y][std::size_t(x)];
      }
      // Margin pixels are dithered and pass on their error like the others; they are just not
      // stored. Source pixel margin lands at index 0.
      if (x >= margin && x < W - std::int64_t{margin}) row[std::size_t(x - margin)] = o;
      for (int c = 0; c < channels; ++c) {
        auto& here = E[c][y];
        auto& below = E[c][y + 1];
        // The weights are 5/16 below, 7/16 ahead, 1/16 below and ahead, and 3/16 below and behind,
        // so an error of 16 splits into 5, 7, 1 and 3. Shares that would fall outside the line are
        // dropped, not given to another pixel.
        below[std::size_t(x)] += e[c] * 0.3125f;
        if (x + dir >= 0 && x + dir < W) {
          here[std::size_t(x + dir)] += e[c] * 0.4375f;
          below[std::size_t(x + dir)] += e[c] * 0.0625f;
        }
        if (x - dir >= 0 && x - dir < W) below[std::size_t(x - dir)] += e[c] * 0.1875f;
      }
    }
    out.push_back(row);
  }
  return out;
}

template <class T>
std::vector<std::vector<std::uint32_t>> dithered(const Image& im, int type, unsigned nr, unsigned margin,
                                                 std::vector<std::uint32_t> palette, bool compressed) {
  // One engine takes the lines in order after a single Init, because the error and the walking
  // direction pass from one Do to the next.
  auto d = engine<IDitherApplier>(CLSID_DitherApplier, {type});
  EXPECT_EQ(d->Init(im.width), S_OK);
  std::vector<std::vector<std::uint32_t>> out;
  for (const auto& line : im.lines) {
    auto src = lineOf(std::vector<T>(line.begin(), line.end()), compressed);
    // The destination has at least one pixel even when the margins use up the line; the copy into
    // out below leaves that filler pixel off.
    auto dst = lineOf(std::vector<T>(std::max<std::int64_t>(1, std::int64_t{im.width} - 2 * margin), 0), compressed);
    EXPECT_EQ(d->Do(src.Get(), dst.Get(), nr, palette.empty() ? nullptr : palette.data(), im.width, margin), S_OK);
    EXPECT_FALSE(compressedOf(src.Get()));
    EXPECT_FALSE(compressedOf(dst.Get()));
    const auto px = pixelsOf<T>(dst.Get());
    out.emplace_back(px.begin(), px.begin() + std::max<std::int64_t>(0, std::int64_t{im.width} - 2 * margin));
  }
  return out;
}

}  // namespace dither_test

using namespace dither_test;

TEST(DitherApplier, GreyLinesEqualTheReferenceAtEveryLevelCountAndMargin) {
  for (int type : {1, 4}) {
    const unsigned full = type == 1 ? 255 : 4095;
    const Image im = seededImage(37, 64, full, 1 + type);
    for (unsigned levels : {2u, 3u, 16u, 256u})
      for (unsigned margin = 0; margin <= 5; ++margin) {
        // Odd margins feed compressed lines and even ones uncompressed lines, so both forms are
        // covered without another loop.
        const auto got = type == 1 ? dithered<std::uint8_t>(im, type, levels, margin, {}, margin % 2)
                                   : dithered<std::uint16_t>(im, type, levels, margin, {}, margin % 2);
        ASSERT_EQ(got, reference(im, levels, float(full), margin, {}))
            << "type " << type << " levels " << levels << " margin " << margin;
      }
  }
}

TEST(DitherApplier, ColourLinesEqualTheReferenceForPalettesOfTwoToSixteen) {
  const Image im = seededImage(29, 64, 0, 17);
  std::mt19937 rng(3);
  for (unsigned colours : {2u, 3u, 7u, 16u}) {
    std::vector<std::uint32_t> palette(colours);
    for (auto& p : palette) p = static_cast<std::uint32_t>(rng());
    Image exact = im;
    exact.lines[5][4] = palette[colours - 1];  // taken at once, whatever the carried error says
    for (unsigned margin : {0u, 3u}) {
      const auto got = dithered<std::uint32_t>(exact, 6, colours, margin, palette, margin != 0);
      ASSERT_EQ(got, reference(exact, 0, 255, margin, palette)) << "colours " << colours << " margin " << margin;
      EXPECT_EQ(got[5][4 - margin], palette[colours - 1]);
    }
  }
}

TEST(DitherApplier, TheWrittenCasesHold) {
  // This engine lives through the whole test, so the errors and direction left by one run enter
  // the next unless Init comes between, and Init resets the errors alone. The order of the runs
  // matters.
  auto d = engine<IDitherApplier>(CLSID_DitherApplier, {2});
  ASSERT_EQ(d->Init(10), S_OK);
  auto run = [&](std::vector<std::uint8_t> px, unsigned nr, unsigned margin, std::vector<std::uint8_t> dst) {
    auto s = lineOf(px, false), t = lineOf(dst, true);
    EXPECT_EQ(d->Do(s.Get(), t.Get(), nr, nullptr, 10, margin), S_OK);
    return pixelsOf<std::uint8_t>(t.Get());
  };
  const std::vector<std::uint8_t> half(10, 128), zeros(10, 0);
  EXPECT_EQ(run(half, 2, 0, zeros), (std::vector<std::uint8_t>{255, 0, 255, 0, 255, 0, 255, 0, 255, 0}));
  // The second line walks back from the end with the errors the first left.
  const std::vector<std::uint32_t> wide(10, 128);
  const auto two = reference(Image{10, {wide, wide}}, 2, 255, 0, {});
  EXPECT_EQ(run(half, 2, 0, zeros), std::vector<std::uint8_t>(two[1].begin(), two[1].end()));
  // Init clears the errors, not the direction: after a third line, a right-to-left line of
  // 128 from zero error.
  run(half, 2, 0, zeros);
  ASSERT_EQ(d->Init(10), S_OK);
  EXPECT_EQ(run(half, 2, 0, zeros), (std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255}));
  ASSERT_EQ(d->Init(10), S_OK);
  std::vector<std::uint8_t> ramp(10);
  for (int i = 0; i < 10; ++i) ramp[std::size_t(i)] = static_cast<std::uint8_t>(i * 25);
  // With 256 levels each input value is itself a level, so the ramp comes back unchanged and
  // leaves no error behind.
  EXPECT_EQ(run(ramp, 256, 0, zeros), ramp);
  EXPECT_EQ(run(ramp, 1, 0, std::vector<std::uint8_t>(10, 7)), zeros);
  // With one level the output is 0 and the full value of each pixel turns into error. Without this
  // Init that error would spoil the margin case that follows.
  ASSERT_EQ(d->Init(10), S_OK);
  // Margin 2 of 10: source 2 .. 7 to destination 0 .. 5, the rest untouched.
  const auto m = run(ramp, 256, 2, std::vector<std::uint8_t>(10, 7));
  EXPECT_EQ(std::vector<std::uint8_t>(m.begin(), m.begin() + 6),
            std::vector<std::uint8_t>(ramp.begin() + 2, ramp.begin() + 8));
  EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 6, m.end()), std::vector<std::uint8_t>(4, 7));
  // A margin of 5 on both sides of 10 pixels leaves nothing to write, so the call succeeds and the
  // sevens stay.
  EXPECT_EQ(run(ramp, 256, 5, std::vector<std::uint8_t>(10, 7)), std::vector<std::uint8_t>(10, 7));
}

TEST(DitherApplier, AFlatFieldAtTwoLevelsKeepsItsMeanAsNetpbmsFloydSteinbergDoes) {
  constexpr unsigned W = 256, H = 64;
  for (unsigned v : {20u, 100u, 128u, 230u}) {
    Image im{W, std::vector<std::vector<std::uint32_t>>(H, std::vector<std::uint32_t>(W, v))};
    const auto got = dithered<std::uint8_t>(im, 2, 2, 0, {}, false);
    double sum = 0;
    for (const auto& row : got)
      for (std::uint32_t p : row) sum += p;
    // The allowed deviation of 2.55 is one per cent of the 255 range.
    EXPECT_NEAR(sum / (W * H), v, 2.55) << "value " << v;
    // The control: pamditherbw's white share (PBM 0 is white) on the same field; it dithers
    // linear light, so the field is handed to it in its transfer curve.
    const QByteArray pbm = veyra::test::runPipeline(
        QString("pgmmake -maxval=65535 %1 %2 %3 | pnmgamma -lineartobt709 | pamditherbw -floyd -randomseed=1 | "
                "pnmtoplainpnm")
            .arg(v / 255.0, 0, 'f', 6)
            .arg(W)
            .arg(H));
    // The search starts at index 3, past the "P1" line, and so finds the end of the size line;
    // header digits stay out of the count.
    const QByteArray bits = pbm.mid(pbm.indexOf('\n', 3) + 1);
    const double white = double(bits.count('0')) / (W * H);
    EXPECT_NEAR(white * 255, v, 2.55) << "netpbm, value " << v;
  }
}

TEST(DitherApplier, DoChecksWhatItsCallersWereTrustedWith) {
  struct Case {
    bool init;
    unsigned initWidth, count, margin, srcLength, dstLength, colours;
    bool palette;
    int error;
  };
  // In order: no Init, a count of 5 after Init for 4, a source one pixel short, a destination of 5
  // where margin 1 needs 8 - 2 = 6, no colours, and a null palette for a colour type.
  const Case cases[] = {
      {false, 0, 4, 0, 8, 8, 2, true, 3}, {true, 4, 5, 0, 8, 8, 2, true, 3}, {true, 8, 8, 0, 7, 8, 2, true, 3},
      {true, 8, 8, 1, 8, 5, 2, true, 3},  {true, 8, 8, 0, 8, 8, 0, true, 3}, {true, 8, 8, 0, 8, 8, 2, false, 3},
  };
  std::vector<std::uint32_t> palette = {0, 0x00FFFFFF};
  for (const Case& c : cases) {
    auto d = engine<IDitherApplier>(CLSID_DitherApplier, {6});
    if (c.init) {
      ASSERT_EQ(d->Init(c.initWidth), S_OK);
    }
    auto src = lineOf(std::vector<std::uint32_t>(c.srcLength, 0x808080), true);
    auto dst = lineOf(std::vector<std::uint32_t>(c.dstLength, 7), true);
    EXPECT_EQ(d->Do(src.Get(), dst.Get(), c.colours, c.palette ? palette.data() : nullptr, c.count, c.margin), E_FAIL);
    EXPECT_EQ(lastError(d.Get()), c.error) << c.initWidth << " " << c.count << " " << c.srcLength << " " << c.dstLength;
    // Success leaves the destination uncompressed, so a destination that is still compressed shows
    // the call was refused before converting it.
    EXPECT_TRUE(compressedOf(dst.Get()));
    EXPECT_EQ(pixelsOf<std::uint32_t>(dst.Get()), std::vector<std::uint32_t>(c.dstLength, 7));
  }
  auto d = engine<IDitherApplier>(CLSID_DitherApplier, {1});
  ASSERT_EQ(d->Init(4), S_OK);
  auto grey = lineOf(std::vector<std::uint8_t>(4, 1), false);
  EXPECT_EQ(d->Do(nullptr, grey.Get(), 2, nullptr, 4, 0), E_FAIL);
  EXPECT_EQ(lastError(d.Get()), 4244);
  // A 16-bit source for an 8-bit type gives 4245, a different code from the 4244 of a null line.
  EXPECT_EQ(d->Do(lineOf(std::vector<std::uint16_t>(4, 1), false).Get(), grey.Get(), 2, nullptr, 4, 0), E_FAIL);
  EXPECT_EQ(lastError(d.Get()), 4245);
  // The line is declared 4 pixels long but its elements cover only 3, and the call reports the
  // general code 3.
  EXPECT_EQ(d->Do(rawLine<std::uint8_t>({3, 1}, 4).Get(), grey.Get(), 2, nullptr, 4, 0), E_FAIL);
  EXPECT_EQ(lastError(d.Get()), 3);
  for (int type : {0, 7}) {
    HRESULT hr = S_OK;
    created(CLSID_DitherApplier, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL);
  }
}
