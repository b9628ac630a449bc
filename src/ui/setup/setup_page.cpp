#include "setup_page.h"

#include <QKeyEvent>

#include "framework/handler_catch.h"
#include "ui/dialogs/help_context.h"

namespace veyra::setup {

bool CSetupPage::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, helpContext())) return true;
  return QWidget::event(e);
}

void shownOnPage(const char* file, int line, const std::function<void()>& body) { handlerGuard(file, line, body); }

}  // namespace veyra::setup
