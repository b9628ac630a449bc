#include "app/shell/doc_window.h"

#include <QCloseEvent>
#include <QLabel>

#include "app/shell/frame/frame_ids.h"
#include "framework/handler_catch.h"

namespace veyra::app {

QWidget* createDesignView(CVeyraDoc& doc) {
  auto* placeholder = new QLabel(doc.GetTitle());
  placeholder->setAlignment(Qt::AlignCenter);
  placeholder->setMinimumSize(200, 150);
  return placeholder;
}

CDocWindow::CDocWindow(std::unique_ptr<CVeyraDoc> doc) : doc_(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(createDesignView(*doc_));
  doc_->setTitleListener([this] { followTitle(); });
  followTitle();
}

CDocWindow::~CDocWindow() { doc_->setTitleListener({}); }

// The caption carries the modified mark through Qt's "[*]".
void CDocWindow::followTitle() {
  QString title = doc_->GetTitle();
  if (title.endsWith(u'*')) title.chop(1);
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(doc_->IsModified());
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
  VEYRA_HANDLER_CATCH
}

bool CDocWindow::updateCommand(int id, shell::CommandState& state) {
  if (!handlesCommand(id)) return false;
  state.enabled = doc_->pattern() != nullptr;
  return true;
}

void CDocWindow::closeEvent(QCloseEvent* e) {
  if (!doc_->SaveModified()) return e->ignore();
  doc_->OnCloseDocument();
  QMdiSubWindow::closeEvent(e);
}

}  // namespace veyra::app
