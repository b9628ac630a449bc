// The list's window side: layout, scrolling, selection, the rows' messages, keys offered to
// the rows, the frame and the mouse-leave poll.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "framework/handler_catch.h"
#include "list_ctrl.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::controls::harrowgate {

namespace msg = veyra::harrowgate_msg;

namespace {
int barWidth(const QWidget& w) { return w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w); }
}  // namespace

int CHarrowgateCtrl::layOut() {
  const ListLayout l = layOutList(width(), height(), barWidth(*this), count_, rowHeight_, scroll_);
  scroll_ = l.scroll;
  bar_->setVisible(l.scrollBarShown);
  if (l.scrollBarShown) {
    bar_->setGeometry(l.scrollBar);
    showScrollState(*bar_, scroll_);
  }
  viewport_->setGeometry(l.viewport);
  canvas_->setGeometry(l.canvas);
  return l.itemWidth;
}

void CHarrowgateCtrl::moveRows(int itemWidth) {
  for (int i = 0; i < count_; ++i) rows_[i].item->MoveItem(-1, rowHeight_ * i, itemWidth, rowHeight_);
}

void CHarrowgateCtrl::moveCanvas() {
  canvas_->setGeometry(scrolledCanvas(width(), barWidth(*this), count_, rowHeight_, scroll_.pos));
}

void CHarrowgateCtrl::resizeEvent(QResizeEvent*) {
  VEYRA_HANDLER_TRY
  moveRows(layOut());
  VEYRA_HANDLER_CATCH
}

// Rows that fit show no bar and keep the position they had: a scroll code then moves nothing
// (the old list moved the canvas against a stale range, pushing fitting rows out of sight).
void CHarrowgateCtrl::scroll(int code, int thumb) {
  if (bar_->isHidden()) return;
  scroll_.setPos(listScrollTarget(code, scroll_.pos, rowHeight_, height(), thumb));
  showScrollState(*bar_, scroll_);
  moveCanvas();
}

HRESULT CHarrowgateCtrl::ScrollToTop() {
  if (static_cast<long long>(count_) * rowHeight_ <= height() - 2) return S_OK;
  scroll_.setPos(0);
  showScrollState(*bar_, scroll_);
  moveCanvas();
  return S_OK;
}

void CHarrowgateCtrl::onClicked(int n) {
  selection_ = n;
  if (autoScroll_ && !bar_->isHidden()) {
    const int to = clickScrollTarget(n, scroll_.pos, rowHeight_, 0, height());
    if (to != scroll_.pos) {
      scroll_.setPos(to);
      showScrollState(*bar_, scroll_);
      moveCanvas();
    }
  }
  itemClicked_.fire(unsigned(n));
}

void CHarrowgateCtrl::onScrollToItem(int n) {
  if (bar_->isHidden()) return;
  scroll_.setPos((n - 1) * rowHeight_);
  showScrollState(*bar_, scroll_);
  moveCanvas();
}

// A posted deletion finds its row marked still, or skips: the host may have inserted or
// deleted meanwhile, and a second DeleteAllMarkedItems posts the same positions again.
void CHarrowgateCtrl::onDeletePosted(unsigned int pos) {
  if (pos >= unsigned(count_)) return;
  long marked = 0;
  if (FAILED(rows_[pos].item->GetMarkForDeleteItem(&marked)) || !marked) return;
  deleteAt(pos);
  itemRemove_.fire(pos);
}

void CHarrowgateCtrl::message(ControlMessageEvent& m) {
  const int w = int(m.wParam);
  const int l = int(m.lParam);
  switch (m.number) {
    case msg::ItemClicked: return onClicked(w);
    case msg::ItemContextMenu: return contextMenu_.fire(unsigned(w));
    case msg::ScrollToItem: return onScrollToItem(w);
    case msg::DeleteItem: return onDeletePosted(unsigned(w));
    case msg::ShowDropFocus: return onShowMark(w, l != 0);
    case msg::HideDropFocus: return onHideMark(w, l != 0);
    case msg::DragOverItem: return onDragOverRow();
    default: return;  // 1657, 1662 and the rest: handled, nothing done
  }
}

bool CHarrowgateCtrl::event(QEvent* e) {
  if (auto* m = ControlMessageEvent::numberOf(e) >= 0 ? dynamic_cast<ControlMessageEvent*>(e) : nullptr) {
    VEYRA_HANDLER_TRY
    message(*m);
    VEYRA_HANDLER_CATCH
    return true;
  }
  // Keys of a row reach the rows through the filter; the list offers only its own.
  const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride;
  if (key && QApplication::focusWidget() == this && offerKey(e)) return true;
  return QWidget::event(e);
}

bool CHarrowgateCtrl::eventFilter(QObject* watched, QEvent* e) {
  // The viewport and canvas are the list's own ground, as far as the pointer goes.
  if (e->type() == QEvent::MouseMove && (watched == viewport_ || watched == canvas_)) {
    trackMove(static_cast<QWidget*>(watched)->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
    return false;
  }
  const bool ground = watched == viewport_ || watched == canvas_;
  if (!ground && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && offerKey(e)) return true;
  return QWidget::eventFilter(watched, e);
}

// The rows see a key in order; the first that takes it ends the offer. A key taken on its
// shortcut override is claimed, and its key press that follows is swallowed unoffered.
bool CHarrowgateCtrl::offerKey(QEvent* e) {
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (e->type() == QEvent::KeyPress && claimedKey_ && key == claimedKey_) {
    claimedKey_ = 0;
    return true;
  }
  for (int i = 0; i < count_; ++i) {
    long handled = 0;
    if (SUCCEEDED(rows_[i].item->PreTranslateMessageItem(e, &handled)) && handled) {
      if (e->type() == QEvent::ShortcutOverride) claimedKey_ = key;
      e->accept();
      return true;
    }
  }
  return false;
}

void CHarrowgateCtrl::paintEvent(QPaintEvent*) {
  if (!frame3D_) return;
  QPainter p(this);
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
}

void CHarrowgateCtrl::focusOutEvent(QFocusEvent* e) {
  killFocus_.fire(QApplication::focusWidget());
  QWidget::focusOutEvent(e);
}

void CHarrowgateCtrl::mouseMoveEvent(QMouseEvent* e) { trackMove(e->position().toPoint()); }

void CHarrowgateCtrl::trackMove(QPoint p) {
  if (lastMouse_ != QPoint(-1, -1) && p == lastMouse_) return;
  lastMouse_ = p;
  if (!tracking_) {
    tracking_ = true;
    leaveTimer_->start();
  }
}

// Every 100 ms while tracking: a pointer outside the control, or over a row or the scroll
// bar, has left it.
void CHarrowgateCtrl::pollLeave() {
  const QPoint at = QCursor::pos();
  const QWidget* under = QApplication::widgetAt(at);
  const bool ground = under == viewport_ || under == canvas_;
  if (rect().contains(mapFromGlobal(at)) && (ground || !LeaveTracking::outside(*this, at))) return;
  leaveTimer_->stop();
  tracking_ = false;
  lastMouse_ = QPoint(-1, -1);
  mouseLeave_.fire();
}

}  // namespace veyra::controls::harrowgate
