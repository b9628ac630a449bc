/*
 * Hosts a dialog in a dock widget under a caption it paints itself. The caption holds nothing but
 * a pointer to the bar and asks it for title, lock flag and direction on each paint, so a change
 * to these shows only after a repaint or a new layout. Qt's visibility and dock-location signals
 * drive the listener and the caption's layout. While the bar floats, moveEvent checks its
 * positions against the joint screen area and remembers the last one that passed.
 */
#include "app/shell/childframes/dialog_sizing_bar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>

namespace veyra::app {
namespace {

// Tied to captionBandColor, which divides by 64 with a shift of 6.
constexpr int kBands = 64;
constexpr int kKeepOnDesktop = 80;

// The caption: the bands, then the bar's text (rotated along a vertical caption).
class SizingBarCaption : public QWidget {
 public:
  explicit SizingBarCaption(CDialogSizingBar* bar) : QWidget(bar), bar_(bar) {}

  QSize sizeHint() const override {
    const int h = fontMetrics().height() + 5;
    return bar_->verticalCaption() ? QSize(h, 40) : QSize(40, h);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool active = bar_->isActiveWindow() && bar_->isAncestorOf(QApplication::focusWidget());
    const QPalette::ColorGroup g = active ? QPalette::Active : QPalette::Inactive;
    const QColor first = palette().color(g, QPalette::Highlight);
    const QColor second = palette().color(g, QPalette::Window);
    const bool vertical = bar_->verticalCaption();
    const QRect r = rect();
    const int length = vertical ? r.height() : r.width();
    for (int i = 0; i < kBands; ++i) {
      // Multiplying before dividing leaves no gaps: for 100 pixels, band 0 covers 0 to 1, band 1
      // covers 1 to 3, and the last band ends exactly at 100.
      const int from = length * i / kBands;
      const int to = length * (i + 1) / kBands;
      const QRect band = vertical ? QRect(r.left(), r.bottom() + 1 - to, r.width(), to - from)
                                  : QRect(r.left() + from, r.top(), to - from, r.height());
      p.fillRect(band, captionBandColor(first, second, i));
    }
    p.setPen(palette().color(g, QPalette::HighlightedText));
    QString text = bar_->windowTitle();
    if (bar_->locked()) text = QStringLiteral("\u2298 ") + text;
    if (vertical) {
      // After the turn x runs up the caption and y to the right, so the text box takes its width
      // from the height.
      p.translate(r.left() + 3, r.bottom() - 3);
      p.rotate(-90);
      p.drawText(QRect(0, 0, r.height() - 6, r.width() - 3), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
      p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { bar_->setFloating(!bar_->isFloating()); }

 private:
  CDialogSizingBar* bar_;
};

}  // namespace

QColor captionBandColor(QColor first, QColor second, int band) {
  // The shift rounds down, also for falling components: from 200 to 0, band 32 gives 100; from 10
  // to 0, band 1 gives 9.
  auto mix = [band](int a, int b) { return a + (((b - a) * band) >> 6); };
  return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

bool keepsOnDesktop(const QRect& rect, const QRect& desktop) {
  // Edges as the window system gives them: right and bottom lie just outside.
  const int deskRight = desktop.x() + desktop.width(), deskBottom = desktop.y() + desktop.height();
  // On a 1920 x 1080 desktop at 0, 0 a bar 200 wide may have x from -120 to 1840 and y from 0 to
  // 1000; the top edge gets no slack.
  return rect.x() + rect.width() >= desktop.x() + kKeepOnDesktop && rect.x() <= deskRight - kKeepOnDesktop &&
         rect.y() >= desktop.y() && rect.y() <= deskBottom - kKeepOnDesktop;
}

QRect desktopArea() {
  QRect joint;
  for (const QScreen* s : QGuiApplication::screens()) joint = joint.united(s->geometry());
  return joint;
}

CDialogSizingBar::CDialogSizingBar(QWidget* dialog, int dialogId, const QString& text, QWidget* parent)
    : QDockWidget(text, parent), dialog_(dialog), dialogId_(dialogId) {
  setTitleBarWidget(new SizingBarCaption(this));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  if (dialog) {
    dialog->setWindowTitle(text);
    // setParent resets the window flags, so a dialog created as a window becomes an embedded
    // child, owned by the bar.
    dialog->setParent(this);
    setWidget(dialog);
    resize(dialog->sizeHint() + QSize(12, 20));
  }
  setMinimumSize(kMinWidth, kMinHeight);
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    // Tested at each signal, so the listener may be set after construction. Qt also emits this
    // when the bar's tab is selected or left.
    if (showListener_) showListener_(shown);
  });
  connect(this, &QDockWidget::dockLocationChanged, this, [this] {
    // The caption's size hint swaps width and height with the direction, so the layout has to ask
    // for it again.
    if (titleBarWidget()) titleBarWidget()->updateGeometry();
  });
}

void CDialogSizingBar::SetLocked(bool locked) {
  locked_ = locked;
  if (titleBarWidget()) titleBarWidget()->repaint();
}

bool CDialogSizingBar::verticalCaption() const {
  if (isFloating()) return false;
  const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
  if (!frame) return false;
  const Qt::DockWidgetArea area = frame->dockWidgetArea(const_cast<CDialogSizingBar*>(this));
  return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

// A floating bar moved so that less than 80 pixels would stay on the desktop goes back.
void CDialogSizingBar::moveEvent(QMoveEvent* e) {
  QDockWidget::moveEvent(e);
  if (!isFloating()) {
    // A position from an earlier floating spell must not be restored in the next one.
    haveLastGood_ = false;
    return;
  }
  const QRect now(e->pos(), size());
  if (keepsOnDesktop(now, desktopArea())) {
    lastGood_ = e->pos();
    haveLastGood_ = true;
  } else if (haveLastGood_) {
    // This raises another move event, now for a position that already passed. Until one has
    // passed, the bar stays where it is put.
    move(lastGood_);
  }
}

}  // namespace veyra::app
