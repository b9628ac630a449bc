#pragma once
// The geometry, grid and snapping of a view as one value: the view keeps it live on its
// UI thread, and its identity keeps a copy to answer workers with. Both answer the view
// interface's getters and conversions through the same functions below, which throw
// CVeyraException (error 7) for a missing output.
#include "app/views/grid_lines.h"
#include "app/views/view_geometry.h"

struct ICoordPolygon;

namespace veyra::views {

struct ViewSnapshot {
  ViewGeometry geometry;
  Grid grid;
  bool snapToGrid = false;

  void GetRepeats(double* x, double* y) const;
  void GetViewSize(int* width, int* height) const;
  void GetViewStart(int* x, int* y) const;
  void GetZoom(double* x, double* y) const;
  void GetZoomMode(_EZoomMode* mode) const;
  void GetViewCenterPos(int* x, int* y) const;
  void FPToSP(int fx, int fy, int* sx, int* sy, char wrap) const;
  void FPToVP(int fx, int fy, int* vx, int* vy, char wrap) const;
  void GetViewRectFP(int* x, int* y, unsigned int* width, unsigned int* height) const;
  // Onto the nearest grid line of each direction, at any distance, while snapping is on.
  void GetSnappedToGridPosition(int* x, int* y) const;
  void IsSnapToGridEnabled(char* enabled) const;
  // Input positions: each coordinate onto the nearest grid line within the snap tolerance
  // while snapping is on; the position in the repeat moves by as much.
  void snapInput(Point* file, Point* inRepeat) const;
  // Whether the polygon's bounding box meets the client area; failures are thrown.
  char IsObjectVisible(ICoordPolygon* polygon) const;
};

}  // namespace veyra::views
