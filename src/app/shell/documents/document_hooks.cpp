/*
 * Supplies the standard answers to a document's questions by showing dialogs and passing images to
 * the import road. One import parameter record is shared across the steps: askOpenNames lets the
 * dialog fill it, importThroughFilter reads its flags for each image, and ResetImportParameters
 * clears it, so the reset has to come after the imports. DocumentHooks::standard binds these
 * functions together.
 */
#include "app/shell/documents/document_hooks.h"

#include <QApplication>
#include "app/shell/documents/document_names.h"
#include "app/shell/documents/import_road.h"

#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

// Without the settings service the result is an empty string, and the new-file dialog still opens.
QString designDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  QString dir;
  if (settings) settings->GetPatternDir(&dir);
  return dir;
}

std::optional<NewFileValues> askNewFile() {
  CFileNewDlg dialog(designDir());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.values();
}

// One fresh selection dialog per question, as every module asks.
ComPtr<ISelectionDlg> selectionDialog() {
  HRESULT hr = S_OK;
  ComPtr<ISelectionDlg> dlg = createInstance<ISelectionDlg>(CLSID_SelectionDlg, &hr);
  // A call can succeed and still deliver no object; E_NOINTERFACE then stands in, so the exception
  // does not carry a success code such as S_OK.
  if (FAILED(hr) || !dlg) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return dlg;
}

QString askSaveName(const QString& proposal) {
  QString name = proposal;
  // Declared outside the guarded block and starting at 0, so a name is returned only when the
  // dialog itself reported 1.
  long result = 0;
  VEYRA_HANDLER_TRY
  const ComPtr<ISelectionDlg> dlg = selectionDialog();
  // Local records keep a save dialog from changing the application's import parameters.
  _structImportParameters import;
  _structExportParameters exportParam;
  VEYRA_CHECK(dlg->ShowFileSB(0, 0, &result, &name, &import, &exportParam), dlg.Get());
  VEYRA_HANDLER_CATCH
  return result == 1 ? name : QString();
}

OpenChoice askOpenNames() {
  OpenChoice choice;
  VEYRA_HANDLER_TRY
  const ComPtr<ISelectionDlg> dlg = selectionDialog();
  long result = 0;
  // A reference, not a copy: the flags chosen in the dialog must still be there when the files are
  // imported after this function has returned.
  _structImportParameters& import = applicationImportParameters();
  _structExportParameters exportParam;
  VEYRA_CHECK(dlg->ShowMultiFileSB(1, 1, &result, &choice.names, &choice.count, &import, &exportParam), dlg.Get());
  // Set only after the dialog call was checked, so a failed dialog leaves ok false.
  choice.ok = result == 1 && !choice.names.isEmpty();
  choice.combine = import.boCombine != 0;
  VEYRA_HANDLER_CATCH
  return choice;
}

// The file is read by the import filter of its kind through the import road, asking for a
// production calibration when it needs one.
void importThroughFilter(IPattern* design, const QString& source) {
  ImportOptions options;
  options.rotate = applicationImportParameters().boRotate != 0;
  options.invert = applicationImportParameters().boInvert != 0;
  options.askCalibration = askImportCalibration;
  importIntoDesign(design, source, options);
}

}  // namespace

CalibrationChoice askImportCalibration() {
  CalibrationChoice choice;
  // Without a calibration database there is nothing to choose: the file is read without one.
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  // The untouched choice names no calibration.
  if (!calibrator) return choice;
  HRESULT hr = S_OK;
  const ComPtr<IImportCalibGRTDlg> dlg = createInstance<IImportCalibGRTDlg>(CLSID_SelectionDlg, &hr);
  if (FAILED(hr) || !dlg) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The question comes while a combined open shows the wait cursor.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // Pops the arrow cursor on every way out, also when the check below throws, so the wait cursor
  // underneath returns.
  const ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
  long forAll = 0;
  VEYRA_CHECK(dlg->ShowImportCalibGRTDialog(&choice.customer, &choice.calibration, &forAll), dlg.Get());
  choice.useForAll = forAll != 0;
  return choice;
}

_structImportParameters& applicationImportParameters() {
  // Built on the first call and kept until the program ends, so callers may hold the reference; a
  // reset assigns into the same object.
  static _structImportParameters record;
  return record;
}

void ResetImportParameters() { applicationImportParameters() = _structImportParameters{}; }

// Empty parts are dropped: "a.ziz||b.tif|" gives two names, and an empty string gives an empty
// list.
QStringList splitChosenNames(const QString& names) { return names.split(u'|', Qt::SkipEmptyParts); }

DocumentHooks DocumentHooks::standard() {
  // The values follow the member order of DocumentHooks, so a member added or moved there must be
  // matched here. openName stays empty because openNames is asked first, and pathTaken is left for
  // CDocTemplate to fill.
  DocumentHooks h{askNewFile, askSaveName, {}, askOpenNames, importThroughFilter, askImportCalibration, {}};
  return h;
}

}  // namespace veyra::app
