#pragma once
// The wait cursor for a scope, ended on every path; scopes nest.
#include <QApplication>
#include <QCursor>

namespace veyra::widgets {

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace veyra::widgets
