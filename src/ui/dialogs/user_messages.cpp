/*
 * Sends messages, questions and text look-ups to the text manager, which texts() fetches anew for
 * each call and whose reference is released when the call ends. The pointer is tested before each
 * use, so callers need no check of their own. A question hands the HRESULT of its dialog call to
 * answerOf, which reads the answer back from the same object.
 */
#include "ui/dialogs/user_messages.h"

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::dialogs {
namespace {

ComPtr<ITextManager> texts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}

// `t` must not be null. If showing or GetResult fails, `unanswered` is returned and not `result`,
// which a failed call might have changed.
int answerOf(ITextManager* t, HRESULT shown, int unanswered = IDNO) {
  int result = unanswered;
  if (SUCCEEDED(shown) && SUCCEEDED(t->GetResult(&result))) return result;
  return unanswered;
}

}  // namespace

void showInfo(int number) {
  if (const auto t = texts()) t->SetInfoDialog(number);
}

void showWarning(int number) {
  if (const auto t = texts()) t->SetWarningDialog(number);
}

void showError(int number) {
  if (const auto t = texts()) t->SetErrorDialog(number);
}

void showErrorRecord(const _QVComError& record) {
  if (const auto t = texts()) t->SetErrorDialogExt(record);
}

int askQuestion(int number, const QString& text, unsigned int type) {
  const auto t = texts();
  if (!t) return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDNO;
  return answerOf(t.Get(), t->SetQuestionDialogEx(number, text, type));
}

bool askYes(int number, const QString& text) {
  const auto t = texts();
  if (!t) return false;
  // A null QString, the default argument, selects the plain question; an empty but non-null one
  // still goes to SetQuestionDialogEx.
  const HRESULT shown =
      text.isNull() ? t->SetQuestionDialog(number, MB_YESNO) : t->SetQuestionDialogEx(number, text, MB_YESNO);
  return answerOf(t.Get(), shown) == IDYES;
}

int askCustom(const QString& title, const QString& text, unsigned int type) {
  return askCustom(title, text, type, IDNO);
}

int askCustom(const QString& title, const QString& text, unsigned int type, int unanswered) {
  const auto t = texts();
  return t ? answerOf(t.Get(), t->SetCustomDialog(title, text, type), unanswered) : unanswered;
}

QString textOf(int number) {
  QString s;
  if (const auto t = texts()) t->GetString(number, &s);
  return s;
}

// Replaces the first "%s" only: "File %s" with "A" gives "File A", while "File" gives "FileA". The
// cut comes last, so it counts the fill too.
QString textWith(int number, const QString& fill, qsizetype most) {
  QString text = textOf(number);
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  text = at < 0 ? text + fill : text.replace(at, 2, fill);
  return most < 0 ? text : text.left(most);
}

}  // namespace veyra::dialogs
