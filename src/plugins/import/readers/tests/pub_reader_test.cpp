// The PUB raster reader on files built from the header table, with pixels from netpbm: the
// five pixel kinds, geometry, lines asked in any order, combining two separations, and
// damaged files refused before their values are used.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "framework/interfaces/base_color.h"
#include "picture_fixtures.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "pub_bytes.h"
#include "reader_harness.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

// Runs the "pub" reader on files the tests write into their folder. The error helpers read the
// text and number left on the run's filter, so they are asked after the step that failed.
class PubReader : public ReaderTest {
 protected:
  PubReader() : ReaderTest("pub") {}
  QByteArray bytesOf(const QString& file) {
    QFile f(dir + QLatin1Char('/') + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QString error(ReaderRun& run) { return veyra::test::errorText(run.filter.Get()); }
  int errorNumber(ReaderRun& run) { return veyra::test::errorNumber(run.filter.Get()); }
};

// Design line x of a picture is its column x, pixel y its row y.
QByteArray columnsOf(const Pnm& p) {
  // The pixels of one column lie together: in an 11 x 9 picture the byte of column x, row y is at
  // 9 * x + y. Just the first channel is taken, one byte a sample, which suits 8-bit greys.
  QByteArray b;
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y) b.append(char(p.at(x, y)));
  return b;
}

// The raw rows of a PBM file: each row is one two-level line of (width - 1) / 8 + 1 bytes.
QByteArray pbmRows(const QByteArray& pbm, const Pnm& p) {
  // Taking the bytes from the end of the file avoids parsing the header; it holds as long as
  // nothing follows the raster.
  const qsizetype rowBytes = (p.width + 7) / 8;
  return pbm.right(rowBytes * p.height);
}

TEST_F(PubReader, SeparationsGiveTheirInkInAnyLineOrder) {
  const Pnm ramp = tool(QStringLiteral("pgmramp -diag 11 9"), QStringLiteral("ramp.pgm"));
  // The file stores brightness but a separation returns ink, so the expected values are the
  // inverted ramp: a black sample 0 must come back as 255.
  const Pnm ink = tool(QStringLiteral("pnminvert ramp.pgm"), QStringLiteral("ink.pgm"));
  const Pnm text = tool(QStringLiteral("pbmtext -builtin fixed Veyra"), QStringLiteral("t.pbm"));
  if (!ramp.valid() || !ink.valid() || !text.valid()) GTEST_SKIP() << "netpbm is missing";
  ReaderRun grey;
  // Width counts the file's lines and height the pixels in each. The two resolutions differ so
  // that a mix-up shows: 20000 pixels per metre are 20 per mm, 10000 are 10, and the drop of 125
  // pixels is 125 / 10 = 12.5 mm.
  PubSpec g{.width = 11, .height = 9, .drop = 125, .resX = 20000, .resY = 10000, .kind = 1, .lines = columnsOf(ramp)};
  runReader(grey, write(QStringLiteral("g.pub"), pubFile(g)), dir);
  ASSERT_EQ(grey.prepare, S_OK) << error(grey).toStdString();
  EXPECT_EQ(grey.mode, ColorMode_GreyShade);
  EXPECT_DOUBLE_EQ(grey.resX, 20.0);
  EXPECT_DOUBLE_EQ(grey.resY, 10.0);
  EXPECT_DOUBLE_EQ(grey.drop, 12.5);
  EXPECT_EQ(grey.dropKind, DropKind_Side);
  unsigned short shades = 0;
  proxyOf(grey.design.Get())->GetNrOfShades(1, &shades);
  EXPECT_EQ(shades, 256);
  // Starts with the last line and then jumps both ways, so a reader that merely went on from its
  // last file position would return wrong pixels.
  for (const unsigned x : {10u, 0u, 5u, 4u, 9u})
    for (int y = 0; const std::uint32_t v : grey.line(x, 1, 1)) ASSERT_EQ(v, ink.at(int(x), y++)) << x;

  ReaderRun two;
  // Width and height change places because each row of the text picture is used as a design line.
  // PBM pads its rows to bytes just as these lines are padded, so they can be copied unchanged.
  PubSpec t{.width = std::uint32_t(text.height), .height = std::uint32_t(text.width), .kind = 3};
  t.lines = pbmRows(bytesOf(QStringLiteral("t.pbm")), text);
  runReader(two, write(QStringLiteral("t.pub"), pubFile(t)), dir);
  ASSERT_EQ(two.prepare, S_OK) << error(two).toStdString();
  for (int y = text.height - 1; y >= 0; --y)
    for (int x = 0; const std::uint32_t v : two.line(unsigned(y), 1, 1)) ASSERT_EQ(v, text.at(x++, y) ? 255u : 0u);

  // A line of 9 pixels takes 2 bytes; pixel 8 is the high bit of the second.
  ReaderRun nine;
  PubSpec n{.width = 2, .height = 9, .kind = 3, .lines = QByteArray("\x81\x80\x00\x7F", 4)};
  runReader(nine, write(QStringLiteral("nine.pub"), pubFile(n)), dir);
  ASSERT_EQ(nine.prepare, S_OK) << error(nine).toStdString();
  EXPECT_EQ(nine.line(1, 1, 1), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(nine.line(0, 1, 1), (std::vector<std::uint32_t>{255, 0, 0, 0, 0, 0, 0, 255, 255}));
}

TEST_F(PubReader, ColourKindsGiveTheirPictures) {
  const Pnm pattern = tool(QStringLiteral("ppmpat -g2 10 7"), QStringLiteral("p.ppm"));
  // At most 256 colours, so that every index fits the one byte a pixel has in kind 2. Remapping
  // the pattern to this map gives a picture whose colours can all be found in the palette.
  const Pnm map = tool(QStringLiteral("pnmcolormap 256 p.ppm"), QStringLiteral("map.ppm"));
  const Pnm mapped = tool(QStringLiteral("pnmremap -map map.ppm p.ppm"), QStringLiteral("m.ppm"));
  if (!pattern.valid() || !map.valid() || !mapped.valid()) GTEST_SKIP() << "netpbm is missing";
  // Packs a pixel as 0xRRGGBB, the layout the reader's lines are compared in once their top byte
  // is masked off.
  const auto rgbAt = [](const Pnm& p, int x, int y) {
    return std::uint32_t(p.at(x, y, 0)) << 16 | std::uint32_t(p.at(x, y, 1)) << 8 | p.at(x, y, 2);
  };
  // One pixel kind: fill writes the file's lines and palette from the pictures above, and expected
  // gives the colour the reader must return for column x, row y.
  struct Kind {
    std::uint16_t kind;
    _EColorMode mode;
    std::function<void(PubSpec&)> fill;
    std::function<std::uint32_t(int, int)> expected;
  };
  // The colour map is itself a picture with one pixel per entry; entry i is at column i % width,
  // row i / width.
  const int colours = map.width * map.height;
  const Kind kinds[] = {
      {0, ColorMode_TrueColor,
       [&](PubSpec& s) {
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y) {
             // Five bits a channel with red lowest: pure red is 0x001F and is stored low byte
             // first as 1F 00.
             const unsigned v =
                 pattern.at(x, y, 0) >> 3 | (pattern.at(x, y, 1) >> 3) << 5 | (pattern.at(x, y, 2) >> 3) << 10;
             s.lines.append(char(v & 0xFF)).append(char(v >> 8));
           }
       },
       [&](int x, int y) {
         // Each 5-bit level comes back as the middle of the eight values it stands for: 200
         // becomes level 25 and then 25 * 8 + 4 = 204.
         const auto q = [&](int c) { return std::uint32_t(pattern.at(x, y, c) >> 3) * 8 + 4; };
         return q(0) << 16 | q(1) << 8 | q(2);
       }},
      {4, ColorMode_TrueColor,
       [&](PubSpec& s) {
         // Four bytes a pixel: red, green, blue and a filler. The filler is not zero, so a reader
         // that takes its channels one byte off gives a visibly wrong colour.
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y)
             s.lines.append(char(pattern.at(x, y, 0)))
                 .append(char(pattern.at(x, y, 1)))
                 .append(char(pattern.at(x, y, 2)))
                 .append('\x5A');
       },
       [&](int x, int y) { return rgbAt(pattern, x, y); }},
      {2, ColorMode_IndexColor,
       [&](PubSpec& s) {
         // The palette keeps its full 768 bytes, 256 entries of red, green and blue, even when the
         // map has fewer colours; the rest stays black.
         s.palette = QByteArray(768, '\0');
         for (int i = 0; i < colours; ++i)
           for (int c = 0; c < 3; ++c) s.palette[3 * i + c] = char(map.at(i % map.width, i / map.width, c));
         for (int x = 0; x < pattern.width; ++x)
           for (int y = 0; y < pattern.height; ++y) {
             // Finds the index by searching the map for the pixel's colour. If a colour occurs
             // twice the first entry is taken, which makes no difference to the expected result.
             int k = 0;
             while (k < colours && rgbAt(map, k % map.width, k / map.width) != rgbAt(mapped, x, y)) ++k;
             s.lines.append(char(k));
           }
       },
       [&](int x, int y) { return rgbAt(mapped, x, y); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    PubSpec s{.width = std::uint32_t(pattern.width), .height = std::uint32_t(pattern.height), .kind = k.kind};
    k.fill(s);
    ReaderRun run;
    runReader(run, write(QStringLiteral("c%1.pub").arg(k.kind), pubFile(s)), dir);
    ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
    EXPECT_EQ(run.mode, k.mode);
    for (int x = pattern.width - 1; x >= 0; --x) {
      // Colour pictures are asked for with -1 and four bytes a pixel, where the separation tests
      // pass an ink number and one byte.
      const std::vector<std::uint32_t> l = run.line(unsigned(x), -1, 4);
      for (int y = 0; y < pattern.height; ++y) ASSERT_EQ(l[std::size_t(y)] & 0xFFFFFFu, k.expected(x, y)) << x << y;
    }
  }
  // The largest 15-bit value, stored as FF 7F: each channel is 31 * 8 + 4 = 252, so white comes
  // back as FC and not FF.
  ReaderRun white;
  runReader(white, write(QStringLiteral("w.pub"), pubFile({.kind = 0, .lines = QByteArray("\xFF\x7F", 2)})), dir);
  ASSERT_EQ(white.prepare, S_OK) << error(white).toStdString();
  EXPECT_EQ(white.line(0, -1, 4)[0] & 0xFFFFFFu, 0xFCFCFCu);
}

TEST_F(PubReader, AGreyAndATwoLevelFileCombineIntoOneDesign) {
  ReaderRun grey;
  runReader(grey, write(QStringLiteral("g.pub"), pubFile({.width = 2, .height = 8, .lines = QByteArray(16, '\x40')})),
            dir);
  ASSERT_EQ(grey.prepare, S_OK) << error(grey).toStdString();
  const QString second =
      write(QStringLiteral("t.pub"), pubFile({.width = 2, .height = 8, .kind = 3, .lines = QByteArray("\xF0\x0F", 2)}));
  const ComPtr<IImportFilter> two = combineTwoLevel(grey, makeComObject<CImportFilter>(), second);
  ASSERT_TRUE(two);
  grey.reader = two;
  EXPECT_EQ(grey.line(1, 2, 1), (std::vector<std::uint32_t>{0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(PubReader, DamagedFilesAreRefusedBeforeTheirValuesAreUsed) {
  // A file and the step expected to refuse it. A header error ends the case, so the later numbers
  // matter only when the earlier ones are 0.
  struct Case {
    const char* name;
    PubSpec spec;
    int header, prepare, line;  // the error of each step, or 0
  };
  // short.pub is one byte too small: 2 lines of 4 pixels at 4 bytes need 32 bytes and it has 31.
  // kind5.pub has sound sizes, so its header passes and the unknown kind is refused at prepare.
  const Case cases[] = {
      {"w0.pub", {.width = 0, .height = 4}, 5162, 0, 0},
      {"h0.pub", {.width = 4, .height = 0, .kind = 3}, 5162, 0, 0},
      {"huge.pub", {.width = 1000001, .height = 1}, 5162, 0, 0},
      // 100 + w x h is 100 in 32 bits.
      {"wrap.pub", {.width = 65536, .height = 65536, .kind = 2, .palette = QByteArray(768, '\0')}, 4164, 0, 0},
      {"kind5.pub", {.width = 1, .height = 1, .kind = 5, .lines = QByteArray(1, '\0')}, 0, 4169, 0},
      // Lines the file cannot hold are refused with the header, before any design is made.
      {"short.pub", {.width = 2, .height = 4, .kind = 4, .lines = QByteArray(31, '\0')}, 4164, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderRun run;
    runReader(run, write(QLatin1String(c.name), pubFile(c.spec)), dir);
    if (c.header) {
      EXPECT_EQ(run.header, E_FAIL);
      EXPECT_EQ(errorNumber(run), c.header) << error(run).toStdString();
      continue;
    }
    ASSERT_EQ(run.header, S_OK) << error(run).toStdString();
    if (c.prepare) {
      // A kind the reader doesn't know is still announced as a grey design; the refusal comes with
      // the next step.
      EXPECT_EQ(run.mode, ColorMode_GreyShade);
      EXPECT_EQ(run.prepare, E_FAIL);
      EXPECT_EQ(errorNumber(run), c.prepare);
      EXPECT_TRUE(error(run).contains(QLatin1String(c.name))) << error(run).toStdString();
      continue;
    }
    ASSERT_EQ(run.prepare, S_OK) << error(run).toStdString();
    run.line(0, -1, 4);
    HRESULT hr = S_OK;
    run.line(1, -1, 4, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(errorNumber(run), c.line);
    EXPECT_TRUE(error(run).contains(QLatin1String(c.name))) << error(run).toStdString();
  }
  // With a resolution of 0 the drop would be divided by zero. The reader must put a positive
  // resolution in its place and use that same value to turn the 4 pixels into a length.
  PubSpec flat{.width = 2, .height = 2, .drop = 4, .resX = 0, .resY = 0, .lines = QByteArray(4, '\0')};
  ReaderRun run;
  runReader(run, write(QStringLiteral("flat.pub"), pubFile(flat)), dir, {.prepare = false});
  ASSERT_EQ(run.header, S_OK) << error(run).toStdString();
  EXPECT_GT(run.resY, 0.0) << "the standard reader's clamp";
  EXPECT_DOUBLE_EQ(run.drop, 4 / run.resY);
}

}  // namespace
