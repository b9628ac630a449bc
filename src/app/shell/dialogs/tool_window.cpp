/*
 * Builds a button box whose Cancel button reads "Close" and runs the dialog's reject(), which
 * ToolWindow overrides to hide the window.
 */
#include "app/shell/dialogs/tool_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace veyra::app::shelldialogs {

QWidget* closeButtons(QDialog* dialog) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Close"));
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

}  // namespace veyra::app::shelldialogs
