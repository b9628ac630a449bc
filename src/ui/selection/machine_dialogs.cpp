/*
 * Asks for a machine name, typed in one dialog and picked from a list in the other. Both copy the
 * name and set the state in accept before the dialog closes, so callers read the result from the
 * members and not from the widgets.
 */
#include "ui/selection/machine_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/selection/selection_texts.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::selection {
namespace {

constexpr int kNameTemplate = 17026, kPickTemplate = 21129;
constexpr int kMaxMachineName = 25;

// The slots are virtual, so the buttons reach the accept and reject overrides of the dialog passed
// in. The box has no parent until the caller adds it to a layout.
QDialogButtonBox* okCancel(QDialog* d) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

}  // namespace

CMachineNameDlg::CMachineNameDlg(const QString& text, QWidget* parent)
    : CVeyraCenteredDialog(kNameTemplate, parent), edit_(new widgets::CVeyraEdit) {
  setWindowTitle(text::of(text::MachineNameTitle));
  edit_->setObjectName(QStringLiteral("21147"));
  edit_->SetEditMode(EditMode_FreeText);
  edit_->EnableEmpty(true);
  edit_->setMaxLength(kMaxMachineName);
  edit_->setText(text);
  edit_->selectAll();
  // Enter in the name is OK.
  edit_->setEnterHandler([this](const QString&) { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(okCancel(this));
}

void CMachineNameDlg::accept() {
  name_ = edit_->text();
  state_ = 0;
  QDialog::accept();
}

// Clearing the name keeps a cancelled text from being read as a result.
void CMachineNameDlg::reject() {
  name_.clear();
  state_ = -1;
  QDialog::reject();
}

CMachinePickDlg::CMachinePickDlg(const QStringList& names, QWidget* parent)
    : CVeyraCenteredDialog(kPickTemplate, parent), combo_(new QComboBox) {
  setWindowTitle(text::of(text::MachinePickTitle));
  combo_->setObjectName(QStringLiteral("21213"));
  combo_->addItems(names);
  // Without names nothing is selected, and OK then gives an empty name.
  combo_->setCurrentIndex(names.isEmpty() ? -1 : 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(combo_);
  layout->addWidget(okCancel(this));
}

// Cancelling a new dialog needs no override here, since the name starts empty and the state at -1.
void CMachinePickDlg::accept() {
  name_ = combo_->currentText();
  state_ = 0;
  QDialog::accept();
}

}  // namespace veyra::selection
