#pragma once
// Numbered user messages through the published text manager, for the dialog bases and the
// documents. Without a published text manager nothing is shown and a question answers No
// (Cancel where it offers Cancel), so nothing is overwritten, destroyed or dropped unasked.
#include <QString>

struct _QVComError;

namespace veyra::dialogs {

void showInfo(int number);
void showWarning(int number);
void showError(int number);
void showErrorRecord(const _QVComError& record);
// Question `number` with `text` put into its "%s"; the answer as IDYES, IDNO or IDCANCEL.
int askQuestion(int number, const QString& text, unsigned int type);
// Question `number` (its "%s" filled with text when given) with Yes and No; true for Yes.
bool askYes(int number, const QString& text = QString());
// A message box with the title and text of the caller; the answer as a message-box result,
// `unanswered` (IDNO unless given) without a text manager or when the box could not be shown.
int askCustom(const QString& title, const QString& text, unsigned int type);
int askCustom(const QString& title, const QString& text, unsigned int type, int unanswered);
// A text-manager single text; empty without a text manager.
QString textOf(int number);
// Single text `number` with fill put into its "%s" (after it when it has none), cut at `most`
// characters when given.
QString textWith(int number, const QString& fill, qsizetype most = -1);

}  // namespace veyra::dialogs
