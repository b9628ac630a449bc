/*
 * Holds the tile's content and state and turns the mouse into events that carry the tile's number.
 * Setters store their value, painting runs drawAll inside the drawing state's guard, and a locked
 * tile ignores the mouse handlers' input. The first move starts a 100 ms timer that watches for
 * the cursor leaving; from then on a move to a new place is told while the left button is down.
 * When the cursor is outside, pollLeave stops the timer and sets the tracking back.
 */
#include "bitmap_tile.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <cstring>

#include "framework/handler_catch.h"
#include "framework/out_param.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::controls::pixtonne {

VEYRA_REGISTER_CONTROL(CBitmapCtl, CLSID_BitmapCtl, "Pixtonne.BitmapCtl.1", "Pixtonne.BitmapCtl")

namespace {

constexpr int kLargestOverview = 4096;  // 4096² × 4 bytes still fit an int

QImage blank(int size) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

}  // namespace

// At a height of 26 or less the picture area has no height left, and drawPicture then draws
// nothing.
TileLayout tileLayout(int w, int h) { return {{0, 0, w, h}, {3, 3, h - 3, h - 23}, {5, h - 20, w - 5, h}}; }

CBitmapCtl::CBitmapCtl(QWidget* parent) : QWidget(parent), overview_(blank(100)) {
  // Without tracking Qt sends moves only while a button is held, and the leave timer would not
  // start on a plain hover.
  setMouseTracking(true);
  leaveTimer_ = new QTimer(this);
  leaveTimer_->setObjectName(QStringLiteral("2"));
  leaveTimer_->setInterval(100);
  QObject::connect(leaveTimer_, &QTimer::timeout, this, [this] { pollLeave(); });
}

HRESULT CBitmapCtl::redrawn(int line) {
  // update() only schedules the repaint, so it has not run yet when the drawing state is asked on
  // the next line.
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

HRESULT CBitmapCtl::get_BitmapName(QString* out) { return putOrPointer(out, name_); }
HRESULT CBitmapCtl::put_BitmapName(const QString& name) {
  name_ = name;
  return redrawn(__LINE__);
}
HRESULT CBitmapCtl::get_BitmapNr(unsigned short* out) { return putOrPointer(out, number_); }
HRESULT CBitmapCtl::put_BitmapNr(unsigned short nr) {
  // The number is not drawn, so nothing is repainted. Events carry it as a signed short: 40000
  // goes out as −25536.
  number_ = nr;
  return S_OK;
}
HRESULT CBitmapCtl::get_Focus(long* out) { return putOrPointer(out, focus_); }
HRESULT CBitmapCtl::put_Focus(long on) {
  focus_ = on;
  return redrawn(__LINE__);
}
HRESULT CBitmapCtl::put_EnableFocus(long on) {
  focusEnabled_ = on;
  return S_OK;
}
HRESULT CBitmapCtl::LockControl(long lock) {
  locked_ = lock;
  return S_OK;
}

// The host's pixels, bottom row first, become the picture's rows top first.
HRESULT CBitmapCtl::SetBitmapOverview(const unsigned char* bits, int size) {
  // The caller must supply size × size × 4 bytes; only the pointer and the size can be tested
  // here.
  if (!bits || size < 1 || size > kLargestOverview) return E_INVALIDARG;
  if (overview_.width() != size) overview_ = blank(size);
  const std::size_t row = std::size_t(size) * 4;
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(overview_.scanLine(y));
    std::memcpy(line, bits + row * std::size_t(size - 1 - y), row);
    // Qt's RGB32 format expects 0xFF in the top byte, whatever the host left there.
    for (int x = 0; x < size; ++x) line[x] |= 0xFF000000u;  // the fourth byte is unused
  }
  return redrawn(__LINE__);
}

HRESULT CBitmapCtl::SetBitmapText(const QString& text, unsigned int colour, int size) {
  if (size < 1 || size > kLargestOverview) return E_INVALIDARG;
  // Another size replaces the picture with a black one, so emptying the text later shows the old
  // picture only if the size stayed the same.
  if (overview_.width() != size) overview_ = blank(size);
  text_ = text;
  textColour_ = colour;
  return redrawn(__LINE__);
}

void CBitmapCtl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawing_.paint("CBitmapCtl::DrawAll", VEYRA_SOURCE_FILE, __LINE__, [&] { drawAll(p); });
}

// --- mouse -------------------------------------------------------------------------------

void CBitmapCtl::mousePressEvent(QMouseEvent* e) {
  if (locked_) return;
  if (e->button() == Qt::RightButton) return rButtonClicked_.fire(number());
  if (e->button() != Qt::LeftButton) return;
  VEYRA_HANDLER_TRY
  lButtonClicked_.fire(number());
  leftDown_ = true;
  if (focusEnabled_ && rect().contains(e->position().toPoint())) {
    // Told at each such press, even when the tile has the focus already.
    focus_ = 1;
    update();
    focusChanged_.fire(1, number());
  }
  VEYRA_HANDLER_CATCH
}

void CBitmapCtl::mouseReleaseEvent(QMouseEvent* e) {
  if (locked_ || e->button() != Qt::LeftButton) return;
  leftDown_ = false;
  lButtonUp_.fire(number());
}

void CBitmapCtl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (locked_ || e->button() != Qt::LeftButton) return;
  lButtonDoubleClicked_.fire(number());
}

void CBitmapCtl::mouseMoveEvent(QMouseEvent* e) {
  if (locked_) return;
  VEYRA_HANDLER_TRY
  if (window()->isActiveWindow()) setFocus(Qt::MouseFocusReason);
  // The hosting row sees the move too.
  if (QWidget* host = parentWidget()) {
    const QPointF at = mapTo(host, e->position().toPoint());
    // postEvent takes ownership of the heap object. It runs before the test for an unchanged
    // place, so the host also gets the repeated moves.
    QCoreApplication::postEvent(
        host, new QMouseEvent(QEvent::MouseMove, at, e->globalPosition(), e->button(), e->buttons(), e->modifiers()));
  }
  const QPoint p = e->position().toPoint();
  if (last_ != QPoint(-1, -1) && p == last_) return;
  last_ = p;
  if (!tracked_) {
    tracked_ = true;
    leaveTimer_->start();
    return;
  }
  if (leftDown_) mouseMove_.fire(number());
  VEYRA_HANDLER_CATCH
}

void CBitmapCtl::pollLeave() {
  if (!LeaveTracking::outside(*this, QCursor::pos())) return;
  leaveTimer_->stop();
  // Must come before leftDown_ is cleared below.
  if (leftDown_ && focus_) mouseLeave_.fire(number());
  // Forgetting the place lets the next entry count as new even at the same point.
  last_ = QPoint(-1, -1);
  leftDown_ = false;
  tracked_ = false;
}

}  // namespace veyra::controls::pixtonne
