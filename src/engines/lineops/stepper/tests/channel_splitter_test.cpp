// The channel splitter against its conversion written out in double precision, on seeded
// colour lines in every mode and setting; netpbm's channel extraction as a peer of the
// colour channels; and the ranges, widths and settings it refuses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cmath>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/channel_splitter.h"
#include "testsupport/shell_pipeline.h"

using namespace veyra::test::lineops;

namespace splitter_test {

// One combination of the splitter's arguments. Light and contrast are percentages with 100 as
// neutral, and clip asks for two-level output, which the reference applies to 8-bit results only.
struct Setting {
  _EChannelSplitMode mode;
  bool invert, noUCR;
  int light, contrast;
  bool clip;
};

// The conversion as written: mirrored light and contrast, the transfer, the store.
int reference(std::uint32_t px, const Setting& s, bool twelve) {
  double L = s.light, C = s.contrast;
  // These tests rely on the order of the modes: red, green and blue first, then yellow, magenta
  // and cyan together. For an inverted colour channel the two light mirrors cancel: 150 becomes 50
  // and then 150 again.
  if (s.mode <= ChannelSplitMode_Blue) L = 200 - L;
  if (s.mode >= ChannelSplitMode_Yellow && s.mode <= ChannelSplitMode_Cyan) C = 200 - C;
  if (s.invert) L = 200 - L;
  // Blue is the lowest byte, then green, then red; the top byte is ignored.
  const int b[3] = {int(px & 0xFF), int(px >> 8 & 0xFF), int(px >> 16 & 0xFF)};
  const int K = std::max({b[0], b[1], b[2]});
  const double P = 100.0 * std::pow(K / 255.0, 0.3);
  // Contrast scales the distance from the middle value 50, lambda moves the result, and 2.55 turns
  // percent into 0..255. At contrast 100 and lambda 0, an x of 100 gives 255 and an x of 0 gives
  // 0.
  auto T = [&](double x, double lambda) { return std::clamp(((x - 50) * C * 0.01 + lambda + 50) * 2.55, -1e7, 1e7); };
  auto trunc = [](double t) { return static_cast<long long>(t); };
  auto round = [](double t) { return static_cast<long long>(t >= 0 ? t + 0.5 : t - 0.5); };
  long long v = 0;
  switch (s.mode) {
    case ChannelSplitMode_Red:
    case ChannelSplitMode_Green:
    case ChannelSplitMode_Blue: {
      // The factor is 100 / 255, so the channel enters the transfer as a percentage. Index 2 -
      // mode picks red for mode 0 and blue for mode 2. Only the 12-bit result is rounded; the
      // 8-bit one is cut off.
      const double t = T(b[2 - s.mode] * 0.3921568627450981, L - 100);
      v = twelve ? round(t) : trunc(t);
      break;
    }
    case ChannelSplitMode_Yellow:
    case ChannelSplitMode_Magenta:
    case ChannelSplitMode_Cyan: {
      // Without under-colour removal m is 255 and cancels the 255 added below, so v is the channel
      // itself. A red byte of 200 in cyan mode then gives 200, stored as 255 - 200 = 55 when not
      // inverted.
      const long long m = s.noUCR ? 255 : trunc(T(P, L - 100));
      v = b[s.mode - ChannelSplitMode_Yellow] - m + 255;
      break;
    }
    case ChannelSplitMode_Black: v = trunc(T(P, 100 - L)); break;
    case ChannelSplitMode_Grey:
      // The weights are 59, 11 and 30 percent for green, blue and red, each divided by 255, so
      // white comes to 100.
      v = round(T(b[1] * 0.23137254901960785 + b[0] * 0.04313725490196079 + b[2] * 0.11764705882352941, 100 - L));
      break;
  }
  const long long full = twelve ? 4095 : 255;
  // A 12-bit value is the 8-bit one times 16, so the brightest is 4080 and not 4095; the clamp
  // also takes up values below 0.
  const long long w = std::clamp(twelve ? 16 * v : v, 0LL, full);
  // The plain output is a density, where full light gives 0; the inverted one keeps the value as
  // it is.
  long long out = s.invert ? w : full - w;
  if (!twelve && s.clip) out = out < 128 ? 0 : 255;
  return static_cast<int>(out);
}

// The same seed gives the same colours on every platform, as the standard fixes the output of
// mt19937. The random values fill the top byte too, so a splitter that read it would be noticed.
std::vector<std::uint32_t> seededColours(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(n);
  for (auto& p : px) p = static_cast<std::uint32_t>(rng());
  // The corners of the cube, where the clamps and the mirrored light meet.
  const std::uint32_t corners[] = {0, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF808080, 0x00010101};
  // The corners replace the first seven colours, so n must be at least 7.
  std::copy(std::begin(corners), std::end(corners), px.begin());
  return px;
}

// Runs 8 modes, 8 flag combinations and 25 pairs of light and contrast, 1600 settings in all, for
// one element width.
template <class T>
void splitsAsWritten() {
  const bool twelve = sizeof(T) == 2;
  auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {twelve ? 4 : 2});
  const auto colours = seededColours(300, 11);
  // The destination is 20 pixels longer than the source and the range starts at 10. The blank tens
  // on both sides show a write outside the range, because whole lines are compared.
  const std::vector<T> blank(colours.size() + 20, 7);
  const int percents[] = {0, 50, 100, 150, 200};
  for (int mode = 0; mode < 8; ++mode)
    for (int flags = 0; flags < 8; ++flags)
      for (int light : percents)
        for (int contrast : percents) {
          const Setting s{static_cast<_EChannelSplitMode>(mode),
                          (flags & 1) != 0,
                          (flags & 2) != 0,
                          light,
                          contrast,
                          (flags & 4) != 0};
          auto src = lineOf(colours, true);
          auto dst = lineOf(blank, false);
          ASSERT_EQ(split->Do(src.Get(), 0, dst.Get(), 10, static_cast<int>(colours.size()), s.mode, s.invert, s.noUCR,
                              light, contrast, OptimizeMode_None, s.clip),
                    S_OK);
          std::vector<T> want = blank;
          for (std::size_t i = 0; i < colours.size(); ++i)
            want[10 + i] = static_cast<T>(reference(colours[i], s, twelve));
          ASSERT_EQ(pixelsOf<T>(dst.Get()), want) << "mode " << mode << " flags " << flags << " light " << light
                                                  << " contrast " << contrast << " bytes " << sizeof(T);
          EXPECT_FALSE(compressedOf(dst.Get()));
        }
}

std::vector<unsigned char> readPgm(const QByteArray& b) {
  // "P5\n<w> <h>\n255\n" then the pixels.
  int newlines = 0;
  // The count stops at the third newline, so pixel bytes that happen to equal a newline are kept.
  // The header must have exactly these three lines, without comments.
  qsizetype at = 0;
  while (at < b.size() && newlines < 3) newlines += b[at++] == '\n';
  return std::vector<unsigned char>(b.begin() + at, b.end());
}

}  // namespace splitter_test

using namespace splitter_test;

TEST(ChannelSplitter, EveryModeAndSettingEqualsTheConversionAsWritten) {
  splitsAsWritten<std::uint8_t>();
  splitsAsWritten<std::uint16_t>();
}

// The expected values are written as numbers, so an error that reference() and the splitter had in
// common would still show.
TEST(ChannelSplitter, TheWrittenCasesHold) {
  struct Case {
    int type;
    _EChannelSplitMode mode;
    std::uint32_t px;
    bool invert, noUCR;
    int want;
  };
  // Full red inverted at 12 bits transfers to 255 and is stored as 16 * 255 = 4080. Black from a
  // black pixel transfers to 0 and is stored as 255.
  const Case cases[] = {
      {2, ChannelSplitMode_Grey, 0x00FFFFFF, false, false, 0}, {2, ChannelSplitMode_Black, 0, false, false, 255},
      {2, ChannelSplitMode_Cyan, 0x00C80000, false, true, 55}, {2, ChannelSplitMode_Cyan, 0x00C80000, true, true, 200},
      {2, ChannelSplitMode_Red, 0x00FF0000, false, false, 0},  {4, ChannelSplitMode_Red, 0x00FF0000, true, false, 4080},
      {4, ChannelSplitMode_Red, 0x0000FFFF, true, false, 0},
  };
  for (const Case& c : cases) {
    auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {c.type});
    auto src = lineOf(std::vector<std::uint32_t>{c.px}, false);
    auto dst = makeLine(c.type == 2 ? 1 : 2);
    dst->InitLine(1, 0);
    ASSERT_EQ(split->Do(src.Get(), 0, dst.Get(), 0, 1, c.mode, c.invert, c.noUCR, 100, 100, OptimizeMode_None, 0),
              S_OK);
    const int got = c.type == 2 ? pixelsOf<std::uint8_t>(dst.Get())[0] : pixelsOf<std::uint16_t>(dst.Get())[0];
    EXPECT_EQ(got, c.want) << "mode " << c.mode << " pixel " << std::hex << c.px;
  }
}

TEST(ChannelSplitter, ColourChannelsAreNetpbmsInvertedChannelsWithinOneLevel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto colours = seededColours(256, 5);
  QByteArray ppm = QByteArray("P6\n256 1\n255\n");
  // PPM wants red, green, blue, the reverse of the byte order in the pixel, and has no place for
  // the top byte.
  for (std::uint32_t p : colours) ppm.append(char(p >> 16 & 0xFF)).append(char(p >> 8 & 0xFF)).append(char(p & 0xFF));
  const QString path = dir.filePath("line.ppm");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(ppm);
  // Closed before the pipeline starts, so that buffered bytes are in the file when the other
  // process reads it.
  f.close();
  auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {2});
  for (int channel = 0; channel < 3; ++channel) {
    // The channel numbers of pamchannel are the same as the first three split modes. pnminvert is
    // needed because the splitter's plain output is 0 for a full channel.
    const QByteArray pgm = veyra::test::runPipeline(
        QString("pamchannel -infile=%1 -tupletype=GRAYSCALE %2 | pamtopnm | pnminvert").arg(path).arg(channel));
    const auto peer = readPgm(pgm);
    // The size is checked before pixels are compared, which also catches a pipeline that gave no
    // output.
    ASSERT_EQ(peer.size(), colours.size());
    auto src = lineOf(colours, false);
    auto dst = lineOf(std::vector<std::uint8_t>(256, 0), false);
    ASSERT_EQ(split->Do(src.Get(), 0, dst.Get(), 0, 256, static_cast<_EChannelSplitMode>(channel), 0, 0, 100, 100,
                        OptimizeMode_None, 0),
              S_OK);
    const auto got = pixelsOf<std::uint8_t>(dst.Get());
    // One level of difference is allowed, as the 8-bit path cuts off after scaling in floating
    // point and can end just below a whole number.
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_LE(std::abs(got[i] - peer[i]), 1) << "channel " << channel << " at " << i;
  }
}

TEST(ChannelSplitter, ACompressedInstanceSplitsAndCompressesItsDestination) {
  const auto colours = seededColours(200, 3);
  // Types 1 and 3 are the compressed forms and type + 1 the expanded form of the same width, whose
  // result serves as the expected one.
  for (int type : {1, 3}) {
    auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {type});
    auto expanded = engine<IChannelSplitter>(CLSID_ChannelSplitter, {type + 1});
    const int bytes = type == 1 ? 1 : 2;
    auto a = makeLine(bytes), b = makeLine(bytes);
    // The range starts at 20 on a line of 220, so it ends exactly at the line end, the last
    // position allowed.
    a->InitLine(220, 1);
    b->InitLine(220, 1);
    auto src = lineOf(colours, true);
    ASSERT_EQ(split->Do(src.Get(), 0, a.Get(), 20, 200, ChannelSplitMode_Grey, 0, 0, 120, 80, OptimizeMode_Complete, 0),
              S_OK);
    ASSERT_EQ(expanded->Do(src.Get(), 0, b.Get(), 20, 200, ChannelSplitMode_Grey, 0, 0, 120, 80, OptimizeMode_None, 0),
              S_OK);
    EXPECT_TRUE(compressedOf(a.Get()));
    if (bytes == 1)
      EXPECT_EQ(pixelsOf<std::uint8_t>(a.Get()), pixelsOf<std::uint8_t>(b.Get()));
    else
      EXPECT_EQ(pixelsOf<std::uint16_t>(a.Get()), pixelsOf<std::uint16_t>(b.Get()));
  }
}

TEST(ChannelSplitter, LightAndContrastFarFromAHundredSaturate) {
  // Far outside the percentages: the transfer is clamped before it becomes an integer.
  auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {2});
  const auto colours = seededColours(64, 9);
  // With INT_MIN the mirror 200 - light does not fit in an int. The reference does this in double,
  // so its expected values hold at both ends.
  for (int light : {INT_MIN, -100000000, 100000000, INT_MAX})
    for (int mode = 0; mode < 8; ++mode) {
      auto src = lineOf(colours, false);
      auto dst = lineOf(std::vector<std::uint8_t>(64, 0), false);
      const Setting s{static_cast<_EChannelSplitMode>(mode), false, false, light, light, false};
      ASSERT_EQ(split->Do(src.Get(), 0, dst.Get(), 0, 64, s.mode, 0, 0, light, light, OptimizeMode_None, 0), S_OK);
      const auto got = pixelsOf<std::uint8_t>(dst.Get());
      for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], reference(colours[i], s, false)) << mode << " " << light;
    }
}

TEST(ChannelSplitter, RefusesRangesWidthsAndModesBeforeWriting) {
  auto split = engine<IChannelSplitter>(CLSID_ChannelSplitter, {2});
  const std::vector<std::uint32_t> colours(10, 0x00FFFFFF);
  const std::vector<std::uint8_t> blank(10, 9);
  struct Case {
    int srcStart, dstStart, pixels, mode, srcBytes, dstBytes, error;
  };
  // The columns follow the fields of Case. A start of 6 with 5 pixels ends at 11 on a line of 10;
  // INT_MAX twice has a sum that does not fit in an int. Ranges give error 3, unknown modes 8 and
  // wrong widths 4245.
  const Case cases[] = {
      {-1, 0, 5, 7, 4, 1, 3},   {0, -1, 5, 7, 4, 1, 3}, {6, 0, 5, 7, 4, 1, 3},
      {0, 6, 5, 7, 4, 1, 3},    {0, 0, -1, 7, 4, 1, 3}, {INT_MAX, 0, INT_MAX, 7, 4, 1, 3},
      {0, 0, 5, 8, 4, 1, 8},    {0, 0, 5, -1, 4, 1, 8}, {0, 0, 5, 7, 1, 1, 4245},
      {0, 0, 5, 7, 4, 2, 4245},
  };
  for (const Case& c : cases) {
    auto src = c.srcBytes == 4 ? lineOf(colours, false) : lineOf(blank, false);
    // The destination starts compressed, so a refusal that came after its conversion would show in
    // the check of its form below.
    auto dst = c.dstBytes == 1 ? lineOf(blank, true) : lineOf(std::vector<std::uint16_t>(10, 9), true);
    EXPECT_EQ(split->Do(src.Get(), c.srcStart, dst.Get(), c.dstStart, c.pixels, static_cast<_EChannelSplitMode>(c.mode),
                        0, 0, 100, 100, OptimizeMode_None, 0),
              E_FAIL);
    EXPECT_EQ(lastError(split.Get()), c.error) << c.srcStart << " " << c.dstStart << " " << c.pixels;
    EXPECT_TRUE(compressedOf(dst.Get()));
    if (c.dstBytes == 1) {
      EXPECT_EQ(pixelsOf<std::uint8_t>(dst.Get()), blank);
    }
  }
  EXPECT_EQ(split->Do(nullptr, 0, lineOf(blank, false).Get(), 0, 1, ChannelSplitMode_Grey, 0, 0, 100, 100,
                      OptimizeMode_None, 0),
            E_FAIL);
  EXPECT_EQ(lastError(split.Get()), 4244);
  // A run of 5 on a line of 10 leaves half the line without segments. Only pixel 0 is asked for,
  // which the run does cover, so the refusal shows that the whole line is checked and not just the
  // range.
  auto damaged = rawLine<std::uint32_t>({5, 0xFFFFFF}, 10);
  EXPECT_EQ(split->Do(damaged.Get(), 0, lineOf(blank, false).Get(), 0, 1, ChannelSplitMode_Grey, 0, 0, 100, 100,
                      OptimizeMode_None, 0),
            E_FAIL);
  EXPECT_EQ(lastError(split.Get()), 3);
  // Only types 1 to 4 are densities. Others are refused when the engine is created, before any
  // line is seen.
  for (int type : {0, 5, 6, 7}) {
    HRESULT hr = S_OK;
    created(CLSID_ChannelSplitter, {type}, &hr);
    EXPECT_EQ(hr, E_FAIL) << type;
  }
}
