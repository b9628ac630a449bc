// The ".xpf" filter on files built from the format's table, with pixels from netpbm: grey and
// bi-level separations in both byte orders, the codes of the format's examples, lines asked
// in any order, combining two files, the filter's suffix rule, and damaged files refused
// before any screen is added.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <random>

#include "framework/interfaces/base_color.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/readers/tests/picture_fixtures.h"
#include "plugins/import/readers/tests/reader_harness.h"
#include "plugins/import/xpf/dgs_filter.h"
#include "plugins/import/xpf/xpf_reader.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"
#include "xpf_bytes.h"

namespace xpf_reader_test {

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

class XpfReader : public ReaderTest {
 protected:
  XpfReader() : ReaderTest("xpf") {}
  void run(ReaderRun& r, const QString& path, ReaderFlags flags = {}) {
    r.filter = makeComObject<CImportFilterDGS>();
    runReader(r, path, dir, flags);
  }
};

// Design line x is column x of the picture, bottom up; a set PBM bit (black) is ink.
std::vector<std::vector<std::uint8_t>> columnsBottomUp(const Pnm& p, bool bits) {
  // Walking y down from the last row puts the bottom pixel first. Ink becomes 255, the value the
  // reader writes for a set bit, so these lines serve both to build the file and to compare.
  std::vector<std::vector<std::uint8_t>> lines(std::size_t(p.width));
  for (int x = 0; x < p.width; ++x)
    for (int y = p.height - 1; y >= 0; --y)
      lines[std::size_t(x)].push_back(bits ? (p.at(x, y) ? 255 : 0) : std::uint8_t(p.at(x, y)));
  return lines;
}

TEST_F(XpfReader, BothByteOrdersGiveTheSeparationInAnyLineOrder) {
  const Pnm ramp = tool(QStringLiteral("pgmramp -diag 40 300"), QStringLiteral("ramp.pgm"));
  const Pnm text = tool(QStringLiteral("pbmtext -builtin fixed Veyra"), QStringLiteral("t.pbm"));
  if (!ramp.valid() || !text.valid()) GTEST_SKIP() << "netpbm is missing";
  struct Case {
    const Pnm& picture;
    std::int32_t kind;
    _EColorMode mode;
    unsigned short shades;
  };
  // A fixed seed repeats the same line orders on the next run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (const Case& c : {Case{ramp, 256, ColorMode_GreyShade, 256}, Case{text, 2, ColorMode_BiLevel, 2}}) {
    const auto lines = columnsBottomUp(c.picture, c.kind == 2);
    for (const bool little : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.kind << (little ? " little" : " big"));
      XpfSpec s{.little = little, .width = c.picture.width, .height = c.picture.height, .drop = 125, .kind = c.kind};
      ReaderRun r;
      run(r, write(QStringLiteral("s.xpf"), xpfOf(s, lines)));
      ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
      EXPECT_EQ(r.mode, c.mode);
      // The file's drop counts tenths, so 125 is 12.5; the resolution is the reader's constant, as
      // the file written here holds none.
      EXPECT_DOUBLE_EQ(r.drop, 12.5);
      EXPECT_DOUBLE_EQ(r.resX, 10.0);
      EXPECT_DOUBLE_EQ(r.resY, 10.0);
      EXPECT_EQ(r.dropKind, DropKind_Side);
      const ComPtr<IPatternProxy> p = proxyOf(r.design.Get());
      unsigned short shades = 0;
      p->GetNrOfShades(1, &shades);
      EXPECT_EQ(shades, c.shades);
      EXPECT_EQ(rgbOf(p.Get(), 0), 0xFFFFFFu);
      EXPECT_EQ(rgbOf(p.Get(), 1), 0u);
      std::vector<unsigned> order(lines.size());
      for (unsigned i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), random);
      for (const unsigned x : order) {
        const auto l = r.line(x, 1, 1);
        ASSERT_TRUE(std::equal(l.begin(), l.end(), lines[x].begin())) << "line " << x;
      }
    }
  }
}

TEST_F(XpfReader, CodesOfTheFormatsExamples) {
  // The 7s show what was not written: the first call is given 3 pixels, so px[3] must stay 7.
  std::uint8_t px[5] = {7, 7, 7, 7, 7};
  // 0x0041 has bit 0 set and 0x0041 >> 6 = 1, so it gives 2 pixels of 255; 0x0000 is one pixel of
  // 0. The result is the number of codes used.
  EXPECT_EQ(decodeXpfRuns(std::vector<std::uint16_t>{0x0041, 0x0000}, true, {px, 3}), 2u);
  EXPECT_EQ((std::vector<std::uint8_t>(px, px + 4)), (std::vector<std::uint8_t>{255, 255, 0, 7}));
  // 0x0380 >> 9 = 1 gives 2 pixels of 0x80; 0xFE01 >> 9 = 127 would give 128 pixels of 1, but 3
  // are left.
  EXPECT_EQ(decodeXpfRuns(std::vector<std::uint16_t>{0x0380, 0xFE01}, false, {px, 5}), 2u);
  EXPECT_EQ((std::vector<std::uint8_t>(px, px + 5)), (std::vector<std::uint8_t>{0x80, 0x80, 1, 1, 1}))
      << "the last run is cut at the line's end";
  EXPECT_EQ(decodeXpfRuns(std::vector<std::uint16_t>{0x0380}, false, {px, 5}), 0u) << "the codes end too soon";
  // With no pixels to fill, 0 codes are used, the same result as for codes that end too soon.
  EXPECT_EQ(decodeXpfRuns(std::vector<std::uint16_t>{}, true, {px, 0}), 0u);
}

TEST_F(XpfReader, TwoFilesCombineIntoOneDesign) {
  ReaderRun first;
  // Both codes have 3 in bits 9 to 15, a run of 4, so one code fills a line, with 255 or with 16.
  run(first, write(QStringLiteral("a.xpf"), xpfFile({.width = 2, .height = 4, .lines = {{0x06FF}, {0x0610}}})));
  ASSERT_EQ(first.prepare, S_OK) << veyra::test::errorText(first.filter.Get()).toStdString();
  const QString second =
      write(QStringLiteral("b.xpf"), xpfFile({.width = 2, .height = 4, .kind = 2, .lines = {{0x00C1}, {0x00C0}}}));
  const ComPtr<IImportFilter> two = combineTwoLevel(first, makeComObject<CImportFilterDGS>(), second);
  ASSERT_TRUE(two);
  // line() goes through the run's reader, so it now asks the second file's reader for screen 2,
  // with the first run's height of 4.
  first.reader = two;
  EXPECT_EQ(first.line(0, 2, 1), (std::vector<std::uint32_t>{255, 255, 255, 255}));
  EXPECT_EQ(first.line(1, 2, 1), (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

TEST_F(XpfReader, TheFilterTakesOnlyXpfFilesAndDescribesThem) {
  const ComPtr<IVeyraCreate> other = makeComObject<CImportFilterDGS>();
  _structImportParameters record;
  record.bstrFileName = dir + QStringLiteral("/a.xpf.d/b.tif");
  EXPECT_EQ(other->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), E_NOTIMPL);
  EXPECT_EQ(veyra::test::errorNumber(other.Get()), 0) << "no error is recorded";
  EXPECT_FALSE(other.As<IImportFilter>());
  const ComPtr<IVeyraCreate> upper = makeComObject<CImportFilterDGS>();
  // A suffix in capitals is accepted, and Create succeeds though the file has a colour table but
  // no codes.
  record.bstrFileName = write(QStringLiteral("UP.XPF"), xpfFile({}));
  EXPECT_EQ(upper->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
  int count = 0;
  QString text;
  ASSERT_EQ(upper.As<IImportFilterDesc>()->GetModuleDesc(&count, &text), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(text, QStringLiteral("DGS Format (*.xpf)\n*.xpf\n#"));
}

TEST_F(XpfReader, DamagedFilesAreRefusedBeforeAnyScreenIsAdded) {
  // Starts from a good file of two lines, 4 pixels of 1 and 4 of 2, and changes one thing, so that
  // the error comes from that change.
  const auto with = [](auto change) {
    XpfSpec s{.width = 2, .height = 4, .lines = {{0x0601}, {0x0602}}};
    change(s);
    return xpfFile(s);
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    int header, prepare;  // the error of each step, or 0
  };
  // The last 20 bytes of a built file start with P, and the 4 bytes before them are D. Here P is
  // sent far past the end, and below D one byte past it.
  QByteArray farP = with([](XpfSpec&) {});
  putXpf(farP, farP.size() - 20, 0x7FFFFFF0, 4, true);
  QByteArray farD = with([](XpfSpec&) {});
  putXpf(farD, farD.size() - 24, std::uint64_t(farD.size()) + 1, 4, true);
  // The 22 bytes of tiny.xpf end inside the width word at 20, so the header fails. The kind is
  // read with the header but judged in the preparation, hence the later error of kind4.xpf.
  const Case cases[] = {
      {"tiny.xpf", QByteArray("PRRU\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22), 4164, 0},
      {"h0.xpf", with([](XpfSpec& s) { s.height = 0; }), 5162, 0},
      {"wneg.xpf", with([](XpfSpec& s) { s.width = -3; }), 5162, 0},
      {"huge.xpf", with([](XpfSpec& s) { s.height = 1000001; }), 5162, 0},
      {"kind4.xpf", with([](XpfSpec& s) { s.kind = 4; }), 0, 4169},
      {"p.xpf", farP, 0, 4164},
      {"d.xpf", farD, 0, 4164},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderRun r;
    run(r, write(QLatin1String(c.name), c.bytes));
    const int number = veyra::test::errorNumber(r.filter.Get());
    const QString error = veyra::test::errorText(r.filter.Get());
    if (c.header) {
      EXPECT_EQ(r.header, E_FAIL);
      EXPECT_EQ(number, c.header) << error.toStdString();
      continue;
    }
    ASSERT_EQ(r.header, S_OK) << error.toStdString();
    if (c.prepare) {
      EXPECT_EQ(r.prepare, E_FAIL);
      EXPECT_EQ(number, c.prepare) << error.toStdString();
      EXPECT_TRUE(error.contains(QLatin1String(c.name))) << error.toStdString();
      unsigned short screens = 0;
      proxyOf(r.design.Get())->GetNrOfScreens(&screens);
      EXPECT_EQ(screens, 2) << "the minimal design's screens only";
      if (c.prepare == 4169) {
        EXPECT_EQ(r.mode, ColorMode_None);
      }
    }
  }
}

// The trailer is found from the file's end: a file cut or grown by a few bytes points P and D
// at other bytes, which must be refused, never imported as lines.
TEST_F(XpfReader, AFileCutOrGrownAtItsEndIsRefused) {
  for (const bool little : {true, false})
    for (const std::int32_t kind : {256, 2})
      for (const int change : {-3, -2, -1, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << (little ? "little " : "big ") << kind << " " << change);
        XpfSpec s{.little = little, .width = 3, .height = 8, .kind = kind};
        for (int x = 0; x < 3; ++x)
          s.lines.push_back(kind == 2 ? std::vector<std::uint16_t>{0x01C1} : std::vector<std::uint16_t>{0x0E10});
        // With 3 grey lines P is 1116 (0x045C). One byte more in a little-endian file makes the
        // reader take 0x04 as P, inside the header; one byte less makes it 0x045C00, past the end
        // of the file.
        QByteArray bytes = xpfFile(s);
        if (change < 0)
          bytes.chop(-change);
        else
          bytes.append(QByteArray(change, '\0'));
        ReaderRun r;
        run(r, write(QStringLiteral("cut.xpf"), bytes));
        // Refusal while opening is enough; a file that gets further must fail at one of its lines.
        if (FAILED(r.header) || FAILED(r.prepare)) continue;
        HRESULT hr = S_OK;
        for (unsigned x = 0; x < 3 && SUCCEEDED(hr); ++x) r.line(x, 1, 1, &hr);
        EXPECT_EQ(hr, E_FAIL) << "lines imported from bytes the trailer does not point at";
      }
}

TEST_F(XpfReader, RunsThatReachTheEndOfTheFileFailTheLine) {
  // The first line is whole; the second has one code of 2 pixels and then the trailer's
  // words, which are read as runs and cannot end the 300 pixels.
  XpfSpec s{.width = 2, .height = 300, .lines = {{0xFF05, 0xFF05, 0x5705}, {0x0207}}};
  ReaderRun r;
  run(r, write(QStringLiteral("end.xpf"), xpfFile(s)));
  ASSERT_EQ(r.prepare, S_OK) << veyra::test::errorText(r.filter.Get()).toStdString();
  EXPECT_EQ(r.line(0, 1, 1), std::vector<std::uint32_t>(300, 5));
  HRESULT hr = S_OK;
  // Decoding the first line has already kept the start of the second. The pixel data ends at the
  // data-offset word, which leaves this line one code.
  r.line(1, 1, 1, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(r.filter.Get()), 4164);
  EXPECT_TRUE(veyra::test::errorText(r.filter.Get()).contains(QStringLiteral("end.xpf")));
  r.line(0, 1, 1, &hr);
  EXPECT_EQ(hr, E_FAIL) << "a failed line closes the file";
}

}  // namespace

}  // namespace xpf_reader_test
