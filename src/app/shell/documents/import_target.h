#pragma once
// The design file an import is to write, asked for until it can be written: a folder that
// cannot be written, a file in use or a read-only file asks for another name, an existing
// file is replaced only when the user agrees.
#include <QString>
#include <functional>

namespace veyra::app {

struct TargetQuestions {
  // Another name, starting from the refused one; empty when the user cancelled.
  std::function<QString(const QString& refused)> askName;
  // Tells that the target's folder cannot be written.
  std::function<void(const QString& target)> folderNotWritable;
};

// The accepted target, or empty when the user cancelled.
QString checkedImportTarget(QString target, const TargetQuestions& ask);

}  // namespace veyra::app
