/*
 * Asks for a short name in a single edit field and keeps the answer for the caller to read after
 * closing. ok() and reject() both store text, result and cancel flag before the base class closes
 * the dialog.
 */
#include "name_entry_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

constexpr int kEditId = 298, kOkId = 11119;

// Refuses a text past the limit that is longer than the field's last text, so a longer
// proposal stays whole but cannot grow.
class LengthLimit : public QValidator {
 public:
  LengthLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text.size(); });
  }
  // With a limit of 10 and a proposal of 14 characters, 15 is refused and 13 accepted; previous_
  // is then 13, so going back to 14 is refused too.
  State validate(QString& input, int&) const override {
    return input.size() > limit_ && input.size() > previous_ ? Invalid : Acceptable;
  }
  void proposed(const QString& text) { previous_ = text.size(); }

 private:
  int limit_;
  qsizetype previous_ = 0;
};

}  // namespace

CNameEntryDlg::CNameEntryDlg(QWidget* parent) : CVeyraCenteredDialog(kTemplate, parent) {
  setWindowTitle(tr("Name"));
  auto* layout = new QVBoxLayout(this);
  edit_ = new widgets::CVeyraEdit(this);
  edit_->setObjectName(QString::number(kEditId));
  edit_->SetEditMode(EditMode_FreeText);
  edit_->EnableEmpty(true);
  limit_ = new LengthLimit(edit_, kMaxLength);
  edit_->setValidator(limit_);
  edit_->setEnterHandler([this](const QString&) { ok(); });
  layout->addWidget(edit_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QString::number(kOkId));
  connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
  row->addWidget(okButton);
  layout->addLayout(row);
}

void CNameEntryDlg::SetText(const QString& text) {
  text_ = text;
  // Must come before setText(), so a proposal of 14 is measured against 14 and not against the
  // length of the old text.
  static_cast<LengthLimit*>(limit_)->proposed(text);
  edit_->setText(text);
}

void CNameEntryDlg::showEvent(QShowEvent* e) {
  CVeyraCenteredDialog::showEvent(e);
  edit_->setFocus();
  edit_->selectAll();
}

void CNameEntryDlg::ok() {
  text_ = edit_->text();
  // Kept apart from QDialog's own result, where accepted is 1; result() of this class hides that
  // one.
  result_ = 0;
  cancelled_ = false;
  accept();
}

void CNameEntryDlg::reject() {
  // Cancelling also clears a proposal given to SetText(), so GetText() is empty afterwards.
  text_.clear();
  result_ = -1;
  cancelled_ = true;
  CVeyraCenteredDialog::reject();
}

}  // namespace veyra::colorinfo
