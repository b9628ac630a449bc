/*
 * Converts between design pixels, zoomed view pixels, client pixels and millimetres, and works out
 * the zoom that fits a number of repeats. setZoom() derives the Y zoom and the design's size in
 * view pixels; the view starts are snapped with both, so the zoom has to be set before the starts.
 * View Y counts upward from the bottom, while the client Y taken by clientToMMY() counts downward.
 */
#include "view_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "funclib/pixel_maths/position.h"

namespace veyra::views {
namespace {

// Truncates toward zero and saturates, because converting a double beyond the int range is
// undefined: 3e9 becomes 2147483647.
int toInt(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(v), lo, hi));
}

struct Repeat {
  unsigned int drop;
  _EDropKind kind;
};
// Both directions of conversion take their drop from here, so they work with the same amount and
// kind.
Repeat repeatOf(const ViewGeometry& g) {
  const pixel_maths::ShownDrop shown = pixel_maths::shownDrop(g.dropKind, g.fileDrop);
  return {static_cast<unsigned int>(shown.drop), shown.kind};
}

}  // namespace

void ViewGeometry::updateFileSizeVP() {
  fileWidthVP = toInt(static_cast<double>(fileWidth) * zoomX);
  fileHeightVP = toInt(static_cast<double>(fileHeight) * zoomY);
}

void ViewGeometry::setZoom(double zoom) {
  zoomX = zoom;
  // Keeps a millimetre equally long on both axes: with 10 and 20 pixels per millimetre, zoom 1
  // gives a Y zoom of 0.5, so 10 view pixels each way.
  zoomY = zoom * resX / resY;
  updateFileSizeVP();
}

void ViewGeometry::setViewStartX(int x) { viewStartX = SnapToPixelGrid(x, fileWidthVP, zoomX); }

void ViewGeometry::setViewStartY(int y) {
  viewStartY = SnapToPixelGrid(y, fileHeightVP, zoomY);
  rulerOffsetY = 0;
}

// Reflects the truncated size: 1001 pixels at zoom 0.5 are 500 view pixels, an effective zoom of
// about 0.4995.
double ViewGeometry::effectiveZoomX() const { return fileWidth ? double(fileWidthVP) / fileWidth : zoomX; }
double ViewGeometry::effectiveZoomY() const { return fileHeight ? double(fileHeightVP) / fileHeight : zoomY; }

// Repeats that fit at zoom 1 in X units: the height term turns the client height into
// design pixels of X (Y zoom = X zoom times ResX / ResY).
static double fitTerm(const ViewGeometry& g) {
  // Divides by the design size, so callers rule out an empty design first.
  return std::min(double(g.viewWidth) / g.fileWidth, g.viewHeight * g.resY / (double(g.fileHeight) * g.resX));
}

double ViewGeometry::repeatsX() const {
  if (!fileWidth || !fileHeight) return 1.0;
  return fitTerm(*this) / zoomX;
}

double ViewGeometry::repeatsY() const {
  if (!fileWidth || !fileHeight) return 1.0;
  return fitTerm(*this) / zoomY;
}

double ViewGeometry::repeatsInView() const {
  if (fileWidthVP <= 0 || fileHeightVP <= 0) return 1.0;
  return std::min(double(viewWidth) / fileWidthVP, double(viewHeight) / fileHeightVP);
}

// The repeats the zoom fits, not those the truncated view pixels hold: three repeats typed into
// the zoom box showed 301 %.
double ViewGeometry::displayValue() const { return zoomMode == ZoomMode_Repeat ? repeatsX() : zoomX; }

double ViewGeometry::fitZoom(double repeats) const {
  if (!fileWidth || !fileHeight || !(repeats > 0)) return 1.0;
  const double a = double(viewWidth) / fileWidth;
  const double b = viewHeight * resY / (double(fileHeight) * resX);
  double z = std::min(a, b) / repeats;
  // If a side would truncate to 0 view pixels, the zoom that leaves both sides at least one is
  // taken, past minZoom. A design of 10000 x 10 in a 100 x 100 client at equal resolutions would
  // get 0.01, which makes the height 0.1; the result is 0.1 instead.
  if (std::trunc(fileWidth * z) == 0 || std::trunc(z * resX * fileHeight / resY) == 0)
    return std::min(std::max(1.0 / fileWidth, resY / (double(fileHeight) * resX)), kMaxZoom);
  return std::max(std::min(z, kMaxZoom), minZoom);
}

Point ViewGeometry::fileToView(int fx, int fy, bool wrap) const {
  const Repeat r = repeatOf(*this);
  Point v;
  pixel_maths::FPToVP(fx, fy, &v.x, &v.y, fileWidth, fileHeight, r.drop, r.kind, zoomX, zoomY, wrap);
  return v;
}

Point ViewGeometry::fileToScreen(int fx, int fy, bool wrap) const {
  const Point v = fileToView(fx, fy, wrap);
  return {v.x - viewStartX, v.y - viewStartY};
}

Point ViewGeometry::viewToFile(int vx, int vy, bool wrap) const {
  const Repeat r = repeatOf(*this);
  Point f;
  pixel_maths::VPToFP(vx, vy, &f.x, &f.y, fileWidth, fileHeight, r.drop, r.kind, zoomX, zoomY, wrap);
  return f;
}

Point ViewGeometry::viewCenterFP() const {
  return viewToFile(viewStartX + viewWidth / 2, viewStartY + viewHeight / 2, false);
}

FileRect ViewGeometry::viewRectFP() const {
  const Point p1 = viewToFile(viewStartX, viewStartY, false);
  const Point p2 = viewToFile(viewStartX + viewWidth, viewStartY + viewHeight, false);
  // Both corners belong to the rectangle, hence the + 1: 100 to 299 is a width of 200.
  return {p1.x, p1.y, static_cast<unsigned int>(p2.x - p1.x + 1), static_cast<unsigned int>(p2.y - p1.y + 1)};
}

double ViewGeometry::clientToMMX(int cx) const { return (viewStartX + cx) / (resX * zoomX); }
double ViewGeometry::clientToMMY(int cy) const { return (viewStartY + viewHeight - 1 - cy) / (zoomY * resY); }

bool ViewGeometry::fileBoxVisible(int x1, int y1, int x2, int y2) const {
  const Point a = fileToScreen(x1, y1, false);
  const Point b = fileToScreen(x2, y2, false);
  const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
  const int right = std::max({a.x, b.x, left + 1}), top = std::max({a.y, b.y, bottom + 1});
  // Edges are half-open: a box whose right edge is 0 lies just outside the client area.
  return left < viewWidth && right > 0 && bottom < viewHeight && top > 0;
}

}  // namespace veyra::views
