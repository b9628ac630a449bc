#pragma once
// How the tool windows tell a design view: a call queued on the user-interface thread (the
// window's click returns first), dropped when the view is gone by then.
#include <functional>

namespace veyra::shell {
class CMainFrame;
class CVeyraView;
}  // namespace veyra::shell

namespace veyra::app::shelldialogs {

void callViewLater(shell::CVeyraView* view, std::function<void(shell::CVeyraView&)> call);
// The command goes the road of commands from the active view on, as a menu entry would.
void runCommandLater(shell::CMainFrame* frame, int command);

}  // namespace veyra::app::shelldialogs
