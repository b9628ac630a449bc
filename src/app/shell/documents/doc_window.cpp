#include "app/shell/documents/doc_window.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QToolTip>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/dialogs/magnifier_dialog.h"
#include "app/shell/dialogs/multi_colorway_dialog.h"
#include "framework/interfaces/veyra_view.h"

#include "app/shell/frame/frame_ids.h"
#include "app/shell/jobs/termination_signal.h"
#include "framework/handler_catch.h"
#include "platform/log_hook.h"

namespace veyra::app {

DesignView* createDesignView(CVeyraDoc& doc) { return new DesignView(doc.pattern()); }

CDocWindow::CDocWindow(std::unique_ptr<CVeyraDoc> doc) : doc_(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  frame_ = new CChildFrame(createDesignView(*doc_));
  frame_->view()->setDocumentPathHandler([this](const QString& path) {
    doc_->SetPathName(path);
    followTitle();
  });
  frame_->view()->setIdentityHandler([this] { doc_->LoadProjectIdentification(); });
  setWidget(frame_);
  doc_->setTitleListener([this] { followTitle(); });
  followTitle();
}

// The view goes after the document: it calls it no more.
CDocWindow::~CDocWindow() {
  doc_->setTitleListener({});
  if (DesignView* view = frame_ ? frame_->view() : nullptr) {
    view->setIdentityHandler({});
    view->setDocumentPathHandler({});
  }
}

// The caption carries the modified mark through Qt's "[*]".
void CDocWindow::followTitle() {
  QString title = doc_->GetTitle();
  if (title.endsWith(u'*')) title.chop(1);
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(doc_->IsModified());
  // The design's tool windows name it too.
  VEYRA_HANDLER_TRY
  shelldialogs::CMultiColorwayDialog::UpdateTitlesFor(doc_->pattern());
  if (frame_ && frame_->view() && frame_->view()->magnifier()) frame_->view()->magnifier()->UpdateTitle();
  VEYRA_HANDLER_CATCH
}

bool CDocWindow::handlesCommand(int id) const {
  switch (id) {
    case shell::cmd::FileSave:
    case shell::cmd::FileSaveAs:
    case shell::cmd::FileSaveAs3_00:
    case shell::cmd::FileClose: return true;
    default: return false;
  }
}

void CDocWindow::onCommand(int id) {
  VEYRA_HANDLER_TRY
  switch (id) {
    case shell::cmd::FileSave: doc_->DoFileSave(); break;
    case shell::cmd::FileSaveAs: doc_->OnFileSaveAs(); break;
    case shell::cmd::FileSaveAs3_00: doc_->OnFileSaveAs_3_00(); break;
    case shell::cmd::FileClose: close(); return;
    default: return;
  }
  followTitle();
  // A save under another name renames the design: its docked bars name it too.
  if (frame_ && frame_->view() && frame_->view()->pattern()) frame_->UpdateCaptions();
  VEYRA_HANDLER_CATCH
}

bool CDocWindow::updateCommand(int id, shell::CommandState& state) {
  if (!handlesCommand(id)) return false;
  state.enabled = doc_->pattern() != nullptr;
  return true;
}

// After SIGTERM or SIGINT nobody is there to answer: the window closes without asking, its
// design left as it is on disk, and the log names a design whose changes are lost.
bool CDocWindow::queryClose() {
  if (const int signal = terminationSignal(); signal != 0) {
    if (doc_->IsModified())
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: Ended by signal %1: the unsaved changes of the design %2 are lost; its file "
                               "is left as it was.")
                    .arg(signal)
                    .arg(doc_->GetPathName().isEmpty() ? doc_->GetTitle() : doc_->GetPathName()));
    return true;
  }
  return frame_->view()->QueryClose() && doc_->SaveModified();
}

void CDocWindow::closeEvent(QCloseEvent* e) {
  const bool agreed = std::exchange(agreed_, false);
  if (!agreed && !queryClose()) return e->ignore();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame_->view()->EndCommandsOfView(); });
  frame_->view()->SetRenderPipeline(nullptr);  // a failure changes nothing here
  frame_->DestroyWindow();
  doc_->OnCloseDocument();
  QMdiSubWindow::closeEvent(e);
}

// Above the child frame (the title bar) the tooltip tells the design's size and file size.
bool CDocWindow::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    if (widget() && help->pos().y() < widget()->geometry().top()) {
      frame_->UpdateLayoutIfDirty();
      frame_->UpdateCaptions();
      if (frame_->captionTip().isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), frame_->captionTip(), this);
      return true;
    }
  }
  return QMdiSubWindow::event(e);
}

}  // namespace veyra::app
