#pragma once
// The wait cursor for a scope, ended on every path; scopes nest. Shown only where there is a
// screen to show it on (a command-line job runs on a QCoreApplication) and the caller wants it.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace veyra::widgets {

class WaitCursor {
 public:
  explicit WaitCursor(bool wanted = true)
      : shown_(wanted && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace veyra::widgets
