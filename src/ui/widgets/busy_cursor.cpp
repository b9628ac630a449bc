// While this library is loaded, the long steps of the lower layers (a database compaction)
// show the wait cursor on the user-interface thread.
#include <QCoreApplication>
#include <QThread>
#include <memory>

#include "platform/busy_hook.h"
#include "wait_cursor.h"

namespace {

const bool g_busyIndicatorInstalled = [] {
  veyra::setBusyIndicator([]() -> std::shared_ptr<void> {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    return std::make_shared<veyra::widgets::WaitCursor>();
  });
  return true;
}();

}  // namespace
