#pragma once
// The modal steps of the flexo calibration window and its export, each through one call: the
// common file selection (started in the settings' data directory) and the small dialogs. The
// tests put their own answers in place of the user's.
#include <QString>
#include <functional>

class QDialog;

namespace veyra::flexocalib {

inline constexpr unsigned long kChooseMany = 0x200;  // several files, "|" between them
inline constexpr unsigned long kHideReadOnly = 0x4;
inline constexpr unsigned long kSaveFlags = 0x22404;  // hide read-only, create prompt …
inline constexpr unsigned long kOpenManyFlags = kChooseMany | kHideReadOnly;

struct FileChoice {
  bool open = true;
  QString extension, filter, title;
  unsigned long flags = 0;
};

// The chosen file (or files joined by "|"); empty when cancelled.
QString chooseFile(const FileChoice& choice);
// exec() of the dialog, or the tests' runner.
int runDialog(QDialog& dialog);
QString dataDirectory();

using FileChooser = std::function<QString(const FileChoice&)>;
using DialogRunner = std::function<int(QDialog&)>;
// Empty puts the user's back.
void setFileChooser(FileChooser chooser);
void setDialogRunner(DialogRunner runner);

}  // namespace veyra::flexocalib
