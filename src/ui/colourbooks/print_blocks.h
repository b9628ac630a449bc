#pragma once
// The pages of a colour-book print: a grid of columns and rows of colour blocks per page, each
// block filled with its colour and labelled with its name or Lab values and its gamut marks,
// with an optional two-line header on every page, drawn on the print surface. The print
// dialog computes the sizes and runs the pages.
#include <QString>
#include <functional>
#include <vector>

#include "framework/interfaces/tessaly_ctrl.h"

struct IPrintingOutOfProcess;
struct IPrinter;

namespace veyra::swatchery {

// A block's size on the page: the cell (page / columns, page / rows) less a ninth of its
// width and a sixth of its height; in inches.
struct BlockSize {
  double width = 0, height = 0;
};
BlockSize blockSizeFor(double pageWidth, double pageHeight, int columns, int rows);
// The pages n colours take at rows x columns per page.
int pagesFor(long n, int rows, int columns);
// The header's margin in inches (10 mm) when it is on.
inline constexpr double kHeaderMargin = 0.3937007874015748;

struct PrintBlocksJob {
  int columns = 5, rows = 5;
  bool header = false, text = true, allColours = true;
  long firstBlock = 0;
  bool showLab = false, showNames = true, showMonitor = false, showPrinter = false;
  double resX = 300, resY = 300;                       // pixels per inch
  int blockWidth = 0, blockHeight = 0, pageWidth = 0;  // pixels
  QString jobName, appTitle, setName, header1, header2, date;
  // Whether a colour (its Lab) lies inside the monitor's or the printer's gamut; none: no
  // such gamut.
  std::function<bool(const float*lab)> inMonitorGamut, inPrinterGamut;
  // Told the progress in percent after each block; false aborts the job.
  std::function<bool(int percent)> goOn;
};

// Draws the job's pages (StartDoc to EndDoc); false when it was aborted.
bool printBlocks(IPrintingOutOfProcess* surface, IPrinter* printer, const std::vector<ColorEntry>& entries,
                 const PrintBlocksJob& job);

}  // namespace veyra::swatchery
