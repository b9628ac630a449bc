// How the measure handler follows the mouse: which end or whether the line lies under the
// cursor, then laying, dragging and clearing the line by message, with the reports to the
// sink and the redraws of the view.
#include <algorithm>
#include <cmath>

#include "app/input/handler_cursors.h"
#include "app/input/measure_handler_p.h"

namespace veyra::input {
namespace {

constexpr unsigned int kMouseMove = 512, kLeftDown = 513, kLeftUp = 514, kRightDoubleClick = 518;
constexpr unsigned int kLeftButton = 1, kControl = 8, kLeftWithControl = 9;

// The square of the distance from (x, y) to the straight line through a and b (a != b).
double squaredDistanceToLine(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  const double fx = ax + t * dx - x, fy = ay + t * dy - y;
  return fx * fx + fy * fy;
}

}  // namespace

int CMeasureHandler::hookRadius(double zoomX) { return static_cast<int>(std::trunc(std::max(5 / zoomX + 0.5, 1.0))); }

double CMeasureHandler::lineTolerance(double zoomX) {
  const double side = 2 / zoomX + 0.5;
  return std::max(side * side, 1.0);
}

CMeasureHandler::Ends CMeasureHandler::readEnds() const {
  Ends at;
  VEYRA_CHECK(start_->GetFP(&at.sx, &at.sy), start_.Get());
  VEYRA_CHECK(end_->GetFP(&at.ex, &at.ey), end_.Get());
  return at;
}

void CMeasureHandler::setPoint(ICoordPair* point, int x, int y) { VEYRA_CHECK(point->SetFP(x, y), point); }

void CMeasureHandler::showCursor(IVeyraView* view, bool grab) {
  showResourceCursor(view, grab ? kMeasureGrabCursor : kMeasureNormalCursor);
}

void CMeasureHandler::changed(const Held& held) {
  if (held.sink) held.sink->OnMeasureChanged(start_.Get(), end_.Get());
}

// The old and the new line together: the window shows only what is redrawn, and the
// view grows the rectangle by the crosses' size.
void CMeasureHandler::updateRect(IVeyraView* view, const Ends& a, const Ends& b) {
  if (!view) return;
  const int x1 = std::min({a.sx, a.ex, b.sx, b.ex}), x2 = std::max({a.sx, a.ex, b.sx, b.ex});
  const int y1 = std::min({a.sy, a.ey, b.sy, b.ey}), y2 = std::max({a.sy, a.ey, b.sy, b.ey});
  VEYRA_CHECK(view->UpdateViewRectFP(x1, y1, x2, y2), view);
}

void CMeasureHandler::handleEvent(const _EventMSG& e) {
  const Held held{sink_, view_, run_};
  const int x = e.inXFP, y = e.inYFP;
  const Ends at = readEnds();
  if (!newLine_) searchHook(x, y, at);
  switch (e.uiMessage) {
    case kRightDoubleClick: onRightDoubleClick(held); break;
    case kLeftUp:
      if (e.uiKeyCode != kControl) onLeftUp(held);
      break;
    case kLeftDown:
      if (e.uiKeyCode != kLeftWithControl) onLeftDown(held, x, y, at);
      break;
    case kMouseMove:
      if (e.uiKeyCode != kLeftWithControl) onMove(held, x, y, e.uiKeyCode, at);
      break;
    default: break;
  }
}

// The first test whose x band holds decides; a flag is never cleared here.
void CMeasureHandler::searchHook(int x, int y, const Ends& at) {
  const int r = hookRadius(zoomX_);
  const auto within = [r](int v, int c) { return c - r < v && v < c + r; };
  if (!startHooked_ && within(x, at.ex)) {
    if (within(y, at.ey)) endHooked_ = 1, lineHooked_ = 0;
  } else if (!endHooked_ && within(x, at.sx)) {
    if (within(y, at.sy)) startHooked_ = 1, lineHooked_ = 0;
  } else if (!startHooked_ && !endHooked_ && std::min(at.sx, at.ex) < x && x < std::max(at.sx, at.ex)) {
    // Inside the x band the ends differ in x, so the line has a direction.
    if (squaredDistanceToLine(x, y, at.sx, at.sy, at.ex, at.ey) < lineTolerance(zoomX_)) lineHooked_ = 1;
  }
}

void CMeasureHandler::onRightDoubleClick(const Held& held) {
  showCursor(held.view.Get(), false);
  startHooked_ = endHooked_ = lineHooked_ = 0;
  afterNew_ = 0;
  newLine_ = 1;
  lineVisible_ = 0;
  if (held.view) VEYRA_CHECK(held.view->ViewInvalidate(), held.view.Get());
  if (held.sink) held.sink->OnMeasureAborted();
}

void CMeasureHandler::onLeftUp(const Held& held) {
  afterNew_ = newLine_;
  if (!afterNew_ && held.sink) held.sink->OnMeasureFinished(start_.Get(), end_.Get());
  showCursor(held.view.Get(), false);
  newLine_ = 0;
  startHooked_ = endHooked_ = lineHooked_ = 0;
  // The view lets go of the mouse it grabbed at the press.
}

void CMeasureHandler::onLeftDown(const Held& held, int x, int y, const Ends& at) {
  showCursor(held.view.Get(), true);
  if (!startHooked_ && !endHooked_) {
    if (lineHooked_) {
      pressX_ = x;
      pressY_ = y;
      atPress_ = at;
    } else {
      if (!newLine_) {
        lineVisible_ = 0;
        updateRect(held.view.Get(), at, at);
      }
      setPoint(start_.Get(), x, y);
      setPoint(end_.Get(), x, y);
      newLine_ = 1;
    }
  }
  changed(held);
}

void CMeasureHandler::onMove(const Held& held, int x, int y, unsigned int keys, const Ends& before) {
  showCursor(held.view.Get(), startHooked_ || endHooked_ || lineHooked_);
  if (keys != kLeftButton && !afterNew_) {
    startHooked_ = endHooked_ = lineHooked_ = 0;
    return;
  }
  showCursor(held.view.Get(), true);
  const auto moveLine = [&] {
    setPoint(start_.Get(), atPress_.sx + x - pressX_, atPress_.sy + y - pressY_);
    setPoint(end_.Get(), atPress_.ex + x - pressX_, atPress_.ey + y - pressY_);
  };
  if (lineHooked_) {
    moveLine();
  } else if (newLine_) {
    setPoint(end_.Get(), x, y);
  } else {
    if (startHooked_) setPoint(start_.Get(), x, y);
    if (endHooked_) setPoint(end_.Get(), x, y);
  }
  changed(held);
  if (run_ != held.run) return;  // the report ended the measurement: no line to show
  lineVisible_ = 1;
  updateRect(held.view.Get(), before, readEnds());
}

}  // namespace veyra::input
