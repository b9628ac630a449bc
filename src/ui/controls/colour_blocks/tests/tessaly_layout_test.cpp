// The view's arithmetic against the formulas written out here: block size, text height and
// font, hit test, columns, pages, marker, column under the strip and the strip's colours.
#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/qstring_print.h"
#include "ui/controls/colour_blocks/tessaly_layout.h"

namespace veyra::controls::colour_blocks {
namespace tessaly_layout_test {
namespace {

TEST(TessalyLayout, BlockSizeTextHeightAndFont) {
  struct Case {
    int w, h, rows, columns, W, H, f, tenths;
  };
  // Four pixels of each side go to the frame: (404 - 4) / 5 = 80 across and (304 - 4) / 6 = 50
  // down. If either size comes to 0, both do.
  const Case cases[] = {
      {404, 304, 6, 5, 80, 50, 12, 68},      // the sixth of 50 less a fifth is 6: raised to 12
      {1004, 904, 3, 2, 500, 300, 30, 170},  // 300 / 6 = 50, less a fifth 40: cut to 30
      {604, 604, 4, 4, 150, 150, 20, 113},   // 25 less 5
      {4, 304, 6, 5, 0, 0, 12, 68},          // no pixel across: no blocks at all
      {404, 9, 6, 5, 0, 0, 12, 68},          // nor down
  };
  for (const Case& c : cases) {
    const BlockSize b = blockSize(c.w, c.h, c.rows, c.columns);
    EXPECT_EQ(b.width, c.W) << c.w;
    EXPECT_EQ(b.height, c.H) << c.h;
    // The text is a sixth of the block's height less a fifth of that, held between 12 and 30: 150
    // gives 25, then 20.
    const int f = textHeight(b);
    EXPECT_EQ(f, c.f) << c.w;
    EXPECT_EQ(fontTenths(f), c.tenths) << f;
    // Truncated, not rounded: 12 * 72 / 12.7 = 68.03 gives 68.
    EXPECT_EQ(fontTenths(f), int(std::trunc(f * 72.0 / 12.7))) << "a text height in tenths of a point";
  }
}

TEST(TessalyLayout, HitTestAndColumns) {
  const BlockSize b{80, 50};
  struct Case {
    int x, y, scroll;
    long block;
  };
  // A block owns its left and top edge but not the right and bottom: x 79 is still column 0, x 80
  // is column 1 and so block 6. Scrolling is added first: (10 + 160) / 80 is column 2, block 12.
  const Case cases[] = {
      {0, 0, 0, 0},      {79, 49, 0, 0},  {80, 0, 0, 6},
      {10, 50, 0, 1},    {10, 299, 0, 5}, {10, 300, 0, -1},  // the frame below the last row
      {10, 10, 160, 12}, {-1, 10, 0, -1},
  };
  // hitBlock is not told the length of the list, so a hit in an empty cell still returns an index,
  // and a caller must compare it with the count.
  for (const Case& c : cases) EXPECT_EQ(hitBlock(c.x, c.y, c.scroll, b, 6), c.block) << c.x << "," << c.y;
  EXPECT_EQ(hitBlock(10, 10, 0, BlockSize{}, 6), -1) << "blocks without size: no hit";
  // A column begun counts as a whole one: 61 entries fill ten columns of 6 and put one entry in
  // the eleventh.
  EXPECT_EQ(columnsFilled(23, 6), 4);
  EXPECT_EQ(columnsFilled(61, 6), 11);
  EXPECT_EQ(columnsFilled(60, 6), 10);
  EXPECT_EQ(columnsFilled(0, 6), 0);
}

TEST(TessalyLayout, Pages) {
  struct Case {
    int total, perPage, pages, lastStart;
  };
  // 11 columns at 5 a page start pages at 0, 5 and 10. An exact multiple adds no empty page: 10
  // columns end with the page at 5.
  const Case cases[] = {{4, 5, 1, 0}, {11, 5, 3, 10}, {10, 5, 2, 5}, {5, 5, 1, 0}, {0, 5, 0, 0}, {1, 1, 1, 0}};
  for (const Case& c : cases) {
    const double q = double(c.total) / c.perPage;
    EXPECT_EQ(pageCount(c.total, c.perPage), int(std::ceil(q))) << c.total;
    EXPECT_EQ(pageCount(c.total, c.perPage), c.pages) << c.total;
    EXPECT_EQ(lastPageStart(c.total, c.perPage), c.lastStart) << c.total;
  }
  // Columns count from 0 and pages from 1: column 9 is 9 / 5 + 1 = 2.
  EXPECT_EQ(pageOf(0, 5), 1);
  EXPECT_EQ(pageOf(9, 5), 2);
  EXPECT_EQ(pageOf(10, 5), 3);
  EXPECT_EQ(clampToEnd(10, 11, 5), 6) << "past the end: the last full page";
  EXPECT_EQ(clampToEnd(5, 11, 5), 5);
  // 2 - 5 would be negative, so a list shorter than a page starts at 0.
  EXPECT_EQ(clampToEnd(3, 2, 5), 0);
}

TEST(TessalyLayout, MarkerAndColumnUnderTheStrip) {
  // 61 entries, 6 rows, a bar of 404: 314 strip pixels.
  for (const int first : {0, 5, 10}) {
    // The strip begins at 20, after the left arrow. Column 5 starts at entry 30, and 30 * 314 / 61
    // + 20 = 174.4 gives 174.
    const double expected = 6.0 * first / (61.0 / 314.0) + 20.0;
    EXPECT_EQ(markerPos(6, first, 61, 404), int(expected)) << first;
  }
  EXPECT_EQ(markerPos(6, 5, 0, 404), 0) << "an empty list hides the marker under the left arrow";
  EXPECT_EQ(markerPos(6, 5, 61, 90), 20) << "no strip";
  // The way back from a pixel: x 100 is 80 into the strip, entry 15.5, cut to 15 and so column 2.
  // The last strip pixel, 333, gives entry 60, column 10.
  for (const int x : {20, 100, 333}) EXPECT_EQ(columnUnder(x, 61, 404, 6), int(61.0 / 314.0 * (x - 20)) / 6) << x;
  EXPECT_EQ(columnUnder(100, 61, 90, 6), -1);
  EXPECT_EQ(columnUnder(100, 61, 60, 6), -1);
}

TEST(TessalyLayout, StripColoursAreSampledAverages) {
  std::vector<ColorEntry> list(61);
  // Three channels, lowest byte first, each following its own curve, so swapped channels would not
  // go unnoticed.
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i].displayColour = std::uint32_t(i * 4) | std::uint32_t(255 - i * 3) << 8 | std::uint32_t(i * i % 256) << 16;
  const int w = 404, L = w - 90;
  const std::vector<std::uint32_t> strip = stripColours(list, w);
  ASSERT_EQ(strip.size(), std::size_t(L));
  const double x = 61.0 / L;
  // Here a fifth of the 5.1 pixels per entry is only 1, so the minimum of 3 samples applies.
  const int k = std::max(3, int((1 / x) * 0.2));
  for (int i = 0; i < L; ++i) {
    unsigned sum[3] = {}, n = 0;
    // Averages the pixel with those to its left. Near the left end there are fewer, pixel 0 having
    // only itself, so the sums are divided by n and not by k.
    for (int d = i; d >= 0 && n < unsigned(k); --d, ++n) {
      const std::uint32_t c = list[std::size_t(std::trunc(d * x))].displayColour;
      for (int ch = 0; ch < 3; ++ch) sum[ch] += (c >> (8 * ch)) & 0xFF;
    }
    const std::uint32_t expected = sum[0] / n | (sum[1] / n) << 8 | (sum[2] / n) << 16;
    ASSERT_EQ(strip[std::size_t(i)], expected) << i;
  }
  for (const std::uint32_t c : stripColours({}, w)) ASSERT_EQ(c, kEmptyStripColour);
  EXPECT_TRUE(stripColours(list, 90).empty()) << "no strip on a bar of 90";
}

TEST(TessalyLayout, NamesOfTheBlocks) {
  EXPECT_EQ(colorBookBaseName(QStringLiteral("PANTONE TC")), QStringLiteral("PANTONE"));
  EXPECT_EQ(colorBookBaseName(QStringLiteral("PANTONE FH TPX")), QStringLiteral("PANTONE"));
  // The book name keeps "FH TP" whole, although a lone "TP" before the ':' is dropped two lines
  // below.
  EXPECT_EQ(colorBookBaseName(QStringLiteral("PANTONE FH TP")), QStringLiteral("PANTONE FH TP"));
  EXPECT_EQ(normalizeColorBookPrefix(QStringLiteral("PANTONE FH TC:19-1664")), QStringLiteral("PANTONE:19-1664"));
  EXPECT_EQ(normalizeColorBookPrefix(QStringLiteral("PANTONE TP:11")), QStringLiteral("PANTONE:11"));
  struct Case {
    const char *book, *label, *line1, *line2;
  };
  const Case cases[] = {
      {"PANTONE TC", "PANTONE TC:17-1463", "PANTONE", "17-1463"},  // one ':' splits the label
      {"Clipboard", "Red", "", "Red"},
      {"Pastel", "Rose", "", "Rose"},  // not a PANTONE book: no first line
      {"Pantone Extra", "Rose", "Pantone Extra", "Rose"},
      {"Clipboard", "B:A:1", "", "B:A:1"},  // two ':' stay whole
  };
  for (const Case& c : cases) {
    ColorEntry e;
    drag::writeText(e.bookName, QString::fromLatin1(c.book));
    // Only book and label are filled, so the second line can come from nowhere but the label.
    drag::writeText(e.label, QString::fromLatin1(c.label));
    const auto [l1, l2] = nameLines(e);
    EXPECT_EQ(l1, QString::fromLatin1(c.line1)) << c.label;
    EXPECT_EQ(l2, QString::fromLatin1(c.line2)) << c.label;
  }
}

}  // namespace
}  // namespace tessaly_layout_test
}  // namespace veyra::controls::colour_blocks
