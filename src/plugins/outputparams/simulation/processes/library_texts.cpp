/*
 * Passes numbered messages, questions and texts to the text manager, which is fetched afresh on
 * each call. Answers start at No or Cancel, so a missing manager or a dialog that fails to open
 * never counts as consent.
 */
#include "library_texts.h"

#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::outputparams {
namespace {

constexpr qsizetype kMostMessageCharacters = 1024;

ComPtr<ITextManager> texts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf());
  return t;
}

}  // namespace

void tellInfo(int number) {
  if (const ComPtr<ITextManager> t = texts()) t->SetInfoDialog(number);
}

void tellWarning(int number) {
  if (const ComPtr<ITextManager> t = texts()) t->SetWarningDialog(number);
}

// A null text selects the plain question; an empty but non-null one still goes to the variant with
// text. Yes needs both calls to succeed.
bool askYes(int number, const QString& text) {
  const ComPtr<ITextManager> t = texts();
  int answer = IDNO;
  if (!t) return false;
  const HRESULT hr =
      text.isNull() ? t->SetQuestionDialog(number, MB_YESNO) : t->SetQuestionDialogEx(number, text, MB_YESNO);
  return SUCCEEDED(hr) && SUCCEEDED(t->GetResult(&answer)) && answer == IDYES;
}

QString singleText(int number) {
  QString text;
  if (const ComPtr<ITextManager> t = texts()) t->GetString(number, &text);
  return text;
}

QString singleText(int number, const QString& fill) {
  QString text = singleText(number);
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  // Only the first placeholder is filled, its two characters being replaced. A text without one
  // gets the fill appended, so the name still shows.
  text = at < 0 ? text + fill : text.replace(at, 2, fill);
  return text.left(kMostMessageCharacters);
}

int askCustom(int title, const QString& text, unsigned int type) {
  const ComPtr<ITextManager> t = texts();
  int answer = IDCANCEL;
  if (t && SUCCEEDED(t->SetCustomDialog(singleText(title), text, type))) t->GetResult(&answer);
  return answer;
}

}  // namespace veyra::outputparams
