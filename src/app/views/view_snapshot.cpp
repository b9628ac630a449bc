/*
 * Answers questions about a view from the stored geometry, grid and snap flag, which these const
 * methods read and never change. The getters and conversions check their output pointers first and
 * assign afterwards, so a missing one is reported before a result is written. Grid snapping goes
 * through snapToAxis, one axis at a time, and edits the caller's position in place.
 * IsObjectVisible alone calls out to other objects, asking the polygon for its border before it
 * tests the box against the geometry.
 */
#include "view_snapshot.h"

#include "framework/interfaces/coord.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::views {

void ViewSnapshot::GetRepeats(double* x, double* y) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  *x = geometry.repeatsX();
  *y = geometry.repeatsY();
}

void ViewSnapshot::GetViewSize(int* width, int* height) const {
  VEYRA_REQUIRE_OUT(width);
  VEYRA_REQUIRE_OUT(height);
  *width = geometry.viewWidth;
  *height = geometry.viewHeight;
}

void ViewSnapshot::GetViewStart(int* x, int* y) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  *x = geometry.viewStartX;
  *y = geometry.viewStartY;
}

void ViewSnapshot::GetZoom(double* x, double* y) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  *x = geometry.zoomX;
  *y = geometry.zoomY;
}

void ViewSnapshot::GetZoomMode(_EZoomMode* mode) const {
  VEYRA_REQUIRE_OUT(mode);
  *mode = geometry.zoomMode;
}

void ViewSnapshot::GetViewCenterPos(int* x, int* y) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  const Point p = geometry.viewCenterFP();
  *x = p.x;
  *y = p.y;
}

void ViewSnapshot::FPToSP(int fx, int fy, int* sx, int* sy, char wrap) const {
  VEYRA_REQUIRE_OUT(sx);
  VEYRA_REQUIRE_OUT(sy);
  const Point p = geometry.fileToScreen(fx, fy, wrap != 0);
  *sx = p.x;
  *sy = p.y;
}

void ViewSnapshot::FPToVP(int fx, int fy, int* vx, int* vy, char wrap) const {
  VEYRA_REQUIRE_OUT(vx);
  VEYRA_REQUIRE_OUT(vy);
  const Point p = geometry.fileToView(fx, fy, wrap != 0);
  *vx = p.x;
  *vy = p.y;
}

void ViewSnapshot::GetViewRectFP(int* x, int* y, unsigned int* width, unsigned int* height) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(width);
  VEYRA_REQUIRE_OUT(height);
  const FileRect r = geometry.viewRectFP();
  *x = r.x;
  *y = r.y;
  *width = r.width;
  *height = r.height;
}

void ViewSnapshot::GetSnappedToGridPosition(int* x, int* y) const {
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  // Both parameters are input and output: the caller passes the position in, and it stays as it
  // was while snapping is off.
  if (!snapToGrid) return;
  // A tolerance of -1 stands for any distance here, where snapInput passes a real limit.
  snapToAxis(grid.x, x, -1);
  snapToAxis(grid.y, y, -1);
}

void ViewSnapshot::snapInput(Point* file, Point* inRepeat) const {
  if (!snapToGrid || (grid.x.empty() && grid.y.empty())) return;
  const int tolerance = snapTolerance(geometry.zoomX);
  // snapToAxis moves the file coordinate and returns the shift, which keeps both positions in
  // step: if x goes from 103 to 100, a position of 40 in the repeat becomes 37.
  inRepeat->x += snapToAxis(grid.x, &file->x, tolerance);
  inRepeat->y += snapToAxis(grid.y, &file->y, tolerance);
}

void ViewSnapshot::IsSnapToGridEnabled(char* enabled) const {
  VEYRA_REQUIRE_OUT(enabled);
  *enabled = snapToGrid ? 1 : 0;
}

char ViewSnapshot::IsObjectVisible(ICoordPolygon* polygon) const {
  VEYRA_REQUIRE_IN(polygon);
  HRESULT hr = S_OK;
  // The two pairs only receive the border's corners; ComPtr releases them on the throwing paths
  // too.
  const ComPtr<ICoordPair> lowerLeft = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  if (!lowerLeft) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  const ComPtr<ICoordPair> upperRight = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  if (!upperRight) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  hr = polygon->CalcBorder(lowerLeft.Get(), upperRight.Get(), PolygonBorder_Surround, 0, 0);
  if (FAILED(hr)) MakeException(hr, polygon, VEYRA_SOURCE_FILE, __LINE__);
  // The corners are needed in file pixels, the unit that fileBoxVisible compares in.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (FAILED(hr = lowerLeft->GetFP(&x1, &y1))) MakeException(hr, lowerLeft.Get(), VEYRA_SOURCE_FILE, __LINE__);
  if (FAILED(hr = upperRight->GetFP(&x2, &y2))) MakeException(hr, upperRight.Get(), VEYRA_SOURCE_FILE, __LINE__);
  return geometry.fileBoxVisible(x1, y1, x2, y2) ? 1 : 0;
}

}  // namespace veyra::views
