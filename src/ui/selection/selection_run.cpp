/*
 * Runs a modal dialog while the process counts as busy and its other windows are blocked. Two
 * scope objects do the bookkeeping, so it is undone even when the dialog throws. The busy count
 * and the test driver are shared by the whole process.
 */
#include "ui/selection/selection_run.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <exception>
#include <vector>

#include "services/textmanager/ui_thread.h"

namespace veyra::selection {
namespace {

// A count and not a flag, so an inner run that ends does not clear the busy state of an outer one.
std::atomic<int> g_busy{0};
DialogDriver g_driver;

bool isAncestorOf(const QWidget* w, const QWidget* dialog) {
  for (const QWidget* p = dialog->parentWidget(); p; p = p->parentWidget())
    if (p == w) return true;
  return false;
}

// The windows disabled for one run, enabled again afterwards.
class DisabledWindows {
 public:
  explicit DisabledWindows(const QDialog& dialog) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // A window already disabled is left out, or the destructor would enable something another
      // part had disabled.
      if (w == &dialog || w->parentWidget() || !w->isEnabled() || isAncestorOf(w, &dialog)) continue;
      w->setEnabled(false);
      windows_.emplace_back(w);
    }
  }
  ~DisabledWindows() {
    for (const QPointer<QWidget>& w : windows_)
      if (w) w->setEnabled(true);
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

 private:
  // Guarded pointers, since a window may be deleted while the dialog runs; it then reads as null
  // and is skipped.
  std::vector<QPointer<QWidget>> windows_;
};

struct Busy {
  Busy() { g_busy.fetch_add(1); }
  ~Busy() { g_busy.fetch_sub(1); }
};

}  // namespace

bool selectionBusy() { return g_busy.load() != 0 || !textmanager::haveWindowSystem(); }

void onUiThread(const std::function<void()>& work) {
  // Carries an exception across the thread change; the captures by reference hold because the call
  // waits for the work.
  std::exception_ptr failure;
  textmanager::runOnUiThread([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

int runModal(QDialog& dialog) {
  if (g_driver) {
    QPointer<QDialog> shown(&dialog);
    // Queued before exec, which blocks; the zero timer fires once the dialog's event loop runs.
    QTimer::singleShot(0, &dialog, [shown] {
      if (shown && g_driver) g_driver(*shown);
    });
  }
  return dialog.exec();
}

bool runCounted(QDialog& dialog) {
  const DisabledWindows disabled(dialog);
  const Busy busy;
  return runModal(dialog) == QDialog::Accepted;
}

void setDialogDriver(DialogDriver driver) { g_driver = std::move(driver); }

}  // namespace veyra::selection
