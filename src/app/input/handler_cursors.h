#pragma once
// The cursors of the input handlers: the drag-state cursors by resource number, from the
// view's one cursor table, and the cursor of each kind of the cursor settings. A cursor is
// set on the view whose event is being handled, never for the whole program.
#include <Qt>

#include "framework/interfaces/general_settings.h"

struct IVeyraView;

namespace veyra::input {

// Resource numbers of the drag-state cursors.
inline constexpr int kPolygonGrabCursor = 10014;
inline constexpr int kMoveCursor = 10015;
inline constexpr int kRotateCursor = 10024;
inline constexpr int kMeasureGrabCursor = 10025;
inline constexpr int kMeasureNormalCursor = 10026;

// Shows the cursor of a resource number on the view's window; a view without a window
// changes nothing. Throws CVeyraException with the view's record when it cannot tell its
// window.
void showResourceCursor(IVeyraView* view, int resourceId);
// Shows one of the window system's own cursors (sizes, four-way, cross) on the view's window.
void showSystemCursor(IVeyraView* view, Qt::CursorShape shape);
// Shows the cursor of a kind of the cursor settings as the view shows its tool cursor.
void showCursorOfType(IVeyraView* view, _ECursorType type);
// The current kind of the cursor settings; the arrow when they cannot be read.
_ECursorType currentCursorType();

}  // namespace veyra::input
