#pragma once
// The image view's cursors: the kinds it sets, the resource images behind them with their
// hotspots in one table, the border zones of auto-scrolling and the cursor of a tool type.
#include <QCursor>
#include <QPoint>

namespace veyra::views {

// The kinds of SetViewCursor; 7 (inside the client area, no border zone) changes nothing.
enum ViewCursorKind : int {
  Cursor_CtrlHeld = 0,
  Cursor_Pan = 1,
  Cursor_ZoomRectangle = 2,
  Cursor_Custom = 3,
  Cursor_EyeDropper = 4,
  Cursor_Tool = 5,
  Cursor_Wait = 6,
  Cursor_NoZone = 7,
  Cursor_ScrollUpLeft = 8,
  Cursor_ScrollDownLeft = 9,
  Cursor_ScrollUpRight = 10,
  Cursor_ScrollDownRight = 11,
  Cursor_ScrollLeft = 12,
  Cursor_ScrollUp = 13,
  Cursor_ScrollRight = 14,
  Cursor_ScrollDown = 15,
  Cursor_ZoomIn = 16,
  Cursor_ZoomOut = 17,
};

// Width of the border in which the mouse scrolls the view.
inline constexpr int kAutoScrollBorder = 18;

// The cursor resource of a kind that has an image of its own, else 0.
int cursorResourceOfKind(int kind);
// The selection-mode cursor of the tool cursor (modes 0 to 3, with or without magic
// selection), else 0.
int selectionCursorResource(int mode, bool magic);
// The cursor of a resource id from the table; the arrow for an id without an image.
QCursor resourceCursor(int resourceId);
// The hotspot of a resource cursor (image pixels), (0, 0) for an id without an image.
QPoint resourceCursorHotspot(int resourceId);
// The cursor of the tool-cursor type (_ECursorType 0 to 4).
QCursor toolTypeCursor(int type);

// The border zone of a client point in a view of w x h pixels: 8 to 15 as the cursor kinds
// of the directions, 7 inside.
int borderZoneOf(QPoint p, int w, int h);

}  // namespace veyra::views
