#pragma once
// Where the colour blocks of one colorway go. A block is a square cell of b = 25 mm x factor;
// cells stand in columns from the top of the content (below the header) down the printable
// height. When at least one column fits beside the print-out on the last page column, block
// page r (r < rows of pages) is the room beside row r, filled from row 0 on; the blocks left
// over go on pages of their own, block page rows + k. Otherwise every block page is a page of
// its own, numbered from 0.
#include <vector>

namespace veyra::print {

inline constexpr double kBlockSizeMm = 25.0;

struct ColourBlockPos {
  double x = 0;  // millimetres on the printed page, header included
  double y = 0;
  int colour = 0;  // index of the block's colour entry
};

struct ColourBlockLayoutInput {
  double pageWidthMm = 0;  // printable area
  double pageHeightMm = 0;
  double printedWidthMm = 0;  // the printed area of the design
  double printedHeightMm = 0;
  int colours = 0;
  double headerMm = 0;
  double factor = 1.0;
  // The page grid as the engine cuts the print-out in printer pixels: its columns, rows and
  // the width of its last column (mm), and one printer pixel (mm), by which the print-out's
  // rounding to whole pixels may narrow the room beside it. Without a grid (columns 0) it
  // comes from the millimetres above.
  int columns = 0, rows = 0;
  double lastColumnMm = 0;
  double pixelMm = 0;
};

class CColourBlockLayout {
 public:
  // True when the first block pages stand beside the print-out (laid out), false when every
  // block page is one of its own. Blocks that fit on no page (a header as high as the page, a
  // page narrower than a block) are left out.
  bool Layout(const ColourBlockLayoutInput& in);

  int GetPageCount() const { return int(pages_.size()); }
  // 0 for a page at or past the end.
  int GetBlockCount(int page) const;
  const std::vector<ColourBlockPos>& operator[](int page) const;
  // The rows and columns of page tiles the layout assumed.
  int PageRows() const { return rows_; }
  int PageColumns() const { return columns_; }

 private:
  void fill(int* next, int colours, double left, double pageWidth, double top, double bottom, double b, double slack);

  std::vector<std::vector<ColourBlockPos>> pages_;
  int rows_ = 0;
  int columns_ = 0;
};

// Tiles of `page` needed for `extent`, rounded up; 0 when either is not positive.
int TilesFor(double extent, double page);

}  // namespace veyra::print
