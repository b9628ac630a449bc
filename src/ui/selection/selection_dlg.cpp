/*
 * Shows the modal dialogs for files, folders, calibrations, rasters and curves and hands the
 * choice back through the caller's pointers. The methods with a result flag report success even
 * when nothing was chosen, so a caller has to look at the flag and not only at the HRESULT. Most
 * file methods differ only in how they fill a MultiCall, which runMulti then carries out;
 * ShowFileSB and ShowSimpleFileSB run their own dialogs. SetRequirements has to come before the
 * call it is meant for, since its values are kept in the object and read when a dialog for opening
 * is built.
 */
#include "ui/selection/selection_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "ui/selection/calibration_dialogs.h"
#include "ui/selection/curve_calculator.h"
#include "ui/selection/file_dialog.h"
#include "ui/selection/folder_dialog.h"
#include "ui/selection/raster_list_dlg.h"
#include "ui/selection/save_options.h"
#include "ui/selection/selection_run.h"
#include "ui/selection/selection_settings.h"

namespace veyra::selection {
namespace {

// The application's main window: the first main window among the top-level windows.
QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
  // With no main window the dialogs get a null parent and stand as windows of their own.
  return nullptr;
}

// The setting holds a pattern, which is looked up anew in this dialog's types. Positions count
// from 1: with eight types 1 to 8 are taken, while 0 or 9 leaves the dialog's own preselection.
void selectLastFilter(CVeyraFileDialog& dialog) {
  const ComPtr<IGeneralSettings> s = settings();
  QString stored;
  VEYRA_CHECK(s->GetLastUsedFilter(&stored), s.Get());
  const int position = typeIndexOf(dialog.fileTypes(), stored);
  if (position >= 1 && position <= dialog.fileTypes().size()) dialog.selectTypeIndex(position);
}

void storeLastFilter(const CVeyraFileDialog& dialog) {
  const ComPtr<IGeneralSettings> s = settings();
  VEYRA_CHECK(s->SetLastUsedFilter(dialog.typePattern()), s.Get());
}

void rememberFolder(const QString& result) {
  const std::optional<QString> folder = rememberedFolder(result);
  // No folder to remember means the stored one stays; it is not overwritten with an empty text.
  if (!folder) return;
  const ComPtr<IGeneralSettings> s = settings();
  VEYRA_CHECK(s->SetLastUsedDir(*folder), s.Get());
}

void writeImport(const CVeyraFileDialog& dialog, _structImportParameters& r) {
  r.boCombine = dialog.combine() ? 1 : 0;
  r.boRotate = dialog.rotate() ? 1 : 0;
  r.boInvert = dialog.invert() ? 1 : 0;
}

// Fills every field of the record whichever way the dialog ended, so nothing the caller left in it
// remains. It reads the panel's widgets and must run while the dialog still exists.
void writeExport(const CVeyraFileDialog& dialog, _structExportParameters& r) {
  if (dialog.saveOptions()) {
    dialog.saveOptions()->fill(r);
    return;
  }
  // An open dialog has no save options: their starting values.
  r.bstrProfileName.clear();
  r.bstrProfilePath.clear();
  std::fill(std::begin(r.aboOptionChecks), std::end(r.aboOptionChecks), 0);
  std::fill(std::begin(r.ainOptionLists), std::end(r.ainOptionLists), 0);
  r.boOnOff = 1;
  r.inOutputChoice = 0;
}

// The folder part of a name, as the multi-file methods start in it.
QString folderOf(const QString& name) { return QFileInfo(QDir::fromNativeSeparators(name)).path(); }

QStringList chosenNames(const CVeyraFileDialog& dialog) {
  return orderedNames(dialog.selectedFiles(), dialog.combine());
}

}  // namespace

// What one file method asks of runMulti. result and names must be set, as they are written without
// a check; count and import may stay null. The pointers are the caller's own, so a MultiCall is
// good only for the length of that call.
struct CSelectionDlg::MultiCall {
  FileDialogSetup setup;
  bool useRequirements = false;
  bool rememberFolder = true;
  long* result = nullptr;
  QString* names = nullptr;
  unsigned int* count = nullptr;
  _structImportParameters* import = nullptr;
};

bool CSelectionDlg::runFileDialog(CVeyraFileDialog& dialog) {
  // The design maker has to be in place before the dialog starts to run.
  dialog.setDesignMaker(makeDesign_);
  return runCounted(dialog);
}

// The file name goes both ways: it comes in as the suggestion and goes out as the choice, or as
// the suggestion again after a cancel. Unlike in the multi-file methods, both parameter records
// are required, because both are written after the dialog.
HRESULT CSelectionDlg::ShowFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                                  _structImportParameters* pImport, _structExportParameters* pExport) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(pbstrFileName);
  if (!pImport || !pExport) return E_POINTER;
  // The lambda holds references to this call's locals and the caller's pointers, so it has to be
  // finished before the method returns.
  onUiThread([&] {
    // The call then ends with S_OK, the result 0 set above and the file name as it came in.
    if (selectionBusy()) return;
    FileDialogSetup setup;
    setup.open = bOpen != 0;
    setup.withOverview = bUseOverview != 0;
    setup.initialName = *pbstrFileName;
    // Saving keeps the question before a file is replaced: the user chose a name, not a loss.
    setup.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CVeyraFileDialog dialog(setup);
    if (setup.open) dialog.setRequirements(requirements_);
    // The last filter is a matter of opening only: it is neither preselected nor stored when
    // saving.
    if (setup.open) selectLastFilter(dialog);
    const bool ok = runFileDialog(dialog);
    *bResult = ok ? 1 : 0;
    writeImport(dialog, *pImport);
    writeExport(dialog, *pExport);
    QString name = ok ? dialog.selectedFiles().value(0) : setup.initialName;
    // This comes before the name is handed out and its folder remembered, so both see the same
    // text. After a cancelled save it works on the suggested name.
    if (!setup.open) name = withTypeExtension(name, dialog.typePattern());
    *pbstrFileName = name;
    if (ok && setup.open) storeLastFilter(dialog);
    rememberFolder(name);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The common course of the multi-file methods: preselect the type, run the dialog, then write the
// results while the dialog still exists. After a cancel the names come back empty and the count is
// 0.
void CSelectionDlg::runMulti(const MultiCall& call) {
  if (selectionBusy()) return;
  CVeyraFileDialog dialog(call.setup);
  if (call.useRequirements) dialog.setRequirements(requirements_);
  // A caller's own filter text has no place in the stored last filter, so it is neither selected
  // from it here nor written to it below.
  if (call.setup.open && !call.setup.ownFilterText) selectLastFilter(dialog);
  const bool ok = runFileDialog(dialog);
  *call.result = ok ? 1 : 0;
  if (call.import) writeImport(dialog, *call.import);
  const QStringList names = ok ? chosenNames(dialog) : QStringList();
  // With multiple selection, files a and b come back as "a|b" and the count 2. Without it the
  // caller gets the first name alone, with no separator to split at.
  const bool joined = (call.setup.flags & OFN_ALLOWMULTISELECT) != 0;
  *call.names = joined ? names.join(u'|') : names.value(0);
  if (call.count) *call.count = static_cast<unsigned int>(names.size());
  if (ok && call.setup.open && !call.setup.ownFilterText) storeLastFilter(dialog);
  if (call.rememberFolder) rememberFolder(*call.names);
}

// The incoming name only tells the folder to start in and is not suggested as a file. pImport may
// be null here, and the export record is not touched.
HRESULT CSelectionDlg::ShowMultiFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                                       unsigned int* pNrOfFiles, _structImportParameters* pImport,
                                       _structExportParameters*) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(pbstrFileName);
  VEYRA_REQUIRE_OUT(pNrOfFiles);
  onUiThread([&] {
    MultiCall call;
    call.setup.open = bOpen != 0;
    call.setup.withOverview = bUseOverview != 0;
    call.setup.flags = OFN_HIDEREADONLY | (call.setup.open ? OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT : 0);
    call.setup.parent = mainWindow();
    // A folder given by the caller is used for this call only, so the remembered folder is not
    // replaced by it. For "/jobs/a.ziz" the dialog starts in "/jobs". The folder is taken out now
    // because runMulti later overwrites the same string.
    if (!pbstrFileName->isEmpty()) {
      call.setup.initialFolder = folderOf(*pbstrFileName);
      call.rememberFolder = false;
    }
    call.useRequirements = call.setup.open;
    call.result = bResult;
    call.names = pbstrFileName;
    call.count = pNrOfFiles;
    call.import = pImport;
    runMulti(call);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Differs from ShowMultiFileSB in three ways: the parent is the caller's, the whole incoming name
// is suggested and not just its folder, and the folder is remembered in each case.
HRESULT CSelectionDlg::ShowMultiFileSBWithParent(QWidget* hWndParent, long bOpen, long bUseOverview, long* bResult,
                                                 QString* pbstrFileName, unsigned int* pNrOfFiles,
                                                 _structImportParameters* pImport, _structExportParameters*) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(pbstrFileName);
  VEYRA_REQUIRE_OUT(pNrOfFiles);
  onUiThread([&] {
    MultiCall call;
    call.setup.open = bOpen != 0;
    call.setup.withOverview = bUseOverview != 0;
    call.setup.flags = OFN_HIDEREADONLY | (call.setup.open ? OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT : 0);
    call.setup.parent = hWndParent;
    call.setup.initialName = *pbstrFileName;
    call.useRequirements = call.setup.open;
    call.result = bResult;
    call.names = pbstrFileName;
    call.count = pNrOfFiles;
    call.import = pImport;
    runMulti(call);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The caller brings filter, title, extension and flags. There is no count to return, so with
// multiple selection the number of files follows from splitting the names at "|".
HRESULT CSelectionDlg::ShowFileSBEx(long bOpen, long bWithOverview, const QString& strInitDir, const QString& strDefExt,
                                    const QString& strFilter, const QString& strTitle, unsigned long dwFlags,
                                    long* bResult, QString* pbstrFileName, _structImportParameters* pImport,
                                    _structExportParameters*) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(pbstrFileName);
  onUiThread([&] {
    MultiCall call;
    call.setup.open = bOpen != 0;
    call.setup.withOverview = bWithOverview != 0;
    // Saving takes one file: without the multiple-selection bit, runMulti returns a single name.
    call.setup.flags = call.setup.open ? dwFlags : dwFlags & ~(OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT);
    call.setup.defaultExtension = strDefExt;
    call.setup.initialName = *pbstrFileName;
    call.setup.title = strTitle;
    call.setup.ownFilterText = true;
    call.setup.filterText = strFilter;
    // As in ShowMultiFileSB, a start folder set by the caller does not become the remembered one.
    if (!strInitDir.isEmpty()) {
      call.setup.initialFolder = strInitDir;
      call.rememberFolder = false;
    }
    call.useRequirements = call.setup.open;
    call.result = bResult;
    call.names = pbstrFileName;
    call.import = pImport;
    runMulti(call);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ShowFolderSB passes the same string as folder and as path; that works because path is written
// last, when folder is no longer needed. The path is written after a cancel too, so only result
// tells whether it was chosen. When another selection is busy, neither is touched.
void CSelectionDlg::folderDialog(const QString& folder, const QString& title, QString* path, long* result) {
  onUiThread([&] {
    if (selectionBusy()) return;
    CFolderDialog dialog(folder, title);
    *result = runCounted(dialog) ? 1 : 0;
    *path = dialog.folder();
  });
}

HRESULT CSelectionDlg::ShowCurveCalc(_EGraphType u_eType) {
  VEYRA_COM_TRY
  CCurveCalculator dialog(mainWindow(), u_eType);
  dialog.exec();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// There is no result flag: the three values are written however the dialog ends, with whatever it
// holds then.
HRESULT CSelectionDlg::ShowImportCalibGRTDialog(QString* pbstrCustomer, QString* pbstrCalibration, long* pboUseForAll) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pbstrCustomer);
  VEYRA_REQUIRE_OUT(pbstrCalibration);
  VEYRA_REQUIRE_OUT(pboUseForAll);
  onUiThread([&] {
    CImportCalibGRTDlg dialog(mainWindow());
    runModal(dialog);
    *pbstrCustomer = dialog.customer();
    *pbstrCalibration = dialog.calibration();
    *pboUseForAll = dialog.useForAll() ? 1 : 0;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSelectionDlg::ShowCalibrationSelectionDialog(const QString& pbstrCustomerIn, const QString& pbstrCalibrationIn,
                                                      QString* pbstrCustomerOut, QString* pbstrCalibrationOut,
                                                      long* bResult) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pbstrCustomerOut);
  VEYRA_REQUIRE_OUT(pbstrCalibrationOut);
  VEYRA_REQUIRE_OUT(bResult);
  onUiThread([&] {
    CCalibrationSelectDlg dialog(mainWindow(), pbstrCustomerIn, pbstrCalibrationIn);
    // The end code is narrowed to two values: anything other than kCalibrationOk, such as a closed
    // window, is reported as kCalibrationCancel.
    const int end = runModal(dialog);
    *pbstrCustomerOut = dialog.customer();
    *pbstrCalibrationOut = dialog.calibration();
    *bResult = end == kCalibrationOk ? kCalibrationOk : kCalibrationCancel;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSelectionDlg::ShowRasterListDialog(const QString& u_bstrDevice, const QString& u_bstrScreen,
                                            double* u_pdbAngle, double* u_pdbLinesPerCM, double* u_pdbResX,
                                            double* u_pdbResY, int* u_pinMode, int* u_pinCorrection,
                                            long* u_pboSelected) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSelected);
  *u_pboSelected = 0;
  // All six pointers are checked before the dialog opens, so the user does not choose a raster
  // that could not be handed back.
  for (const void* out : {static_cast<const void*>(u_pdbAngle), static_cast<const void*>(u_pdbLinesPerCM),
                          static_cast<const void*>(u_pdbResX), static_cast<const void*>(u_pdbResY),
                          static_cast<const void*>(u_pinMode), static_cast<const void*>(u_pinCorrection)})
    if (!out) return E_POINTER;
  onUiThread([&] {
    CRasterListDlg dialog(u_bstrDevice, u_bstrScreen);
    // After a cancel the six values keep what the caller had in them; only u_pboSelected, already
    // 0, is valid then.
    if (runModal(dialog) != QDialog::Accepted) return;
    // The reference points into the dialog, which ends with this lambda, so the values are copied
    // out here. Machine, mesh and form factor are not handed back.
    const RasterValues& r = dialog.current();
    *u_pdbAngle = r.angle;
    *u_pdbLinesPerCM = r.lines;
    *u_pdbResX = r.resX;
    *u_pdbResY = r.resY;
    *u_pinMode = r.mode;
    *u_pinCorrection = r.correction;
    *u_pboSelected = 1;
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSelectionDlg::ShowFolderSB(QString* Path, long* bResult) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(Path);
  folderDialog(*Path, QString(), Path, bResult);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The start folder comes from strInitDir, so Path is output only here, and the flags are ignored.
HRESULT CSelectionDlg::ShowFolderSBEx(const QString& strInitDir, const QString& strTitle, unsigned long, QString* Path,
                                      long* bResult) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(Path);
  folderDialog(strInitDir, strTitle, Path, bResult);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The values stay in force for all later calls until they are set again. They are applied when
// opening files; save dialogs, folder dialogs and ShowSimpleFileSB do not get them.
HRESULT CSelectionDlg::SetRequirements(char u_boMustHaveDesign, unsigned int u_uiMinNrOfScreens,
                                       std::uint64_t u_ui64MaxSquareSize) {
  requirements_ = {u_boMustHaveDesign != 0, u_uiMinNrOfScreens, u_ui64MaxSquareSize};
  return S_OK;
}

// Always opens, with overview and multiple selection, and is the one method here that sets
// rememberSize.
HRESULT CSelectionDlg::ShowCAMFileSB(long* bResult, QString* pbstrFileName, unsigned int* pNrOfFiles,
                                     _structImportParameters* pImport) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  VEYRA_REQUIRE_OUT(pbstrFileName);
  VEYRA_REQUIRE_OUT(pNrOfFiles);
  onUiThread([&] {
    MultiCall call;
    call.setup.open = true;
    call.setup.withOverview = true;
    call.setup.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT;
    call.setup.parent = mainWindow();
    call.setup.rememberSize = true;
    if (!pbstrFileName->isEmpty()) {
      call.setup.initialFolder = folderOf(*pbstrFileName);
      call.rememberFolder = false;
    }
    call.useRequirements = true;
    call.result = bResult;
    call.names = pbstrFileName;
    call.count = pNrOfFiles;
    call.import = pImport;
    runMulti(call);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A plain Qt file dialog without overview, requirements, stored filter or remembered folder. Only
// bResult is required; each of the other pointers may be null and then leaves Qt's default.
HRESULT CSelectionDlg::ShowSimpleFileSB(long bOpen, QString* pstrFileName, QString* pstrDefExt, QString* pstrFilter,
                                        QString* pstrTitle, unsigned long dwFlags, QWidget* hWndParent, long* bResult) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(bResult);
  *bResult = 0;
  onUiThread([&] {
    if (selectionBusy()) return;
    QFileDialog dialog(hWndParent);
    dialog.setObjectName(QStringLiteral("SimpleFileDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!bOpen                                  ? QFileDialog::AnyFile
                       : (dwFlags & OFN_ALLOWMULTISELECT) != 0 ? QFileDialog::ExistingFiles
                                                               : QFileDialog::ExistingFile);
    // Qt asks before replacing a file unless told not to, so the option is the reverse of the
    // flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (dwFlags & OFN_OVERWRITEPROMPT) == 0);
    if (pstrDefExt) dialog.setDefaultSuffix(*pstrDefExt);
    if (pstrFilter) {
      // "description|pattern|" pairs of the class library's form.
      const QStringList parts = pstrFilter->split(u'|');
      QStringList filters;
      // Empty parts are kept in the split so that the pairs stay aligned. "A|*.a|B|*.b|" gives
      // five parts, the last one empty: i = 0 and i = 2 make filters, and i = 4 ends the loop for
      // want of a partner.
      for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty()) filters << nameFilterOf({parts[i], parts[i + 1]});
      if (!filters.isEmpty()) dialog.setNameFilters(filters);
    }
    // A name ending in "/" is the folder to start in; selected as a file it typed the
    // folder's last part as the name.
    if (pstrFileName && pstrFileName->endsWith(u'/'))
      dialog.setDirectory(*pstrFileName);
    else if (pstrFileName && !pstrFileName->isEmpty())
      dialog.selectFile(*pstrFileName);
    if (pstrTitle) dialog.setWindowTitle(*pstrTitle);
    const bool ok = runCounted(dialog);
    *bResult = ok ? 1 : 0;
    // A cancel empties the name, where ShowFileSB gives the suggestion back. Several files are
    // joined with "|" as in runMulti.
    if (pstrFileName) *pstrFileName = ok ? dialog.selectedFiles().join(u'|') : QString();
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::selection

namespace {
using veyra::selection::CSelectionDlg;
}
// Clients create the class by this CLSID or by one of the two ProgIDs, so changing any of them
// cuts off those that use it. The using declaration above lets the macro take the bare class name
// outside the namespace.
VEYRA_REGISTER_CLASS(CSelectionDlg, "{04E81C1F-C5DB-11D4-95AB-00902788D7C1}", "Quillet.SelectionDlg.1",
                     "Quillet.SelectionDlg", "")
