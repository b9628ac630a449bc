#include "app/shell/doc_template.h"

#include <QMdiArea>

#include "app/shell/doc_window.h"
#include "app/shell/frame/frame_ids.h"
#include "framework/handler_catch.h"
#include "ui/dialogs/file_checks.h"

namespace veyra::app {

CDocTemplate::CDocTemplate(QMdiArea* area, DocumentHooks hooks) : area_(area), hooks_(std::move(hooks)) {}

CDocWindow* CDocTemplate::show(CDocWindow* window) {
  area_->addSubWindow(window);
  window->show();
  area_->setActiveSubWindow(window);
  return window;
}

CDocWindow* CDocTemplate::OpenNewDocument() {
  auto doc = std::make_unique<CVeyraDoc>(hooks_);
  if (!doc->OnNewDocument()) return nullptr;
  return show(new CDocWindow(std::move(doc)));
}

CDocWindow* CDocTemplate::findDocument(const QString& path) const {
  for (QMdiSubWindow* w : area_->subWindowList())
    if (auto* window = dynamic_cast<CDocWindow*>(w))
      if (dialogs::samePath(window->document().GetPathName(), path)) return window;
  return nullptr;
}

CDocWindow* CDocTemplate::OpenDocumentFile(const QString& path) {
  if (CDocWindow* open = findDocument(path)) {
    area_->setActiveSubWindow(open);
    return open;
  }
  auto doc = std::make_unique<CVeyraDoc>(hooks_);
  if (!doc->OnOpenDocument(path)) return nullptr;
  return show(new CDocWindow(std::move(doc)));
}

bool CDocTemplate::handlesCommand(int id) const { return id == shell::cmd::FileNew || id == shell::cmd::FileOpen; }

void CDocTemplate::onCommand(int id) {
  VEYRA_HANDLER_TRY
  if (id == shell::cmd::FileNew) {
    OpenNewDocument();
  } else if (id == shell::cmd::FileOpen) {
    const QString path = hooks_.openName ? hooks_.openName() : QString();
    if (!path.isEmpty()) OpenDocumentFile(path);
  }
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::app
