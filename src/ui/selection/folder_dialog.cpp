/*
 * Cuts a QFileDialog down to a folder chooser whose result is the folder it currently shows.
 */
#include "ui/selection/folder_dialog.h"

#include <QDir>

#include "ui/selection/selection_texts.h"

namespace veyra::selection {

CFolderDialog::CFolderDialog(const QString& folder, const QString& title, QWidget* parent)
    : QFileDialog(parent), folder_(folder) {
  setObjectName(QStringLiteral("FolderDlg"));
  // The widgets hidden below exist only in Qt's own dialog, not in a native one.
  setOption(DontUseNativeDialog);
  setFileMode(Directory);
  setOption(ShowDirsOnly);
  setAcceptMode(AcceptOpen);
  setDirectory(folder);
  setWindowTitle(title.isEmpty() ? text::of(text::FolderTitle) : title);
  setLabelText(Accept, text::of(text::FolderOk));
  for (const char* name : {"fileNameEdit", "fileNameLabel", "fileTypeCombo", "fileTypeLabel"})
    if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
}

void CFolderDialog::accept() {
  folder_ = QDir::toNativeSeparators(directory().absolutePath());
  // Calls QDialog directly, because QFileDialog::accept would act on the selected or typed name
  // instead.
  QDialog::accept();
}

}  // namespace veyra::selection
