// Pane 0's texts: the idle text a selection tool sets in place of the standard one, texts
// that views and dialogs send, and the selection options' forwarding.
#include <QStatusBar>
#include <QStatusTipEvent>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/selection_options.h"

namespace veyra::shell {

void CMainFrame::OnSetIdleText(int id) {
  idleText_ = id;
  if (id != kNoIdleText)
    statusBar()->showMessage(textOf(id));
  else
    statusBar()->clearMessage();
}

void CMainFrame::OnSetStatusText(const QString& text, bool idleInstead) {
  if (idleInstead && idleText_ != kNoIdleText)
    statusBar()->showMessage(textOf(idleText_));
  else
    statusBar()->showMessage(text);
}

// An empty status tip (the pointer left an entry, a menu closed) shows the idle text.
bool CMainFrame::showIdleForEmptyTip(QEvent* e) {
  if (e->type() != QEvent::StatusTip || idleText_ == kNoIdleText) return false;
  if (!static_cast<QStatusTipEvent*>(e)->tip().isEmpty()) return false;
  statusBar()->showMessage(textOf(idleText_));
  return true;
}

// A selection tool shows its idle text while it is active, and the selection options its
// tool controls.
void CMainFrame::EnableSelectionOptionsForTool(bool enable) {
  if (idleText_ == kSelectionIdleText && !enable)
    OnSetIdleText(kNoIdleText);
  else if (idleText_ != kSelectionIdleText && enable)
    OnSetIdleText(kSelectionIdleText);
  if (selectionOptions_) selectionOptions_->EnableForTool(enable);
}

void CMainFrame::ShowSelectionOptionDialog() { router_.execute(cmd::SelectionOptions); }

}  // namespace veyra::shell
