#include "ui/dialogs/name_input_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veyra::dialogs {

CNameInputDlg::CNameInputDlg(const QString& initialName, QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent), initial_(initialName), edit_(new QLineEdit(this)) {
  setWindowTitle(tr("Name"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("New name:"), this));
  edit_->setObjectName(QStringLiteral("21147"));
  edit_->setMaxLength(kMaxLength);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNameInputDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNameInputDlg::reject);
  // The base keeps Enter from the buttons; in the edit it is this dialog's OK.
  connect(edit_, &QLineEdit::returnPressed, this, &CNameInputDlg::accept);
}

void CNameInputDlg::showEvent(QShowEvent* e) {
  edit_->setText(initial_.left(kMaxLength));
  edit_->selectAll();
  edit_->setFocus();
  CVeyraCenteredDialog::showEvent(e);
}

void CNameInputDlg::accept() {
  name_ = edit_->text();
  result_ = 0;
  CVeyraCenteredDialog::accept();
}

void CNameInputDlg::reject() {
  name_.clear();
  result_ = -1;
  CVeyraCenteredDialog::reject();
}

}  // namespace veyra::dialogs
