/*
 * Binds one plain text edit to a string owned by the caller: typing writes through to that string
 * at once, and refresh carries the string back to the screen. OK stores through the save callback
 * and closes only on success.
 */
#include "description_dlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace veyra::prodcalib {

CCalibDescriptionDlg::CCalibDescriptionDlg(QString* description, std::function<bool()> save, QWidget* parent)
    : QDialog(parent), description_(description), save_(std::move(save)), edit_(new QPlainTextEdit(this)) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(tr("Description"));
  auto* layout = new QVBoxLayout(this);
  edit_->setObjectName(QStringLiteral("244"));
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CCalibDescriptionDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Leaving the edit keeps what was typed.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] { *description_ = edit_->toPlainText(); });
}

void CCalibDescriptionDlg::refresh() {
  // Without the blocker, filling the edit would fire textChanged and write into the very string
  // being shown.
  const QSignalBlocker quiet(edit_);
  edit_->setPlainText(*description_);
}

void CCalibDescriptionDlg::accept() {
  *description_ = edit_->toPlainText();
  // With no save callback, OK simply closes.
  if (save_ && !save_()) return;
  QDialog::accept();
}

}  // namespace veyra::prodcalib
