// The window's files: materials from and to FLEXO XML files, a curve from an engraving curve
// file.
#include <QFile>
#include <QTreeWidget>

#include "curve_dialogs.h"
#include "error_numbers.h"
#include "flexo_texts.h"
#include "flexo_window.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "gpm_file.h"
#include "modal_steps.h"
#include "ui/dialogs/name_input_dlg.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::flexocalib {

namespace {

// Moves materials between the store and XML files, and turns a file of depths into a stored curve
// of the window's material. ImportXml passes each chosen file to importMaterialsOf, which imports
// new names at once and leaves names already stored to importExisting, where the user replaces,
// renames or cancels. A replacement runs through replaceMaterial under a temporary name. ImportGpm
// fills curve_, the sample rows and the graph first and writes to the store afterwards.
constexpr int kCurveInBand = 4376;
constexpr unsigned int kXmlOpenFlags = 0x204;
constexpr unsigned int kXmlSaveFlags = 0x4;

// Whether a material of the name exists; a check that fails otherwise counts as existing.
bool exists(const MaterialStore& store, const QString& name) {
  try {
    return store.materialIdOrNone(name) != -1;
  } catch (const CVeyraException&) {
    // With the check undecided, importMaterialsOf goes on to ask the user instead of importing
    // under a name that may be taken.
    return true;
  }
}

// The first name wins: after importing A and then B, toShow still holds A, and ImportXml selects
// A.
void remember(QString& toShow, const QString& name) {
  if (toShow.isEmpty()) toShow = name;
}

}  // namespace

void CPlintorDialog::ImportXml() {
  const QString chosen = chooseFile(
      {true, QStringLiteral("XML"), moduleString(str::XmlFilter), moduleString(str::XmlImportTitle), kXmlOpenFlags});
  if (chosen.isEmpty()) return;
  QString toShow;
  // The dialog returns several files in one string, so "a.xml|b.xml" makes two passes.
  for (const QString& file : chosen.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    try {
      if (!importMaterialsOf(file, toShow)) return;
    } catch (const CVeyraException& e) {
      // The file ends here; the next is still imported.
      if (e.errNumber() == kCurveInBand) tellError(err::MaterialImportFailed);
    }
  }
  // Nothing was imported, for instance because each question was answered with Cancel or a file
  // failed, so the current material stays selected.
  if (toShow.isEmpty()) toShow = materialName();
  fillMaterialSelector();
  selectMaterial(toShow);
  modified_ = false;
  MaterialSelectionChange();
}

bool CPlintorDialog::importMaterialsOf(const QString& file, QString& toShow) {
  QStringList names;
  unsigned count = 0;
  if (store_.get()->GetMaterialNamesFromXMLFile(file, &count, &names) != S_OK)
    askCustom(msg::TitleWarning, singleTextWith(msg::FileNotReadable, file), MB_OK | MB_ICONWARNING);
  for (const QString& m : names.mid(0, qsizetype(count))) {
    if (!exists(store_, m)) {
      VEYRA_CHECK(store_.get()->ImportFlexoXML(m, m, file), store_.get());
      remember(toShow, m);
    } else if (!importExisting(m, file, toShow)) {
      return false;
    }
  }
  return true;
}

// Yes replaces the stored material, No asks for another name, and Cancel returns false, which ends
// the whole import and not just this file. No is the default button, so Enter alone does not
// replace anything.
bool CPlintorDialog::importExisting(const QString& material, const QString& file, QString& toShow) {
  const int answer = askCustom(msg::TitleQuestion, singleTextWith(msg::ReplaceMaterial, material),
                               MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer == IDYES) {
    const widgets::WaitCursor wait;
    replaceMaterial(material, file);
    remember(toShow, material);
    return true;
  }
  if (answer != IDNO) return false;
  for (;;) {
    dialogs::CNameInputDlg name(material, this);
    runDialog(name);
    if (name.resultCode() == -1) return false;
    // An empty name opens the dialog again without a message; a name in use is reported first.
    if (name.name().isEmpty()) continue;
    const widgets::WaitCursor wait;
    if (exists(store_, name.name())) {
      tellInfo(msg::NameInUse);
      continue;
    }
    // The first name is the one the material has in the file, the second the one it gets in the
    // store.
    VEYRA_CHECK(store_.get()->ImportFlexoXML(material, name.name(), file), store_.get());
    remember(toShow, name.name());
    return true;
  }
}

// The file's material is imported under a free name first and takes the old one's name only
// once it is stored: a refused import (a damaged file, a curve in another's range) leaves the
// old material as it was.
void CPlintorDialog::replaceMaterial(const QString& material, const QString& file) {
  QString temporary;
  // The empty string only starts the loop. If "~import 1" is taken, the next pass tries "~import
  // 2".
  for (int i = 1; temporary.isEmpty() || exists(store_, temporary); ++i)
    temporary = QStringLiteral("~import %1").arg(i);
  VEYRA_CHECK(store_.get()->ImportFlexoXML(material, temporary, file), store_.get());
  const int imported = store_.materialId(temporary);
  // UpdateMaterial takes the thickness along with the name, so the imported value is read here and
  // handed back unchanged by the renaming below.
  const double thickness = store_.thickness(temporary);
  const HRESULT removed = store_.get()->RemoveMaterial(material);
  if (FAILED(removed)) {
    // The old material is still there, so the temporary copy goes before the error is raised.
    store_.get()->RemoveMaterial(temporary);
    MakeException(removed, store_.get(), VEYRA_SOURCE_FILE, __LINE__);
  }
  VEYRA_CHECK(store_.get()->UpdateMaterial(imported, material, thickness), store_.get());
}

void CPlintorDialog::ExportXml() {
  CSelectSubstratDlg dialog(this);
  runDialog(dialog);
  if (!dialog.accepted() || dialog.result().isEmpty()) return;
  const QString file = chooseFile(
      {false, QStringLiteral("XML"), moduleString(str::XmlFilter), moduleString(str::XmlExportTitle), kXmlSaveFlags});
  if (file.isEmpty()) return;
  VEYRA_CHECK(store_.get()->ExportFlexoXML(dialog.result(), unsigned(dialog.result().size()), file), store_.get());
}

void CPlintorDialog::ImportGpm() {
  // The editors' values only prefill the dialog; what it returns in parameters() decides which
  // curve is written.
  const CurveParameters editors = fields_.values();
  CEnterCurveNameDlg dialog(editors.speed, editors.circumference, editors.resolution, this);
  runDialog(dialog);
  if (!dialog.accepted()) return;
  const widgets::WaitCursor wait;
  const QString file = chooseFile(
      {true, QStringLiteral("GPM"), moduleString(str::GpmImportFilter), moduleString(str::GpmImportTitle), kSaveFlags});
  if (file.isEmpty()) return;
  if (!QFile::exists(file))
    return void(askCustom(msg::TitleError, singleTextWith(msg::FileDoesNotExist, file), MB_OK | MB_ICONERROR));
  const std::vector<int> values = readGpmFile(file);
  const CurveParameters p = dialog.parameters();
  // readGpm returns kCurveSize values, so back() has an element. The last value sets the curve's
  // depth: 2500 gives 2.5.
  const double depth = values.back() * 0.001;
  const int material = store_.materialId(materialName());
  int curveId = store_.exactCurve(material, p);
  // The question comes before curve_ changes, so an answer other than Yes leaves the window as it
  // was.
  if (curveId >= 0 && ask(msg::OverwriteCurve, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  curve_.assign(values.begin(), values.end());
  // The rows take their depths from curve_, which therefore has to be assigned first.
  rebuildSampleList(false);
  showGraphCurve(int(depth * 1000));
  const bool created = curveId < 0;
  if (created)
    VEYRA_CHECK(store_.get()->AddMaterialCurve(material, p.speed, kTolerance, p.circumference, kTolerance, p.resolution,
                                               kTolerance, depth, &curveId),
                store_.get());
  else
    VEYRA_CHECK(store_.get()->UpdateMaterialCurve(material, curveId, p.speed, p.circumference, p.resolution, depth),
                store_.get());
  const HRESULT stored = store_.get()->SetMaterialCurve(curveId, curve_.data(), unsigned(curve_.size()));
  if (FAILED(stored)) {
    // A new curve without its values would stand in the list as a flat line.
    if (created) store_.get()->RemoveMaterialCurve(material, curveId);
    MakeException(stored, store_.get(), VEYRA_SOURCE_FILE, __LINE__);
  }
  updateEnableStates();
  fillCurveList(false, curveId);
  updateEnableStates();
}

}  // namespace veyra::flexocalib
