// The destination group of the plug-in dialog: the file name edit, which takes no
// character a file name may not hold, the folder button and the committed destination.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/plugin_for_dlg.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/plugin_dlg.h"

namespace veyra::dialogs {
namespace {

bool forbidden(QChar c) { return QStringView(u"\\/:*?\"<>|").contains(c); }

QString withSlash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString designDir() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (s) s->GetPatternDir(&dir);
  return dir;
}

}  // namespace

// Folders split as the file system does; a path without one goes into the design folder.
void CVeyraPlugInDlg::splitDestination(const QString& path) {
  const QFileInfo info(path);
  folder_ = withSlash(path.contains(u'/') ? info.path() : designDir());
  fileName_ = info.fileName();
  edit_->setToolTip(folder_);
  edit_->setText(fileName_);
  edit_->setCursorPosition(int(fileName_.size()));
}

QString CVeyraPlugInDlg::GetDestinationName() const { return edit_ ? edit_->text() : QString(); }

QString CVeyraPlugInDlg::GetPathAndFileName() {
  QString name = GetDestinationName();
  if (name.indexOf(QStringLiteral(".ziz"), std::max<qsizetype>(0, name.size() - 4)) >= 0)
    name.truncate(name.lastIndexOf(u'.'));
  if (name.endsWith(u'.')) name.chop(1);
  name += QStringLiteral(".ziz");
  if (edit_) {
    edit_->setText(name);
    edit_->setCursorPosition(int(name.size()));
  }
  fileName_ = name;
  return folder_ + name;
}

void CVeyraPlugInDlg::onDestinationEdited() {
  if (inChange_) return;
  inChange_ = true;
  const QString text = edit_->text();
  const int caret = edit_->cursorPosition();
  QString kept;
  for (const QChar c : text) {
    if (forbidden(c))
      QApplication::beep();
    else
      kept += c;
  }
  if (kept != text) {
    edit_->setText(kept);
    edit_->setCursorPosition(std::min(caret - 1, int(kept.size())));
  }
  inChange_ = false;
}

void CVeyraPlugInDlg::commitDestination() {
  const QString path = GetPathAndFileName();
  try {
    if (const Link link = plugIn()) VEYRA_CHECK(link.plugIn->SetDstPath(-1, path), link.object.Get());
  } catch (const CVeyraException&) {
    // The command keeps its previous destination; Apply checks the name again.
  }
}

// The common selection dialog's folder choice; a file dialog stands in until it is there.
void CVeyraPlugInDlg::onOpenDir() {
  const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_);
  if (chosen.isEmpty()) return;
  folder_ = withSlash(chosen);
  edit_->setToolTip(folder_);
  commitDestination();
}

// Escape in the file name edit takes the last confirmed name back; Enter commits it. Neither
// closes the dialog.
bool CVeyraPlugInDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      edit_->setText(fileName_);
      edit_->setCursorPosition(int(fileName_.size()));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      commitDestination();
      return true;
    }
  }
  return CResizingDialog::eventFilter(watched, e);
}

}  // namespace veyra::dialogs
