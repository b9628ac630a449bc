/*
 * Lets the user pick several files and hands them on as one string joined with "|". The dialog's
 * result goes through chooseFiles, which checks and orders the names; splitChosenNames takes the
 * string apart again.
 */
#include "app/shell/documents/selection_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include "app/shell/error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"

namespace veyra::app {

OpenChoice chooseFiles(const QStringList& names, bool combine) {
  OpenChoice c;
  for (const QString& n : names) {
    if (n.contains(u'|')) {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { VEYRA_THROW_TEXT(err::FileNameHoldsSeparator, n); });
      return c;
    }
  }
  QStringList ordered = names;
  // Whole paths are compared character by character, so "d10.ziz" comes before "d2.ziz".
  if (combine) ordered.sort();
  c.ok = !ordered.isEmpty();
  c.names = ordered.join(u'|');
  c.count = static_cast<unsigned int>(ordered.size());
  c.combine = combine;
  return c;
}

// An empty string gives an empty list, not one empty name.
QStringList splitChosenNames(const QString& names) { return names.split(u'|', Qt::SkipEmptyParts); }

OpenChoice showMultiFileSB(const QString& folder) {
  QFileDialog dialog(nullptr, QString(), folder, QStringLiteral("Designs (*.ziz *.lyc);;All files (*)"));
  dialog.setObjectName(QStringLiteral("SelectionDlg"));
  // The check box below needs the grid layout of Qt's own dialog; a native one would not show it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  auto* combine = new QCheckBox(QStringLiteral("Combine into one design"), &dialog);
  combine->setObjectName(QStringLiteral("combine"));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(combine, grid->rowCount(), 0, 1, -1);
  if (dialog.exec() != QDialog::Accepted) return {};
  return chooseFiles(dialog.selectedFiles(), combine->isChecked());
}

}  // namespace veyra::app
