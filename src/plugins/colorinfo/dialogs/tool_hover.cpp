#include "plugins/colorinfo/dialogs/tool_hover.h"

#include <QCursor>
#include <QRect>

#include "ui/widgets/pinnable_dialog.h"

namespace veyra::colorinfo {

namespace {
constexpr int kCheckPeriodMs = 100;
}

HoverClose::HoverClose(widgets::CPinnableDialog& window, Margins margins) : window_(window), margins_(margins) {
  timer_.setInterval(kCheckPeriodMs);
  QObject::connect(&timer_, &QTimer::timeout, &window, [this] { check(); });
}

bool HoverClose::keepsOpenAt(const QPoint& global) const {
  const QRect client(window_.mapToGlobal(QPoint(0, 0)), window_.size());
  return client.adjusted(-margins_.sides, -margins_.top, margins_.sides, margins_.bottom).contains(global);
}

void HoverClose::pointerAt(const QPoint& global) {
  if (global == last_) return;
  last_ = global;
  start();
}

void HoverClose::start() {
  if (running_ || !window_.isVisible()) return;
  running_ = true;
  ++checksStarted_;
  timer_.start();
}

void HoverClose::check() {
  if (keepsOpenAt(QCursor::pos())) return;
  timer_.stop();
  left();
}

void HoverClose::left() {
  running_ = false;
  timer_.stop();
  last_ = QPoint(-1, -1);
  if (keepsOpenAt(QCursor::pos())) return;
  // Pinned the window stays; unpinned it ends as its OK does.
  window_.accept();
}

}  // namespace veyra::colorinfo
