// Shortcuts act on the entries' states of the moment they are pressed: the states change
// with the design's lists and locks between the times the frame runs its update rules (a
// command that ends, an undo), so a key first brings them up to date, as an accelerator
// asks its command's update handler before it runs the command.
#include <QKeyEvent>
#include <QWidget>

#include "framework/handler_catch.h"
#include "main_frame.h"

namespace veyra::shell {
namespace {

// Keys that may be a shortcut: with Ctrl or Alt, or a function key.
bool maybeShortcut(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
  return key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
}

}  // namespace

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && maybeShortcut(static_cast<const QKeyEvent&>(*e)))
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { updateCommandStates(); });
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace veyra::shell
