/*
 * Puts a target name through its checks in a loop until one is accepted or the name comes back
 * empty. Each replacement name from askName starts again at the first check.
 */
#include "app/shell/documents/import_target.h"

#include <QFileInfo>

#include "app/shell/documents/document_messages.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/design_utils/file_utils.h"
#include "tagfile/file_archiver.h"
#include "ui/dialogs/file_checks.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {

QString checkedImportTarget(QString target, const TargetQuestions& ask) {
  using dialogs::showWarning;
  for (;;) {
    if (target.isEmpty()) return {};
    bool accepted = false;
    if (!DriveReadWrite(target)) {
      if (ask.folderNotWritable) ask.folderNotWritable(target);
    } else if (CFileArchiver::FileInUse(target)) {
      showWarning(msg::WarningFileInUse);
    } else if (QFileInfo::exists(target)) {
      // Declining the replacement does not cancel: it leads to askName, like the other refusals.
      if (dialogs::askQuestion(msg::QuestionFileExists, target, MB_YESNO) == IDYES) {
        if (dialogs::isReadOnlyFile(target))
          showWarning(msg::WarningReadOnly);
        else
          accepted = true;
      }
    } else {
      accepted = true;
    }
    if (accepted) return target;
    // Without an askName callback the first refusal ends the loop with an empty result.
    target = ask.askName ? ask.askName(target) : QString();
  }
}

}  // namespace veyra::app
