#pragma once
// Leaving a control with the button held. Qt sends Leave when the pointer goes, but not while
// a button holds the implicit grab; then the first move outside the control's rect, or over
// another window, counts as leaving. A control calls move() from mouseMoveEvent and
// leaveEvent-time tracking ends through ended().
#include <QPoint>

class QWidget;

namespace veyra::controls {

class LeaveTracking {
 public:
  // True once tracking runs; the first move after entering only starts it (answers false).
  bool running() const { return running_; }
  // Starts tracking; true when it was running already.
  bool move();
  // While tracking: the pointer at globalPos has left w (outside its rect or over another
  // window).
  static bool outside(const QWidget& w, QPoint globalPos);
  void ended() { running_ = false; }

 private:
  bool running_ = false;
};

}  // namespace veyra::controls
