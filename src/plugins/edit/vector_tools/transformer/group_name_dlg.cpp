// The group name question.
#include "group_name_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/interfaces/edit_settings.h"
#include "framework/veyra_exception.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/transformer/transformer_texts.h"

namespace veyra::vector_tools {

namespace {

// Captions: 20700 plus the control's number, the title 20700.
constexpr int kNameCaptionBase = 20700;

ComPtr<IEditSettings> groupNameSettings() {
  ComPtr<IEditSettings> settings;
  VEYRA_CHECK(queryInterface(plugin::settingsStore().Get(), settings.ReleaseAndGetAddressOf()), nullptr);
  return settings;
}

}  // namespace

CGroupNameDlg::CGroupNameDlg(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)), ask_(new QCheckBox(this)) {
  setObjectName(QString::number(kTemplate));
  edit_->setObjectName(QString::number(kNameEdit));
  ask_->setObjectName(QString::number(kAskAgain));
  // Typing and pasting both stop at the limit.
  edit_->setMaxLength(kMaxNameLength);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(ask_);
  layout->addWidget(buttons);
}

int CGroupNameDlg::exec() {
  const ComPtr<IEditSettings> settings = groupNameSettings();
  setWindowTitle(TransformerText(kNameCaptionBase));
  ask_->setText(TransformerText(kNameCaptionBase + kAskAgain));
  char ask = 0;
  VEYRA_CHECK(settings->GetAskForGroupName(&ask), settings.Get());
  ask_->setChecked(ask != 0);
  edit_->setText(name_);
  edit_->selectAll();
  edit_->setFocus();
  // The keys go back where they went before the question: the design's window, say, and
  // the widget in it that had them.
  const QPointer<QWidget> window = QApplication::activeWindow(), before = QApplication::focusWidget();
  const int result = QDialog::exec();
  if (window) window->activateWindow();
  if (before) before->setFocus(Qt::OtherFocusReason);
  if (result != QDialog::Accepted) return result;
  name_ = edit_->text();
  VEYRA_CHECK(settings->SetAskForGroupName(ask_->isChecked() ? 1 : 0), settings.Get());
  return result;
}

}  // namespace veyra::vector_tools
