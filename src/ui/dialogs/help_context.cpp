#include "help_context.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QUrl>

#include "platform/log_hook.h"

namespace veyra::dialogs {

bool openHelpContext(int context) {
  const QString page =
      QStandardPaths::locate(QStandardPaths::AppDataLocation, QStringLiteral("help/%1.html").arg(context));
  if (page.isEmpty()) {
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: No help is installed for help context %1.").arg(context));
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

bool handleHelpKey(QEvent* e, int context) {
  if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
  openHelpContext(context);
  return true;
}

}  // namespace veyra::dialogs
