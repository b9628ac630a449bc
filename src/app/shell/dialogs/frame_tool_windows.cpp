#include "app/shell/dialogs/frame_tool_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/dialogs/intermediate_colors_dialog.h"
#include "app/shell/dialogs/selection_option_dialog.h"
#include "app/shell/frame/main_frame.h"
#include "app/views/base_view.h"
#include "framework/handler_catch.h"

namespace veyra::app::shelldialogs {

// The selection options are made with the frame, hidden: the views read their values from
// the start, before the window was ever shown.
FrameToolWindows::FrameToolWindows(shell::CMainFrame* frame, shell::CommandTarget* next) : frame_(frame), next_(next) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { makeSelectionOptions(); });
  followsDesigns_ = QObject::connect(frame_->mdiArea(), &QMdiArea::subWindowActivated, frame_, [this] {
    VEYRA_HANDLER_TRY
    followActiveDesign();
    VEYRA_HANDLER_CATCH
  });
}

void FrameToolWindows::makeSelectionOptions() {
  if (selection_) return;
  selection_ = std::make_unique<CSelectionOptionDlg>(frame_);
  selection_->OnInitDialog();
  frame_->setSelectionOptions(selection_.get());
}

// The frame forgets the selection options before they go.
FrameToolWindows::~FrameToolWindows() {
  QObject::disconnect(followsDesigns_);
  frame_->setSelectionOptions(nullptr);
}

// A shown window takes the view now active; with no design window left it closes, as its
// command is greyed then.
void FrameToolWindows::followActiveDesign() {
  if (!selection_ || !selection_->isVisible()) return;
  if (frame_->mdiArea()->subWindowList().isEmpty())
    selection_->hide();
  else
    takeActiveView();
}

void FrameToolWindows::takeActiveView() {
  if (auto* view = dynamic_cast<views::BaseView*>(frame_->GetActiveVeyraView())) {
    selection_->SetResolution(view->state().geometry.resX);
    selection_->Enable(view->quickMaskOn());
    selection_->EnableForTool(view->magicSelectionOn());
  }
}

bool FrameToolWindows::handlesCommand(int id) const {
  return id == kSelectionOptions || id == kIntermediateColors || id == kColorbookIntermediateColors ||
         (next_ && next_->handlesCommand(id));
}

void FrameToolWindows::onCommand(int id) {
  switch (id) {
    case kSelectionOptions: return ShowSelectionOptionDialog();
    case kIntermediateColors: return OnIntermediateColors();
    case kColorbookIntermediateColors: return OnColorbookIntermediateColors();
    default:
      if (next_) next_->onCommand(id);
  }
}

bool FrameToolWindows::updateCommand(int id, shell::CommandState& state) {
  if (id == kSelectionOptions) {
    state.enabled = !frame_->mdiArea()->subWindowList().isEmpty();
    return true;
  }
  if (id == kIntermediateColors || id == kColorbookIntermediateColors) {
    state.enabled = true;
    return true;
  }
  return next_ && next_->updateCommand(id, state);
}

// The window takes the active design view's resolution and its selection states each time.
void FrameToolWindows::ShowSelectionOptionDialog() {
  VEYRA_HANDLER_TRY
  makeSelectionOptions();
  takeActiveView();
  selection_->show();
  VEYRA_HANDLER_CATCH
}

void FrameToolWindows::OnIntermediateColors() {
  if (!intermediate_) {
    intermediate_ = std::make_unique<CIntermediateColorsDialog>(frame_);
    intermediate_->OnInitDialog();
  }
  intermediate_->show();
}

void FrameToolWindows::OnColorbookIntermediateColors() {
  if (!book_) {
    book_ = std::make_unique<CIntermediateColorbookColorsDialog>(frame_);
    book_->OnInitDialog();
  }
  book_->show();
}

}  // namespace veyra::app::shelldialogs
