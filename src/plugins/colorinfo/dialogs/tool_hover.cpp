/*
 * Closes a hover window once the pointer has gone, by polling the cursor instead of relying on
 * leave events alone. PointerFollower turns mouse moves and the window's leave into pointerAt and
 * start; the timer runs check, and left ends the polling and then the window. running_ keeps one
 * round of checks going at a time.
 */
#include "plugins/colorinfo/dialogs/tool_hover.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QRect>

#include "ui/widgets/pinnable_dialog.h"

namespace veyra::colorinfo {

namespace {

constexpr int kCheckPeriodMs = 100;

class PointerFollower final : public QObject {
 public:
  PointerFollower(HoverClose& hover, QWidget& window) : hover_(hover), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) hover_.pointerAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    // Left towards the caption or just past the border: the check decides once it is out.
    if (e->type() == QEvent::Leave && watched == &window_) hover_.start();
    return false;
  }

 private:
  HoverClose& hover_;
  QWidget& window_;
};

}  // namespace

HoverClose::HoverClose(widgets::CPinnableDialog& window, Margins margins) : window_(window), margins_(margins) {
  timer_.setInterval(kCheckPeriodMs);
  QObject::connect(&timer_, &QTimer::timeout, &window, [this] { check(); });
}

HoverClose::~HoverClose() = default;

void HoverClose::followPointer() {
  follower_ = std::make_unique<PointerFollower>(*this, window_);
  // Without tracking, Qt reports moves only while a button is down.
  window_.setMouseTracking(true);
  window_.installEventFilter(follower_.get());
  for (QWidget* w : window_.findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(follower_.get());
  }
}

// A 200 by 50 client at (100, 100) with margins 2, 25 and 2 holds x 98 to 301 and y 75 to 151.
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
  // Forgetting the last place lets the next move start the checks again, which a pinned window
  // needs.
  last_ = QPoint(-1, -1);
  if (keepsOpenAt(QCursor::pos())) return;
  // Pinned the window stays; unpinned it ends as its OK does.
  window_.accept();
}

}  // namespace veyra::colorinfo
