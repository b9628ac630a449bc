/*
 * Draws a two-state picture button and turns mouse input into events. A left press flips state_,
 * repaints and fires mouseButtonDown_, and the release fires stateChanged_ with the state the
 * press left behind. The first move over the button starts hovering and a timer, whose pollLeave
 * ends the hover and clears last_ again. Presses, releases and moves do nothing while locked_ is
 * set, but put_State works regardless and fires no event.
 */
#include "toggle_ctrl.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::controls::flipmore {

VEYRA_REGISTER_CONTROL(CFlipmoreCtrl, CLSID_FlipmoreCtrl, "Flipmore.FlipmoreCtrl.1", "Flipmore.FlipmoreCtrl")

namespace {

// The triangle colours of the process colours, COLORREF.
constexpr COLORREF kCornerColours[] = {0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000};

}  // namespace

CFlipmoreCtrl::CFlipmoreCtrl(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  leaveTimer_ = new QTimer(this);
  leaveTimer_->setObjectName(QStringLiteral("2"));
  leaveTimer_->setInterval(100);
  QObject::connect(leaveTimer_, &QTimer::timeout, this, [this] { pollLeave(); });
}

HRESULT CFlipmoreCtrl::get_Enable(long* out) { return putOrPointer(out, enabled_); }
HRESULT CFlipmoreCtrl::put_Enable(long v) {
  // Kept beside Qt's own flag because paintEvent and mousePressEvent read enabled_.
  enabled_ = v;
  setEnabled(v != 0);
  update();
  return S_OK;
}
HRESULT CFlipmoreCtrl::get_State(long* out) { return putOrPointer(out, state_); }
HRESULT CFlipmoreCtrl::put_State(long v) {
  state_ = v;
  update();
  return S_OK;
}
HRESULT CFlipmoreCtrl::LockControl(long lock) {
  locked_ = lock;
  return S_OK;
}
HRESULT CFlipmoreCtrl::SetCMYKStatus(int status) {
  cmyk_ = status;
  update();
  return S_OK;
}
HRESULT CFlipmoreCtrl::SetOnBitmap(const QPixmap& on) {
  on_ = on;
  return S_OK;
}
HRESULT CFlipmoreCtrl::SetDisabledBitmap(const QPixmap& disabled) {
  disabled_ = disabled;
  return S_OK;
}
HRESULT CFlipmoreCtrl::SetFaceColor(COLORREF c) {
  face_ = c;
  update();
  return S_OK;
}
HRESULT CFlipmoreCtrl::SetStateBitmaps(const QPixmap& on, const QPixmap& off) {
  on_ = on;
  off_ = off;
  return S_OK;
}

void CFlipmoreCtrl::paintEvent(QPaintEvent*) {
  VEYRA_HANDLER_TRY
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), qcolor(face_));
  // A disabled button shows its disabled picture, or none when it has none.
  const QPixmap& own = state_ ? on_ : off_;
  // The state's own picture must exist even for a disabled button: with off_ empty and state_ 0, a
  // disabled_ picture is not drawn either.
  const QPixmap* shown = !own.isNull() && (enabled_ || !disabled_.isNull()) ? (enabled_ ? &own : &disabled_) : nullptr;
  if (shown) p.drawPixmap(QRect(2, 2, w - 4, h - 4), *shown);
  if (cmyk_ >= 1 && cmyk_ <= 4) {
    // A COLORREF holds blue in its high byte, so 1 to 4 give cyan, magenta, yellow and black. A
    // status outside that range draws no corner.
    const QColor c = qcolor(kCornerColours[cmyk_ - 1]);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // GDI's filled polygon of (0, h), (13, h), (0, h - 13): its interior and its upper left edges.
    const QPoint corner[] = {QPoint(0, h), QPoint(13, h), QPoint(0, h - 13)};
    p.drawPolygon(corner, 3);
  }
  drawEdge(p, Rect{0, 0, w, h}, EDGE_SUNKEN);
  VEYRA_HANDLER_CATCH
}

void CFlipmoreCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || locked_ || !enabled_) return;
  state_ = state_ ? 0 : 1;
  // Painted at once, not queued, so handlers of the event below run with the new picture already
  // drawn.
  repaint();
  mouseButtonDown_.fire(1);
}

void CFlipmoreCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || locked_) return;
  stateChanged_.fire(state_);
}

void CFlipmoreCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (locked_) return;
  setCursor(Qt::PointingHandCursor);
  const QPoint p = e->position().toPoint();
  // Repeated moves at one point are dropped; (-1, -1) means that no point is known yet.
  if (last_ != QPoint(-1, -1) && p == last_) return;
  last_ = p;
  if (!hover_) {
    hover_ = true;
    leaveTimer_->start();
    // The move that starts the hover ends here, so a drag is reported from the next different
    // point on.
    return;
  }
  if (e->buttons() & Qt::LeftButton) mouseButtonDown_.fire(2);
}

// Every 100 ms while hovering: a pointer outside the button, or over another window, left it.
void CFlipmoreCtrl::pollLeave() {
  if (!LeaveTracking::outside(*this, QCursor::pos())) return;
  leaveTimer_->stop();
  unsetCursor();
  hover_ = false;
  // Forgetting the point lets a return to the very same spot start a new hover.
  last_ = QPoint(-1, -1);
}

}  // namespace veyra::controls::flipmore
