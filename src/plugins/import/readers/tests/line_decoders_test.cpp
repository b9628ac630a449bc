// The line decoders on small files: the values of each form, limits, tables, and files or
// counts shorter than the line.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <vector>

#include "plugins/import/readers/line_decoders.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::import;

// Each test puts a few bytes in a file, hands the opened archiver to one of the line readers and
// checks the buffer it fills. Elements preset to odd values such as 7 or 0x77 show what a reader
// left alone.
class LineDecoders : public ::testing::Test {
 protected:
  // Opens a file holding the bytes.
  CBinFileArchiver& fileOf(std::vector<unsigned char> bytes) {
    const QString path = veyra::test::freshDir(QStringLiteral("lines")) + QStringLiteral("/f.bin");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    f.close();
    // One archiver serves a whole test, so the file of the previous call is closed before the next
    // is opened. The reference returned therefore stands for the newest file.
    if (file.IsOpen()) file.Close();
    file.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
    return file;
  }
  // Gives the number of the exception, or 0 if nothing was thrown; other exception types pass
  // through and fail the test.
  template <class F>
  int errorOf(F&& f) {
    try {
      f();
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
    return 0;
  }
  CBinFileArchiver file;
};

TEST_F(LineDecoders, IndexedBytesGoThroughTheTableAndTheMaximum) {
  const std::array<std::uint16_t, 4> table = {0x0110, 0x0220, 0x0330, 0x04F0};
  std::array<std::uint8_t, 5> line{};
  line[4] = 0x77;
  // The low byte of the table entry is taken and then limited: 0x0110 gives 0x10, while 0x04F0
  // gives 0xF0, cut to 0x40. The fifth element lies beyond the count of 4 and must stay.
  ReadIndexedLine(fileOf({0, 1, 2, 3}), 4, line, table, 0x40);
  EXPECT_EQ(line, (std::array<std::uint8_t, 5>{0x10, 0x20, 0x30, 0x40, 0x77}));
  // Index 4 is one past the end of the four-entry table.
  EXPECT_EQ(errorOf([&] { ReadIndexedLine(fileOf({0, 4}), 2, line, table, 0); }), 4169);
}

TEST_F(LineDecoders, PaletteAndGreyPixelsKeepOrSetTheFourthByte) {
  std::array<std::uint32_t, 2> line = {0xAB000000u, 0xCD000000u};
  // Without a palette the byte is a grey, repeated in the three low bytes under the old fourth
  // byte, and 0x90 is limited to 0x80. With a palette, as below, the entry replaces all four
  // bytes.
  ReadPaletteLine(fileOf({0x10, 0x90}), 2, line, {}, 0x80);
  EXPECT_EQ(line, (std::array<std::uint32_t, 2>{0xAB101010u, 0xCD808080u}));
  const std::array<std::uint32_t, 2> palette = {0x11223344u, 0x55667788u};
  ReadPaletteLine(fileOf({1, 0}), 2, line, palette, 0);
  EXPECT_EQ(line, (std::array<std::uint32_t, 2>{0x55667788u, 0x11223344u}));
}

TEST_F(LineDecoders, ColourValuesTakeTheirBytes) {
  std::array<std::uint32_t, 2> line = {0xFF000000u, 0xFF000000u};
  // 0x7FFF holds 31 in each five-bit part, and 31 * 8 + 4 is 0xFC; a part of 0 gives 4. The fourth
  // byte is cleared, whereas the 32-bit reader below keeps it.
  ReadRGB15Line(fileOf({0xFF, 0x7F, 0x00, 0x00}), 2, line);
  EXPECT_EQ(line, (std::array<std::uint32_t, 2>{0x00FCFCFCu, 0x00040404u}));
  line = {0xEE000000u, 0};
  ReadRGB32Line(fileOf({0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0}), 1, line);
  EXPECT_EQ(line[0], 0xEE010203u);
}

TEST_F(LineDecoders, BiLevelLinesOfEveryForm) {
  std::vector<std::uint8_t> line(100, 7);
  ReadBiLevelLine(fileOf({}), 100, line, 0, true);
  EXPECT_EQ(std::count(line.begin(), line.end(), 0), 100);

  std::ranges::fill(line, 7);
  // In a run byte the top bit is the ink and the low seven bits are the length: 0x85 is five
  // pixels of 255, 0x02 two of 0.
  ReadBiLevelLine(fileOf({0x85, 0x02}), 100, line, 2, true);
  EXPECT_EQ(std::count(line.begin(), line.begin() + 5, 255), 5);
  EXPECT_EQ(line[5], 0);
  EXPECT_EQ(line[6], 0);
  EXPECT_EQ(line[7], 7);  // after the last run

  std::vector<std::uint8_t> exact(101, 7);
  // The run of 127 is longer than the line and must stop at pixel 100.
  ReadBiLevelLine(fileOf({0xFF}), 100, exact, 1, true);
  EXPECT_EQ(std::count(exact.begin(), exact.begin() + 100, 255), 100);
  EXPECT_EQ(exact[100], 7);  // nothing beyond the line

  std::vector<std::uint8_t> packed(20, 7);
  // One byte is stored, so the pixels after the first eight come out as 0.
  ReadBiLevelLine(fileOf({0xA0}), 20, packed, 1, false);  // 20 pixels need 3 bytes
  EXPECT_EQ(packed[0], 255);
  EXPECT_EQ(packed[1], 0);
  EXPECT_EQ(packed[2], 255);
  EXPECT_EQ(std::count(packed.begin() + 3, packed.end(), 0), 17);
}

TEST_F(LineDecoders, ShortFilesAndShortBuffersAreRefused) {
  std::vector<std::uint8_t> line(4, 7);
  EXPECT_EQ(errorOf([&] { ReadIndexedLine(fileOf({1, 2}), 4, line, {}, 0); }), 4164);
  EXPECT_EQ(line, (std::vector<std::uint8_t>(4, 7)));
  std::array<std::uint32_t, 1> small{};
  EXPECT_EQ(errorOf([&] { ReadRGB32Line(fileOf({1, 2, 3, 4, 5, 6, 7, 8}), 2, small); }), 3);
  // The run is just one pixel long, yet the call fails: the buffer of 4 is measured against the
  // line's 8 pixels, not against the runs.
  EXPECT_EQ(errorOf([&] { ReadBiLevelLine(fileOf({0x81}), 8, line, 1, true); }), 3);
}

}  // namespace
