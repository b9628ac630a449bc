// The Ravelin archive reader: the run codes and the packed form byte by byte, grey, indexed
// and two-level archives asked line by line in random order, their grey table, and damaged
// offset tables refused before a line is read.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <random>

#include "picture_fixtures.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/readers/ravelin_archive.h"
#include "reader_harness.h"
#include "testsupport/error_record.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/temp_env.h"

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

// The line starts as 0xEE bytes and is cut to the count that decodeRavelinRuns returns, so one
// comparison checks both the pixels written and how many the decoder says it wrote.
std::vector<std::uint8_t> runs(const QByteArray& bytes, std::size_t pixels) {
  std::vector<std::uint8_t> line(pixels, 0xEE);
  line.resize(
      decodeRavelinRuns({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, line));
  return line;
}

TEST(RavelinRuns, TheThreeCodesAndLiteralsAreCutAtTheLineEnd) {
  // 0xFA takes a value and repeats it to the end of the line, however long that is: here seven
  // pixels of 0x10.
  EXPECT_EQ(runs(QByteArray("\xFA\x10", 2), 7), std::vector<std::uint8_t>(7, 0x10));
  // 0xFD takes a value and a 16-bit count, low byte first: 2C 01 is 0x012C, so 300 pixels of 7.
  // The line of 400 is left short, while the line of 10 below cuts the run.
  EXPECT_EQ(runs(QByteArray("\xFD\x07\x2C\x01", 4), 400), std::vector<std::uint8_t>(300, 7));
  EXPECT_EQ(runs(QByteArray("\xFD\x07\x2C\x01", 4), 10), std::vector<std::uint8_t>(10, 7));
  // 0xFE takes a value and a one-byte count: literal 1, three pixels of 9, literal 2. That makes
  // five pixels, although the line has room for nine.
  EXPECT_EQ(runs(QByteArray("\x01\xFE\x09\x03\x02", 5), 9), (std::vector<std::uint8_t>{1, 9, 9, 9, 2}));
  // An operator without its operands ends the line.
  for (const char* tail : {"\xFA", "\xFD\x01\x02", "\xFE\x05"})
    EXPECT_EQ(runs(QByteArray("\x03").append(tail), 9), (std::vector<std::uint8_t>{3})) << int(std::uint8_t(tail[0]));
}

TEST(RavelinRuns, PackedTwoLevelBytesAndTheirLimit) {
  // 00 and FF are each followed by a count of bytes, and other bytes stand for themselves: 00 02
  // gives two zeros, FF 01 one FF, and A5 is copied. The explicit length 5 keeps the leading zero
  // byte in the array.
  const QByteArray stored("\x00\x02\xFF\x01\xA5", 5);
  std::vector<std::uint8_t> packed(4, 0x11);
  decodeRavelinPacked({reinterpret_cast<const std::uint8_t*>(stored.constData()), 5}, packed, QStringLiteral("a.arv"));
  EXPECT_EQ(packed, (std::vector<std::uint8_t>{0x00, 0x00, 0xFF, 0xA5}));
  // One byte less than the four that the stored form unpacks to, so the decoder must throw instead
  // of writing past the end.
  std::vector<std::uint8_t> small(3);
  try {
    decodeRavelinPacked({reinterpret_cast<const std::uint8_t*>(stored.constData()), 5}, small, QStringLiteral("a.arv"));
    FAIL() << "more packed bytes than the line holds were written";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4164);
    EXPECT_TRUE(e.text().contains(QStringLiteral("a.arv")));
  }
}

class RavelinArchive : public ReaderTest {
 protected:
  RavelinArchive() : ReaderTest("archive") {}
  // The lines in a shuffled order.
  static std::vector<unsigned> shuffled(unsigned n) {
    std::vector<unsigned> order(n);
    for (unsigned i = 0; i < n; ++i) order[i] = i;
    // The fixed seed repeats the same order on each run, so a failure can be reproduced.
    std::shuffle(order.begin(), order.end(), std::mt19937(133));
    return order;
  }
  std::string error(ReaderRun& run) { return veyra::test::errorText(run.filter.Get()).toStdString(); }
};

TEST_F(RavelinArchive, GreyLinesComeMirroredThroughTheGreyTable) {
  QString out;
  if (!missingTools({QStringLiteral("pgmramp")}).isEmpty()) GTEST_SKIP() << "netpbm is missing";
  ASSERT_TRUE(runIn(dir, QStringLiteral("pgmramp -diag 9 300 > r.pgm"), &out)) << out.toStdString();
  const Pnm ramp = readPnm(dir + QStringLiteral("/r.pgm"));
  // Below the codes, as an archive's literals are (a code byte alone takes three).
  const auto value = [&](int x, int y) { return std::min<unsigned>(ramp.at(x, y), 249); };
  ArchiveSpec a;
  a.width = 9;
  a.height = 300;
  a.drop = 60;
  a.resY = 20000;
  a.kind = 2;
  a.remarks = QByteArray("old#archive$");
  for (int x = 0; x < 9; ++x) {
    std::vector<std::uint8_t> stored;
    // Stored from the bottom row up, while pixel y of the line read back is compared with row y:
    // the reader has to reverse a grey line.
    for (int y = 299; y >= 0; --y) stored.push_back(std::uint8_t(value(x, y)));
    a.lines.push_back(encodeRuns(stored));
  }
  a.lines[4] = QByteArray("\xFD\x00\x2C\x01", 4);  // 300 pixels of 0
  ReaderRun run;
  runReader(run, write(QStringLiteral("g.arv"), ravelinArchive(a)), dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run);
  // The stored 60 is not passed on as it stands: 3 is 60 / (20000 / 1000), with resY from above.
  EXPECT_DOUBLE_EQ(run.drop, 3);
  // Stored 0 and 240 upwards give 0, and 1 to 239 fall from 255 to 0 in integer arithmetic: for
  // 120, 119 * 255 / 238 is 127, so the result is 128.
  const auto grey = [](unsigned v) { return v == 0 || v >= 240 ? 0u : 255 - (v - 1) * 255 / 238; };
  EXPECT_EQ(grey(1), 255u);
  EXPECT_EQ(grey(239), 0u);
  // Out of order, a line comes out right only if it is found by its own place in the archive and
  // not by where the previous read stopped.
  for (const unsigned x : shuffled(9)) {
    const std::vector<std::uint32_t> l = run.line(x, 1, 1);
    for (unsigned y = 0; y < 300; ++y) ASSERT_EQ(l[y], x == 4 ? 0u : grey(value(int(x), int(y)))) << x << "," << y;
  }
  _EHalftoneMode halftone{};
  _ECompressMode compress{};
  char isVirtual = 1;
  ASSERT_EQ(run.reader->GetCreationModeForFirstModel(&halftone, &compress, &isVirtual), S_OK);
  EXPECT_EQ(halftone, HalftoneMode_256);
  EXPECT_EQ(compress, CompressMode_Compressed);
  ComPtr<IPatternProxy> p = makeComObject<CPatternProxy>();
  ASSERT_EQ(p->SetData(run.design.Get()), S_OK);
  QString remarks;
  p->GetRemarks(&remarks);
  // The '#' comes back as a line break, and the closing '$' is not part of the text.
  EXPECT_EQ(remarks, QStringLiteral("old\narchive"));
}

TEST_F(RavelinArchive, TwoLevelLinesStayInOrderAndIndexedOnesTakeThePalette) {
  ArchiveSpec a;
  a.width = 3;
  a.height = 32;
  a.kind = 3;
  // 32 pixels are four packed bytes. The first line unpacks to 00 00 FF A5, the last to four zero
  // bytes.
  a.lines = {QByteArray("\x00\x02\xFF\x01\xA5", 5), encodePacked(QByteArray("\x80\x00\x00\x01", 4)),
             QByteArray("\x00\x04", 2)};
  ReaderRun run;
  runReader(run, write(QStringLiteral("b.arv"), ravelinArchive(a)), dir);
  ASSERT_EQ(run.prepare, S_OK) << error(run);
  std::vector<std::uint32_t> first(32, 0);
  // The highest bit is the first pixel and a set bit reads as 255. Byte FF covers pixels 16 to 23,
  // and A5, binary 10100101, sets 24, 26, 29 and 31.
  for (unsigned p = 16; p < 24; ++p) first[p] = 255;
  for (const unsigned p : {24u, 26u, 29u, 31u}) first[p] = 255;
  EXPECT_EQ(run.line(0, 1, 1), first);
  std::vector<std::uint32_t> second(32, 0);
  second[0] = second[31] = 255;
  EXPECT_EQ(run.line(1, 1, 1), second);
  EXPECT_EQ(run.line(2, 1, 1), std::vector<std::uint32_t>(32, 0));
  ComPtr<IPatternProxy> p = makeComObject<CPatternProxy>();
  ASSERT_EQ(p->SetData(run.design.Get()), S_OK);
  // Starts at a value the test does not expect, so the 0.0 must have been written by the call.
  double drop = -1;
  p->GetOutputDrop(1, &drop);
  EXPECT_EQ(drop, 0.0) << "the archive's empty separation header has no drop";

  ArchiveSpec c;
  c.width = 2;
  c.height = 3;
  c.kind = 0;
  c.paletteColours = 3;
  c.palette = QByteArray(768, '\0');
  // Three bytes per colour, red first: byte 3 is the red of colour 1 (0x100000), bytes 7 and 8 the
  // green and blue of colour 2 (0x002030).
  c.palette[3] = char(0x10), c.palette[7] = char(0x20), c.palette[8] = char(0x30);
  c.lines = {QByteArray("\x00\x01\x02", 3), QByteArray("\xFA\x01", 2)};
  ReaderRun indexed;
  runReader(indexed, write(QStringLiteral("c.arv"), ravelinArchive(c)), dir);
  ASSERT_EQ(indexed.prepare, S_OK) << error(indexed);
  EXPECT_EQ(indexed.mode, ColorMode_IndexColor);
  EXPECT_EQ(indexed.line(1, -1, 4), std::vector<std::uint32_t>(3, 0x100000u));
  // Indices stored as 0, 1, 2 come back as colours 2, 1, 0: indexed lines are reversed like grey
  // ones, unlike the two-level lines above.
  EXPECT_EQ(indexed.line(0, -1, 4), (std::vector<std::uint32_t>{0x2030u, 0x100000u, 0}));
}

TEST_F(RavelinArchive, DamagedOffsetTablesAreRefusedBeforeReading) {
  // Builds a new archive for each call, so one case's damage does not reach the next.
  const auto archive = [](auto change) {
    ArchiveSpec a;
    a.width = 3;
    a.height = 4;
    a.lines = {QByteArray("\xFA\x05", 2), QByteArray("\xFA\x06", 2), QByteArray("\xFA\x07", 2)};
    QByteArray b = ravelinArchive(a);
    change(b);
    return b;
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    unsigned line;
    int error;
  };
  const qsizetype table = 45836 + 68;
  const Case cases[] = {
      {"decreasing.arv", archive([&](QByteArray& b) { put32(b, table + 8, 65530); }), 1, 4164},
      {"past.arv", archive([&](QByteArray& b) { put32(b, 45836 + 4, 8); }), 2, 4164},
      {"long.arv", archive([&](QByteArray& b) { put32(b, 45836 + 4, 12); }), 2, 4164},
      {"number.arv", archive([](QByteArray&) {}), 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderRun run;
    runReader(run, write(QLatin1String(c.name), c.bytes), dir);
    ASSERT_EQ(run.prepare, S_OK) << error(run);
    // Stored 5 through the grey table: 4 * 255 / 238 is 4 in integers, so 251.
    EXPECT_EQ(run.line(0, 1, 1)[0], 255u - 4 * 255 / 238);
    HRESULT hr = S_OK;
    run.line(c.line, 1, 1, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(run.filter.Get()), c.error);
  }
  ReaderRun unknown;
  // The header is accepted with this value; it is refused with error 6 once the creation mode is
  // asked for.
  runReader(unknown, write(QStringLiteral("k.arv"), archive([](QByteArray& b) { b[45836 + 8] = 7; })), dir,
            {.prepare = false});
  ASSERT_EQ(unknown.header, S_OK) << error(unknown);
  _EHalftoneMode halftone{};
  _ECompressMode compress{};
  char isVirtual = 0;
  EXPECT_EQ(unknown.reader->GetCreationModeForFirstModel(&halftone, &compress, &isVirtual), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(unknown.filter.Get()), 6);
  ReaderRun cut;
  // Cut 20 bytes after 45836, before the offset table at 45836 + 68 begins, so the header itself
  // is refused.
  runReader(cut, write(QStringLiteral("cut.arv"), archive([](QByteArray& b) { b.truncate(45836 + 20); })), dir);
  EXPECT_EQ(cut.header, E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(cut.filter.Get()), 4164);
}

}  // namespace
