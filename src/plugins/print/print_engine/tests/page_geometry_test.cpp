// The page geometry and the colour-block layout, against values worked out from the formulas:
// tiles, page counts, block pages and band heights.
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "plugins/print/colourblocks/colour_block_layout.h"
#include "plugins/print/print_engine/error_numbers.h"
#include "plugins/print/print_engine/page_geometry.h"

namespace veyra::test {
namespace page_geometry_test {
namespace {

using print::ColourBlockLayoutInput;
using print::ComputeGeometry;
using print::ComputeTiles;
using print::GeometryInput;
using print::Tile;

// A 300 dpi printer with a printable area of 2 x 3 inches (600 x 900 pixels) and a design of
// 11.811 pixels per millimetre at 100 %: a zoom of about 1.
GeometryInput a300dpiPrint(double widthPages, double heightPages) {
  GeometryInput in;
  in.dpiX = in.dpiY = 300;
  in.resX = in.resY = 300 / 25.4;
  in.widthPix = in.heightPix = 4000;
  in.scale = 100;
  in.printableWidthIn = 2;
  in.printableHeightIn = 3;
  in.printedWidth = 600 * widthPages;
  in.printedHeight = 900 * heightPages;
  return in;
}

TEST(PageGeometry, TilesTheprintedAreaRowByRowFromTheHighestRows) {
  struct Case {
    const char* name;
    double widthPages, heightPages;
    int cols, rows;
    std::vector<Tile> tiles;
  };
  const Case cases[] = {
      {"one page", 1, 1, 1, 1, {{0, 0, 599, 899}}},
      {"2.5 page widths: the last column is half a page wide",
       2.5,
       1,
       3,
       1,
       {{0, 0, 599, 899}, {600, 0, 1199, 899}, {1200, 0, 1499, 899}}},
      {"1.5 page heights: the first row holds the highest rows", 1, 1.5, 1, 2, {{0, 450, 599, 1349}, {0, 0, 599, 449}}},
  };
  for (const Case& c : cases) {
    const auto g = ComputeGeometry(a300dpiPrint(c.widthPages, c.heightPages));
    EXPECT_NEAR(g.effZoomX, 1.0, 1e-3) << c.name;
    EXPECT_EQ(g.nCols, c.cols) << c.name;
    EXPECT_EQ(g.nRows, c.rows) << c.name;
    EXPECT_EQ(ComputeTiles(g), c.tiles) << c.name;
  }
}

TEST(PageGeometry, AHeaderAsHighAsThePageOrAScaleOfNothingLeavesNothingToPrint) {
  GeometryInput in = a300dpiPrint(1, 1);
  in.headerMm = 76.3;  // the printable height and a little
  EXPECT_FALSE(ComputeGeometry(in).printable());
  for (double scale : {0.0, -5.0, std::nan("")}) {
    in = a300dpiPrint(1, 1);
    in.scale = scale;
    try {
      ComputeGeometry(in);
      ADD_FAILURE() << "scale " << scale;
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), print::err::NothingToPrint);
    }
  }
}

TEST(PageGeometry, PageCountsFollowTheBlockPages) {
  GeometryInput in = a300dpiPrint(1.5, 3);
  const auto g = ComputeGeometry(in);
  ASSERT_EQ(g.nRows, 3);
  ASSERT_EQ(g.nCols, 2);
  EXPECT_EQ(print::TotalPages(g, true, 0), 6);
  EXPECT_EQ(print::TotalPages(g, true, 2), 6) << "beside the rows only";
  EXPECT_EQ(print::TotalPages(g, true, 5), 8) << "two pages of their own";
  EXPECT_EQ(print::TotalPages(g, false, 2), 8);
}

TEST(PageGeometry, ABandHasAtLeastOneLine) {
  EXPECT_EQ(print::BandLines(0, 600, 1080, 2), 1u) << "no memory";
  EXPECT_EQ(print::BandLines(1, 1048576, 1080, 2), 1u);
  EXPECT_EQ(print::BandLines(4, 1000, 1080, 2), 1078u) << "the view tile less the grid step";
  EXPECT_EQ(print::BandLines(4, 10000, 1080, 2), 419u) << "what 4 MB hold";
  EXPECT_EQ(print::BandLines(4, 10000, 1, 2), 419u) << "a tile below the grid step does not count";
}

TEST(ColourBlockLayout, BlocksGoBesideTheRowsThenOnPagesOfTheirOwn) {
  // 60 x 100 mm pages, 25 mm blocks: 2 columns x 4 cells on a page of its own; beside a
  // print-out 30 mm wide, 1 column x 4 cells.
  ColourBlockLayoutInput in;
  in.pageWidthMm = 60;
  in.pageHeightMm = 100;
  in.printedWidthMm = 30;
  in.printedHeightMm = 250;  // three rows of pages
  in.colours = 4 * 3 + 8 + 8 + 1;
  print::CColourBlockLayout layout;
  ASSERT_TRUE(layout.Layout(in));
  ASSERT_EQ(layout.GetPageCount(), 6);
  EXPECT_EQ(layout.GetBlockCount(0), 4);
  EXPECT_EQ(layout[0][0].x, 30);
  EXPECT_EQ(layout[2][3].colour, 11);
  EXPECT_EQ(layout.GetBlockCount(3), 8);
  EXPECT_EQ(layout[3][4].x, 25) << "the second column";
  EXPECT_EQ(layout.GetBlockCount(5), 1);
  EXPECT_EQ(layout.GetBlockCount(6), 0);

  in.printedWidthMm = 50;  // 10 mm left: no room beside
  ASSERT_FALSE(layout.Layout(in));
  EXPECT_EQ(layout.GetPageCount(), 4);
  EXPECT_EQ(layout[0][0].x, 0);

  in.headerMm = 90;  // no cell fits below the header
  EXPECT_FALSE(layout.Layout(in));
  EXPECT_EQ(layout.GetPageCount(), 0);
}

TEST(ColourBlockLayout, LargeTextMakesBlocksOneAndAHalfTimesTheSize) {
  ColourBlockLayoutInput in;
  in.pageWidthMm = 80;
  in.pageHeightMm = 80;
  in.printedWidthMm = 40;
  in.printedHeightMm = 80;
  in.colours = 3;
  in.factor = 1.5;
  print::CColourBlockLayout layout;
  EXPECT_TRUE(layout.Layout(in)) << "37.5 mm beside";
  EXPECT_EQ(layout.GetBlockCount(0), 2);
  EXPECT_EQ(layout[0][1].y, 37.5);
  in.printedWidthMm = 45;
  EXPECT_FALSE(layout.Layout(in)) << "35 mm beside";
}

}  // namespace
}  // namespace page_geometry_test
}  // namespace veyra::test
