#pragma once
// How the selection dialogs run: on the user-interface thread (a caller on another thread
// waits and gets the failure back), one at a time in the process (the library's busy
// counter), with the other top-level windows disabled meanwhile.
#include <QDialog>
#include <functional>

namespace veyra::selection {

// True while one of the file or folder dialogs is shown, and where no window can be shown at
// all (a background job, no widget application): the call then answers as a Cancel.
bool selectionBusy();

// Runs work on the user-interface thread; what it throws is thrown here.
void onUiThread(const std::function<void()>& work);

// Runs the dialog modally, counted as busy, every other enabled window without a parent
// disabled and exactly those enabled again; true when it ended with OK. A window the dialog
// belongs to is left enabled, since disabling it would disable the dialog.
bool runCounted(QDialog& dialog);

// Runs a dialog of its own modal kind (not counted, no window disabled) and answers its end
// code; tests drive it as the counted ones.
int runModal(QDialog& dialog);

// Tests drive the dialogs through this: called from the dialog's event loop once it is shown.
using DialogDriver = std::function<void(QDialog&)>;
void setDialogDriver(DialogDriver driver);

}  // namespace veyra::selection
