#include "app/shell/documents/combined_open.h"

#include "app/shell/documents/combined_import.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/documents/import_target.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::app {
namespace {
constexpr int kWarningFaultyLines = 64;  // a line held faulty compressed data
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
    CombineOptions options;
    options.askCalibration = askCalibration;
    faulty = combineIntoFile(names, target, options);
  }
  if (faulty) dialogs::showWarning(kWarningFaultyLines);
  return target;
}

}  // namespace veyra::app
