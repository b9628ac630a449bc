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

int answerOf(ITextManager* t, HRESULT shown) {
  int result = IDNO;
  if (SUCCEEDED(shown) && SUCCEEDED(t->GetResult(&result))) return result;
  return IDNO;
}

}  // namespace

void showWarning(int number) {
  if (const auto t = texts()) t->SetWarningDialog(number);
}

void showErrorRecord(const _QVComError& record) {
  if (const auto t = texts()) t->SetErrorDialogExt(record);
}

int askQuestion(int number, const QString& text, unsigned int type) {
  const auto t = texts();
  if (!t) return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDNO;
  return answerOf(t.Get(), t->SetQuestionDialogEx(number, text, type));
}

int askCustom(const QString& title, const QString& text, unsigned int type) {
  const auto t = texts();
  return t ? answerOf(t.Get(), t->SetCustomDialog(title, text, type)) : IDNO;
}

QString textOf(int number) {
  QString s;
  if (const auto t = texts()) t->GetString(number, &s);
  return s;
}

}  // namespace veyra::dialogs
