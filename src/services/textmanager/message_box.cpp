#include "message_box_p.h"

#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "framework/interfaces/text_manager.h"

namespace veyra::textmanager {

namespace {
using Button = QMessageBox::StandardButton;

QList<Button> buttonsOf(unsigned int style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_ABORTRETRYIGNORE: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MB_YESNOCANCEL: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO: return {QMessageBox::Yes, QMessageBox::No};
    case MB_RETRYCANCEL: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
  }
}

QMessageBox::Icon iconOf(unsigned int style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The frame a window manager puts round a shown window, as that window's own platform window
// tells it now; none without a framed window.
QMargins shownFrame() {
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible() || (w->flags() & Qt::Popup) == Qt::Popup) continue;
    const QMargins m = w->frameMargins();
    if (m.left() > 0 && m.top() > 0) return m;
  }
  return {};
}

// Centred on its screen as the toolkit centres a box without a parent, with the window
// manager's frame taken from a shown window now: the toolkit takes it from the frames its
// widgets last noted, and when none of them had noted one (seen on two loaded cores) it
// guessed a frame of 10 and 40 pixels and put the box 9 and 20 pixels off.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    const QMargins frame = shownFrame();
    if (e->spontaneous() || frame.isNull() || !screen()) return;
    const QRect desk = screen()->availableGeometry();
    const int x = desk.x() + desk.width() / 2 - width() / 2 - frame.left();
    const int y = desk.y() + desk.height() / 2 - height() / 2 - frame.top();
    move(std::max(desk.x(), std::min(x, desk.right() + 1 - width() - frame.left())),
         std::max(desk.y(), std::min(y, desk.bottom() + 1 - height() - frame.top())));
    setAttribute(Qt::WA_Moved, false);
  }
};

int resultOf(Button b) {
  switch (b) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
  }
}
}  // namespace

int showMessageBox(const QString& caption, const QString& text, unsigned int style) {
  CentredBox box(iconOf(style), caption, text);
  const QList<Button> buttons = buttonsOf(style);
  for (Button b : buttons) box.addButton(b);
  const qsizetype defaultIndex = (style & MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons.value(defaultIndex < buttons.size() ? defaultIndex : 0));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked ? resultOf(box.standardButton(clicked)) : (buttons.size() == 1 ? resultOf(buttons[0]) : IDCANCEL);
}

}  // namespace veyra::textmanager
