#pragma once
// Numbered user messages through the published text manager, for the dialog bases and the
// documents. Without a published text manager nothing is shown and a question answers No
// (Cancel where it offers Cancel), so nothing is overwritten, destroyed or dropped unasked.
#include <QString>

struct _QVComError;

namespace veyra::dialogs {

void showWarning(int number);
void showErrorRecord(const _QVComError& record);
// Question `number` with `text` put into its "%s"; the answer as IDYES, IDNO or IDCANCEL.
int askQuestion(int number, const QString& text, unsigned int type);
// A message box with the title and text of the caller; the answer as a message-box result.
int askCustom(const QString& title, const QString& text, unsigned int type);
// A text-manager single text; empty without a text manager.
QString textOf(int number);

}  // namespace veyra::dialogs
