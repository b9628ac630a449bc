// Saving a design document through its pattern: Save, Save As, the version-3.00 copy and the
// question before a modified design is closed. A failed save is shown, keeps the previous
// file and leaves the document modified.
#include <QFileInfo>

#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/document_names.h"
#include "app/shell/documents/veyra_doc.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/design_utils/file_utils.h"
#include "platform/byte_names.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"
#include "tagfile/file_exception.h"
#include "ui/dialogs/file_checks.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {
namespace {

QString dir3_00() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString dir;
  if (settings) VEYRA_CHECK(settings->Get_3_00_Dir(&dir), settings.Get());
  return dir;
}

// A name typed without the design's extension gets it: the title shows it, and the open
// knows a design by it.
QString withDesignSuffix(const QString& name) {
  if (name.isEmpty() || name.endsWith(QLatin1String(".ziz"), Qt::CaseInsensitive)) return name;
  return name + QStringLiteral(".ziz");
}

// The full disk's words name the design as the user gave it, not the file the save wrote into
// (which is gone), and what the user still has.
QString diskFullSaveText(const QString& name, bool earlierKept) {
  return QStringLiteral(
             "%1 was not written: no space left on the device. The design is still open with its "
             "changes unsaved%2")
      .arg(name, earlierKept ? QStringLiteral("; the file %1 is kept as it was.").arg(name) : QStringLiteral("."));
}

// A design opened from a name that is no UTF-8 text is reached through an alias of the platform
// layer: it is saved under another name, chosen by the user, and its file stays as it was.
void tellNameNotText(const QString& alias) {
  dialogs::askCustom(dialogs::textOf(msg::TextWarningTitle),
                     QStringLiteral("%1 cannot be written under its name: the name is not UTF-8 text, in which the "
                                    "program writes file names. Save the design under another name; the file stays "
                                    "as it was.")
                         .arg(platform::shownText(alias)),
                     MB_ICONWARNING);
}

}  // namespace

bool CVeyraDoc::DoFileSave() {
  if (!pattern_) return false;
  QString name;
  VEYRA_CHECK(pattern_->GetName(&name), pattern_.Get());
  const bool ownFile = !QFileInfo::exists(name) || CFileArchiver::FileInUse(name);
  return DoSave(ownFile ? name : QString(), true);
}

bool CVeyraDoc::DoSave(QString name, bool replace) {
  VEYRA_HANDLER_TRY
  bool prompt = name.isEmpty();
  if (name.isEmpty()) name = path_;
  if (name.isEmpty() && pattern_) pattern_->GetName(&name);
  if (name.isEmpty() && replace) name = nameFromTitle(title_);
  if (m_bSaveAs_3_00) name = copy3_00Name(name, dir3_00());
  if (platform::isNameAlias(name)) {
    if (!prompt) tellNameNotText(name);
    // Offered in the file's own folder, under the name as it is shown.
    name = platform::folderOf(name) + u'/' + QFileInfo(name).fileName();
    prompt = true;
  }
  if (prompt) {
    name = withDesignSuffix(hooks_.saveName ? hooks_.saveName(name) : QString());
    if (name.isEmpty()) return false;
  }
  while (dialogs::isReadOnlyFile(name)) {
    dialogs::showWarning(msg::WarningReadOnly);
    name = withDesignSuffix(hooks_.saveName ? hooks_.saveName(name) : QString());
    if (name.isEmpty()) return false;
  }
  if (!DriveReadWrite(name)) {
    dialogs::showWarning(msg::WarningFolderNotWritable);
    return false;
  }
  writeDesign(name);
  return true;
  VEYRA_HANDLER_CATCH
  SetTitle();
  return false;
}

void CVeyraDoc::writeDesign(const QString& name) {
  if (!pattern_) VEYRA_THROW(CVeyraException::NullPointer);
  WaitCursor wait;
  if (m_bSaveAs_3_00) {
    VEYRA_CHECK(pattern_->SaveFileAs_3_00(name), pattern_.Get());
    return;
  }
  const bool earlier = QFileInfo::exists(name);
  try {
    VEYRA_CHECK(pattern_->SaveFile(name), pattern_.Get());
  } catch (CVeyraException& e) {
    if (e.fileExceptionCause() == CFileException::diskFull) e.setText(diskFullSaveText(name, earlier));
    throw;
  }
  path_ = name;
  modified_ = false;
  SetTitle();
  if (hooks_.pathTaken) hooks_.pathTaken(path_);
}

bool CVeyraDoc::OnFileSaveAs() { return DoSave(QString(), true); }

bool CVeyraDoc::OnFileSaveAs_3_00() {
  struct Flag {
    bool& on;
    ~Flag() { on = false; }
  } flag{m_bSaveAs_3_00 = true};
  return DoSave(QString(), true);
}

bool CVeyraDoc::SaveModified() {
  if (!IsModified()) return true;
  // The question names the design, not the title's mark of its changes.
  QString name;
  if (pattern_) pattern_->GetTitle(&name);
  const QString design = pattern_ ? documentTitle(name, false) : title_;
  const int answer = dialogs::askQuestion(msg::QuestionSaveChanges, design, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDNO) return true;
  if (answer != IDYES) return false;
  return DoFileSave();
}

}  // namespace veyra::app
