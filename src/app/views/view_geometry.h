#pragma once
// The state and arithmetic that relate a design to the window of a view: zoom, view start
// aligned to file pixels, the conversions between file, view and screen pixels and
// millimetres, the repeats shown and the fit zoom. Plain values, so a worker thread can be
// answered from a copy.
#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/view_enums.h"
#include "funclib/pixel_maths/pixel_grid.h"

namespace veyra::views {

using pixel_maths::SnapToPixelGrid;

inline constexpr double kMinZoom = 0.03125;
inline constexpr double kMaxZoom = 32.0;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct FileRect {
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  bool operator==(const FileRect&) const = default;
};

struct ViewGeometry {
  // Design (file pixels, pixels per millimetre).
  unsigned int fileWidth = 0;
  unsigned int fileHeight = 0;
  unsigned int fileDrop = 0;
  _EDropKind dropKind = DropKind_None;
  double resX = 10.0;
  double resY = 10.0;
  // Zoom; zoomY follows zoomX through the resolutions.
  double zoomX = 1.0;
  double zoomY = 1.0;
  double minZoom = kMinZoom;
  int fileWidthVP = 0;
  int fileHeightVP = 0;
  _EZoomMode zoomMode = ZoomMode_Repeat;
  // View start (view pixels) and client size (device pixels).
  int viewStartX = 0;
  int viewStartY = 0;
  int viewWidth = 0;
  int viewHeight = 0;
  int rulerOffsetY = 0;

  void setZoom(double zoom);
  // Recomputes the design size in view pixels after the design or the zoom changed.
  void updateFileSizeVP();
  void setViewStartX(int x);
  void setViewStartY(int y);

  double effectiveZoomX() const;
  double effectiveZoomY() const;
  double repeatsX() const;
  double repeatsY() const;
  double repeatsInView() const;
  // What the zoom boxes show: the repeats in view in repeat mode, else the zoom.
  double displayValue() const;
  // The zoom at which n repeats fit into the client area.
  double fitZoom(double repeats) const;

  Point fileToView(int fx, int fy, bool wrap) const;
  Point fileToScreen(int fx, int fy, bool wrap) const;
  Point viewToFile(int vx, int vy, bool wrap) const;
  Point viewCenterFP() const;
  FileRect viewRectFP() const;
  // Millimetres of a client position (client Y downward).
  double clientToMMX(int cx) const;
  double clientToMMY(int cy) const;
  // Whether the file box (corners in any order, an empty side counting as one pixel) meets
  // the client area.
  bool fileBoxVisible(int x1, int y1, int x2, int y2) const;
};

}  // namespace veyra::views
