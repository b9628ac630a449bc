#include "app/shell/documents/combined_open.h"

#include <QApplication>

#include "app/shell/documents/combined_import.h"
#include "app/shell/documents/document_hooks.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/import_target.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/scope_exit.h"
#include "services/service_registry/process_values.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/view_progress.h"

namespace veyra::app {
namespace {
constexpr int kWarningFaultyLines = 64;  // a line held faulty compressed data
constexpr int kQuestionStop = 33;        // whether the user stops the operation
}  // namespace

QString combineChosenFiles(const QStringList& names, const std::function<QString(const QString&)>& saveName,
                           const CalibrationAsker& askCalibration) {
  if (names.isEmpty()) return {};
  const auto notWritable = [](const QString&) { dialogs::showWarning(msg::WarningFolderNotWritable); };
  const QString target = checkedImportTarget(combinedTargetName(names.front()), {saveName, notWritable});
  if (target.isEmpty()) return {};
  bool faulty = false;
  {
    WaitCursor wait;
    // The progress of a single import: the status bar's bar and percentage, the window
    // drawn meanwhile; Escape or Break ask whether to stop (question 33).
    widgets::ViewProgress progress;
    progress.Begin(nullptr);
    CombineOptions options;
    options.rotate = applicationImportParameters().boRotate != 0;
    options.invert = applicationImportParameters().boInvert != 0;
    options.askCalibration = askCalibration;
    options.progress = [&progress](unsigned int percent) {
      if (!progress.Update(percent)) return false;
      QApplication::setOverrideCursor(Qt::ArrowCursor);  // the question comes under the wait cursor
      const ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
      return dialogs::askYes(kQuestionStop);
    };
    try {
      faulty = combineIntoFile(names, target, options);
    } catch (const CombineStopped&) {
      return {};
    }
  }
  // The combined design was written and closed: it is no design another user shares.
  if (CVeyraAppItf* app = DllGetVeyraAppItf()) app->SetSharedFlag(false);
  if (faulty) dialogs::showWarning(kWarningFaultyLines);
  return target;
}

}  // namespace veyra::app
