/*
 * Asks for two percentages in a modal dialog and hands them back by value. AskClipPercentages
 * builds the dialog on the stack, exec blocks until accept or reject has settled both numbers, and
 * only then are they read.
 */
#include "plugins/colorinfo/dialogs/tool_clip_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/controls/unitproxy/float_field.h"

namespace veyra::colorinfo {

namespace {

controls::unitproxy::CFloatField* percentField(int id, QWidget* parent) {
  auto* field = new controls::unitproxy::CFloatField(parent);
  field->setObjectName(QString::number(id));
  field->SetMin(0.0);
  field->SetMax(100.0);
  field->SetFractalDigits(2);
  field->SetLabelLength(-1);
  field->SetValue(0.5);
  return field;
}

}  // namespace

CClipPercentDialog::CClipPercentDialog(QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent),
      firstField_(percentField(kFirstField, this)),
      secondField_(percentField(kSecondField, this)) {
  setWindowTitle(tr("Automatic range"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(tr("Clip at the top (%):"), firstField_);
  form->addRow(tr("Clip at the bottom (%):"), secondField_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CClipPercentDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CClipPercentDialog::reject);
}

// The fields are read before the base call ends the dialog, since the caller takes first_ and
// second_, not the fields.
void CClipPercentDialog::accept() {
  firstField_->GetValue(&first_);
  secondField_->GetValue(&second_);
  CVeyraCenteredDialog::accept();
}

// Escape ends here as well as the Cancel button, so numbers already typed in are dropped.
void CClipPercentDialog::reject() {
  first_ = second_ = 0.0;
  CVeyraCenteredDialog::reject();
}

// Callers can tell a cancel from an OK with both fields at 0 only by accepted.
ClipPercentages AskClipPercentages(QWidget* parent) {
  CClipPercentDialog dialog(parent);
  ClipPercentages result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  result.first = dialog.firstValue();
  result.second = dialog.secondValue();
  return result;
}

}  // namespace veyra::colorinfo
