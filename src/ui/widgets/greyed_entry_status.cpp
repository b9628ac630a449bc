#include "ui/widgets/greyed_entry_status.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

namespace veyra::widgets {

void GreyedEntryStatus::watch(QMenu* menu, QWidget* frame) { new GreyedEntryStatus(menu, frame); }

GreyedEntryStatus::GreyedEntryStatus(QMenu* menu, QWidget* frame) : QObject(menu), frame_(frame) {
  menu->installEventFilter(this);
}

bool GreyedEntryStatus::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = static_cast<QMenu*>(watched);
  switch (event->type()) {
    case QEvent::MouseMove: {
      QAction* entry = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      show(entry && !entry->isEnabled() && !entry->isSeparator() && !entry->statusTip().isEmpty() ? entry : nullptr);
      break;
    }
    case QEvent::Leave:
    case QEvent::Hide: show(nullptr); break;
    default: break;
  }
  return false;
}

// An enabled entry shows its own text through Qt; only a change from or to a greyed entry's
// text is sent, after the menu handled the move (it clears the text of the enabled entry the
// pointer left, which would otherwise replace the greyed entry's).
void GreyedEntryStatus::show(QAction* entry) {
  if (entry == shown_ || !frame_) return;
  const bool hadText = shown_ != nullptr;
  shown_ = entry;
  if (!entry && !hadText) return;
  QMetaObject::invokeMethod(
      this,
      [this, entry = QPointer<QAction>(entry), greyed = entry != nullptr] {
        if (!frame_ || shown_ != entry || (greyed && !entry)) return;
        QStatusTipEvent tip(entry ? entry->statusTip() : QString());
        QCoreApplication::sendEvent(frame_, &tip);
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::widgets
