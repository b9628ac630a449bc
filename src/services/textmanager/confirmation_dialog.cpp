/*
 * Builds a question dialog with a check box and reports how it ended. The buttons lead to accept()
 * or reject(), and both pass through done(), which saves the check box before the base class
 * closes the dialog. The caller reads showAgain() and resultCode() afterwards.
 */
#include "confirmation_dialog_p.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/interfaces/text_manager.h"
#include "message_catalog.h"
#include "message_numbers_p.h"

namespace veyra::textmanager {

CConfirmationDialog::CConfirmationDialog(const QString& title, const QString& message, bool okOnly, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  auto* icon = new QLabel(this);
  icon->setObjectName(kIcon);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto* text = new QLabel(message, this);
  text->setObjectName(kMessage);
  text->setWordWrap(true);
  check_ = new QCheckBox(GetSingleString(kTextShowAgain), this);
  check_->setObjectName(kShowAgainBox);
  check_->setChecked(showAgain_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setDefault(true);
  if (!okOnly) buttons->addButton(QDialogButtonBox::Cancel);
  // A lone OK is centred; with Cancel beside it the platform's usual button placement applies.
  buttons->setCenterButtons(okOnly);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(check_);
  layout->addWidget(buttons);
}

// Any result but Accepted counts as a cancel, also before the dialog has run, because a QDialog
// starts out as rejected.
int CConfirmationDialog::resultCode() const { return result() == QDialog::Accepted ? IDOK : IDCANCEL; }

// The state is stored first because QDialog::done emits finished, and a slot connected to it may
// already ask showAgain().
void CConfirmationDialog::done(int r) {
  showAgain_ = check_->isChecked();
  QDialog::done(r);
}

}  // namespace veyra::textmanager
