#pragma once
// The page geometry of a print: the design at the scale in printer pixels, the printed area,
// the page tiles that cut it, and the number of pages.
#include <vector>

#include "plugins/print/colourblocks/colour_block_layout.h"

namespace veyra::print {

struct GeometryInput {
  double dpiX = 0, dpiY = 0;  // printer resolution
  double resX = 0, resY = 0;  // design pixels per millimetre
  unsigned int widthPix = 0, heightPix = 0;
  double scale = 100;                          // percent
  double startX = 0, startY = 0;               // file pixels
  double printedWidth = 0, printedHeight = 0;  // file pixels at the scale
  double headerMm = 0;
  double printableWidthIn = 0, printableHeightIn = 0;
};

struct Tile {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive view pixels
  bool operator==(const Tile&) const = default;
};

struct PageGeometry {
  int printW = 0, printH = 0;  // the whole design at the scale
  int startXDev = 0, startYDev = 0;
  double effZoomX = 0, effZoomY = 0;
  int W = 0, H = 0;  // the printed area
  int headerDev = 0;
  int pageW = 0, pageH = 0;
  int nCols = 0, nRows = 0;

  // False when a page or the printed area is empty (nothing to print).
  bool printable() const { return pageW > 0 && pageH > 0 && W > 0 && H > 0; }
};

// Error 6125 where a value that divides is not a positive finite number (a scale of 0, a
// design without pixels); the tiles are then empty.
PageGeometry ComputeGeometry(const GeometryInput& in);
// Row by row: the first row holds the highest view rows of the printed area.
std::vector<Tile> ComputeTiles(const PageGeometry& g);

// The pages of a document: T from the tile grid and the block pages.
int TotalPages(const PageGeometry& g, bool laidOut, int blockPages);

// The colour blocks of one colorway on the grid of g, whose pages are the printable area of
// widthIn x heightIn inches at dpiX: the one layout that the engine prints and the print
// preview shows. True when the first block pages stand beside the print-out.
bool LayOutBlocks(const PageGeometry& g, double dpiX, double widthIn, double heightIn, double headerMm, int colours,
                  double factor, CColourBlockLayout* layout);

// Lines of one band: the view tile height less the grid step and what the memory holds, at
// least one line.
unsigned int BandLines(unsigned long memMB, unsigned int tileW, int viewTileHeight, unsigned int gy);

}  // namespace veyra::print
