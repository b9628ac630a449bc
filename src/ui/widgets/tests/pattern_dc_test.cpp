// The file printer's page designs, saved and read back by the real pattern: fills cut at the
// page, text as QPainter draws it, Lab pages, page file names, the embedded profile, pages
// that are never saved, and two jobs naming their pages at once.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <tuple>

#include "framework/scope_exit.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/print_fixture.h"
#include "testsupport/time_registration_fake.h"
#include "ui/widgets/pattern_dc.h"

namespace veyra::test {
namespace pattern_dc_test {
namespace {

constexpr int kW = 40, kH = 30;
constexpr COLORREF kTeal = 0x00806010;  // red 0x10, green 0x60, blue 0x80

class PageTest : public PrintTest {
 protected:
  void init(CPatternDC& dc, bool lab = false, const QString& paper = QStringLiteral("/spool/out/Page.tif"),
            const QString& profile = QString()) {
    dc.Init(kW, kH, 0, DropKind_None, 10, 10, paper, lab ? 1 : 0, profile);
  }
};

TEST_F(PageTest, FillsAreCutAtThePageEdgesAndWriteBlueGreenRed) {
  struct Case {
    int x, y, w, h;
    QRect visible;
  } cases[] = {
      {30, 20, 25, 25, QRect(30, 20, 10, 10)},  // past the right and the bottom edge
      {-5, -8, 10, 12, QRect(0, 0, 5, 4)},      // a negative origin starts at 0
      {3, 4, 5, 6, QRect(3, 4, 5, 6)},          // inside
      {50, 2, 5, 5, QRect()},                   // beside the page
      {3, 4, 0, 6, QRect()},                    // empty and negative sizes draw nothing
      {3, 4, 5, -6, QRect()},
      {-2000000000, -2000000000, 2100000000, 2100000000, QRect(0, 0, kW, kH)},  // sizes past 32 bits
  };
  for (const Case& c : cases) {
    CPatternDC dc;
    init(dc);
    dc.NewFile(0, QString());
    dc.FillSolidRect(c.x, c.y, c.w, c.h, kTeal);
    const PageContent page = readPage(dc.SaveFile());
    ASSERT_EQ(page.lines, unsigned(kH));
    ASSERT_EQ(page.pixels, unsigned(kW));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::vector<int> expected =
            c.visible.contains(x, y) ? std::vector<int>{0x80, 0x60, 0x10} : std::vector<int>{255, 255, 255};
        ASSERT_EQ(page.at(x, y), expected) << "fill " << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
}

TEST_F(PageTest, ALabPageStartsWhiteAndTakesTheColourInItsLabLayout) {
  CPatternDC dc;
  init(dc, true);
  dc.NewFile(0, QString());
  dc.FillSolidRect(1, 1, 2, 2, COLORREF(200) | COLORREF(5) << 8 | COLORREF(250) << 16);  // L, a, b
  const PageContent page = readPage(dc.SaveFile());
  EXPECT_EQ(page.at(0, 0), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(page.at(1, 1), (std::vector<int>{250, 5, 200}));
}

// The page's pixels of the image area at (x, y), as an RGB888 image.
QImage pageImage(const PageContent& page, int x, int y, int w, int h) {
  QImage out(w, h, QImage::Format_RGB888);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const std::vector<int> p = page.at(x + c, y + r);
      out.setPixel(c, r, qRgb(p[2], p[1], p[0]));
    }
  return out;
}

TEST_F(PageTest, TextIsWhatQPainterDrawsAtTheAlignedPoint) {
  const QString text = QStringLiteral("Ag");
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  struct Case {
    unsigned int align;
    int x;  // the point; the text's left edge is at 10 in each case
  } cases[] = {{TA_LEFT, 10}, {TA_RIGHT, 0}, {TA_CENTER, 0}};
  for (Case c : cases) {
    CPatternDC dc;
    init(dc);
    dc.NewFile(0, QString());
    dc.GetDC()->setFont(font);
    dc.GetDC()->setPen(QColor(20, 40, 200));
    dc.GetDC()->setBackground(QColor(250, 240, 230));
    dc.SetTextAlign(c.align);
    QImage memory(1, 1, QImage::Format_RGB888);
    const QFontMetrics metrics(font, &memory);
    const int width = metrics.horizontalAdvance(text);
    const int x = c.align == TA_RIGHT ? 10 + width : c.align == TA_CENTER ? 10 + width / 2 : c.x;
    dc.TextOutW(x, 5, text);
    const PageContent page = readPage(dc.SaveFile());

    QImage expected(width, metrics.height(), QImage::Format_RGB888);
    expected.fill(QColor(250, 240, 230));
    {
      QPainter p(&expected);
      p.setFont(font);
      p.setPen(QColor(20, 40, 200));
      p.drawText(QPoint(0, metrics.ascent()), text);
    }
    EXPECT_EQ(pageImage(page, 10, 5, width, metrics.height()), expected) << "alignment " << c.align;
    EXPECT_EQ(page.at(9, 5), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(page.at(10 + width, 5), (std::vector<int>{255, 255, 255}));
  }
}

TEST_F(PageTest, TextOnALabPageKeepsBlackAndTurnsWhiteIntoLightness255) {
  CPatternDC dc;
  init(dc, true);
  dc.NewFile(0, QString());
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  dc.GetDC()->setFont(font);
  QRect box(2, 2, 30, 20);
  dc.DrawTextW(QStringLiteral("M"), &box, Qt::AlignCenter);
  const PageContent page = readPage(dc.SaveFile());
  int black = 0, white = 0;
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 32; ++x) {
      const std::vector<int> p = page.at(x, y);
      black += p == std::vector<int>{0, 0, 0};
      white += p == std::vector<int>{0, 0, 255};
      // Grey edges stay neutral: a and b within a step of 0.
      EXPECT_TRUE((p[0] <= 1 || p[0] == 255) && (p[1] <= 1 || p[1] == 255)) << x << "," << y;
    }
  EXPECT_GT(black, 10);
  EXPECT_GT(white, 300);
}

TEST_F(PageTest, PageFilesAreNamedAfterThePaperInTheTemporaryFolder) {
  struct Case {
    QString paper;
    int page;
    QString suffix, name;
  } cases[] = {
      {QStringLiteral("/spool/out/Page.tif"), 0, QString(), QStringLiteral("Pagetmp.ziz")},
      {QStringLiteral("/spool/out/Page.tif"), 3, QStringLiteral("S"), QStringLiteral("PageS_3tmp.ziz")},
      {QStringLiteral("../../etc/passwd"), 0, QString(), QStringLiteral("passwdtmp.ziz")},
      {QStringLiteral("C:\\out\\Rose.tif"), 1, QStringLiteral("../x"), QStringLiteral("Rosex_1tmp.ziz")},
      {QStringLiteral("/spool/.."), 0, QString(), QStringLiteral("pagetmp.ziz")},
      {QString(), 0, QString(), QStringLiteral("pagetmp.ziz")},
  };
  for (const Case& c : cases) {
    CPatternDC dc;
    init(dc, false, c.paper);
    dc.NewFile(c.page, c.suffix);
    const QString path = dc.SaveFile();
    EXPECT_EQ(path, tempDir + QLatin1Char('/') + c.name) << qPrintable(c.paper);
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
  }
}

TEST_F(PageTest, AnExistingPageFileMakesTheNextNameEndInAHigherNumber) {
  CPatternDC dc;
  init(dc);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    dc.NewFile(0, QString());
    names << QFileInfo(dc.SaveFile()).fileName();
  }
  EXPECT_EQ(names, (QStringList{"Pagetmp.ziz", "Pagetmp1.ziz", "Pagetmp2.ziz"}));
}

TEST_F(PageTest, EveryPageEmbedsTheProfileFileByteForByte) {
  CPatternDC dc;
  init(dc, false, QStringLiteral("Page"), kPrinterProfile);
  dc.NewFile(0, QString());
  const PageContent page = readPage(dc.SaveFile());
  QFile file(kPrinterProfile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(page.profile, file.readAll());
}

// A published time registration names the project of every page; without one the page has none.
TEST_F(PageTest, EveryPageCarriesTheProjectTheTimeRegistrationNames) {
  CPatternDC dc;
  init(dc, false, QStringLiteral("Page"));
  dc.NewFile(0, QString());
  EXPECT_EQ(readPage(dc.SaveFile()).project, GUID{});
  const ComPtr<CFakeTimeReg> registration = makeComObject<CFakeTimeReg>();
  registration->isKnown = 1;  // the save registers an unknown project anew
  DllSetTimeReg(registration.Get());
  const ScopeExit withdraw([] { DllReleaseTimeReg(); });
  dc.NewFile(1, QString());
  EXPECT_EQ(readPage(dc.SaveFile()).project, registration->current);
}

TEST_F(PageTest, AMissingProfileFailsNamingItAndLeavesNoPage) {
  CPatternDC dc;
  init(dc, false, QStringLiteral("Page"), dataDir + QStringLiteral("/gone.icc"));
  try {
    dc.NewFile(0, QString());
    FAIL() << "no failure";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4160);
    EXPECT_TRUE(e.text().contains(QStringLiteral("gone.icc")));
  }
  EXPECT_EQ(tempFiles(), QStringList());
}

TEST_F(PageTest, ClearingAnUnsavedPageLeavesNoFile) {
  CPatternDC dc;
  init(dc);
  dc.NewFile(2, QString());
  dc.FillSolidRect(0, 0, 5, 5, kTeal);
  dc.Clear();
  EXPECT_EQ(tempFiles(), QStringList());
  // Drawing without a page is a missing pointer.
  try {
    dc.FillSolidRect(0, 0, 5, 5, kTeal);
    FAIL() << "no failure";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 7);
  }
}

// A rendered row goes into the line in its own order (b, g, r), cut at the page's edges.
TEST_F(PageTest, LineOrderRowsAreCutAtThePageEdges) {
  struct Case {
    std::int64_t x, y;
    int from, to;  // the page columns written, [from, to)
  } cases[] = {{-2, 3, 0, 3}, {kW - 2, 0, kW - 2, kW}, {10, kH - 1, 10, 15},    {0, -1, 0, 0},
               {0, kH, 0, 0}, {kW, 5, 0, 0},           {-3000000000ll, 5, 0, 0}};
  const unsigned char row[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (const Case& c : cases) {
    CPatternDC dc;
    init(dc);
    dc.NewFile(0, QString());
    dc.WriteLineOrderRow(c.y, c.x, row, 5);
    const PageContent page = readPage(dc.SaveFile());
    const int y = int(std::clamp<std::int64_t>(c.y, 0, kH - 1));
    for (int x = 0; x < kW; ++x) {
      const bool written = x >= c.from && x < c.to;
      const unsigned char* p = row + 3 * (written ? x - c.x : 0);
      const std::vector<int> expected = written ? std::vector<int>{p[0], p[1], p[2]} : std::vector<int>{255, 255, 255};
      ASSERT_EQ(page.at(x, y), expected) << "row at " << c.x << "," << c.y << ", column " << x;
    }
  }
}

// A page larger than its line cache goes into its file as it is drawn; rows drawn again after
// they left the cache (blocks beside the print-out's top, after its last band) are kept too.
TEST_F(PageTest, APageLargerThanItsCacheKeepsRowsDrawnAgainAfterTheLast) {
  constexpr int kWide = 8192, kTall = 2100;  // 69 MB of lines, more than the cache holds
  CPatternDC dc;
  dc.Init(kWide, kTall, 0, DropKind_None, 10, 10, QStringLiteral("Large.tif"), 0, QString());
  dc.NewFile(0, QString());
  for (int y = 0; y < kTall; y += 100) dc.FillSolidRect(0, y, kWide, 100, kTeal);
  dc.FillSolidRect(kWide - 50, 0, 50, 10, 0x000000FFu);
  const PageContent page = readPage(dc.SaveFile());
  ASSERT_EQ(page.lines, unsigned(kTall));
  const std::vector<int> teal{0x80, 0x60, 0x10}, red{0, 0, 255};
  for (const auto& [x, y, colour] : {std::tuple{0, 0, teal},
                                     {kWide - 51, 9, teal},
                                     {kWide - 50, 0, red},
                                     {kWide - 1, 9, red},
                                     {kWide - 1, 10, teal},
                                     {kWide - 1, kTall - 1, teal}})
    EXPECT_EQ(page.at(x, y), colour) << x << "," << y;
}

// A page larger than its cache, drawn as a print draws it: the header's three texts over the
// same rows, the print-out in bands below, then blocks beside the print-out's top after its
// last band, each drawn many times. Every line stands in the page file once: a line appended
// at each drawing made the file of a large print many times its page and kept it growing.
TEST_F(PageTest, APageLargerThanItsCacheDrawnAgainAndAgainHoldsEachLineOnce) {
  constexpr int kWide = 8192, kTall = 2400, kHeader = 60, kBand = 128, kRedraws = 6;
  CPatternDC dc;
  dc.Init(kWide, kTall, 0, DropKind_None, 10, 10, QStringLiteral("Large.tif"), 0, QString());
  dc.NewFile(0, QString());
  for (int x : {0, kWide / 2, kWide - 200}) dc.FillSolidRect(x, 0, 200, kHeader, 0x00000000u);
  for (int y = kHeader; y < kTall; y += kBand) dc.FillSolidRect(0, y, kWide, kBand, kTeal);
  for (int r = 0; r < kRedraws; ++r)
    for (int y = kHeader; y < kTall; y += 300) dc.FillSolidRect(kWide - 100, y, 100, 40, 0x000000FFu);
  const QString path = dc.SaveFile();
  const qint64 pixelBytes = qint64{kWide} * kTall * 4;
  EXPECT_LT(QFileInfo(path).size(), pixelBytes + pixelBytes / 20) << "page file of " << pixelBytes << " pixel bytes";
  const PageContent page = readPage(path);
  ASSERT_EQ(page.lines, unsigned(kTall));
  const std::vector<int> teal{0x80, 0x60, 0x10}, red{0, 0, 255}, black{0, 0, 0}, white{255, 255, 255};
  for (const auto& [x, y, colour] : {std::tuple{0, 0, black},
                                     {kWide / 2 + 199, kHeader - 1, black},
                                     {kWide / 2 + 200, 0, white},
                                     {0, kHeader, teal},
                                     {kWide - 101, kHeader, teal},
                                     {kWide - 100, kHeader, red},
                                     {kWide - 1, kHeader + 39, red},
                                     {kWide - 1, kHeader + 40, teal},
                                     {kWide - 1, kHeader + 300 * 7, red},
                                     {kWide - 1, kTall - 1, teal}})
    EXPECT_EQ(page.at(x, y), colour) << x << "," << y;
}

// A test chart fills each row once for every column of patches: a page its cache holds goes
// into its file once, at the save, not once a fill (a calibration page's file was ten times
// its pixels, written and read again by the converter).
TEST_F(PageTest, APageDrawnColumnByColumnIsWrittenIntoItsFileOnce) {
  constexpr int kWide = 600, kTall = 400, kColumns = 12;
  CPatternDC dc;
  dc.Init(kWide, kTall, 0, DropKind_None, 10, 10, QStringLiteral("Chart.tif"), 0, QString());
  dc.NewFile(0, QString());
  for (int c = 0; c < kColumns; ++c) dc.FillSolidRect(c * (kWide / kColumns), 0, kWide / kColumns, kTall, kTeal);
  const QString path = dc.SaveFile();
  const qint64 pixelBytes = qint64{kWide} * kTall * 4;
  EXPECT_LT(QFileInfo(path).size(), pixelBytes + pixelBytes / 4) << "page file of " << pixelBytes << " pixel bytes";
  const PageContent page = readPage(path);
  ASSERT_EQ(page.lines, unsigned(kTall));
  const std::vector<int> teal{0x80, 0x60, 0x10};
  for (const auto& [x, y] : {std::pair{0, 0}, {kWide - 1, kTall - 1}, {kWide / 2, kTall / 2}})
    EXPECT_EQ(page.at(x, y), teal) << x << "," << y;
}

TEST_F(PageTest, TwoJobsSavingAtOnceGetTwoPages) {
  constexpr int kRounds = 8;
  std::vector<QString> paths[2];
  auto job = [&](int n) {
    CPatternDC dc;
    init(dc);
    for (int i = 0; i < kRounds; ++i) {
      dc.NewFile(0, QString());
      dc.FillSolidRect(0, 0, kW, kH, n ? 0x000000FFu : 0x0000FF00u);
      paths[n].push_back(dc.SaveFile());
    }
  };
  std::thread a(job, 0), b(job, 1);
  a.join();
  b.join();
  QStringList all;
  for (int n = 0; n < 2; ++n)
    for (const QString& p : paths[n]) {
      all << p;
      EXPECT_EQ(readPage(p).at(kW - 1, kH - 1), n ? (std::vector<int>{0, 0, 255}) : (std::vector<int>{0, 255, 0}))
          << qPrintable(p);
    }
  all.removeDuplicates();
  EXPECT_EQ(all.size(), 2 * kRounds);
}

}  // namespace
}  // namespace pattern_dc_test
}  // namespace veyra::test
