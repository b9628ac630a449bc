/*
 * Turns a design's size, scale and position into whole printer pixels, cuts the printed area into
 * page tiles and counts the pages. ComputeGeometry comes first; the tiles, the page total and the
 * block layout all work from its PageGeometry, so they agree on one grid. BandLines stands apart
 * and limits how many lines are rendered at once. The functions share no state.
 */
#include "page_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::print {

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0; }

// Truncated towards zero, held inside the int range (a NaN is 0).
int truncInt(double v) {
  // Positive infinity becomes the largest int; negative infinity becomes 0, as a NaN does.
  if (!std::isfinite(v)) return v > 0 ? 0x7FFFFFFF : 0;
  return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The sum is made in 64 bits because a + b - 1 can pass the int range. 10 over 4 gives 3.
int ceilDiv(int a, int b) { return b > 0 && a > 0 ? int((std::int64_t(a) + b - 1) / b) : 0; }

}  // namespace

PageGeometry ComputeGeometry(const GeometryInput& in) {
  if (!positive(in.scale) || !positive(in.resX) || !positive(in.resY) || in.widthPix == 0 || in.heightPix == 0)
    VEYRA_THROW_TEXT(err::NothingToPrint, QStringLiteral("The scale or the design's size leaves nothing to print."));
  PageGeometry g;
  // 2540 is 25.4 mm per inch times 100 percent: 600 dpi, 10 pixels per millimetre and scale 100
  // give 2.362.
  const double zoomX = in.dpiX * in.scale / (in.resX * 2540), zoomY = in.dpiY * in.scale / (in.resY * 2540);
  g.printW = truncInt(in.widthPix * zoomX);
  g.printH = truncInt(in.heightPix * zoomY);
  g.startXDev = truncInt(zoomX * in.startX);
  g.startYDev = truncInt(zoomY * in.startY);
  // Taken from the truncated size, so zoom and whole pixels match.
  g.effZoomX = double(g.printW) / in.widthPix;
  g.effZoomY = double(g.printH) / in.heightPix;
  g.W = truncInt(g.effZoomX * in.printedWidth * 100 / in.scale);
  g.H = truncInt(g.effZoomY * in.printedHeight * 100 / in.scale);
  g.headerDev = truncInt(in.dpiY * in.headerMm * 0.03937007874015748);
  g.pageW = truncInt(in.dpiX * in.printableWidthIn);
  g.pageH = truncInt(in.dpiY * in.printableHeightIn - g.headerDev);
  if (g.printable()) {
    g.nCols = ceilDiv(g.W, g.pageW);
    g.nRows = ceilDiv(g.H, g.pageH);
  }
  return g;
}

std::vector<Tile> ComputeTiles(const PageGeometry& g) {
  std::vector<Tile> tiles;
  if (!g.printable()) return tiles;
  tiles.reserve(std::size_t(g.nRows) * std::size_t(g.nCols));
  // Rows run from the highest view rows down. With H 2500 and pageH 1000, offY is 1500, 500, 0 and
  // the heights are 1000, 1000, 500.
  int offY = g.H > g.pageH ? g.H - g.pageH : 0;
  int y = 0;
  for (int r = 0; r < g.nRows; ++r) {
    int x = 0, h = g.pageH;
    if (y + g.pageH > g.H) h = std::abs(y - g.H);
    for (int c = 0; c < g.nCols; ++c) {
      const int w = x + g.pageW > g.W ? std::abs(x - g.W) : g.pageW;
      Tile t;
      t.x0 = x + g.startXDev;
      t.y0 = g.startYDev + offY;
      t.x1 = t.x0 + w - 1;
      t.y1 = t.y0 + h - 1;
      tiles.push_back(t);
      x += w;
    }
    y += h;
    offY = std::max(0, offY - g.pageH);
  }
  return tiles;
}

int TotalPages(const PageGeometry& g, bool laidOut, int blockPages) {
  const int grid = g.nRows * g.nCols;
  if (!laidOut) return blockPages + grid;
  // The first nRows block pages share the last column's pages: 3 columns, 2 rows and 5 block pages
  // make 4 + 5 = 9.
  return blockPages < g.nRows ? grid : (g.nCols - 1) * g.nRows + blockPages;
}

bool LayOutBlocks(const PageGeometry& g, double dpiX, double widthIn, double heightIn, double headerMm, int colours,
                  double factor, CColourBlockLayout* layout) {
  ColourBlockLayoutInput in;
  in.pageWidthMm = widthIn * 25.4;
  in.pageHeightMm = heightIn * 25.4;
  in.colours = colours;
  in.headerMm = headerMm;
  in.factor = factor;
  // The grid the pages cut: the room beside the print-out is what the tiles leave.
  in.columns = g.nCols;
  in.rows = g.nRows;
  in.lastColumnMm = dpiX > 0 ? double(g.W - (g.nCols - 1) * g.pageW) * 25.4 / dpiX : 0;
  in.pixelMm = dpiX > 0 ? 25.4 / dpiX : 0;
  return layout->Layout(in);
}

unsigned int BandLines(unsigned long memMB, unsigned int tileW, int viewTileHeight, unsigned int gy) {
  // 64 MB over a tile 4096 wide allows 16384 lines; a width of 0 falls to the one-line minimum.
  const unsigned long long byMemory = tileW ? (unsigned long long)memMB * 1048576ull / tileW : 0;
  const long long byTile = (long long)viewTileHeight - (long long)gy;
  unsigned long long band = byMemory;
  if (byTile > 0 && (unsigned long long)byTile < band) band = (unsigned long long)byTile;
  // A band of no lines would never end the tile.
  return unsigned(std::clamp<unsigned long long>(band, 1ull, 0x7FFFFFFFull));
}

}  // namespace veyra::print
