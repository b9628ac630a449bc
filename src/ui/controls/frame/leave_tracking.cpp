/*
 * Keeps one flag between moves and tests a global point against a widget's rect and windows.
 */
#include "leave_tracking.h"

#include <QApplication>
#include <QWidget>

namespace veyra::controls {

bool LeaveTracking::move() {
  const bool was = running_;
  running_ = true;
  return was;
}

bool LeaveTracking::outside(const QWidget& w, QPoint globalPos) {
  if (!w.rect().contains(w.mapFromGlobal(globalPos))) return true;
  const QWidget* under = QApplication::widgetAt(globalPos);
  // With no widget of this application there, the point counts as still inside.
  return under && under != &w;
}

}  // namespace veyra::controls
