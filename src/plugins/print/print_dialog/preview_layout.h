#pragma once
// Where the print preview puts things, in preview pixels: the paper cells of the printer
// pages in a grid with 10-pixel gaps, the part of each page that shows design content, and
// the colour blocks of the cells to the right of the design pages. The same tiles as the
// print engine, at the preview's zoom.
#include <QPoint>
#include <QRect>

#include <vector>

#include "plugins/print/colourblocks/colour_block_layout.h"
#include "plugins/print/print_engine/page_geometry.h"

namespace veyra::print {

inline constexpr int kPageGap = 10;

struct PreviewLayoutInput {
  double rx = 300, ry = 300;              // printer dots per inch
  double paperWmm = 0, paperHmm = 0;      // the page cell's paper
  double ox = 0, oy = 0, pw = 0, ph = 0;  // printable area, inches
  double zoom = 1.0;                      // factor
  double scale = 1.0;                     // print-out scale k
  double dx = 1, dy = 1;                  // design pixels per millimetre
  unsigned int W = 0, H = 0;              // design pixels
  double printWmm = 0, printHmm = 0;      // the print-out at the scale
  // The print-out in file pixels as the job gets it (whole pixels); 0: from the millimetres.
  double poW = 0, poH = 0;
  double headerMm = 0;
  // The colour blocks beside and after the design pages.
  bool blocks = false;
  int blockCount = 0;
  double blockFactor = 1.0;
};

struct PreviewBlock {
  QPoint at;  // top-left in the grid, offsets not applied
  int colour = 0;
};

class CPreviewLayout {
 public:
  // False (and the layout left as it was) while the print-out is empty or a divisor is 0.
  bool Compute(const PreviewLayoutInput& in);

  int Cw = 0, Ch = 0;  // the page cell
  int columns = 1, rows = 1;
  int blockPages = 0;     // cell columns of colour-block pages right of the design pages
  double ex = 0, ey = 0;  // preview pixels per design pixel
  int Wd = 0, Hd = 0;     // the design at the zoom
  int Pwz = 0, Phz = 0;   // the zoomed print-out
  int hdr = 0, pwz = 0, phz = 0;
  int cellsX = 0, cellsY = 0;  // printable area offset in the cell

  // The cell's top-left of column i, row j, with the scroll offsets.
  QPoint Cell(int i, int j, int qx = 0, int qy = 0) const;
  // The design content of page (i, j) of the design pages (inclusive rectangle).
  QRect Content(int i, int j, int qx = 0, int qy = 0) const;
  QSize Extent() const;
  // The pages the engine prints of this layout.
  int TotalPages() const { return total_; }
  const std::vector<PreviewBlock>& Blocks() const { return blocks_; }

 private:
  // The engine's page grid and block layout of the job the dialog would start.
  static bool deviceGrid(const PreviewLayoutInput& in, PageGeometry* g);
  void placeBlocks(const PreviewLayoutInput& in);

  PageGeometry device_;
  int total_ = 1;

  std::vector<PreviewBlock> blocks_;
};

// A pixel count truncated toward zero into the int range; not a number is 0.
int Trunc32(double v);

}  // namespace veyra::print
