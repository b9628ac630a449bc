/*
 * Puts the product's selection dialogs behind one COM object: file, multi-file and folder choice,
 * the curve calculator, the two calibration dialogs and the raster list. A caller holding one of
 * the five interfaces can query the same object for another, as the tests do with As. The methods
 * return an HRESULT for the call itself and pass the user's answer back through pointers, so both
 * have to be read. Requirements set on an object count for file calls made later on that same
 * object.
 */
#pragma once
// SelectionDlg: the one component through which modules ask the user for design files,
// several files or a folder. Each object keeps the requirements its file methods hand to the
// design file dialog; the busy counter is the library's.
#include "framework/interfaces/selection_dlg.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/selection/file_preview.h"

namespace veyra::selection {

// Declared without its header because this class takes it by reference alone.
class CVeyraFileDialog;
struct FileDialogSetup;

class CSelectionDlg : public ComObject<CSelectionDlg, ISelectionDlg, ICurveCalculatorDlg, IImportCalibGRTDlg,
                                       ICalibrationSelectDlg, IRasterListDlg, CQVErrorImpl> {
 public:
  HRESULT ShowFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                     _structImportParameters* pImport, _structExportParameters* pExport) override;
  HRESULT ShowMultiFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                          unsigned int* pNrOfFiles, _structImportParameters* pImport,
                          _structExportParameters* pExport) override;
  HRESULT ShowMultiFileSBWithParent(QWidget* hWndParent, long bOpen, long bUseOverview, long* bResult,
                                    QString* pbstrFileName, unsigned int* pNrOfFiles, _structImportParameters* pImport,
                                    _structExportParameters* pExport) override;
  HRESULT ShowFileSBEx(long bOpen, long bWithOverview, const QString& strInitDir, const QString& strDefExt,
                       const QString& strFilter, const QString& strTitle, unsigned long dwFlags, long* bResult,
                       QString* pbstrFileName, _structImportParameters* pImport,
                       _structExportParameters* pExport) override;
  // Here the path comes before the result, while ShowFileSB and the multi-file calls put the
  // result before the name; check the order when copying a call.
  HRESULT ShowFolderSB(QString* Path, long* bResult) override;
  HRESULT ShowFolderSBEx(const QString& strInitDir, const QString& strTitle, unsigned long dwFlags, QString* Path,
                         long* bResult) override;
  HRESULT SetRequirements(char u_boMustHaveDesign, unsigned int u_uiMinNrOfScreens,
                          std::uint64_t u_ui64MaxSquareSize) override;
  HRESULT ShowCAMFileSB(long* bResult, QString* pbstrFileName, unsigned int* pNrOfFiles,
                        _structImportParameters* pImport) override;
  HRESULT ShowSimpleFileSB(long bOpen, QString* pstrFileName, QString* pstrDefExt, QString* pstrFilter,
                           QString* pstrTitle, unsigned long dwFlags, QWidget* hWndParent, long* bResult) override;

  // The curve calculator, modal; S_OK whichever way it closed.
  HRESULT ShowCurveCalc(_EGraphType u_eType) override;

  // The long is no OK or Cancel code: it comes back 1 when the use-for-all box was ticked. Leaving
  // without a calibration gives two empty names and 0.
  HRESULT ShowImportCalibGRTDialog(QString* pbstrCustomer, QString* pbstrCalibration, long* pboUseForAll) override;
  // The result is 1 for OK and 2 for Cancel or Esc. After a Cancel the two output names hold the
  // input pair again, whatever was clicked meanwhile.
  HRESULT ShowCalibrationSelectionDialog(const QString& pbstrCustomerIn, const QString& pbstrCalibrationIn,
                                         QString* pbstrCustomerOut, QString* pbstrCalibrationOut,
                                         long* bResult) override;

  HRESULT ShowRasterListDialog(const QString& u_bstrDevice, const QString& u_bstrScreen, double* u_pdbAngle,
                               double* u_pdbLinesPerCM, double* u_pdbResX, double* u_pdbResY, int* u_pinMode,
                               int* u_pinCorrection, long* u_pboSelected) override;

  // Tests open the designs of the requirement check through this.
  void setDesignMaker(DesignMaker make) { makeDesign_ = std::move(make); }

 private:
  // Left incomplete here, which is enough for the reference runMulti takes, so its fields can
  // change without touching this header.
  struct MultiCall;
  void runMulti(const MultiCall& call);
  bool runFileDialog(CVeyraFileDialog& dialog);
  void folderDialog(const QString& folder, const QString& title, QString* path, long* result);

  Requirements requirements_;
  // Starts with the standard maker, so an object works without setDesignMaker being called; a
  // replacement stays for the rest of the object's life.
  DesignMaker makeDesign_ = standardDesignMaker();
};

}  // namespace veyra::selection
