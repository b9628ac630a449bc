#pragma once
// A wait cursor for the length of an operation, where there is a screen to show it on.
#include <QApplication>

namespace veyra::vector_tools {

struct WaitCursor {
  WaitCursor() : shown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (shown) QApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  bool shown;
};

}  // namespace veyra::vector_tools
