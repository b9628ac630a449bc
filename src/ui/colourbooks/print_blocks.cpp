/*
 * Lays out colour blocks on pages and draws them through the print surface. The size and
 * page-count helpers are plain arithmetic; printBlocks() opens the document, walks the entries
 * page by page and calls drawHeader() and drawBlock() for the content. Surface calls go through
 * check(), so a failing one leaves by exception, and a local guard then aborts and closes the
 * document.
 */
#include "print_blocks.h"

#include <cmath>

#include "framework/interfaces/printing_out_of_process.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"

namespace veyra::swatchery {

namespace {

constexpr unsigned kAlignLeft = 0, kAlignRight = 2, kAlignCentre = 6;
const QString kFont = QStringLiteral("Arial");

void check(HRESULT hr, IPrintingOutOfProcess* s) { VEYRA_CHECK(hr, s); }

void drawHeader(IPrintingOutOfProcess* s, const PrintBlocksJob& j, int page, int pages) {
  // 2.5 mm in pixels, times ten: at 300 pixels per inch 29.5 pixels, passed as 295.
  check(s->SelectFont(int(j.resY * 2.5 / 25.4 * 10), kFont), s);
  check(s->SetTextAlign(kAlignLeft), s);
  check(s->TextOut(0, 0, j.appTitle, 0), s);
  int w = 0, h = 0;
  // The title's height sets the second line for all three header columns, so it is measured after
  // the font is selected.
  check(s->GetTextExtend(j.appTitle, &w, &h), s);
  check(s->TextOut(0, h + 2, j.setName, 0), s);
  check(s->SetTextAlign(kAlignCentre), s);
  check(s->TextOut(j.pageWidth / 2, 0, j.header1, 0), s);
  check(s->TextOut(j.pageWidth / 2, h + 2, j.header2, 0), s);
  check(s->SetTextAlign(kAlignRight), s);
  check(s->TextOut(j.pageWidth, 0, QStringLiteral("%1/%2").arg(page).arg(pages), 0), s);
  check(s->TextOut(j.pageWidth, h + 2, j.date, 0), s);
}

void drawBlock(IPrintingOutOfProcess* s, const PrintBlocksJob& j, const ColorEntry& e, int x, int y) {
  check(s->FillSolidRect(x, y, j.blockWidth, j.blockHeight, e.x, e.y, e.z), s);
  if (!j.text) return;
  // Half of a ninth of the block's height, again times ten: a block 200 pixels high gives 111.
  check(s->SelectFont(int(j.blockHeight * (1.0 / 9) * 10 * 0.5), kFont), s);
  check(s->SetTextAlign(kAlignLeft), s);
  const float xyz[3] = {e.x, e.y, e.z};
  float lab[3] = {0, 0, 0};
  // Needed by the Lab label and by both gamut tests, so it is worked out before either is chosen.
  XYZToLab(xyz, lab);
  if (j.showLab) {
    const QString text = QString::asprintf("L:%.1f a:%.1f b:%.1f", lab[0] + 0.05, lab[1] + 0.05, lab[2] + 0.05);
    check(s->TextOut(x, y + j.blockHeight, text, 1), s);
  } else if (j.showNames) {
    check(s->TextOut(x, y + j.blockHeight, drag::readText(e.colourName), 1), s);
  }
  const bool gamut = j.showMonitor || j.showPrinter;
  if (gamut && j.showMonitor && j.inMonitorGamut && j.inMonitorGamut(lab))
    check(s->TextOut(x + j.blockWidth, y, QStringLiteral("M"), 1), s);
  // The P always sits one line below the place of the M, whether or not an M was drawn.
  if (gamut && j.showPrinter && j.inPrinterGamut && j.inPrinterGamut(lab)) {
    int w = 0, h = 0;
    check(s->GetTextExtend(QStringLiteral("P"), &w, &h), s);
    check(s->TextOut(x + j.blockWidth, y + h, QStringLiteral("P"), 1), s);
  }
}

}  // namespace

// Six rows on 12 inches give cells of 2 inches and blocks of 1.667. A count below 1 is taken as 1,
// which avoids a division by zero.
BlockSize blockSizeFor(double pageWidth, double pageHeight, int columns, int rows) {
  const double cellW = pageWidth / std::max(1, columns), cellH = pageHeight / std::max(1, rows);
  return {cellW - cellW / 9, cellH - cellH / 6};
}

// Rounds up: 51 colours at 5 x 5 give (51 + 24) / 25 = 3 pages, and no colours give 0.
int pagesFor(long n, int rows, int columns) {
  const long perPage = long(std::max(1, rows)) * std::max(1, columns);
  return int((n + perPage - 1) / perPage);
}

bool printBlocks(IPrintingOutOfProcess* s, IPrinter* printer, const std::vector<ColorEntry>& entries,
                 const PrintBlocksJob& j) {
  VEYRA_REQUIRE_IN(s);
  const long count = long(entries.size());
  // Without allColours the job is one page's worth from firstBlock on; the test against count in
  // the loop ends it early when the list runs out.
  const long n = j.allColours ? count : long(j.rows) * j.columns;
  const long first = j.allColours ? 0 : j.firstBlock;
  const long end = first + n;
  // The gaps come from the block, not the cell, so a step stays within the cell: a 600-pixel cell
  // gives a block of 533, a gap of 59 and a step of 592.
  const int gapX = j.blockWidth / 9, gapY = j.blockHeight / 6;
  const int top = j.header ? int(j.resY * 10 / 25.4) : 0;
  const int pages = pagesFor(n, j.rows, j.columns);
  check(s->StartDoc(printer, j.jobName, 0), s);
  // A failure while drawing ends the job: the document is aborted and closed.
  struct OpenDoc {
    IPrintingOutOfProcess* s;
    bool open = true;
    // This can run while an exception is passing through, so the results are dropped: throwing
    // here would end the program.
    ~OpenDoc() {
      if (!open) return;
      (void)s->AbortPrinting();
      (void)s->EndDoc();
    }
  } doc{s};
  long i = first;
  int page = 0;
  bool finished = false, aborted = false;
  while (i < end && !finished && !aborted) {
    int x = 0, y = top;
    // The surface gets the page number counted from 0, the header the one counted from 1.
    check(s->StartPage(page, QString()), s);
    ++page;
    if (j.header) drawHeader(s, j, page, pages);
    // Blocks run down a column before moving right: with two rows, entries 0 and 1 fill the first
    // column. A break leaves only the row loop, so the flags carry the stop outward to the columns
    // and pages.
    for (int c = 0; c < j.columns && !finished && !aborted; ++c) {
      for (int r = 0; r < j.rows; ++r) {
        if (i >= end || i >= count) {
          finished = true;
          break;
        }
        drawBlock(s, j, entries[std::size_t(i)], x, y);
        ++i;
        y += j.blockHeight + gapY;
        if (j.goOn && !j.goOn(int(i * 100 / std::max(1L, end)))) {
          check(s->AbortPrinting(), s);
          aborted = true;
          break;
        }
      }
      x += j.blockWidth + gapX;
      y = top;
      if (i >= end) finished = true;
    }
    check(s->EndPage(), s);
  }
  // Cleared before EndDoc() so that a failure of that call does not make the guard close the
  // document again.
  doc.open = false;
  check(s->EndDoc(), s);
  return !aborted;
}

}  // namespace veyra::swatchery
