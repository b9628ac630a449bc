/*
 * Translates book names between stored and displayed form, checks typed names, converts colours
 * between database and grid records, and wraps the file dialog and the text manager's boxes. The
 * helpers fetch the service they need on each call and keep no state in between. Without a text
 * manager the box functions show nothing and the asking ones return a preset answer, whereas a
 * missing colour-set database raises an exception.
 */
#include "colourbook_names.h"

#include <QApplication>
#include <QMainWindow>

#include "framework/format_values.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "swatchery_texts.h"

namespace veyra::swatchery {

namespace {

struct NamePair {
  const char* stored;
  const char* shown;
};
// Both columns must stay free of duplicates, because each direction takes the first match. The
// comparison is exact and case-sensitive, so "Pantone TC" would pass through unchanged.
constexpr NamePair kNames[] = {
    {"PANTONE TC", "PANTONE TEXTILE Color System(R) - cotton"},
    {"PANTONE TP", "PANTONE TEXTILE Color System(R) - paper"},
    {"PANTONE FH TC", "PANTONE for fashion and home(R) - cotton"},
    {"PANTONE FH TPX", "PANTONE for fashion and home(R) - paper"},
};

// The forbidden characters as the rule has always listed them (the percent sign twice).
constexpr char16_t kForbidden[] = u"\"'%?[]~`!@$%^&*()={}|;<>:\\";
// The array has 27 elements, 26 characters and the closing zero. The check catches a character
// lost or gained when the escapes are edited.
static_assert(std::size(kForbidden) - 1 == 26);

constexpr int kNameRuleTitle = 63;
constexpr int kNameRuleText = 216;
constexpr unsigned kStopOk = 16;

// The result may be null, so callers test it before use.
ComPtr<ITextManager> texts() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}

}  // namespace

QString toShownColorBookName(const QString& stored) {
  for (const NamePair& n : kNames)
    if (stored == QLatin1String(n.stored)) return QString::fromLatin1(n.shown);
  return stored;
}

QString toStoredColorBookName(const QString& shown) {
  for (const NamePair& n : kNames)
    if (shown == QLatin1String(n.shown)) return QString::fromLatin1(n.stored);
  return shown;
}

bool isValidColorBookName(const QString& name) {
  if (name.isEmpty()) return false;
  // The inner loop also visits the closing zero of the array, which the test on f skips. "Red/2"
  // passes because the slash is not listed; "Red:2" is refused at the colon.
  for (const QChar c : name)
    for (const char16_t f : kForbidden)
      if (f && c.unicode() == f) return false;
  return true;
}

void showNameRule() {
  askCustom(singleText(kNameRuleTitle),
            formatValues(singleText(kNameRuleText), {QString::fromLatin1(kAllowedSpecials)}), kStopOk);
}

ColorEntry toEntry(const _structColor& c) {
  ColorEntry e;
  drag::writeText(e.bookName, c.bstrColorSetName);
  drag::writeText(e.colourName, c.bstrColorName);
  // Narrowing to float keeps about seven digits, so do not compare a colour that went through the
  // grid with its database value for equality.
  e.x = float(c.dblX), e.y = float(c.dblY), e.z = float(c.dblZ);
  e.properties = int(c.lngProperties);
  // The database id travels in the reserved field; fromEntry reads it back from there, so the two
  // functions must change together.
  e.reserved = int(c.lngID);
  return e;
}

_structColor fromEntry(const ColorEntry& e) {
  _structColor c;
  c.bstrColorSetName = drag::readText(e.bookName);
  c.bstrColorName = drag::readText(e.colourName);
  c.dblX = e.x, c.dblY = e.y, c.dblZ = e.z;
  c.lngProperties = e.properties;
  c.lngID = e.reserved;
  return c;
}

ComPtr<IColorSet> publishedColorSet() {
  ComPtr<IColorSet> db;
  // Success is judged by the pointer, not by the call's result.
  DllGetColorSet(db.ReleaseAndGetAddressOf());
  if (!db) VEYRA_THROW(CVeyraException::NullPointer);
  return db;
}

QString chooseColorBookFiles(bool open, const QString& defaultExtension) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) settings->GetDataDir(&dir);
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  long result = 0;
  QString paths;
  // Open: hide read-only, several files, another extension, create prompt, no network button.
  VEYRA_CHECK(dialog->ShowFileSBEx(open ? 1 : 0, 0, dir, defaultExtension,
                                   resourceString(open ? ImportFilter : ExportBooksFilter),
                                   resourceString(open ? ImportTitle : ExportBooksTitle), open ? 0x22604 : 0x20404,
                                   &result, &paths, nullptr, nullptr),
              dialog.Get());
  // Any result but 1, including the preset 0, counts as cancelled, so callers need to test just
  // for an empty string.
  return result == 1 ? paths : QString();
}

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  return nullptr;
}

QString singleText(int n) {
  QString s;
  if (const ComPtr<ITextManager> t = texts()) t->GetString(n, &s);
  return s;
}

int askQuestion(int n, unsigned buttons) {
  const ComPtr<ITextManager> t = texts();
  // The preset No also covers a box that could not be shown, so a failure does not count as
  // consent.
  int answer = 7;
  if (t && SUCCEEDED(t->SetQuestionDialog(n, buttons))) t->GetResult(&answer);
  return answer;
}

void showWarning(int n) {
  if (const ComPtr<ITextManager> t = texts()) t->SetWarningDialog(n);
}

void showInformation(int n) {
  if (const ComPtr<ITextManager> t = texts()) t->SetInfoDialog(n);
}

int askCustom(const QString& title, const QString& text, unsigned style) {
  const ComPtr<ITextManager> t = texts();
  // The preset 2 is the Cancel answer of the standard message box. It stands when there is no text
  // manager or the box fails.
  int answer = 2;
  if (t && SUCCEEDED(t->SetCustomDialog(title, text, style))) t->GetResult(&answer);
  return answer;
}

}  // namespace veyra::swatchery
