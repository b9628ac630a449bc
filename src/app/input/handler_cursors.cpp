/*
 * Sets the cursor on the window behind a view. The show functions differ in where their QCursor
 * comes from and end in showOn, which asks the view for its window on each call.
 */
#include "app/input/handler_cursors.h"

#include <QCursor>
#include <QWidget>

#include "app/views/view_cursors.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "settings/managers/cursor_manager.h"

namespace veyra::input {
namespace {

void showOn(IVeyraView* view, const QCursor& cursor) {
  // A null view is ignored, so callers need no check of their own.
  if (!view) return;
  QWidget* window = nullptr;
  VEYRA_CHECK(view->GetHwnd(&window), view);
  if (window) window->setCursor(cursor);
}

}  // namespace

void showResourceCursor(IVeyraView* view, int resourceId) { showOn(view, views::resourceCursor(resourceId)); }

void showSystemCursor(IVeyraView* view, Qt::CursorShape shape) { showOn(view, QCursor(shape)); }

void showCursorOfType(IVeyraView* view, _ECursorType type) { showOn(view, views::toolTypeCursor(type)); }

_ECursorType currentCursorType() {
  try {
    return GCursorManager::Instance()->GetCursorType();
  } catch (...) {
    return CursorType_Arrow;  // settings that cannot be read: the plain look
  }
}

}  // namespace veyra::input
