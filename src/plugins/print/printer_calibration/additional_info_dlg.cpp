/*
 * Shows the three texts of a printer profile in a form and hands them back edited. The constructor
 * fills the fields from the given info, and info() reads whatever they hold at that moment,
 * whichever button closed the dialog, so a caller has to look at the dialog's result first.
 */
#include "additional_info_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "merivel_texts.h"

namespace veyra::print::printer_calibration {

CAdditionalInfoDlg::CAdditionalInfoDlg(const ProfileInfo& info, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(MerivelText(kTemplate));
  auto* form = new QFormLayout(this);
  // One number serves as both the edit's object name and the key of its label text.
  const auto field = [&](int id, const QString& value) {
    auto* edit = new QLineEdit(value, this);
    edit->setObjectName(QString::number(id));
    form->addRow(MerivelText(id), edit);
    return edit;
  };
  printer_ = field(kPrinter, info.printer);
  media_ = field(kMedia, info.media);
  description_ = field(kDescription, info.description);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

ProfileInfo CAdditionalInfoDlg::info() const { return {printer_->text(), media_->text(), description_->text()}; }

}  // namespace veyra::print::printer_calibration
