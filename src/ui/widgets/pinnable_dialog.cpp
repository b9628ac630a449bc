#include "ui/widgets/pinnable_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

#include "framework/handler_catch.h"

namespace veyra::widgets {

CPinnableDialog::CPinnableDialog(int templateId, QWidget* parent, bool notify)
    : CPinnableDialog(templateId, QIcon(QStringLiteral(":/brindle/pinned.xpm")),
                      QIcon(QStringLiteral(":/brindle/unpinned.xpm")), parent, notify) {}

CPinnableDialog::CPinnableDialog(int templateId, const QIcon& pinned, const QIcon& unpinned, QWidget* parent,
                                 bool notify)
    : QDialog(parent, Qt::Tool),
      pinnedIcon_(pinned),
      unpinnedIcon_(unpinned),
      templateId_(templateId),
      notify_(notify),
      pinButton_(new QToolButton(this)) {
  pinButton_->setObjectName(QStringLiteral("pin"));
  pinButton_->setAutoRaise(true);
  pinButton_->setFocusPolicy(Qt::NoFocus);
  pinButton_->setIconSize(QSize(16, 16));
  connect(pinButton_, &QToolButton::clicked, this, [this] { togglePin(); });
  UpdateIcon();
}

bool CPinnableDialog::Show(bool pinned) {
  if (!isVisible()) show();
  pinned_ = pinned;
  UpdateIcon();
  return true;
}

bool CPinnableDialog::Hide() {
  hide();
  return true;
}

void CPinnableDialog::UpdateIcon() {
  const QIcon& icon = pinned_ ? pinnedIcon_ : unpinnedIcon_;
  setWindowIcon(icon);
  pinButton_->setIcon(icon);
}

void CPinnableDialog::togglePin() {
  // The second click of a double click is part of one toggle.
  const bool second = lastToggle_.isValid() && lastToggle_.elapsed() < QApplication::doubleClickInterval();
  lastToggle_.start();
  if (second) {
    lastToggle_.invalidate();
    return;
  }
  pinned_ = !pinned_;
  UpdateIcon();
}

void CPinnableDialog::post(int code) {
  QPointer<CPinnableDialog> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, code] {
        if (self && self->onNotified_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { self->onNotified_(code); });
      },
      Qt::QueuedConnection);
}

void CPinnableDialog::accept() {
  if (pinned_) return;
  if (parentWidget() && notify_)
    post(kNotifyOk);
  else
    QDialog::accept();
}

void CPinnableDialog::reject() {
  // Escape and the close box come here too.
  if (parentWidget() && notify_)
    post(kNotifyCancel);
  else
    QDialog::reject();
}

void CPinnableDialog::keyPressEvent(QKeyEvent* e) {
  // Enter is the dialog's OK, with or without an OK button.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool CPinnableDialog::event(QEvent* e) {
  // A window hidden or closed is left as well; only a window the user still sees reports it.
  if (e->type() == QEvent::WindowDeactivate && !pinned_ && parentWidget() && isVisible())
    post(deactivateAsCancel_ ? kNotifyCancel : kNotifyOk);
  return QDialog::event(e);
}

void CPinnableDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  placePinButton();
}

void CPinnableDialog::placePinButton() {
  pinButton_->adjustSize();
  pinButton_->move(width() - pinButton_->width() - 2, 2);
  pinButton_->raise();
}

}  // namespace veyra::widgets
