// The slider under the mouse and in its value edits: clicks on the track and the
// descriptions, drags of the thumbs and the band, leaving with the button held, and values
// typed into the edits.
#include <QMouseEvent>
#include <cmath>

#include "glidery_ctrl.h"
#include "services/service_registry/log_entry.h"
#include "ui/widgets/number_text.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::slider {

namespace {

// Mouse events and edit callbacks change the values in p_, ask for a repaint and fire the change
// events. A press picks the drag mode by testing the rectangles the last paint left in layout_,
// moves are routed by that mode, and the release fires what was held back while continuousEvents
// is off. stale_ links the mouse to the edits: once set, the next paint rewrites their texts, and
// until then a loss of focus does not read them back.
constexpr int kLogLevelNormal = 4096;

// The catch of the mouse and edit handlers: logged, never shown (the user is mid-gesture).
template <class Body>
void logged(const char* handler, int line, Body&& body) noexcept {
  // The function is noexcept, so the catch-all keeps an exception of body from ending the program.
  // Nothing is rolled back: members that body changed before the throw keep their new values.
  try {
    body();
  } catch (const CVeyraException&) {
    DllLogMsg(kLogLevelNormal, VEYRA_SOURCE_FILE, line,
              (QByteArray("Error: Veyra-Exception during CGlideryCtrl::") + handler).constData());
  } catch (...) {
    DllLogMsg(kLogLevelNormal, VEYRA_SOURCE_FILE, line,
              (QByteArray("Error: Exception during CGlideryCtrl::") + handler).constData());
  }
}

}  // namespace

void CGlideryCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  logged("OnLButtonDown", __LINE__, [&] { press(e->position().toPoint()); });
}

void CGlideryCtrl::press(QPoint pt) {
  if (!p_.enabled) return;
  buttonDown_ = true;
  setFocus(Qt::MouseFocusReason);
  // Fires even when the value already was at that end. The press then goes on to the hit tests
  // below, which still use the rectangles of the last paint.
  if (layout_.leftDesc.contains(pt) || layout_.rightDesc.contains(pt)) {
    p_.value = layout_.leftDesc.contains(pt) ? p_.minimum : p_.maximum;
    update();
    valueChanged_.fire(p_.value);
  }
  // The main thumb is tested first and so wins where the two overlap. Hitting a thumb only sets
  // the drag mode; no value changes until the mouse moves.
  if (layout_.mainThumb.contains(pt)) {
    drag_ = Drag::Main;
    return;
  }
  if (p_.doubleSlider && layout_.subThumb.contains(pt)) {
    drag_ = Drag::Sub;
    return;
  }
  if (p_.doubleSlider && layout_.grip.contains(pt)) {
    drag_ = Drag::Band;
    subBeforeBand_ = p_.subValue;
    return;
  }
  drag_ = Drag::None;
  const Rect& t = layout_.track;
  const Rect clickArea{t.left, t.top - 10, t.right, t.bottom + 3};
  if (clickArea.contains(pt)) {
    click(pt);
    return;
  }
  // Reached only by a press that hit no thumb, no grip and not the click area.
  if (p_.enableFocus) focusChanged_.fire(p_.ctrlFocus);
}

void CGlideryCtrl::click(QPoint pt) {
  const Rect& t = layout_.track;
  const Range& r = layout_.range;
  std::optional<int> c;
  // The ends are tested first so that they give the exact limits of the range. A vertical track
  // runs upwards: its top stands for r.hi and distances count from the bottom, so with top 10 and
  // bottom 110 a click at y 30 lies 80 from the low end.
  if (!p_.vertical && pt.x() <= t.left)
    c = int(r.lo);
  else if (!p_.vertical && pt.x() >= t.right)
    c = int(r.hi);
  else if (p_.vertical && pt.y() <= t.top)
    c = int(r.hi);
  else if (p_.vertical && pt.y() >= t.bottom)
    c = int(r.lo);
  else
    c = candidateAt(r, layout_.length(p_.vertical), p_.vertical ? t.bottom - pt.y() : pt.x() - t.left, true);
  // A track of no length has no value under the pointer.
  if (!c || layout_.length(p_.vertical) <= 0) return;
  stale_ = true;
  if (!p_.doubleSlider) return moveValue(*c);
  if (p_.sharedEnds()) {
    // With both thumbs on one value the distances tie, so the side of the click decides: below
    // moves the sub-value, anything else the main value.
    if (p_.value == p_.subValue) return *c < p_.value ? moveSubValue(*c, false) : moveValue(*c);
    if (p_.type == SliderType_Range && (*c == p_.subValue + 1LL || *c == p_.value - 1LL)) return;
    // The nearer thumb moves and a tie goes to the main one: with sub 20 and value 60, a click on
    // 35 moves the sub-value and one on 40 the main value. The differences are taken in 64 bits
    // because two ints can lie further apart than an int holds.
    if (std::llabs(*c - (long long)p_.subValue) < std::llabs(*c - (long long)p_.value)) return moveSubValue(*c, false);
    return moveValue(*c);
  }
  // With no shared end, a click outside the main range belongs to the sub-value and may also lie
  // outside its range, hence the clamp: main 50 to 100, sub 0 to 40, a click on 45 gives sub 40.
  // min and max allow for a reversed main range.
  const bool inMain = *c >= std::min(p_.minimum, p_.maximum) && *c <= std::max(p_.minimum, p_.maximum);
  return inMain ? moveValue(*c) : moveSubValue(*c, true);
}

void CGlideryCtrl::moveValue(int c) {
  // Compares before clamping, so with value and maximum both 100 a c of 120 still repaints and
  // fires 100.
  if (p_.value == c) return;
  p_.value = clampMinFirst(c, p_.minimum, p_.maximum);
  update();
  valueChanged_.fire(p_.value);
}

void CGlideryCtrl::moveSubValue(int c, bool clamp) {
  if (p_.subValue == c) return;
  p_.subValue = clamp ? clampMinFirst(c, p_.subMinimum, p_.subMaximum) : c;
  update();
  subValueChanged_.fire(p_.subValue);
}

void CGlideryCtrl::mouseMoveEvent(QMouseEvent* e) {
  logged("OnMouseMove", __LINE__, [&] {
    if (!p_.enabled) return;
    const QPoint pt = e->position().toPoint();
    if (pt == lastPos_) return;
    lastPos_ = pt;
    if (!tracking_.move()) return;
    // Qt keeps sending moves to the pressed widget when the pointer is outside it, so leaving has
    // to be detected here. left() clears buttonDown_, which makes the leave event fire once per
    // press; drag_ stays set, so the release still ends the drag and fires for it.
    if (buttonDown_ && LeaveTracking::outside(*this, e->globalPosition().toPoint())) return left();
    move(pt);
  });
}

void CGlideryCtrl::move(QPoint pt) {
  if (drag_ == Drag::Main) dragMain(pt);
  if (drag_ == Drag::Sub) dragSub(pt);
  if (drag_ == Drag::Band) dragBand(pt);
  update();
  VEYRA_CHECK(drawing_.checkPending(*this, VEYRA_SOURCE_FILE, __LINE__), identity());
}

void CGlideryCtrl::dragMain(QPoint pt) {
  const Rect& t = layout_.track;
  const int before = p_.value;
  const bool inside = p_.vertical ? t.top < pt.y() && pt.y() < t.bottom : t.left < pt.x() && pt.x() < t.right;
  long long v = p_.value;
  if (inside) {
    const auto c = candidateAt(layout_.range, layout_.length(p_.vertical),
                               p_.vertical ? t.bottom - pt.y() : pt.x() - t.left, true);
    if (!c) return;
    v = *c;
  } else {
    // Beyond the track the main value goes to its own limits, not to those of layout_.range.
    const bool lowEnd = p_.vertical ? pt.y() >= t.bottom : pt.x() <= t.left;
    v = lowEnd ? p_.minimum : p_.maximum;
  }
  // The main thumb stops at the sub-thumb, or one above it in the range type: with sub 40, a
  // pointer on 30 gives 40 or 41. The clamp comes afterwards, so the limits win over this
  // distance.
  if (p_.doubleSlider) v = std::max<long long>(v, p_.subValue + (p_.type == SliderType_Range ? 1LL : 0LL));
  p_.value = clampMinFirst(v, p_.minimum, p_.maximum);
  stale_ = true;
  if (p_.continuousEvents && p_.value != before) valueChanged_.fire(p_.value);
}

void CGlideryCtrl::dragSub(QPoint pt) {
  const Rect& t = layout_.track;
  const int before = p_.subValue;
  long long v;
  if (t.left < pt.x() && pt.x() < t.right) {
    const auto c = candidateAt(layout_.range, layout_.length(false), pt.x() - t.left, false);
    if (!c) return;
    v = *c;
  } else {
    v = pt.x() <= t.left ? p_.subMinimum : p_.subMaximum;
  }
  // The mirror of the rule in dragMain: the sub-value stays at or, in the range type, one below
  // the main value.
  v = std::min<long long>(v, p_.value - (p_.type == SliderType_Range ? 1LL : 0LL));
  p_.subValue = clampMinFirst(v, p_.subMinimum, p_.subMaximum);
  stale_ = true;
  if (p_.continuousEvents && p_.subValue != before) subValueChanged_.fire(p_.subValue);
}

void CGlideryCtrl::dragBand(QPoint pt) {
  const Rect& t = layout_.track;
  const int len = layout_.length(false);
  if (!(t.left < pt.x() && pt.x() < t.right) || len <= 0) return;
  const Range& r = layout_.range;
  const long long w = static_cast<long long>(p_.value) - p_.subValue;
  // The band is centred on the pointer. Range 0 to 100 on 200 pixels with sub 20 and value 40
  // gives w 20: 120 pixels in, pos is 60 and the band becomes 50 to 70; 10 pixels in, it would
  // start below 0 and is set to 0 to 20.
  const double half = double(w) / 2.0;
  const double pos = double(r.lo) + (double(r.hi - r.lo) / len) * (pt.x() - t.left);
  const int before = p_.subValue;
  if (pos - half < double(r.lo)) {
    p_.subValue = int(r.lo);
    p_.value = int(r.lo + w);
  } else if (pos + half > double(r.hi)) {
    p_.value = int(r.hi);
    p_.subValue = int(r.hi - w);
  } else {
    p_.subValue = int(std::trunc(pos - half + 0.5));
    // The value follows the sub-value so the band keeps its width exactly.
    p_.value = int(p_.subValue + w);
  }
  stale_ = true;
  // Both values move by the same amount, so testing one is enough.
  if (p_.continuousEvents && p_.subValue != before) {
    subValueChanged_.fire(p_.subValue);
    valueChanged_.fire(p_.value);
  }
}

void CGlideryCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  logged("OnLButtonUp", __LINE__, [&] { release(); });
}

void CGlideryCtrl::release() {
  buttonDown_ = false;
  const Drag was = drag_;
  // Cleared before any event fires, so listeners already see the drag as over.
  drag_ = Drag::None;
  if (was == Drag::Main) {
    valueChanged_.fire(p_.value);
    if (p_.continuousEvents) lButtonUp_.fire(p_.value);
  } else if (was == Drag::Sub && !p_.continuousEvents) {
    subValueChanged_.fire(p_.subValue);
  } else if (was == Drag::Band && !p_.continuousEvents) {
    // Whatever a listener to valueChanged_ does to the sub-value, the number the drag ended on is
    // put back and fired.
    const int sub = p_.subValue;
    valueChanged_.fire(p_.value);
    p_.subValue = sub;
    subValueChanged_.fire(p_.subValue);
  }
}

void CGlideryCtrl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  left();
}

void CGlideryCtrl::left() {
  tracking_.ended();
  lastPos_ = {-1, -1};
  if (!buttonDown_) return;
  buttonDown_ = false;
  mouseLeave_.fire();
}

// An ignored wheel event goes on to the parent widget, so turning the wheel over the slider leaves
// its value alone.
void CGlideryCtrl::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CGlideryCtrl::rightEditLeft() {
  logged("OnRightEditChanged", __LINE__, [&] {
    // During a thumb drag, or while stale_ is set, the text is older than p_.value, and reading it
    // would undo the mouse's change.
    if (drag_ == Drag::Main || drag_ == Drag::Sub || stale_ || !rightEdit_ || rightEdit_->text().isEmpty()) return;
    const int v = clampMinFirst(widgets::textToInt(rightEdit_->text()), p_.minimum, p_.maximum);
    rightEdit_->setText(QString::number(v));
    stale_ = true;
    if (v == p_.value) return;
    p_.value = v;
    update();
    valueChanged_.fire(v);
    if (p_.continuousEvents) lButtonUp_.fire(v);
  });
}

void CGlideryCtrl::leftEditLeft() {
  logged("OnLeftEditChanged", __LINE__, [&] {
    if (drag_ == Drag::Main || drag_ == Drag::Sub || stale_ || !p_.doubleSlider || !leftEdit_ ||
        leftEdit_->text().isEmpty())
      return;
    const int typed = widgets::textToInt(leftEdit_->text());
    if (typed == p_.subValue) return;
    const int v = clampMinFirst(typed, p_.subMinimum, p_.subMaximum);
    if (v == p_.subValue) return;
    p_.subValue = v;
    update();
    subValueChanged_.fire(v);
    // lButtonUp_ carries the main value even though the sub-value was edited.
    if (p_.continuousEvents) lButtonUp_.fire(p_.value);
  });
}

void CGlideryCtrl::editEnter(bool right) {
  logged("OnEditReturn", __LINE__, [&] {
    // Enter commits even when the text is marked outdated or the number is unchanged, unlike a
    // loss of focus.
    stale_ = false;
    if (right && rightEdit_) {
      p_.value = clampMinFirst(widgets::textToInt(rightEdit_->text()), p_.minimum, p_.maximum);
      rightEdit_->setText(QString::number(p_.value));
      rightEdit_->setCursorPosition(rightEdit_->text().size());
      update();
      valueChanged_.fire(p_.value);
      if (p_.continuousEvents) lButtonUp_.fire(p_.value);
    } else if (!right && p_.doubleSlider && leftEdit_) {
      p_.subValue = clampMinFirst(widgets::textToInt(leftEdit_->text()), p_.subMinimum, p_.subMaximum);
      leftEdit_->setText(QString::number(p_.subValue));
      leftEdit_->setCursorPosition(leftEdit_->text().size());
      update();
      subValueChanged_.fire(p_.subValue);
      if (p_.continuousEvents) lButtonUp_.fire(p_.value);
    }
  });
}

}  // namespace veyra::controls::slider
