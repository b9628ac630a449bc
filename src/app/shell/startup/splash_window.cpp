#include "app/shell/startup/splash_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "app/shell/frame/help/program_pictures.h"

namespace veyra::shell {
namespace {

constexpr QRgb kFrameColour = qRgb(0x63, 0x61, 0x66);

struct TextStyle {
  int weight;
  QColor colour;
  Qt::Alignment horizontal;
  qreal sx, sy;
};
constexpr TextStyle kStatusStyle{400, QColor(0, 0, 0), Qt::AlignLeft, 1.1, 1.2};
constexpr TextStyle kNoticeStyle{600, QColor(0x50, 0x50, 0x50), Qt::AlignRight, 1.15, 1.25};

// One line at the bottom of the area, eight pixels in from its edges, scaled as a whole.
void drawTextLine(QPainter& p, const QString& text, const TextStyle& style, int width, int height) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  font.setWeight(QFont::Weight(style.weight));
  p.save();
  p.setFont(font);
  p.setPen(style.colour);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.resetTransform();
  p.scale(style.sx, style.sy);
  const QRectF area(8 / style.sx, 8 / style.sy, (width - 16) / style.sx, (height - 16) / style.sy);
  p.drawText(area, Qt::AlignBottom | style.horizontal, text);
  p.restore();
}

// Under a window manager a window is mapped once the manager has placed it, and a paint before
// that never reaches the screen: the start-up's long steps run outside the event loop, so the
// splash would stay black through them. Input waits (a click would close the splash meanwhile).
void awaitExposed(QWidget& widget) {
  QWindow* window = widget.windowHandle();
  const QDeadlineTimer deadline(std::chrono::seconds(1));
  while (window && !window->isExposed() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
}

}  // namespace

CSplashWindow::CSplashWindow(int picture, std::uint32_t timeoutMs, QPointer<CSplashWindow>* holder, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      pictureNumber_(picture),
      timeout_(timeoutMs),
      holder_(holder) {
  setObjectName(QStringLiteral("Splash"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CSplashWindow::~CSplashWindow() {
  if (holder_ && *holder_ == this) *holder_ = nullptr;
}

bool CSplashWindow::Create() {
  picture_ = loadProgramPicture(pictureNumber_);
  if (picture_.isNull()) return false;
  if (parentWidget()) {
    setGeometry(parentWidget()->rect());
  } else {
    resize(picture_.width() + 2, picture_.height() + 2);
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect first = screens.isEmpty() ? QRect() : screens.first()->geometry();
    move(first.left() + first.width() / 2 - width() / 2, first.top() + first.height() / 2 - height() / 2);
  }
  show();
  if (!parentWidget()) awaitExposed(*this);
  repaint();
  if (timeout_ != kNever) QTimer::singleShot(std::chrono::milliseconds(timeout_), this, &CSplashWindow::closeByUser);
  return true;
}

void CSplashWindow::SetStatusText(const QString& text) {
  status_ = text;
  repaint();
}

void CSplashWindow::SetProgressPainter(IProgressPainter* painter) {
  painter_ = painter;
  repaint();
}

void CSplashWindow::Close() { delete this; }

// Inside an event of its own the splash cannot delete itself at once: it leaves the screen
// and the holder now, and goes when the event is done.
void CSplashWindow::closeByUser() {
  hide();
  if (holder_ && *holder_ == this) *holder_ = nullptr;
  holder_ = nullptr;
  deleteLater();
}

void CSplashWindow::keyPressEvent(QKeyEvent*) { closeByUser(); }
void CSplashWindow::mousePressEvent(QMouseEvent*) { closeByUser(); }

// The notice goes into the picture itself, once: every later paint shows it.
void CSplashWindow::drawNotice() {
  QPainter p(&picture_);
  drawTextLine(p, legalNotice(), kNoticeStyle, width(), height() - 45);
  noticePending_ = false;
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  if (noticePending_ && !picture_.isNull()) drawNotice();
  QPainter p(this);
  p.setPen(QPen(QColor(kFrameColour), 1));
  p.drawRect(0, 0, width() - 1, height() - 1);
  p.drawImage(QPoint(1, 1), picture_, QRect(0, 0, width() - 2, height() - 2));
  if (painter_) (void)painter_->Paint(&p, width(), height());
  if (!status_.isEmpty()) drawTextLine(p, status_, kStatusStyle, width(), height());
}

}  // namespace veyra::shell
