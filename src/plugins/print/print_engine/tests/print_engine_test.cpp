// The print engine's calls on a recording print surface, against the page order, header texts,
// bands and colour blocks that the geometry gives: one page, 2.5 page widths, chosen pages,
// a header as high as the page, two colorways, extra block pages, a blotch and no colorways.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/veyra_exception.h"
#include "plugins/print/print_engine/error_numbers.h"
#include "plugins/print/print_engine/print_engine.h"
#include "print_job_fake.h"
#include "testsupport/error_record.h"
#include "testsupport/print_design_fake.h"
#include "testsupport/recording_surface.h"

namespace veyra::test {
namespace print_engine_test {
namespace {

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    auto colorway = makeComObject<PrintColorway>();
    colorway->name = QStringLiteral("Blue");
    colorway->screens = {
        {QStringLiteral("Red"), 12.5}, {QStringLiteral("Green"), 30}, {QStringLiteral("Off"), 0, false}};
    auto second = makeComObject<PrintColorway>();
    second->name = QStringLiteral("Gold");
    second->screens = colorway->screens;
    design->colorways = {colorway, second};
    job->design = design;
    job->printer = printer;
  }
  // The engine's run: S_OK, or the failure's number.
  int run() {
    auto engine = makeComObject<print::CUlvaran>();
    EXPECT_EQ(engine->VeyraSetJob(job.Get()), S_OK);
    if (engine->VeyraStartJob() == S_OK) return 0;
    return errorNumber(static_cast<IUlvaran*>(engine.Get()));
  }
  QStringList pages() const {
    return surfaces.surface->callsOf({QStringLiteral("StartPage"), QStringLiteral("EndDoc")});
  }

  RecordingSurfaceClass surfaces;
  PixelRendererClass renderers;
  ComPtr<PrintDesign> design = makeComObject<PrintDesign>();
  ComPtr<PagePrinter> printer = makeComObject<PagePrinter>();
  ComPtr<TestJob> job = makeComObject<TestJob>();
};

TEST_F(Engine, OnePageIsPageZeroOfOneDocumentOnTheSurrogatesSurface) {
  ASSERT_EQ(run(), 0);
  const QStringList calls =
      surfaces.surface->callsOf({QStringLiteral("SetFilePrinterMode"), QStringLiteral("UseICC"),
                                 QStringLiteral("SetDrop"), QStringLiteral("StartDoc"), QStringLiteral("SelectFont"),
                                 QStringLiteral("StartPage"), QStringLiteral("EndPage"), QStringLiteral("EndDoc")});
  EXPECT_EQ(calls, QStringList({"SetFilePrinterMode 0", "UseICC 1", "SetDrop 0 0", "StartDoc Ulvaran - madras.ziz",
                                "SelectFont 212", "StartPage 0", "EndPage", "EndDoc"}));
  EXPECT_EQ(surfaces.creations, 1);
  EXPECT_EQ(surfaces.lastContext, DWORD(CLSCTX_LOCAL_SERVER));
  EXPECT_EQ(renderers.renderer->colorway, 0);
}

TEST_F(Engine, TheBandsFillThePageDownwardFromTheTilesHighestRows) {
  job->height = 450;                       // half a page: the tile is view rows 0..449
  print::SetScreenHeightForPrinting(100);  // bands of 98 lines
  const int result = run();
  print::SetScreenHeightForPrinting(1080);
  ASSERT_EQ(result, 0);
  const auto& strips = surfaces.surface->strips;
  ASSERT_FALSE(strips.empty());
  int y = 0;
  for (const auto& s : strips) {
    EXPECT_EQ(s.y, y);
    EXPECT_EQ(s.width, 600);
    y += s.height;
  }
  EXPECT_EQ(y, 450);
  // The renderer's buffers hold their lowest row first: the page shows the highest file row at
  // its top and file row 0 in its last line.
  const auto& first = strips.front();
  const auto& last = strips.back();
  EXPECT_EQ(first.pixels[0] >> 16, 449) << "the first band holds the highest rows, upright";
  EXPECT_EQ(last.pixels[std::size_t(last.height - 1) * 600] >> 16, 0);
  EXPECT_EQ(first.pixels[599] & 0xFFFF, 599);
}

// The page's pixels from its strips, row after row below the header.
std::vector<int> pageOf(const RecordingSurface& s, int width, int height) {
  std::vector<int> page(std::size_t(width) * std::size_t(height), -1);
  for (const auto& strip : s.strips)
    for (int y = 0; y < strip.height; ++y)
      std::copy_n(strip.pixels.begin() + std::size_t(y) * strip.width, strip.width,
                  page.begin() + std::size_t(strip.y + y) * width + strip.x);
  return page;
}

TEST_F(Engine, BandsOfAnyHeightMakeThePageOfOneBandAtZoomsBelowAndAbove1) {
  for (const double scale : {50.0, 250.0}) {
    job->scale = scale;
    job->startX = 7;
    job->startY = 5;
    job->width = 600;  // the printed area in device pixels of the scale: one page
    job->height = 900;
    std::vector<std::vector<int>> pages;
    for (const int screen : {100000, 100, 4}) {
      surfaces.surface->strips.clear();
      print::SetScreenHeightForPrinting(screen);
      const int result = run();
      print::SetScreenHeightForPrinting(1080);
      ASSERT_EQ(result, 0);
      const std::size_t strips = surfaces.surface->strips.size();
      if (screen == 100000) {
        EXPECT_EQ(strips, 1u) << "one band";
      }
      if (screen == 4) {
        EXPECT_GT(strips, 200u) << "bands of a line or two";
      }
      pages.push_back(pageOf(*surfaces.surface, 600, 900));
    }
    EXPECT_EQ(pages[1], pages[0]) << "scale " << scale;
    EXPECT_EQ(pages[2], pages[0]) << "scale " << scale;
    EXPECT_EQ(std::count(pages[0].begin(), pages[0].end(), -1), 0) << "every pixel drawn";
  }
}

TEST_F(Engine, ChosenPagesAreCountedButOnlyThoseArePrinted) {
  job->width = 1200;
  job->height = 1800;  // 2 x 2 pages
  job->pages = {2, 3};
  job->header = true;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(pages(), QStringList({"StartPage 2", "StartPage 3", "EndDoc"}));
  EXPECT_EQ(surfaces.surface->callsOf({QStringLiteral("DrawHeader")}),
            QStringList({"DrawHeader 2/4", "DrawHeader 3/4"}));
  EXPECT_EQ(surfaces.surface->headerNames.value(0), QStringLiteral("madras.ziz - [Blue]"));
  EXPECT_EQ(surfaces.surface->headerSequences.value(0), QStringLiteral("Sequence: Red, Green"));
}

TEST_F(Engine, TwoAndAHalfPageWidthsPrintThreeColumns) {
  job->width = 1500;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(pages(), QStringList({"StartPage 1", "StartPage 2", "StartPage 3", "EndDoc"}));
  const auto& strips = surfaces.surface->strips;
  ASSERT_FALSE(strips.empty());
  EXPECT_EQ(strips.back().width, 300);
  EXPECT_EQ(strips.back().pixels[0] & 0xFFFF, 1200) << "the last column starts at 2 page widths";
}

TEST_F(Engine, EachColorwayIsItsOwnDocumentWithItsName) {
  job->colorways = {1, 0};
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(pages(), QStringList({"StartPage 0 Gold", "EndDoc", "StartPage 0 Blue", "EndDoc"}));
  EXPECT_EQ(surfaces.creations, 1) << "one surface for the job";
}

TEST_F(Engine, NothingToPrintFailsBeforeAnyDocument) {
  struct Case {
    const char* name;
    double headerMm, scale;
  };
  for (const Case c : {Case{"a header as high as the page", 76.3, 100}, Case{"a scale of 0", 0, 0},
                       Case{"a negative scale", 0, -50}}) {
    job->headerMm = c.headerMm;
    job->scale = c.scale;
    EXPECT_EQ(run(), print::err::NothingToPrint) << c.name;
  }
  EXPECT_TRUE(surfaces.surface->calls.isEmpty());
}

TEST_F(Engine, AJobWithoutColorwaysPrintsNothingAndMakesNoSurface) {
  job->colorways.clear();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(surfaces.creations, 0);
}

TEST_F(Engine, BlocksStandBesideTheRowsAndTheRestOnPagesOfTheirOwn) {
  // 3 rows of pages 30 mm narrower than the printable width; 17 colours: 3 rows x 4 cells
  // beside, the rest on one page after row 0 (block page 3).
  auto& screens = design->colorways[0]->screens;
  screens.clear();
  for (int i = 0; i < 17; ++i) screens.push_back({QStringLiteral("S%1").arg(i), 1.0});
  printer->widthIn = 60 / 25.4;
  printer->heightIn = 100 / 25.4;
  job->width = 30 * 300 / 25.4;
  job->height = 250 * 300 / 25.4;
  job->blocks = true;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(pages(), QStringList({"StartPage 1", "StartPage 2", "StartPage 3", "StartPage 4", "EndDoc"}));
  const QStringList blocks = surfaces.surface->callsOf({QStringLiteral("DrawColorBlock")});
  ASSERT_EQ(blocks.size(), 17);
  EXPECT_EQ(blocks[0], QStringLiteral("DrawColorBlock 354,0 S0 1.00 %"));
  EXPECT_EQ(blocks[4], QStringLiteral("DrawColorBlock 0,0 S12 1.00 %")) << "on the page after row 0";
  EXPECT_EQ(blocks[5], QStringLiteral("DrawColorBlock 0,295 S13 1.00 %"));
  const qsizetype extra = surfaces.surface->calls.indexOf(QStringLiteral("DrawColorBlock 0,0 S12 1.00 %"));
  EXPECT_EQ(surfaces.surface->calls.lastIndexOf(QStringLiteral("StartPage 2"), extra), extra - 1 - 0)
      << "the extra page (2) follows row 0, before row 1 (3)";
}

// The print dialog's fit to page leaves the band beside the print-out; the print-out's
// rounding to whole pixels may take a fraction of a pixel of it (505 px beside a block of
// 295.3 px on 800): the blocks still stand beside it, on its one page, right of it.
TEST_F(Engine, BlocksStandBesideAPrintOutThatTakesAFractionOfAPixelOfTheirRoom) {
  printer->widthIn = 800 / 300.0;
  job->width = 505;
  job->blocks = true;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(pages(), QStringList({"StartPage 0", "EndDoc"}));
  const QStringList blocks = surfaces.surface->callsOf({QStringLiteral("DrawColorBlock")});
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0], QStringLiteral("DrawColorBlock 505,0 Red 12.50 %"));
}

// A print-out a fraction of a pixel wider than the page is one page of pixels: its blocks go
// on a page of their own, not lost to a second column of millimetres that no page prints.
TEST_F(Engine, BlocksOfAPrintOutAsWideAsThePageGoOnAPageOfTheirOwn) {
  job->width = 600.5;
  job->blocks = true;
  ASSERT_EQ(run(), 0);
  const QStringList calls = surfaces.surface->callsOf({QStringLiteral("StartPage"), QStringLiteral("DrawColorBlock")});
  EXPECT_EQ(calls, QStringList({"StartPage 1", "StartPage 2", "DrawColorBlock 0,0 Red 12.50 %",
                                "DrawColorBlock 0,295 Green 30.00 %"}));
}

// The header's calibration names the profile the page carries: the printer's when it uses
// ICC; the RGB file printer's page embeds sRGB without it; a queue without ICC has none.
TEST_F(Engine, TheCalibrationNamesTheProfileThePageCarries) {
  job->header = true;
  job->headerMm = 10;
  printer->path = QStringLiteral("/data/Press.icm");
  ASSERT_EQ(run(), 0);
  printer->useICC = false;
  ASSERT_EQ(run(), 0);
  printer->filePrinter = true;
  ASSERT_EQ(run(), 0);
  QStringList told = surfaces.surface->headerCalibrations;
  told.removeDuplicates();  // one header a page
  EXPECT_EQ(told, QStringList({"Calibration: Press.icm", "Calibration:", "Calibration: sRGB.icm"}));
}

TEST_F(Engine, TheBlotchIsNamedByTheTextManagerAndHasNoOpenArea) {
  design->colorways[0]->blotch = true;
  design->colorways[0]->screens.pop_back();  // Red, Green: Green is the blotch
  printer->widthIn = 4;
  job->blocks = true;
  ASSERT_EQ(run(), 0);
  const QStringList blocks = surfaces.surface->callsOf({QStringLiteral("DrawColorBlock")});
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0], QStringLiteral("DrawColorBlock 600,0 Red 12.50 %"));
  EXPECT_TRUE(blocks[1].endsWith(QStringLiteral(" 0.00 %"))) << blocks[1].toStdString();
}

TEST_F(Engine, AnAbortInTheSecondBandEndsWithError2AfterAbortPrinting) {
  class AbortingProgress : public ComObject<AbortingProgress, IProgress> {
   public:
    int updates = 0;
    HRESULT InitProgress(unsigned int, unsigned int, const QString&, char, char) override { return S_OK; }
    HRESULT UpdateProgress(unsigned int, unsigned int, unsigned int value, const QString&, char* abort) override {
      values.push_back(value);
      *abort = ++updates == 2;
      return S_OK;
    }
    HRESULT AutoProgressing(unsigned int, unsigned short) override { return S_OK; }
    HRESULT EndProgress(unsigned int, char) override { return S_OK; }
    HRESULT SetProgressFrame(unsigned int, unsigned int, unsigned int, unsigned int) override { return S_OK; }
    HRESULT StopRunning(unsigned int) override { return S_OK; }
    HRESULT SetNrOfSubThreads(unsigned int, unsigned int, char) override { return S_OK; }
    HRESULT IsUpdaterAborting(unsigned int, char*) override { return S_OK; }
    HRESULT InitProgressForView(unsigned int, unsigned int, const QString&, char, char, IUnknown*) override {
      return S_OK;
    }
    std::vector<unsigned int> values;
  };
  auto progress = makeComObject<AbortingProgress>();
  job->progress = progress;
  job->width = 4000;  // 6.7 pages wide, so bands are few lines each
  EXPECT_EQ(run(), print::err::Aborted);
  EXPECT_EQ(surfaces.surface->calls.filter(QStringLiteral("AbortPrinting")).size(), 1);
  EXPECT_FALSE(surfaces.surface->calls.contains(QStringLiteral("EndDoc")));
  for (unsigned int v : progress->values) EXPECT_LE(v, 100u);
}

}  // namespace
}  // namespace print_engine_test
}  // namespace veyra::test
