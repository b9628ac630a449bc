/*
 * Turns the millimetres and inches of a print job into whole preview pixels: page cells, the
 * zoomed design and print-out, and colour-block positions. Compute takes the page grid from the
 * engine's geometry first, then scales the measures by the zoom and places the blocks, which need
 * the finished cell sizes. Cell, Content and Extent answer from those stored results, so a
 * successful Compute has to come before them; scroll offsets arrive as arguments and change
 * nothing stored.
 */
#include "preview_layout.h"

#include <algorithm>
#include <cmath>

#include "framework/veyra_exception.h"

namespace veyra::print {

// Clamping comes before the cast because converting a double outside the int range is undefined;
// infinities give 0 as well, and -1.9 gives -1.
int Trunc32(double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), -2.0e9, 2.0e9)) : 0; }

bool CPreviewLayout::Compute(const PreviewLayoutInput& in) {
  if (!(in.printWmm > 0) && !(in.printHmm > 0)) return false;
  if (in.W == 0 || in.H == 0 || !(in.dx > 0) || !(in.dy > 0) || !(in.scale > 0)) return false;
  // The pages are the engine's, computed as the engine computes them from the job's values:
  // its grid in printer pixels, not the zoom's rounding of it.
  PageGeometry device;
  if (!deviceGrid(in, &device)) return false;
  const double z = in.zoom;
  // Members change only from here on, after the last failure exit, so a refused input keeps the
  // previous layout whole.
  Cw = Trunc32(in.paperWmm / 25.4 * in.rx * z);
  Ch = Trunc32(in.paperHmm / 25.4 * in.ry * z);
  const double s = in.scale * z;
  const double fx = in.rx * s / (in.dx * 25.4), fy = in.ry * s / (in.dy * 25.4);
  Wd = Trunc32(in.W * fx);
  Hd = Trunc32(in.H * fy);
  // The factor is taken back from the truncated size, so that print-out and drawn design agree:
  // 1001 pixels at 0.25 give Wd 250 and ex 250/1001.
  ex = double(Wd) / in.W;
  ey = double(Hd) / in.H;
  Pwz = Trunc32(in.printWmm * in.dx / in.scale * ex);
  Phz = Trunc32(in.printHmm * in.dy / in.scale * ey);
  hdr = Trunc32(in.ry * in.headerMm * z / 25.4);
  pwz = Trunc32(in.rx * in.pw * z);
  phz = Trunc32(in.ry * in.ph * z - hdr);
  cellsX = Trunc32(in.rx * in.ox * z);
  cellsY = Trunc32(in.ry * in.oy * z);
  device_ = device;
  columns = std::max(1, device_.nCols);
  rows = std::max(1, device_.nRows);
  total_ = columns * rows;
  placeBlocks(in);
  return true;
}

bool CPreviewLayout::deviceGrid(const PreviewLayoutInput& in, PageGeometry* g) {
  GeometryInput e;
  e.dpiX = in.rx;
  e.dpiY = in.ry;
  e.resX = in.dx;
  e.resY = in.dy;
  e.widthPix = in.W;
  e.heightPix = in.H;
  e.scale = in.scale * 100;
  e.printedWidth = in.poW > 0 ? in.poW : std::round(in.printWmm * in.dx);
  e.printedHeight = in.poH > 0 ? in.poH : std::round(in.printHmm * in.dy);
  e.headerMm = in.headerMm;
  e.printableWidthIn = in.pw;
  e.printableHeightIn = in.ph;
  try {
    *g = ComputeGeometry(e);
  } catch (const CVeyraException&) {
    return false;  // nothing to print: the layout stays as it was
  }
  return true;
}

// The blocks of the layout the engine prints: block page r beside design row r when laid out,
// the other block pages in cell columns right of the design pages, row by row.
void CPreviewLayout::placeBlocks(const PreviewLayoutInput& in) {
  blocks_.clear();
  blockPages = 0;
  if (!in.blocks || in.blockCount <= 0 || !device_.printable()) return;
  CColourBlockLayout layout;
  const bool beside = LayOutBlocks(device_, in.rx, in.pw, in.ph, in.headerMm, in.blockCount, in.blockFactor, &layout);
  const int pages = layout.GetPageCount();
  if (pages == 0) return;
  total_ = print::TotalPages(device_, beside, pages);
  // Rounds up: 7 block pages on 3 rows need 3 columns. When they start beside the design, the
  // first of these is the last design column, which leaves 2 new ones.
  const int perRow = (pages + rows - 1) / rows;
  blockPages = beside ? perRow - 1 : perRow;
  const double z = in.zoom;
  for (int q = 0; q < pages; ++q) {
    int column = 0, row = 0;
    if (beside && q < rows) {
      column = columns - 1;
      row = q;
    } else {
      const int e = beside ? q - rows : q;
      row = e % rows;
      column = columns + e / rows;
    }
    const QPoint cell = Cell(column, row);
    for (const ColourBlockPos& b : layout[q]) {
      const QPoint at(cell.x() + Trunc32(in.rx * z * (in.ox * 25.4 + b.x) / 25.4),
                      cell.y() + Trunc32(in.ry * z * (in.oy * 25.4 + b.y) / 25.4));
      blocks_.push_back({at, b.colour});
    }
  }
}

QPoint CPreviewLayout::Cell(int i, int j, int qx, int qy) const {
  return {kPageGap + qx + i * (Cw + kPageGap), kPageGap + qy + j * (Ch + kPageGap)};
}

QRect CPreviewLayout::Content(int i, int j, int qx, int qy) const {
  const QPoint c = Cell(i, j, qx, qy);
  const int left = cellsX + c.x(), top = hdr + cellsY + c.y();
  // The last column shows what the full pages before it leave: Pwz 500 with pwz 200 and 3 columns
  // gives 100.
  const int w = i == columns - 1 ? Pwz - pwz * i : pwz;
  const int h = j == rows - 1 ? Phz - phz * j : phz;
  return QRect(left, top, w, h);
}

QSize CPreviewLayout::Extent() const {
  return {(blockPages + columns) * (Cw + kPageGap) + kPageGap, rows * (Ch + kPageGap) + kPageGap};
}

}  // namespace veyra::print
