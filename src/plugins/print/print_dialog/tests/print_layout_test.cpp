#include <gtest/gtest.h>

#include "plugins/print/print_dialog/preview_layout.h"
#include "plugins/print/print_dialog/print_layout.h"
#include "plugins/print/print_dialog/zoom_tool_bar.h"

using namespace veyra;
using namespace veyra::print;

namespace {

// A4 at 190 x 277 mm printable, a design of 1000 x 500 pixels at 10 pixels per millimetre.
CPrintLayout a4Layout() {
  CPrintLayout l;
  l.designW = 1000;
  l.designH = 500;
  l.resX = l.resY = 10;
  l.paper = {0.2, 0.2, 190 / 25.4, 277 / 25.4};
  l.areaW = 1000;
  l.areaH = 500;
  return l;
}

}  // namespace

TEST(PrintLayout, TheFourModesDeriveThePrintoutAndTheArea) {
  CPrintLayout l = a4Layout();
  l.scale = 50;
  l.mode = DimensionMode::Design;
  l.ApplyMode();
  EXPECT_DOUBLE_EQ(l.PrintoutWidthMm(), 50);
  EXPECT_DOUBLE_EQ(l.PrintoutHeightMm(), 25);

  l.mode = DimensionMode::FitToPage;
  l.headerMm = 14.525;
  l.ApplyMode();
  EXPECT_NEAR(l.PrintoutWidthMm(), 190, 1e-9);
  EXPECT_NEAR(l.PrintoutHeightMm(), 277 - 14.525, 1e-9);
  EXPECT_NEAR(l.areaW, 190 * 10 * 2, 1e-6) << "the area at scale 50 % is twice the printout";

  l.mode = DimensionMode::Area;
  l.areaW = 300;
  l.areaH = 200;
  l.ApplyMode();
  EXPECT_DOUBLE_EQ(l.poW, 150);
  EXPECT_DOUBLE_EQ(l.poH, 100);

  l.mode = DimensionMode::JobSize;
  l.jobX = 5;
  l.jobY = 6;
  l.jobW = 40;
  l.jobH = 20;
  l.ApplyMode();
  EXPECT_DOUBLE_EQ(l.areaX, 50);
  EXPECT_DOUBLE_EQ(l.areaY, 60);
  EXPECT_DOUBLE_EQ(l.areaW, 400);
  EXPECT_DOUBLE_EQ(l.PrintoutWidthMm(), 20);
}

TEST(PrintLayout, FitToPageOfAHundredByFiftyOnA4Is190Percent) {
  CPrintLayout l = a4Layout();
  l.mode = DimensionMode::Area;
  l.ChangeScale(100);
  l.FitToPage();
  EXPECT_DOUBLE_EQ(l.scale, 190);
  EXPECT_DOUBLE_EQ(l.poW, 1900);
  // A tall area fits the height: 50 x 200 mm gives 277 / 200.
  l.areaW = 500;
  l.areaH = 2000;
  l.FitToPage();
  EXPECT_DOUBLE_EQ(l.scale, 138.5);
}

// The band: n blocks of E millimetres in columns of the usable height.
TEST(PrintLayout, TheBandTakesWholeColumnsAndLargeLabelsAddOne) {
  CPrintLayout l = a4Layout();
  l.blocks = true;
  l.blockCount = 12;
  l.blockMm = 25;
  EXPECT_EQ(l.BandColumns(), 2);  // 300 mm of blocks in 277 mm
  EXPECT_DOUBLE_EQ(l.BandMm(), 50);
  l.blockMm = 37.5;
  EXPECT_EQ(l.BandColumns(), 2);
  EXPECT_DOUBLE_EQ(l.BandMm(), 75);
  l.blockCount = 16;  // 600 mm: three columns of 37.5
  EXPECT_DOUBLE_EQ(l.BandMm(), 112.5);
  l.ApplyMode();
  EXPECT_NEAR(l.PrintoutWidthMm(), 190 - 112.5, 1e-9);
  l.blocks = false;
  l.ApplyMode();
  EXPECT_NEAR(l.PrintoutWidthMm(), 190, 1e-9) << "blocks off widen the printout by the band";
}

TEST(PrintLayout, ABandAsWideAsThePaperSwitchesTheBlocksOff) {
  CPrintLayout l = a4Layout();
  l.blocks = true;
  l.blockCount = 90;  // 8 columns of 25 mm: 200 mm on 190
  l.ApplyMode();
  EXPECT_TRUE(l.bandDoesNotFit);
  EXPECT_FALSE(l.blocks);
  EXPECT_NEAR(l.PrintoutWidthMm(), 190, 1e-9);
}

// A header as high as the page: no band (it divided by 0), the printout at its least height.
TEST(PrintLayout, AHeaderThatFillsThePageLeavesNoBand) {
  CPrintLayout l = a4Layout();
  l.blocks = true;
  l.blockCount = 3;
  l.headerMm = 277;
  EXPECT_EQ(l.BandColumns(), 0);
  l.ApplyMode();
  EXPECT_DOUBLE_EQ(l.poH, 1);
  EXPECT_FALSE(l.bandDoesNotFit);
}

TEST(PrintLayout, TypedPrintoutWidthsKeepTheAspectRatioAndAScaleOfZeroIsRefused) {
  CPrintLayout l = a4Layout();
  l.mode = DimensionMode::Design;
  l.ChangePrintoutWidthMm(200);
  EXPECT_DOUBLE_EQ(l.scale, 200);
  EXPECT_DOUBLE_EQ(l.PrintoutHeightMm(), 100);
  l.ChangeScale(0);
  EXPECT_DOUBLE_EQ(l.scale, kMinScale);
  EXPECT_GT(l.poW, -1);
}

TEST(PrintLayout, AStartPastTheDesignWrapsIntoTheRepeat) {
  CPrintLayout l = a4Layout();
  l.ChangeAreaStart(1200, 100);
  EXPECT_DOUBLE_EQ(l.areaX, 1200) << "a design without drop keeps the value";
  EXPECT_DOUBLE_EQ(l.areaY, 100);
  l.drop = 100;
  l.dropKind = DropKind_Side;
  l.ChangeAreaStart(1200, 100);
  EXPECT_DOUBLE_EQ(l.areaX, 200);
  EXPECT_NE(l.areaY, 100) << "a side drop moves y by the drop";
}

TEST(PrintLayout, HeaderHeightDropsTheFractionOfEachFont) {
  std::array<FontRecord, 3> fonts{};
  for (FontRecord& f : fonts) f.height = -13;
  EXPECT_DOUBLE_EQ(HeaderHeightMm(true, fonts, 96), 3 * 9 * 25.4 / 72 + 5);
  EXPECT_NEAR(HeaderHeightMm(true, fonts, 96), 14.525, 1e-12);
  EXPECT_EQ(HeaderHeightMm(false, fonts, 96), 0);
}

TEST(PageList, TheTextReadsAsTheListOrIsRefused) {
  struct Row {
    const char* text;
    std::vector<int> pages;  // empty: refused
  };
  const Row rows[] = {
      {"1-3;5", {1, 2, 3, 5}},
      {"2-5 7", {2, 3, 4, 5, 7}},
      {"4;4", {4, 4}},
      {"5-2", {}},
      {"0", {}},
      {"1;", {}},
      {"1,2", {}},
      {"1;;2", {}},
      {"", {}},
      // Numbers past the int range, and lists past 100 000 pages.
      {"99999999999", {}},
      {"2147483647", {2147483647}},
      {"1-2000000000", {}},
      {"1-100001", {}},
      {"3a", {}},
      {"2--3", {2, 3}},
  };
  for (const Row& r : rows) {
    std::vector<int> pages;
    const int n = ParsePagesToPrint(QString::fromLatin1(r.text), &pages);
    if (r.pages.empty()) {
      EXPECT_EQ(n, -1) << r.text;
    } else {
      EXPECT_EQ(n, int(r.pages.size())) << r.text;
      EXPECT_EQ(pages, r.pages) << r.text;
    }
  }
  std::vector<int> most;
  EXPECT_EQ(ParsePagesToPrint(QStringLiteral("1-100000"), &most), 100000);
}

TEST(Zoom, TheFixedListSnapsAndTheFreeListStopsAt2Point5) {
  const std::pair<double, double> fixed[] = {{120, 100}, {150, 200}, {40, 33.3}, {5, 12.5}, {500, 200}, {14, 14.3}};
  for (const auto& [typed, snapped] : fixed) EXPECT_DOUBLE_EQ(CZoomToolBar::SnapToFixed(typed), snapped) << typed;
  EXPECT_DOUBLE_EQ(CZoomToolBar::LimitFree(1), 2.5);
  EXPECT_DOUBLE_EQ(CorrectZoom(500, 1000), 320);
  EXPECT_DOUBLE_EQ(CorrectZoom(25, 100), 25);
  EXPECT_DOUBLE_EQ(RoundOpeningZoom(37.6), 38);
  EXPECT_DOUBLE_EQ(RoundOpeningZoom(137.6), 130);
  EXPECT_EQ(CZoomToolBar::ZoomText(12.5), QStringLiteral("12.5%"));
  EXPECT_EQ(CZoomToolBar::ZoomText(25), QStringLiteral("25%"));
}

// The page grid: cells of the paper with 10-pixel gaps, the content at the printable offset
// below the header, the last column and row holding the remainder.
TEST(PreviewLayout, PageCellsContentAndBlocks) {
  PreviewLayoutInput in;
  in.rx = in.ry = 100;
  in.paperWmm = 254;
  in.paperHmm = 254;  // 10 x 10 inches: 1000 pixels at zoom 1
  in.ox = in.oy = 0.5;
  in.pw = in.ph = 9;
  in.zoom = 0.5;
  in.dx = in.dy = 10;
  in.W = 3000;
  in.H = 2000;
  in.printWmm = 300;  // the whole design at scale 1
  in.printHmm = 200;
  in.headerMm = 25.4;
  CPreviewLayout l;
  ASSERT_TRUE(l.Compute(in));
  EXPECT_EQ(l.Cw, 500);
  EXPECT_EQ(l.Ch, 500);
  EXPECT_EQ(l.hdr, 50);
  EXPECT_EQ(l.pwz, 450);
  EXPECT_EQ(l.phz, 400);
  // 300 mm at 100 dpi and zoom 0.5 is 590 preview pixels.
  EXPECT_EQ(l.Pwz, 590);
  EXPECT_EQ(l.Phz, 393);
  EXPECT_EQ(l.columns, 2);
  EXPECT_EQ(l.rows, 1);
  EXPECT_EQ(l.Cell(1, 0), QPoint(10 + 510, 10));
  EXPECT_EQ(l.Content(0, 0), QRect(10 + 25, 10 + 25 + 50, 450, 393));
  EXPECT_EQ(l.Content(1, 0).width(), 590 - 450);
  EXPECT_EQ(l.Extent(), QSize(2 * 510 + 10, 510 + 10));

  // Four blocks of 25 mm: the room beside the last page holds them.
  in.blocks = true;
  in.blockCount = 4;
  ASSERT_TRUE(l.Compute(in));
  ASSERT_EQ(l.Blocks().size(), 4u);
  EXPECT_EQ(l.blockPages, 0);
  const QRect last = l.Content(1, 0);
  EXPECT_EQ(l.Blocks()[0].at.x(), l.Cell(1, 0).x() + int(100 * 0.5 * (0.5 * 25.4 + (300 - 228.6)) / 25.4));
  EXPECT_GE(l.Blocks()[0].at.x(), last.right());
  // A print-out that fills the last page sends them to a page of their own.
  in.printWmm = 2 * 228.6;
  ASSERT_TRUE(l.Compute(in));
  EXPECT_EQ(l.blockPages, 1);
  EXPECT_EQ(l.TotalPages(), 3);
  EXPECT_EQ(l.Blocks()[0].at, l.Cell(2, 0) + QPoint(25, 25 + 50));

  in.printWmm = in.printHmm = 0;
  EXPECT_FALSE(l.Compute(in)) << "an empty print-out leaves the layout as it was";
  EXPECT_EQ(l.blockPages, 1);
}

// The preview's pages are the engine's, in printer pixels: a print-out one pixel wider than
// the page is two pages at any zoom, and the band that fit to page leaves beside a print-out
// rounded up by a fraction of a pixel (702 + 98.4 px on 800) still holds the blocks on its page.
TEST(PreviewLayout, PagesAndBlocksFollowThePrinterPixelsNotTheZoom) {
  PreviewLayoutInput in;
  in.rx = in.ry = 100;
  in.paperWmm = 8.5 * 25.4;
  in.paperHmm = 11 * 25.4;
  in.ox = in.oy = 0.25;
  in.pw = 8;
  in.ph = 10;
  in.zoom = 0.1;
  in.dx = in.dy = 100 / 25.4;  // the design at the printer's resolution
  in.W = 801;
  in.H = 500;
  in.printWmm = 801 * 25.4 / 100;
  in.printHmm = 500 * 25.4 / 100;
  CPreviewLayout l;
  ASSERT_TRUE(l.Compute(in));
  EXPECT_EQ(l.columns, 2);
  EXPECT_EQ(l.TotalPages(), 2);

  in.zoom = 0.25;
  in.W = 702;
  in.printWmm = 702 * 25.4 / 100;
  in.blocks = true;
  in.blockCount = 2;
  ASSERT_TRUE(l.Compute(in));
  EXPECT_EQ(l.columns, 1);
  EXPECT_EQ(l.blockPages, 0);
  EXPECT_EQ(l.TotalPages(), 1);
  ASSERT_EQ(l.Blocks().size(), 2u);
  EXPECT_GE(l.Blocks()[0].at.x(), l.Content(0, 0).right());
}
