#include "drivers/engraver_board/setup/password_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace engraver_board::setup {

PasswordDialog::PasswordDialog() : edit_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Type in password"));
  setObjectName(QStringLiteral("326"));
  edit_->setObjectName(QStringLiteral("425"));
  edit_->setEchoMode(QLineEdit::Password);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("426"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(ok);
}

QString PasswordDialog::ask() {
  PasswordDialog dialog;
  dialog.exec();  // OK or closing the window both end it; the text counts either way
  const QString typed = dialog.edit_->text().left(8);
  dialog.edit_->clear();
  return typed;
}

}  // namespace engraver_board::setup
