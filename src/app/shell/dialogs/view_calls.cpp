#include "app/shell/dialogs/view_calls.h"

#include <QAction>
#include <QPointer>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/main_frame.h"

namespace veyra::app::shelldialogs {

void callViewLater(shell::CVeyraView* view, std::function<void(shell::CVeyraView&)> call) {
  QMetaObject::invokeMethod(
      view,
      [v = QPointer<shell::CVeyraView>(view), call = std::move(call)] {
        if (v) call(*v);
      },
      Qt::QueuedConnection);
}

// A command that no stop of the road handles stays disabled and is not run.
void runCommandLater(shell::CMainFrame* frame, int command) {
  QMetaObject::invokeMethod(
      frame,
      [f = QPointer<shell::CMainFrame>(frame), command] {
        if (!f) return;
        f->updateCommandStates();
        QAction* action = f->commands().action(command);
        if (action->isEnabled()) action->trigger();
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::app::shelldialogs
