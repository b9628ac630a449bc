#include "message_box_p.h"

#include <QList>
#include <QMessageBox>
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
  QMessageBox box(iconOf(style), caption, text);
  const QList<Button> buttons = buttonsOf(style);
  for (Button b : buttons) box.addButton(b);
  const qsizetype defaultIndex = (style & MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons.value(defaultIndex < buttons.size() ? defaultIndex : 0));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked ? resultOf(box.standardButton(clicked)) : (buttons.size() == 1 ? resultOf(buttons[0]) : IDCANCEL);
}

}  // namespace veyra::textmanager
