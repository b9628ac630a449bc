/*
 * Splits a coordinate into a tile index and an offset within the tile, scales the offset by the
 * zoom and joins the two again. viewToFile serves both view-to-file forms, which differ in how
 * they measure the drop. The screen forms split with splitPixel or splitMM and then share snap. In
 * these conversions a tile's view size is cut to whole pixels before it is multiplied by the tile
 * index, so both directions agree on where a tile starts. Nothing is stored between calls.
 */
#include "funclib/pixel_maths/position.h"
#include "funclib/pixel_maths/pixel_grid.h"

#include <cmath>

#include "funclib/pixel_maths/repeat_math_p.h"

namespace veyra::pixel_maths {

namespace {

// The remainder of the view conversions; a zero repeat leaves the value as it is.
int remainder(int a, int m) { return m == 0 ? a : posmod(a, m); }

int roundHalfAway(double v) { return trunc32(v >= 0 ? v + 0.5 : v - 0.5); }

bool hasRepeat(_EDropKind kind) { return kind == DropKind_Side || kind == DropKind_Head; }

// Shared by both view-to-file forms; dropOf(tile) is the drop of that many tiles.
template <typename DropOf>
void viewToFile(int vx, int vy, int* fx, int* fy, unsigned repW, unsigned repH, _EDropKind kind, double zoomX,
                double zoomY, bool wrap, DropOf dropOf) {
  if (!hasRepeat(kind)) {
    *fx = *fy = 0;
    return;
  }
  // Only the offset is divided by the zoom, so the truncated tile size causes no drift over many
  // tiles: repeat 101 at zoom 0.5 gives view tiles of 50, and vx = 120 becomes tile 2, offset 40,
  // unwrapped 242.
  const int vRepW = trunc32(repW * zoomX);
  const int vRepH = trunc32(repH * zoomY);
  const int tileX = floordiv(vx, vRepW);
  const int tileY = floordiv(vy, vRepH);
  const int ox = trunc32(remainder(vx, vRepW) / zoomX);
  const int oy = trunc32(remainder(vy, vRepH) / zoomY);
  const int w = static_cast<int>(repW);
  const int h = static_cast<int>(repH);
  // When wrapped, only the axis that carries the drop is folded again: with h = 100, drop 30,
  // tileX = 2, tileY = 0 and oy = 10, the sum 10 - 60 = -50 folds to 50.
  if (!wrap) {
    *fx = ox + tileX * w;
    *fy = oy + tileY * h;
  } else if (kind == DropKind_Side) {
    *fx = ox;
    *fy = remainder(oy + tileY * h - dropOf(tileX, true), h);
  } else {
    *fx = remainder(ox + tileX * w - dropOf(tileY, false), w);
    *fy = oy;
  }
}

// Tile index and inner offset of a position in pixels (pixel forms) ...
void splitPixel(int f, unsigned rep, int* tile, double* inner) {
  const int r = static_cast<int>(rep);
  *tile = floordiv(f, r);
  *inner = remainder(f, r);
}

// ... and in millimetres turned into pixels, found by stepping tile by tile.
void splitMM(double p, unsigned rep, int* tile, double* inner) {
  int t = 0;
  // A repeat of 0 would keep the stepping loops from ending, so the whole position then becomes
  // the offset in tile 0.
  if (rep != 0) {
    while (p >= rep) {
      p -= rep;
      ++t;
    }
    while (p < 0) {
      p += rep;
      --t;
    }
    if (p == rep) p = 0;
  }
  *tile = t;
  *inner = p;
}

void snap(int tileX, double mx, int tileY, double my, int* sx, int* sy, int scrollX, int scrollY, unsigned viewHeight,
          unsigned repW, unsigned repH, double zoomX, double zoomY, unsigned char centre, bool flipY) {
  const int vRepW = trunc32(repW * zoomX);
  const int vRepH = trunc32(repH * zoomY);
  int X = trunc32(double(vRepW) * tileX + zoomX * mx - scrollX);
  // Moves the point from the pixel's edge toward its middle: at zoom 8, X grows by 4 and Y shrinks
  // by 3.
  if (zoomX > 1 && centre) X += trunc32((zoomX + 1) / 2);
  const double row = double(vRepH) * tileY + zoomY * my - scrollY;
  // The height is made a double before 1 is taken off, because an unsigned height of 0 would wrap
  // around. With 600 rows, row 0 flips to 599.
  int Y = flipY ? trunc32((double(viewHeight) - 1) - row) : trunc32(row);
  if (zoomY > 1 && centre) Y -= trunc32((zoomY - 1) / 2);
  *sx = X;
  *sy = Y;
}

}  // namespace

int SnapToPixelGrid(int p, int period, double zoom) {
  if (zoom <= 1.0 || period <= 0) return p;
  // Position within the repeat, for negative p too: with period 10, p = -1 gives 9 and p = -10
  // gives 0.
  const long long m = p >= 0 ? p % period : period - ((-1LL - p) % period) - 1;
  const long long q = static_cast<long long>(std::trunc(m / zoom));
  // Rounding can land one view pixel early: at zoom 1.25, q = 1 starts at 1.25 and rounds to 1,
  // which still belongs to file pixel 0, so the loop moves r to 2.
  long long r = std::llround(q * zoom);
  while (static_cast<long long>(std::trunc(r / zoom)) < q) ++r;
  return static_cast<int>(p - m + r);
}

void VPToFP(int vx, int vy, int* fx, int* fy, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind,
            double zoomX, double zoomY, bool wrap) {
  viewToFile(vx, vy, fx, fy, repW, repH, kind, zoomX, zoomY, wrap,
             [drop](int tiles, bool) { return tiles * static_cast<int>(drop); });
}

// The drop runs along y for a side drop and along x otherwise, which decides the resolution.
// Rounding follows the multiplication by the tile count: 10.4 pixels over 3 tiles give 31, not 30.
void VPToFPDb(int vx, int vy, int* fx, int* fy, unsigned repW, unsigned repH, double dropMM, double resX, double resY,
              _EDropKind kind, double zoomX, double zoomY, bool wrap) {
  viewToFile(vx, vy, fx, fy, repW, repH, kind, zoomX, zoomY, wrap,
             [&](int tiles, bool side) { return roundHalfAway(tiles * dropMM * (side ? resY : resX)); });
}

void FPToVP(int fx, int fy, int* vx, int* vy, unsigned repW, unsigned repH, unsigned drop, _EDropKind kind,
            double zoomX, double zoomY, bool wrap) {
  if (!hasRepeat(kind)) {
    *vx = *vy = 0;
    return;
  }
  const int w = static_cast<int>(repW);
  const int h = static_cast<int>(repH);
  const int tileX = floordiv(fx, w);
  const int tileY = floordiv(fy, h);
  const int mx = remainder(fx, w);
  const int my = remainder(fy, h);
  const int vRepW = trunc32(repW * zoomX);
  const int vRepH = trunc32(repH * zoomY);
  // Kept as doubles so that truncation comes after the drop is subtracted. The drop products below
  // start with the zoom, so a negative tile index is never converted to unsigned.
  const double px = double(vRepW) * tileX + zoomX * mx;
  const double py = double(vRepH) * tileY + zoomY * my;
  if (!wrap) {
    *vx = trunc32(px);
    *vy = trunc32(py);
  } else if (kind == DropKind_Side) {
    *vx = trunc32(zoomX * mx);
    *vy = remainder(trunc32(py - zoomY * drop * tileX), vRepH);
  } else {
    *vx = remainder(trunc32(px - zoomX * drop * tileY), vRepW);
    *vy = trunc32(zoomY * my);
  }
}

void FPToSnappedSP(int fx, int fy, int* sx, int* sy, int scrollX, int scrollY, unsigned viewHeight, unsigned repW,
                   unsigned repH, unsigned, _EDropKind kind, double zoomX, double zoomY, unsigned char centre,
                   bool flipY) {
  if (!hasRepeat(kind)) return;
  int tileX, tileY;
  double mx, my;
  splitPixel(fx, repW, &tileX, &mx);
  splitPixel(fy, repH, &tileY, &my);
  snap(tileX, mx, tileY, my, sx, sy, scrollX, scrollY, viewHeight, repW, repH, zoomX, zoomY, centre, flipY);
}

// Writes into arrays the caller provides through sxs and sys; each needs room for n values.
void FPToSnappedSP(int* fxs, int* fys, int n, int** sxs, int** sys, int scrollX, int scrollY, unsigned viewHeight,
                   unsigned repW, unsigned repH, unsigned unused, _EDropKind kind, double zoomX, double zoomY,
                   unsigned char centre, bool flipY) {
  for (int i = 0; i < n; ++i) {
    FPToSnappedSP(fxs[i], fys[i], &(*sxs)[i], &(*sys)[i], scrollX, scrollY, viewHeight, repW, repH, unused, kind, zoomX,
                  zoomY, centre, flipY);
  }
}

void MMToSnappedSP(double mmX, double mmY, int* sx, int* sy, int scrollX, int scrollY, unsigned viewHeight,
                   unsigned repW, unsigned repH, unsigned, _EDropKind kind, double resX, double resY, double zoomX,
                   double zoomY, unsigned char centre, bool flipY) {
  if (!hasRepeat(kind)) return;
  int tileX, tileY;
  double mx, my;
  // Unlike the pixel form, the offset keeps its fraction: half a file pixel still moves the point
  // by 4 at zoom 8.
  splitMM(mmX * resX, repW, &tileX, &mx);
  splitMM(mmY * resY, repH, &tileY, &my);
  snap(tileX, mx, tileY, my, sx, sy, scrollX, scrollY, viewHeight, repW, repH, zoomX, zoomY, centre, flipY);
}

void MMToSnappedSP(double* mmXs, double* mmYs, int n, int** sxs, int** sys, int scrollX, int scrollY,
                   unsigned viewHeight, unsigned repW, unsigned repH, unsigned unused, _EDropKind kind, double resX,
                   double resY, double zoomX, double zoomY, unsigned char centre, bool flipY) {
  for (int i = 0; i < n; ++i) {
    MMToSnappedSP(mmXs[i], mmYs[i], &(*sxs)[i], &(*sys)[i], scrollX, scrollY, viewHeight, repW, repH, unused, kind,
                  resX, resY, zoomX, zoomY, centre, flipY);
  }
}

void AdaptFileSizeToViewSizeForViewSize(unsigned fileW, unsigned fileH, unsigned viewW, unsigned viewH, double resX,
                                        double resY, unsigned* outW, unsigned* outH) {
  const double physW = fileW / resX;
  const double physH = fileH / resY;
  // The smaller of the two scales decides, so neither side exceeds the view: a 20 x 10 mm design
  // in a 100 x 100 view gives 100 x 50.
  if (viewH / physH > viewW / physW) {
    *outW = viewW;
    *outH = static_cast<unsigned>(trunc32(viewW * physH / physW));
  } else {
    *outW = static_cast<unsigned>(trunc32(viewH * physW / physH));
    *outH = viewH;
  }
}

void AdaptFileSizeToFileSizeForViewSize(unsigned fileW, unsigned fileH, unsigned viewW, unsigned viewH, double resX,
                                        double resY, unsigned* outW, unsigned* outH) {
  const double physW = fileW / resX;
  const double physH = fileH / resY;
  // Here the file side that limits the fit is kept and the other grows: 200 x 100 at equal
  // resolutions in a square view becomes 200 x 200.
  if (viewH / physH > viewW / physW) {
    *outW = fileW;
    *outH = static_cast<unsigned>(trunc32(viewH * (fileW * resY / resX) / viewW));
  } else {
    *outH = fileH;
    *outW = static_cast<unsigned>(trunc32(viewW * (fileH * resX / resY) / viewH));
  }
}

}  // namespace veyra::pixel_maths
