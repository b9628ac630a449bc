/*
 * Watches a left press that began in the box and tells the handler when the pointer goes outside
 * with the button still down. While the list is closed the box's own leave event shows this; once
 * the list is up, an event filter on the list's window follows the moves instead. Both paths meet
 * in left(), which shares pressed_ and outside_ with them.
 */
#include "ui/widgets/veyra_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>

#include "framework/handler_catch.h"

namespace veyra::widgets {

void CVeyraComboBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    pressed_ = true;
    outside_ = false;
  }
  if (e->button() == Qt::RightButton && onRightClick_) {
    const QPoint global = e->globalPosition().toPoint();
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onRightClick_(global); });
  }
  QComboBox::mousePressEvent(e);
}

void CVeyraComboBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = false;
  QComboBox::mouseReleaseEvent(e);
}

void CVeyraComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget* list = view() ? view()->window() : nullptr;
  // The list's window may be replaced; list_ turns null when the old one is destroyed, so a new
  // one gets its filter.
  if (list && list != this->window() && list != list_) {
    list->installEventFilter(this);
    list_ = list;
  }
}

void CVeyraComboBox::hidePopup() {
  // The release that ends the press goes to the list.
  pressed_ = false;
  QComboBox::hidePopup();
}

void CVeyraComboBox::left() {
  // One call per exit: outside_ blocks repeats until the pointer returns or a new press begins.
  if (!pressed_ || outside_) return;
  outside_ = true;
  if (onLeftPressed_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onLeftPressed_(); });
}

void CVeyraComboBox::leaveEvent(QEvent* e) {
  // The box's own list opening under the pointer is no leaving: its moves tell.
  if (!(view() && view()->isVisible())) left();
  QComboBox::leaveEvent(e);
}

bool CVeyraComboBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == list_ && e->type() == QEvent::MouseMove && pressed_) {
    auto* move = static_cast<QMouseEvent*>(e);
    // The move belongs to the list's window, so its point goes through screen coordinates into the
    // box's own.
    const bool inside = rect().contains(mapFromGlobal(move->globalPosition().toPoint()));
    if ((move->buttons() & Qt::LeftButton) && !inside) left();
    if (inside) outside_ = false;
  }
  return QComboBox::eventFilter(watched, e);
}

}  // namespace veyra::widgets
