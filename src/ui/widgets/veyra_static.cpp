/*
 * Reports hovering by comparing whole-pixel positions: a move to the same pixel is not told again,
 * and leaving resets the position, so the next entry counts as new.
 */
#include "ui/widgets/veyra_static.h"

#include <QMouseEvent>

#include "framework/handler_catch.h"

namespace veyra::widgets {

// Without tracking, Qt sends move events only while a button is held.
CVeyraStatic::CVeyraStatic(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void CVeyraStatic::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (at != last_) {
    last_ = at;
    if (onHovered_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onHovered_(); });
  }
  QLabel::mouseMoveEvent(e);
}

void CVeyraStatic::leaveEvent(QEvent* e) {
  // Told only after the mouse was reported over the label.
  const bool hovered = last_ != QPoint(-1, -1);
  last_ = QPoint(-1, -1);
  if (hovered && onLeft_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onLeft_(); });
  QLabel::leaveEvent(e);
}

}  // namespace veyra::widgets
