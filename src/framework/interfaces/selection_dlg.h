#pragma once
// The common selection dialogs, created by class id in process for one call: design files,
// several files, folders, the requirements the chosen designs must meet. Result 1 means the
// user confirmed; names come back as new strings, several joined with "|". A second file or
// folder call while one of these dialogs is shown answers S_OK with result 0.
#include <QString>
#include <cstdint>

#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/import_filter.h"
#include "platform/guid.h"
#include "platform/unknown.h"

class QWidget;

inline constexpr CLSID CLSID_SelectionDlg = GUID::parse("{04E81C1F-C5DB-11D4-95AB-00902788D7C1}");

// The save options the dialog read from the export type's option rows (ShowFileSB only).
struct _structExportParameters {
  unsigned int uiReserved = 0;  // not written by the selection dialog
  QString bstrProfileName;      // the ICC profile of an RGB TIFF
  QString bstrProfilePath;
  char boReserved = 0;
  char aboOptionChecks[5] = {};  // the export filter's check-box options, in order
  char boOnOff = 0;              // the export filter's on/off option
  int inOutputChoice = 0;        // 0, 1 or 2
  int ainOptionLists[5] = {};    // the chosen index of each list option, in order
};

// The flags of the file methods (the common dialog's flag word).
inline constexpr unsigned long OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned long OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned long OFN_ALLOWMULTISELECT = 0x200;

struct ISelectionDlg : IUnknown {
  VEYRA_INTERFACE(ISelectionDlg, IUnknown, "{04E81C1E-C5DB-11D4-95AB-00902788D7C1}")
  // The design file dialog; both records must be given (E_POINTER otherwise).
  virtual HRESULT ShowFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                             _structImportParameters* pImport, _structExportParameters* pExport) = 0;
  virtual HRESULT ShowMultiFileSB(long bOpen, long bUseOverview, long* bResult, QString* pbstrFileName,
                                  unsigned int* pNrOfFiles, _structImportParameters* pImport,
                                  _structExportParameters* pExport) = 0;
  virtual HRESULT ShowMultiFileSBWithParent(QWidget* hWndParent, long bOpen, long bUseOverview, long* bResult,
                                            QString* pbstrFileName, unsigned int* pNrOfFiles,
                                            _structImportParameters* pImport, _structExportParameters* pExport) = 0;
  // strFilter: "description\npattern\n" pairs, "#" allowed anywhere and dropped.
  virtual HRESULT ShowFileSBEx(long bOpen, long bWithOverview, const QString& strInitDir, const QString& strDefExt,
                               const QString& strFilter, const QString& strTitle, unsigned long dwFlags, long* bResult,
                               QString* pbstrFileName, _structImportParameters* pImport,
                               _structExportParameters* pExport) = 0;
  virtual HRESULT ShowFolderSB(QString* Path, long* bResult) = 0;
  virtual HRESULT ShowFolderSBEx(const QString& strInitDir, const QString& strTitle, unsigned long dwFlags,
                                 QString* Path, long* bResult) = 0;
  virtual HRESULT SetRequirements(char u_boMustHaveDesign, unsigned int u_uiMinNrOfScreens,
                                  std::uint64_t u_ui64MaxSquareSize) = 0;
  virtual HRESULT ShowCAMFileSB(long* bResult, QString* pbstrFileName, unsigned int* pNrOfFiles,
                                _structImportParameters* pImport) = 0;
  // The plain file dialog: no previews, no settings; a null pointer is an absent value.
  // pstrFilter: "description|pattern|..." pairs.
  virtual HRESULT ShowSimpleFileSB(long bOpen, QString* pstrFileName, QString* pstrDefExt, QString* pstrFilter,
                                   QString* pstrTitle, unsigned long dwFlags, QWidget* hWndParent, long* bResult) = 0;
};

// The further dialogs of the same object, reached by QueryInterface. None disables the other
// windows itself: each runs as an ordinary modal dialog over the main window.
struct ICurveCalculatorDlg : IUnknown {
  VEYRA_INTERFACE(ICurveCalculatorDlg, IUnknown, "{5136EC18-6C33-4C8B-B837-006470A0D576}")
  virtual HRESULT ShowCurveCalc(_EGraphType u_eType) = 0;
};

// The production calibration of a file being imported; whatever closed the dialog, the names
// it held and the "use for all" flag (0 or 1) are written. Two empty names: import without one.
struct IImportCalibGRTDlg : IUnknown {
  VEYRA_INTERFACE(IImportCalibGRTDlg, IUnknown, "{B1E5D9D2-3369-49F2-93B2-F0EDC61B9B9B}")
  virtual HRESULT ShowImportCalibGRTDialog(QString* pbstrCustomer, QString* pbstrCalibration, long* pboUseForAll) = 0;
};

// A production calibration chosen from the database, starting at the given pair; bResult 1
// for OK, 2 for Cancel (the input pair then comes back).
struct ICalibrationSelectDlg : IUnknown {
  VEYRA_INTERFACE(ICalibrationSelectDlg, IUnknown, "{9928AD95-5F8A-4854-B10A-6A93CFEC31C0}")
  virtual HRESULT ShowCalibrationSelectionDialog(const QString& pbstrCustomerIn, const QString& pbstrCalibrationIn,
                                                 QString* pbstrCustomerOut, QString* pbstrCalibrationOut,
                                                 long* bResult) = 0;
};

// One raster of a device's (or device kind's) raster list for a screen mesh (empty: every
// mesh), edited in the list on the way. Selected 1 writes the other outputs; 0 leaves them.
struct IRasterListDlg : IUnknown {
  VEYRA_INTERFACE(IRasterListDlg, IUnknown, "{786DB5A1-8BB1-4AA3-B86D-691F0816D0DF}")
  virtual HRESULT ShowRasterListDialog(const QString& u_bstrDevice, const QString& u_bstrScreen, double* u_pdbAngle,
                                       double* u_pdbLinesPerCM, double* u_pdbResX, double* u_pdbResY, int* u_pinMode,
                                       int* u_pinCorrection, long* u_pboSelected) = 0;
};
