#pragma once
// The common selection dialogs' file selections, created by class id in process. Result 1
// means the user confirmed; the dialog fills the import and export parameter records.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

inline constexpr CLSID CLSID_SelectionDlg = GUID::parse("{04E81C1F-C5DB-11D4-95AB-00902788D7C1}");

// The parameters an import or export filter's page of the dialog chose; their fields come
// with those filters. Callers start from zeroed records.
struct _SelectionImportParam {};
struct _SelectionExportParam {};

struct ISelectionDlg : IUnknown {
  VEYRA_INTERFACE(ISelectionDlg, IUnknown, "{19ED54BA-91CF-4FA5-A954-8F9E3DD968A5}")
  virtual HRESULT ShowFileSB(long u_lOpen, long u_lOverview, long* u_plResult, QString* u_pbstrName,
                             _SelectionImportParam* u_pImport, _SelectionExportParam* u_pExport) = 0;
  // Several files: the names are joined with "|".
  virtual HRESULT ShowMultiFileSB(long u_lOpen, long u_lOverview, long* u_plResult, QString* u_pbstrNames,
                                  unsigned int* u_puiCount, _SelectionImportParam* u_pImport,
                                  _SelectionExportParam* u_pExport) = 0;
  virtual HRESULT ShowFileSBEx(long u_lOpen, long u_lOverview, const QString& u_bstrInitialDir,
                               const QString& u_bstrDefaultExt, const QString& u_bstrFilter, const QString& u_bstrTitle,
                               unsigned long u_ulFlags, long* u_plResult, QString* u_pbstrName,
                               _SelectionImportParam* u_pImport, _SelectionExportParam* u_pExport) = 0;
};
