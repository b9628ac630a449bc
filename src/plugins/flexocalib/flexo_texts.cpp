/*
 * Forwards messages and questions to the text manager and supplies the window's own captions. Each
 * call fetches the manager anew through texts, and a null result turns the call into silence, an
 * empty text or a refusing answer. Questions pass through answerOf, which gives the same refusal
 * when the dialog or its result fails.
 */
#include "flexo_texts.h"

#include <QCoreApplication>
#include <QVariant>
#include <map>

#include "framework/format_values.h"
#include "framework/interfaces/text_manager.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::flexocalib {

namespace {

constexpr qsizetype kMaxMessage = 1024;

ComPtr<ITextManager> texts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf());
  return t;
}

// Callers never see an error from a question, only the answer given as otherwise.
int answerOf(ITextManager* t, HRESULT hr, int otherwise) {
  int answer = otherwise;
  if (FAILED(hr) || FAILED(t->GetResult(&answer))) return otherwise;
  return answer;
}

// The context is part of the lookup key, so a translation filed under another one is not found.
QString translated(const char* text) { return QCoreApplication::translate("veyra::flexocalib", text); }

}  // namespace

QString moduleString(int id) {
  // The map keeps the source texts and each call translates afresh, so a string asked for after a
  // change of language comes in the new one.
  static const std::map<int, const char*> strings = {
      {str::AddMaterial, "New material"},
      {str::EditMaterial, "Edit material"},
      {str::RemoveMaterial, "Remove material"},
      {str::RemoveMaterialQuestion, "Do you want to remove the material with all its curves?"},
      {str::NewCurve, "New curve"},
      {str::RemoveCurve, "Remove curve"},
      {str::CompareCurves, "Compare curves"},
      {str::NoOtherCurves, "The material has no other curve."},
      {str::RemoveCurveQuestion, "Do you want to remove the curve?"},
      {str::ColumnCircumference, "Circumference"},
      {str::ColumnSpeed, "Cut speed"},
      {str::ColumnResolution, "Resolution X"},
      {str::XmlFilter, "Flexo material files (*.xml)\n*.xml\nAll files (*)\n*\n"},
      {str::XmlExportTitle, "Export materials"},
      {str::XmlImportTitle, "Import materials"},
      {str::GpmExportTitle, "Export engraving curve"},
      {str::GpmExportFilter, "Engraving curves (*.GPM)\n*.GPM *.gpm\nAll files (*)\n*\n"},
      {str::GpmImportTitle, "Import engraving curve"},
      {str::GpmImportFilter, "Engraving curves (*.GPM)\n*.GPM *.gpm\nAll files (*)\n*\n"},
  };
  const auto it = strings.find(id);
  // An id that is not in the map gives a null string.
  return it == strings.end() ? QString() : translated(it->second);
}

void tellInfo(int number) {
  if (const ComPtr<ITextManager> t = texts()) t->SetInfoDialog(number);
}

void tellWarning(int number) {
  if (const ComPtr<ITextManager> t = texts()) t->SetWarningDialog(number);
}

void tellError(int number) {
  if (const ComPtr<ITextManager> t = texts()) t->SetErrorDialog(number);
}

int ask(int number, unsigned int buttons) {
  const ComPtr<ITextManager> t = texts();
  return t ? answerOf(t.Get(), t->SetQuestionDialog(number, buttons), IDNO) : IDNO;
}

int askCustom(int title, const QString& text, unsigned int type) {
  // The mask removes the icon and default-button bits, so MB_YESNOCANCEL with MB_DEFBUTTON2 still
  // falls back to Cancel; any other type falls back to No.
  const int otherwise = (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDNO;
  const ComPtr<ITextManager> t = texts();
  return t ? answerOf(t.Get(), t->SetCustomDialog(singleText(title), text, type), otherwise) : otherwise;
}

QString singleText(int number) {
  QString text;
  if (const ComPtr<ITextManager> t = texts()) t->GetString(number, &text);
  return text;
}

QString singleTextWith(int number, const QString& name) {
  // The cut comes after the name is filled in, so a long name counts towards the limit.
  return formatValues(singleText(number), {QVariant(name)}).left(kMaxMessage);
}

}  // namespace veyra::flexocalib
