/*
 * Lays one colorway's blocks out as pages of square cells in millimetres, each page a list of
 * positions with colour indexes. Layout settles the grid of page tiles, decides whether a column
 * of blocks fits beside the print-out, then calls fill once per block page. One running colour
 * index passes through those calls, so numbering continues from page to page. The accessors answer
 * for the last Layout call.
 */
#include "colour_block_layout.h"

#include <algorithm>
#include <cmath>

namespace veyra::print {

namespace {
constexpr double kSlack = 0.0001;  // millimetres a block may overrun through rounding
const std::vector<ColourBlockPos> kNoBlocks;
}  // namespace

int TilesFor(double extent, double page) {
  // Written as negated comparisons so that NaN also gives 0.
  if (!(extent > 0) || !(page > 0)) return 0;
  // The small subtraction absorbs floating-point noise: 420 on pages of 210 stays 2 tiles, while
  // 421 gives 3.
  const double n = std::ceil(extent / page - 1e-9);
  return n < 1 ? 1 : n > 1e6 ? 1000000 : int(n);
}

int CColourBlockLayout::GetBlockCount(int page) const {
  return page >= 0 && page < GetPageCount() ? int(pages_[std::size_t(page)].size()) : 0;
}

const std::vector<ColourBlockPos>& CColourBlockLayout::operator[](int page) const {
  return page >= 0 && page < GetPageCount() ? pages_[std::size_t(page)] : kNoBlocks;
}

// One page's blocks, columns from `left` while a column fits the width, cells from `top` down
// while a cell fits above `bottom`.
void CColourBlockLayout::fill(int* next, int colours, double left, double pageWidth, double top, double bottom,
                              double b, double slack) {
  std::vector<ColourBlockPos> page;
  // With b = 25, left 150, width 210, top 10 and bottom 297, columns start at 150 and 175 with 11
  // cells each, so the page takes 22 blocks.
  for (double x = left; *next < colours && x + b <= pageWidth + slack; x += b)
    for (double y = top; *next < colours && y + b <= bottom + kSlack; y += b) page.push_back({x, y, (*next)++});
  pages_.push_back(std::move(page));
}

bool CColourBlockLayout::Layout(const ColourBlockLayoutInput& in) {
  pages_.clear();
  const double b = kBlockSizeMm * (in.factor > 0 ? in.factor : 1.0);
  const double usable = in.pageHeightMm - in.headerMm;
  const bool grid = in.columns > 0 && in.rows > 0;
  columns_ = grid ? in.columns : TilesFor(in.printedWidthMm, in.pageWidthMm);
  rows_ = grid ? in.rows : TilesFor(in.printedHeightMm, usable);
  const double top = in.headerMm, bottom = in.pageHeightMm;
  // A page that holds not one block holds none of them.
  if (in.colours <= 0 || b > in.pageWidthMm + kSlack || b > usable + kSlack) return false;
  const double lastColumn =
      grid ? in.lastColumnMm : in.printedWidthMm - (columns_ > 0 ? columns_ - 1 : 0) * in.pageWidthMm;
  const double slack = std::max(kSlack, in.pixelMm);
  // The same slack goes to fill, so a column accepted here also fits there.
  const bool beside = columns_ > 0 && rows_ > 0 && in.pageWidthMm - lastColumn >= b - slack;
  int next = 0;
  if (beside)
    for (int r = 0; r < rows_ && next < in.colours; ++r)
      fill(&next, in.colours, lastColumn, in.pageWidthMm, top, bottom, b, slack);
  while (next < in.colours) fill(&next, in.colours, 0, in.pageWidthMm, top, bottom, b, kSlack);
  return beside;
}

}  // namespace veyra::print
