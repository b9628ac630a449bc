// The calibration's values on their own: the grid's names and levels, the page lists, the
// page geometry against the worked figures, and the measurement text reader.
#include <gtest/gtest.h>

#include <QBuffer>

#include "plugins/print/printer_calibration/calibration_geometry.h"
#include "plugins/print/printer_calibration/calibration_patches.h"
#include "plugins/print/printer_calibration/measurement_text.h"
#include "plugins/print/printer_calibration/page_list.h"
#include "testsupport/fuzz_replay.h"

namespace veyra::print::printer_calibration::test {
namespace calibration_values_test {
namespace {

// Names run blue-green-red, each part counting from 01, so the index is red + 11 * green + 121 *
// blue with levels counted from 0. Index 1329 is 9 + 110 + 1210: red one level short of full,
// hence "11-11-10" and a red of 240. The levels are not evenly spaced: the first step is 28, the
// last 15.
TEST(CalibrationGrid, NamesTheLevelsFromOneWithRedFastest) {
  const PatchList grid = RgbGrid();
  ASSERT_EQ(grid.size(), 1331u);
  const struct {
    int index;
    const char* name;
    std::array<float, 3> rgb;
  } cases[] = {{0, "01-01-01", {0, 0, 0}},    {1, "01-01-02", {28, 0, 0}},         {11, "01-02-01", {0, 28, 0}},
               {121, "02-01-01", {0, 0, 28}}, {1330, "11-11-11", {255, 255, 255}}, {1329, "11-11-10", {240, 255, 255}}};
  for (const auto& c : cases) {
    EXPECT_EQ(grid[std::size_t(c.index)].name, QLatin1String(c.name)) << c.index;
    EXPECT_EQ(grid[std::size_t(c.index)].rgb, c.rgb) << c.index;
    EXPECT_FALSE(grid[std::size_t(c.index)].hasInks());
  }
}

// A patch travels as its three device values followed by its Lab, so 1331 patches make 7986 values
// and patch n starts at 6 * n. Patch 122 is 1 + 121, one level up in red and in blue.
TEST(CalibrationGrid, TravelsAsSixValuesAPatch) {
  PatchList grid = RgbGrid();
  grid[122].lab = {50, -3.5f, 7};
  const std::vector<double> values = ProfileValues(grid);
  ASSERT_EQ(values.size(), 7986u);
  EXPECT_EQ(std::vector<double>(values.begin() + 6 * 122, values.begin() + 6 * 123),
            (std::vector<double>{28, 0, 28, 50, -3.5, 7}));
  // A fresh grid takes the Lab back, so a match can only come from the values. The numbers chosen
  // are exact in both float and double, which allows comparing without a tolerance.
  PatchList back = RgbGrid();
  TakeProfileLab(back, values.data());
  EXPECT_EQ(back[122].lab, grid[122].lab);
}

// Accepted does not mean that a page is selected: "5-3" passes with none. In "1-2-3" page 1 drops
// out and 2 to 3 remain. Empty parts, open ranges and numbers outside 1 to 11 refuse the whole
// list.
TEST(PageList, SelectsThePagesItNamesOrIsRefused) {
  const struct {
    const char* text;
    bool ok;
    std::vector<int> pages;  // 1 … 11
  } cases[] = {
      {"1-3;5", true, {1, 2, 3, 5}},
      {"11", true, {11}},
      {" 2 ; 4 ", true, {2, 4}},
      {"5-3", true, {}},
      {"1-11", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"1-2-3", true, {2, 3}},
      {"0", false, {}},
      {"12", false, {}},
      {";", false, {}},
      {"2;", false, {}},
      {"2-", false, {}},
      {"2--3", false, {}},
      {"a", false, {}},
      {"", false, {}},
      {";2", false, {}},
      {"2;;3", false, {}},
      {"-3", false, {}},
      {"99999999999999999999", false, {}},
  };
  for (const auto& c : cases) {
    PageFlags flags{};
    EXPECT_EQ(ParsePageList(QString::fromLatin1(c.text), flags), c.ok) << c.text;
    // After a refusal the flags are not looked at; the test promises nothing about their content.
    if (!c.ok) continue;
    std::vector<int> pages;
    // Flags count from 0 and pages from 1, so flag 0 stands for page 1.
    for (int p = 0; p < kCalibrationPages; ++p)
      if (flags[std::size_t(p)]) pages.push_back(p + 1);
    EXPECT_EQ(pages, c.pages) << c.text;
  }
}

// At 600 dpi, 8 inches give 4800 dots and 4800 / 11 a column pitch of 436; less the gap of 23 the
// patch is 413 wide. Doubling only the horizontal resolution changes the widths and leaves
// heights, line and font alone.
TEST(CalibrationGeometry, FollowsTheWorkedFigures) {
  const struct {
    unsigned int rx, ry;
    double w, h;
    CalibrationGeometry g;
  } cases[] = {
      // width, height, top, column, row, below, beside, patch w, h, line, font
      {600, 600, 8, 10.5, {4800, 6300, 354, 436, 540, 118, 23, 413, 422, 78, 590}},
      {300, 300, 8, 10.5, {2400, 3150, 177, 218, 270, 59, 11, 207, 211, 39, 295}},
      {1200, 600, 8, 10.5, {9600, 6300, 354, 872, 540, 118, 47, 825, 422, 78, 590}},
  };
  for (const auto& c : cases) {
    const CalibrationGeometry g = CalibrationPageGeometry(c.rx, c.ry, c.w, c.h);
    // Flattened to a vector, all the figures are compared at once and printed when they differ.
    const auto fields = [](const CalibrationGeometry& x) {
      return std::vector<int>{x.width,     x.height,     x.topMargin,   x.columnPitch, x.rowPitch, x.gapBelow,
                              x.gapBeside, x.patchWidth, x.patchHeight, x.lineHeight,  x.fontSize};
    };
    EXPECT_EQ(fields(g), fields(c.g)) << c.rx << " x " << c.ry;
  }
  const CalibrationGeometry g = CalibrationPageGeometry(600, 600, 8, 10.5);
  // The column comes first, then the row. Columns start at 0 without a left margin, 10 * 436 =
  // 4360, while rows start below the top margin.
  EXPECT_EQ(g.patch(10, 10), QRect(4360, 354 + 5400, 413, 422));
  EXPECT_EQ(g.name(1, 0), QPoint(436, 354 + 540 - 118)) << "in the gap below the patch";
}

std::vector<MeasuredSample> read(const QByteArray& text, std::size_t limit = 1331) {
  return ReadMeasurementBytes(text, limit);
}

// BEGIN_DATA_FORMAT must not open a block although it starts with the same letters. An unreadable
// line keeps its place as an unread sample, so the samples after it do not move up.
TEST(MeasurementText, ReadsTheDataLinesBetweenTheMarkers) {
  const std::vector<MeasuredSample> s = read(
      "BEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
      "1\tA1\t50.5\t-3.25\t12\n2 A2-with-a-very-long-name  95 \t 0.5 -2 extra\n3\tA3\tx\t1\t2\n4\tA4\n"
      "END_DATA\n5\tA5\t1\t2\t3\nBEGIN_DATA\n6\tA6\t10\t20\t30");
  ASSERT_EQ(s.size(), 5u) << "every data line counts, the lines outside the blocks do not";
  EXPECT_TRUE(s[0].read);
  EXPECT_EQ(s[0].lab, (std::array<double, 3>{50.5, -3.25, 12}));
  EXPECT_EQ(s[1].lab, (std::array<double, 3>{95, 0.5, -2}));
  EXPECT_FALSE(s[2].read) << "unreadable numbers";
  EXPECT_FALSE(s[3].read) << "too few fields";
  EXPECT_EQ(s[4].lab, (std::array<double, 3>{10, 20, 30})) << "a last line without its line feed";
}

// A marker must fill its line exactly, in capitals and without a leading space; only the carriage
// return before the line feed is forgiven.
TEST(MeasurementText, TakesCarriageReturnsAndNeedsWholeMarkerLines) {
  EXPECT_EQ(read("BEGIN_DATA\r\n1\tA\t1\t2\t3\r\nEND_DATA\r\n").size(), 1u);
  EXPECT_TRUE(read("1\tA\t1\t2\t3\n").empty()) << "no BEGIN_DATA";
  EXPECT_TRUE(read(" BEGIN_DATA\n1\tA\t1\t2\t3\n").empty());
  EXPECT_TRUE(read("begin_data\n1\tA\t1\t2\t3\n").empty());
}

TEST(MeasurementText, HoldsNoMoreSamplesThanThereIsRoomFor) {
  QByteArray text = "BEGIN_DATA\n";
  for (int i = 0; i < 2000; ++i) text += QByteArray::number(i) + " N " + QByteArray::number(i % 100) + " 0 0\n";
  text += QByteArray(100000, 'x') + "\n";  // a line far past any field's length
  EXPECT_EQ(read(text).size(), 1331u);
  EXPECT_EQ(read(text, 10).size(), 10u);
  // A limit of 0 means no samples, not an unlimited number.
  EXPECT_EQ(read(text, 0).size(), 0u);
}

// The small limit lets even short inputs exceed it. MERIVEL_CORPUS_DIR has to be defined as a
// string literal for QStringLiteral to accept it.
TEST(MeasurementText, SeedsAndTheirMutationsNeverPassTheRoom) {
  veyra::test::replayCorpus(veyra::test::corpusSeeds(QStringLiteral(MERIVEL_CORPUS_DIR)), 400,
                            [](const QByteArray& bytes) { EXPECT_LE(read(bytes, 3).size(), 3u); });
}

}  // namespace
}  // namespace calibration_values_test
}  // namespace veyra::print::printer_calibration::test
