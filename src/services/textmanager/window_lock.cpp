#include "window_lock_p.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <vector>

namespace veyra::textmanager {

namespace {
struct WindowRecord {
  QPointer<QWidget> window;  // null once the window is gone
  bool enabled;
};

int g_lockCount = 0;
std::vector<WindowRecord> g_records;
std::atomic<int> g_messagesUp{0};

const WindowRecord* firstRecordOf(const QWidget* w) {
  for (const WindowRecord& r : g_records)
    if (r.window == w) return &r;
  return nullptr;
}
}  // namespace

void lockWindows() {
  if (g_lockCount == 0) {
    // Only windows without a parent: a parented window (a dialog, the menus of a menu bar)
    // follows its parent, and disabling it itself would keep it disabled after the parent
    // comes back.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->parentWidget()) continue;
      g_records.push_back({w, w->isEnabled()});
      w->setEnabled(false);
    }
  }
  ++g_lockCount;
}

void unlockWindows() {
  if (g_lockCount == 0) return;
  if (g_lockCount == 1) {
    // Windows opened in the meantime have no record and are left as they are.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (const WindowRecord* r = firstRecordOf(w)) w->setEnabled(r->enabled);
  }
  if (--g_lockCount == 0) g_records.clear();
}

void beginMessage() { g_messagesUp.fetch_add(1); }
void endMessage() { g_messagesUp.fetch_sub(1); }
bool messageShowing() { return g_messagesUp.load() > 0; }

}  // namespace veyra::textmanager
