// Files dropped on the main window open as File Open opens them, one after the other once the
// drop is taken (the drag's source is answered at once, not after the opens).
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/veyra_app_class.h"
#include "services/service_registry/process_values.h"

namespace veyra::shell {
namespace {

QStringList localFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  return files;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
  if (!localFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* e) {
  if (!localFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
  const QStringList files = localFiles(e->mimeData());
  if (files.isEmpty()) return;
  e->acceptProposedAction();
  QMetaObject::invokeMethod(
      this,
      [files] {
        for (const QString& file : files)
          if (CVeyraAppItf* app = DllGetVeyraAppItf()) app->OpenDocument(file);  // tells its own failure
      },
      Qt::QueuedConnection);
}

}  // namespace veyra::shell
