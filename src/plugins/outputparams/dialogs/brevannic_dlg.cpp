/*
 * Forwards the calls of the plug-in interfaces to one output parameter window that ShowWindow
 * creates on demand. Design, screen number, callback and render pipeline are kept in members
 * whether or not the window exists, and ShowWindow hands them to a new one. Output, raster,
 * calibration, device and warning data live in the window alone: without one, those calls return
 * S_OK and change nothing. Qt may destroy the window along with its parent, which resets dialog_
 * to null, so the methods test dialog_ before using it.
 */
#include "plugins/outputparams/dialogs/brevannic_dlg.h"

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/class_table.h"
#include "plugins/outputparams/dialogs/check_dialogs.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "plugins/outputparams/dialogs/raster_data_dialog.h"
#include "ui/widgets/extended_combo_box.h"

namespace veyra::outputparams {

CBrevannicDlg::CBrevannicDlg() : ComObject(true) {}

// The window was built with a pointer to this object, so it is deleted here and not left to its Qt
// parent.
CBrevannicDlg::~CBrevannicDlg() { deleteDialog(); }

void CBrevannicDlg::deleteDialog() {
  // dialog_ is cleared before the delete: while the window's destructor runs, a call that comes
  // back to this object finds no window instead of a half-destroyed one. If Qt has already deleted
  // it, gone is null and the delete does nothing.
  COutputParamDialog* gone = dialog_.data();
  dialog_.clear();
  delete gone;
}

HRESULT CBrevannicDlg::SetPattern(IPattern* u_pPattern) {
  VEYRA_COM_TRY
  if (u_pPattern == design_.Get()) return S_OK;
  // A different design, null included, drops the screen number back to -1, so callers set the
  // pattern first: SetPattern(A), SetScreenNr(3), SetPattern(B) ends with -1, while passing A
  // again returns early and keeps 3.
  design_ = u_pPattern;
  screen_ = -1;
  if (dialog_) dialog_->SetPattern(u_pPattern);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetScreenNr(short u_shScreenNr, _ETypeOfOutputDevice u_eDevice) {
  VEYRA_COM_TRY
  screen_ = u_shScreenNr;
  // A hidden window is left alone and gets the stored number from the next ShowWindow. u_eDevice
  // is not stored: it counts only for a visible window, and ShowWindow passes
  // TypeOfOutputDevice_Both instead.
  if (dialog_ && dialog_->isVisible()) dialog_->SelectScreen(screen_, u_eDevice, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) {
  VEYRA_COM_TRY
  callback_ = u_pCallback;
  if (dialog_) dialog_->SetCallback(u_pCallback);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// u_uiMode 0 hides, 8 shows without activating, and other values show normally. Position (0, 0)
// stands for none given: the window is moved only when a coordinate differs from zero.
HRESULT CBrevannicDlg::ShowWindow(unsigned int u_uiMode, _EBrevannicUIMode u_eUIMode, QWidget* u_pParent, int u_inX,
                                  int u_inY) {
  VEYRA_COM_TRY
  mode_ = u_eUIMode;
  // Taken before the creation, which sets dialog_. It is also true after Qt deleted an earlier
  // window; the new one is then filled from the members again.
  const bool first = !dialog_;
  if (first) {
    dialog_ = new COutputParamDialog(static_cast<IObserving*>(this), mode_, u_pParent);
    if (mode_ == eColorinfoMode) dialog_->setWindowFlags(Qt::Tool);
    dialog_->SetCallback(callback_.Get());
    dialog_->SetPattern(design_.Get());
    dialog_->SetRenderPipeline(pipeline_.Get());
  } else if (u_pParent && dialog_->parentWidget() != u_pParent) {
    // The picks of its screen list go to the window that shows it now.
    dialog_->setParent(u_pParent, dialog_->windowFlags());
  }
  // Tested after the creation, so mode 0 without a window builds one that stays hidden, and the
  // setters that need a window take effect from then on.
  if (u_uiMode == 0) {
    dialog_->hide();
    return S_OK;
  }
  if (!first) dialog_->SetPattern(design_.Get());
  // Qt reads this attribute while showing, so it has to be set before show().
  if (u_uiMode == 8) dialog_->setAttribute(Qt::WA_ShowWithoutActivating, true);
  dialog_->show();
  // After the show, which centres a window of its own.
  if (u_inX != 0 || u_inY != 0) dialog_->move(u_inX, u_inY);
  // Catches up on a number that SetScreenNr stored while the window was hidden; -1 is passed on
  // when none was chosen.
  dialog_->SelectScreen(screen_, TypeOfOutputDevice_Both, true);
  if (mode_ == eColorinfoMode && u_uiMode == 8) {
    dialog_->SetCallback(callback_.Get());
    dialog_->raise();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::EnableControl(char u_boEnable) {
  VEYRA_COM_TRY
  if (!dialog_) return S_OK;
  // Switching off disables the whole window and then its buttons. Switching on reaches the buttons
  // only, as EnableAll(true) is not called from here.
  if (!u_boEnable) dialog_->EnableAll(false);
  dialog_->EnableButtons(u_boEnable != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  design_ = nullptr;
  callback_ = nullptr;
  screen_ = -1;
  // The window gives up its interfaces while it still exists and while pipeline_ still holds a
  // reference; only then is it deleted. A later ShowWindow starts with a new window and empty
  // members.
  if (dialog_) dialog_->ReleaseAll();
  pipeline_ = nullptr;
  deleteDialog();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetRenderPipeline(IRenderPipeline* u_pPipeline) {
  VEYRA_COM_TRY
  pipeline_ = u_pPipeline;
  if (dialog_) dialog_->SetRenderPipeline(u_pPipeline);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::TransferDataToPattern() {
  VEYRA_COM_TRY
  if (dialog_) dialog_->DisplayModeChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetCircumferenceAndLength(double u_dbCircumference, double u_dbLength) {
  VEYRA_COM_TRY
  if (dialog_) dialog_->SetCircumferenceAndLength(u_dbCircumference, u_dbLength);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetOutputDetails(const _SimpleBrevannicStruct* u_pOutput, double u_dbX, double u_dbY,
                                        double u_dbRasterResX, double u_dbRasterResY) {
  VEYRA_COM_TRY
  if (!dialog_ || !u_pOutput) return S_OK;
  dialog_->SetCircumferenceAndLength(u_pOutput->dbCircumference, u_pOutput->dbDrumLength);
  // The enum value is used as the row number, so the rows of this list have to stand in the order
  // of the enum.
  dialog_->preProcessingList()->setCurrentIndex(int(u_pOutput->eProductionPreProcessing));
  dialog_->outputPage()->SetFromStruct(*u_pOutput, u_dbX, u_dbY, u_dbRasterResX, u_dbRasterResY);
  dialog_->flexoPage()->SetFromStruct(*u_pOutput);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::GetOutputDetails(_SimpleBrevannicStruct* u_pOutput, double* u_pdbX, double* u_pdbY) {
  VEYRA_COM_TRY
  if (!dialog_) return S_OK;
  // Checked only once a window exists: without one the call succeeds and the caller's variables
  // keep their old contents, so a caller should fill them beforehand.
  VEYRA_REQUIRE_OUT(u_pOutput);
  dialog_->CollectOutput(*u_pOutput);
  if (u_pdbX) *u_pdbX = u_pOutput->dbStartX;
  // An endless device reports no start along Y. With dbStartY at 12.5 the caller gets 0.0 here,
  // while the struct still holds 12.5. Both position pointers are optional.
  if (u_pdbY) *u_pdbY = dialog_->tabType() == TypeOfOutputDevice_Endless ? 0.0 : u_pOutput->dbStartY;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetCalibrationDetails(const QString& u_bstrCustomer, const QString& u_bstrCalibration) {
  if (!dialog_) return S_OK;
  // Only stores the two names; loading the data behind them is the job of LoadDataFromProdCalib.
  dialog_->customer = u_bstrCustomer;
  dialog_->calibration = u_bstrCalibration;
  return S_OK;
}

HRESULT CBrevannicDlg::GetCalibrationDetails(QString* u_pbstrCustomer, QString* u_pbstrCalibration) {
  VEYRA_COM_TRY
  if (!dialog_) return S_OK;
  // Both pointers are checked before the first write, so one name is not delivered without the
  // other.
  VEYRA_REQUIRE_OUT(u_pbstrCustomer);
  VEYRA_REQUIRE_OUT(u_pbstrCalibration);
  *u_pbstrCustomer = dialog_->customer;
  *u_pbstrCalibration = dialog_->calibration;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetDeviceName(const QString& u_bstrDevice) {
  if (dialog_) dialog_->deviceName = u_bstrDevice;
  return S_OK;
}

HRESULT CBrevannicDlg::SetDeviceTab(_ETypeOfOutputDevice u_eDevice) {
  if (dialog_) dialog_->SetTabType(u_eDevice);
  return S_OK;
}

HRESULT CBrevannicDlg::SetRasterDetails(const _SimpleRasterParameterStruct* u_pRaster) {
  VEYRA_COM_TRY
  if (dialog_ && u_pRaster) dialog_->SetRasterDetails(*u_pRaster);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::GetRasterDetails(_SimpleRasterParameterStruct* u_pRaster) {
  VEYRA_COM_TRY
  if (!dialog_) return S_OK;
  VEYRA_REQUIRE_OUT(u_pRaster);
  dialog_->CollectRaster(*u_pRaster);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::SetScreenType(const QString& u_bstrScreenType) {
  if (dialog_) dialog_->rasterPage()->SetScreenTypeText(u_bstrScreenType);
  return S_OK;
}

HRESULT CBrevannicDlg::LoadDataFromProdCalib(const QString& u_bstrCustomer, const QString& u_bstrCalibration) {
  VEYRA_COM_TRY
  if (dialog_) dialog_->LoadCalibration(u_bstrCustomer, u_bstrCalibration);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both names are ignored: CheckCalibration takes no arguments and works from what the window
// holds.
HRESULT CBrevannicDlg::CheckDataFromProdCalib(const QString&, const QString&) {
  VEYRA_COM_TRY
  if (dialog_) dialog_->CheckCalibration();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::ShowModifiedDetails() {
  VEYRA_COM_TRY
  if (dialog_) dialog_->ShowModifiedDetails();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::ShowWarnings() {
  // exec() blocks until the box is closed. The lines are joined into its text on construction, so
  // a warning added meanwhile appears only at the next call.
  VEYRA_COM_TRY
  if (dialog_) CWarningListDlg(dialog_->warnings, dialog_.get()).exec();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::ClearWarnings() {
  if (dialog_) dialog_->warnings.clear();
  return S_OK;
}

HRESULT CBrevannicDlg::AddWarning(const QString& u_bstrLine) {
  if (dialog_) dialog_->warnings << u_bstrLine;
  return S_OK;
}

HRESULT CBrevannicDlg::RemoveLastWarning() {
  // QList's removeLast() requires a list that is not empty, hence the test.
  if (dialog_ && !dialog_->warnings.isEmpty()) dialog_->warnings.removeLast();
  return S_OK;
}

HRESULT CBrevannicDlg::UpdateAvailableModes() {
  VEYRA_COM_TRY
  if (dialog_) dialog_->UpdateAvailableModes();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBrevannicDlg::EnableSyncTimer(char u_boStart) {
  VEYRA_COM_TRY
  if (dialog_) dialog_->EnableSyncTimer(u_boStart != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

VEYRA_REGISTER_CLASS(CBrevannicDlg, "{4B3F476D-F9D9-4ADB-8E1F-CD90F4A76F9A}", "Brevannic.BrevannicDlg.1",
                     "Brevannic.BrevannicDlg", "BrevannicDlg Class")

}  // namespace veyra::outputparams
