// The print pages on a recording surface: the block size (the cell less a ninth and a
// sixth), gaps and positions column by column, pages N / (rows x columns) rounded up with the
// header's texts and places, one page from the first shown block, the labels and gamut
// marks, and an abort after the current block.
#include <gtest/gtest.h>

#include "testsupport/qstring_print.h"
#include "testsupport/recording_surface.h"
#include "ui/colourbooks/print_blocks.h"

namespace veyra::swatchery::test {
namespace {

// Keeps blocks and texts as short strings so that positions can be compared as a whole. The
// alignment last set is written into each text, and texts are passed on to the base class as well.
class Surface : public veyra::test::RecordingSurface {
 public:
  HRESULT FillSolidRect(int x, int y, int w, int h, float, float, float) override {
    blocks << QStringLiteral("%1,%2 %3x%4").arg(x).arg(y).arg(w).arg(h);
    return S_OK;
  }
  HRESULT SetTextAlign(unsigned int a) override {
    align = a;
    return S_OK;
  }
  HRESULT TextOut(int x, int y, const QString& text, char transparent) override {
    texts << QStringLiteral("%1 %2,%3 %4%5").arg(align).arg(x).arg(y).arg(text, transparent ? "" : " opaque");
    return RecordingSurface::TextOut(x, y, text, transparent);
  }
  QStringList blocks, texts;
  unsigned align = 0;
};

// The names count from 1 while indexes count from 0: B51 is entry 50.
std::vector<ColorEntry> entries(int n) {
  std::vector<ColorEntry> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    drag::writeText(out[std::size_t(i)].colourName, QStringLiteral("B%1").arg(i + 1));
    out[std::size_t(i)].x = 40, out[std::size_t(i)].y = 42, out[std::size_t(i)].z = 45;
  }
  return out;
}

// Twenty blocks make a page. The gaps follow from the block size, 360 / 9 = 40 across and 300 / 6
// = 50 down, so five columns of 400 fill the page width of 2000 exactly.
PrintBlocksJob job() {
  PrintBlocksJob j;
  j.rows = 4, j.columns = 5;
  j.resX = j.resY = 254;  // 10 pixels per millimetre
  j.blockWidth = 360, j.blockHeight = 300, j.pageWidth = 2000;
  j.appTitle = QStringLiteral("Veyra"), j.setName = QStringLiteral("Book");
  j.header1 = QStringLiteral("one"), j.header2 = QStringLiteral("two"), j.date = QStringLiteral("30/12/2026");
  return j;
}

TEST(PrintBlocks, SizesAndPages) {
  const BlockSize one = blockSizeFor(8, 10.8, 1, 1);
  // One block on the page: the cell is the whole page, so 8 / 9 and 10.8 / 6 = 1.8 come off.
  EXPECT_DOUBLE_EQ(one.width, 8 - 8.0 / 9);
  EXPECT_DOUBLE_EQ(one.height, 10.8 - 1.8);
  // The columns are given before the rows: 9 / 3 and 12 / 4 both make cells of 3, of which 3 / 9
  // and 3 / 6 = 0.5 are left as gaps.
  const BlockSize grid = blockSizeFor(9, 12, 3, 4);
  EXPECT_DOUBLE_EQ(grid.width, 3 - 3.0 / 9);
  EXPECT_DOUBLE_EQ(grid.height, 3 - 0.5);
  EXPECT_EQ(pagesFor(61, 4, 5), 4) << "61 at 20 a page";
  EXPECT_EQ(pagesFor(60, 4, 5), 3);
  EXPECT_EQ(pagesFor(1, 1, 1), 1);
}

TEST(PrintBlocks, ThreePagesWithTheirHeaders) {
  auto s = makeComObject<Surface>();
  PrintBlocksJob j = job();
  j.header = true;
  // 55 entries fill pages of 20, 20 and 15.
  const auto list = entries(55);
  ASSERT_TRUE(printBlocks(s.Get(), nullptr, list, j));
  EXPECT_EQ(s->blocks.size(), 55);
  // 10 mm at 254 dpi are 100 pixels, the strip the header takes on each page.
  const int top = int(254 * 10 / 25.4);  // 10 mm
  // Down the first column, then the next column a block and a ninth further right.
  EXPECT_EQ(s->blocks[0], QStringLiteral("0,%1 360x300").arg(top));
  EXPECT_EQ(s->blocks[1], QStringLiteral("0,%1 360x300").arg(top + 300 + 50));
  // With 4 rows, index 4 is the first block of the second column.
  EXPECT_EQ(s->blocks[4], QStringLiteral("%1,%2 360x300").arg(360 + 40).arg(top));
  EXPECT_EQ(s->blocks[20], QStringLiteral("0,%1 360x300").arg(top)) << "page 2 starts at the top left";
  QStringList pageTexts;
  for (const QString& t : s->texts)
    if (t.startsWith(QStringLiteral("2 2000,0 "))) pageTexts << t;
  EXPECT_EQ(pageTexts, (QStringList{QStringLiteral("2 2000,0 1/3 opaque"), QStringLiteral("2 2000,0 2/3 opaque"),
                                    QStringLiteral("2 2000,0 3/3 opaque")}));
  // The header's places: title and set name left, the two texts centred, page and date right.
  const QStringList firstHeader = s->texts.mid(0, 6);
  // The six header texts are drawn before the page's labels, so they come first in the list.
  // Alignment 0 is left, 6 centred and 2 right, and the second line is 12 pixels down.
  EXPECT_EQ(firstHeader,
            (QStringList{QStringLiteral("0 0,0 Veyra opaque"), QStringLiteral("0 0,12 Book opaque"),
                         QStringLiteral("6 1000,0 one opaque"), QStringLiteral("6 1000,12 two opaque"),
                         QStringLiteral("2 2000,0 1/3 opaque"), QStringLiteral("2 2000,12 30/12/2026 opaque")}));
  EXPECT_EQ(s->calls.count(QStringLiteral("EndPage")), 3);
  // The height of 2.5 mm is 25 pixels here and is passed times ten, as 250.
  EXPECT_TRUE(s->calls.contains(QStringLiteral("SelectFont %1").arg(int(254 * 2.5 / 25.4 * 10))));
}

TEST(PrintBlocks, OnePageFromTheFirstShownBlock) {
  auto s = makeComObject<Surface>();
  PrintBlocksJob j = job();
  // firstBlock is an index from 0, so 50 starts with the block named B51 and leaves five of the
  // 55.
  j.allColours = false, j.firstBlock = 50;
  ASSERT_TRUE(printBlocks(s.Get(), nullptr, entries(55), j));
  EXPECT_EQ(s->blocks.size(), 5) << "only the entries left after the first block";
  EXPECT_EQ(s->blocks[0], QStringLiteral("0,0 360x300")) << "no header: from the page's top";
  // The label stands directly at the block's lower edge, y = 300. It lacks the word opaque that
  // the header's texts carry.
  EXPECT_EQ(s->texts.first(), QStringLiteral("0 0,300 B51")) << "the name under the block, transparent";
  EXPECT_EQ(s->calls.count(QStringLiteral("StartPage 0")), 1);
}

TEST(PrintBlocks, LabTextsAndGamutMarks) {
  auto s = makeComObject<Surface>();
  PrintBlocksJob j = job();
  j.showLab = true, j.showMonitor = true, j.showPrinter = true;
  j.inMonitorGamut = [](const float*) { return true; };
  // No colour reaches a lightness of 200, so the printer's test fails and no P may appear although
  // printer marks are switched on.
  j.inPrinterGamut = [](const float* lab) { return lab[0] > 200; };
  ASSERT_TRUE(printBlocks(s.Get(), nullptr, entries(1), j));
  // Two texts for one block: the Lab label takes the place of the name, and the second is the
  // single mark.
  ASSERT_EQ(s->texts.size(), 2);
  EXPECT_TRUE(s->texts[0].startsWith(QStringLiteral("0 0,300 L:"))) << s->texts[0].toStdString();
  // The mark begins at the block's right edge, x = 360, level with its top.
  EXPECT_EQ(s->texts[1], QStringLiteral("0 360,0 M"));
}

TEST(PrintBlocks, AnAbortEndsAfterTheCurrentBlock) {
  auto s = makeComObject<Surface>();
  PrintBlocksJob j = job();
  int told = 0;
  // The callback answers true, true, false. Three blocks on the surface show that it is asked
  // after a block is drawn; asked before, it would let only two through.
  j.goOn = [&](int) { return ++told < 3; };
  EXPECT_FALSE(printBlocks(s.Get(), nullptr, entries(30), j));
  EXPECT_EQ(s->blocks.size(), 3);
  EXPECT_TRUE(s->calls.contains(QStringLiteral("AbortPrinting")));
  // After an abort the page and the document are still closed, in this order, and the call returns
  // false.
  EXPECT_EQ(s->calls.mid(s->calls.size() - 2), (QStringList{QStringLiteral("EndPage"), QStringLiteral("EndDoc")}));
}

}  // namespace
}  // namespace veyra::swatchery::test
