// What the design views report of their designs: the lock of a running command, a memory
// reorganisation, the entire-model flag, the spectrophotometer and a tool's status hint.
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"

namespace veyra::shell {

bool isStatusMessage(int message) {
  switch (message) {
    case msg::LockIndicator:
    case msg::BusyAnimationOn:
    case msg::BusyAnimationOff:
    case msg::ModelIndicator:
    case msg::SpectroIndicator:
    case msg::UndoListChanged:
    case msg::SetIdleText:
    case msg::SetViewColorInfoEnabled:
    case msg::MoveMinimizedFrames: return true;
    default: return false;
  }
}

void CMainFrame::handleStatusMessage(int message, long long wParam) {
  switch (message) {
    case msg::LockIndicator:
      SetLockIndicator(wParam != 0);
      // The entries that need an unlocked design (paste, copy) follow at once.
      updateCommandStates();
      return;
    case msg::BusyAnimationOn: return SetBusyAnimation(true);
    case msg::BusyAnimationOff: return SetBusyAnimation(false);
    case msg::ModelIndicator: return SetModelIndicator(wParam != 0);
    case msg::SpectroIndicator: return SetSpectroIndicator(wParam != 0);
    // A tool's change by mouse or key starts no command: Undo and Redo (and their keys, which a
    // greyed entry does not take) follow the design's lists here.
    case msg::UndoListChanged: return updateCommandStates();
    case msg::SetIdleText: return OnSetIdleText(int(wParam));
    case msg::SetViewColorInfoEnabled: return OnSetViewColorInfoEnabled(wParam != 0);
    default: return;
  }
}

}  // namespace veyra::shell
