#pragma once
// The repeat instances that an area of a view shows, for the objects that draw once per
// repeat: the display stage calls them at each cell this walk names.
#include <functional>

#include "framework/interfaces/drop_kind.h"
#include "platform/unknown.h"

namespace veyra::rendering {

struct RepeatGeometry {
  double repeatWidth = 0, repeatHeight = 0;  // the repeat on screen: file size x zoom
  double zoomX = 1, zoomY = 1;
  unsigned int designWidth = 0, designHeight = 0;  // design pixels, for the drop's modulo
  double dropMm = 0, resX = 1, resY = 1;
  _EDropKind dropKind = DropKind_None;
};

// The vertical offset of column c in design pixels (side drop: modulo the design height,
// head drop: modulo the design width; both applied vertically).
int dropOfColumn(const RepeatGeometry& g, int c);

// Calls cell(x, y, width, height) for every repeat instance that meets the area (x, y, w, h)
// of the view (view-bitmap coordinates; the view start is the zoomed design position of
// (0, 0)); the first failure ends the walk and is returned. The repeat must be at least one
// view pixel each way and the design size known.
HRESULT eachRepeatCell(const RepeatGeometry& g, int x, int y, int w, int h, int viewStartX, int viewStartY,
                       const std::function<HRESULT(int, int, int, int)>& cell);

}  // namespace veyra::rendering
