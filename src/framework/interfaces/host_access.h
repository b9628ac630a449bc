#pragma once
// The host side of a function plug-in that the plug-in fires through its outgoing
// connection point: the designs, view and handlers of its command (named by its handle),
// destination and additional designs, and the application's open designs. Methods the
// host does not offer answer E_NOTIMPL.
#include <QString>

#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/selection_dlg.h"
#include "platform/memory.h"
#include "platform/unknown.h"

class QWidget;
struct IImageModelContainer;
struct IPattern;
struct IRawData;
struct IVeyraView;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
struct IHostAccess : IUnknown {
  VEYRA_INTERFACE(IHostAccess, IUnknown, "{B6151303-82FA-11D3-8209-00508B03223A}")
  // An unknown command gives null and S_OK.
  virtual HRESULT GetPattern(_CmdHandle* u_pCmdHandle, IPattern** u_ppPattern) { return E_NOTIMPL; }
  virtual HRESULT GetView(_CmdHandle* u_pCmdHandle, IVeyraView** u_ppView) { return E_NOTIMPL; }
  virtual HRESULT GetMeasureHandler(_CmdHandle* u_pCmdHandle, IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetEventHandler(_CmdHandle* u_pCmdHandle, IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetPolygonHandler(_CmdHandle* u_pCmdHandle, IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT GetAutoPolygonHandler(_CmdHandle* u_pCmdHandle, IUnknown** u_ppHandler) { return E_NOTIMPL; }
  virtual HRESULT CreateDstPattern(_CmdHandle* u_pCmdHandle, IPattern* u_pSrcPattern, const QString& u_bstrDstPath,
                                   IRawData* u_pRawData, _ECreateDstPatternMode u_eMode, IPattern** u_ppPattern,
                                   char u_boWriteDirectlyIntoFile) {
    return E_NOTIMPL;
  }
  virtual HRESULT AddTemporaryImageModel(IImageModelContainer* u_pContainer, _EPixmapType u_ePixmapType,
                                         _EModelType u_eModelType, unsigned short* u_pusModelIndex) {
    return E_NOTIMPL;
  }
  virtual HRESULT RemoveTemporaryImageModel(IImageModelContainer* u_pContainer, unsigned short u_usModelIndex) {
    return E_NOTIMPL;
  }
  virtual HRESULT OpenAdditionalSrcPattern(_CmdHandle* u_pCmdHandle, const QString& u_bstrFileName,
                                           IPattern** u_ppPattern) {
    return E_NOTIMPL;
  }
  virtual HRESULT CloseAdditionalSrcPattern(_CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT GetMDIClientHwnd(_CmdHandle* u_pCmdHandle, QWidget** u_ppWindow) { return E_NOTIMPL; }
  virtual HRESULT OpenAdditionalSrcColorInfo(_CmdHandle* u_pCmdHandle, _EColorInfoMode u_eMode) { return E_NOTIMPL; }
  virtual HRESULT CloseAdditionalSrcColorInfo(_CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  // The common file selection; *u_pboOk is 1 exactly when the user confirmed. Several names
  // are joined with "|".
  virtual HRESULT ShowMultiFileSB(char u_boOpen, char u_boWithOverview, char* u_pboOk, QString* u_pbstrFileNames,
                                  unsigned int* u_puiNrOfFiles) {
    return E_NOTIMPL;
  }
  virtual HRESULT ShowFileSB(char u_boOpen, char u_boWithOverview, char* u_pboOk, QString* u_pbstrFileName) {
    return E_NOTIMPL;
  }
  // The memory block handed over for the command's running job (GlobalAlloc); 0 when none.
  virtual HRESULT GetHGLOBAL(_CmdHandle* u_pCmdHandle, HGLOBAL* u_phGlobal) { return E_NOTIMPL; }
  // The job takes the block over and frees it with GlobalFree.
  virtual HRESULT SetHGLOBAL(_CmdHandle* u_pCmdHandle, HGLOBAL u_hGlobal) { return E_NOTIMPL; }
  virtual HRESULT FreeHGLOBAL(_CmdHandle* u_pCmdHandle) { return E_NOTIMPL; }
  virtual HRESULT GetCurrentUndoMode(_EUndoMode* u_peUndoMode) { return E_NOTIMPL; }
  // The application's open design documents and hidden designs (see IVeyraAppItf).
  virtual HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* u_puiCount) { return E_NOTIMPL; }
  virtual HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int u_uiIndex, IPattern** u_ppPattern) {
    return E_NOTIMPL;
  }
  virtual HRESULT OpenOrGetPatternFromDocOrList(const QString& u_bstrPath, _EPatternAccess u_eAccess,
                                                _ELoadModelMode u_eLoadMode, IPattern** u_ppPattern) {
    return E_NOTIMPL;
  }
  virtual HRESULT SearchAndReleasePattern(IPattern* u_pPattern, char* u_pboLastRemoved) { return E_NOTIMPL; }
  virtual HRESULT GetPatternOfOpenDocs(const QString& u_bstrPath, IPattern** u_ppPattern) { return E_NOTIMPL; }
  // The file selection with its folder, default extension, filter, title and flags; the
  // parameter records the dialog filled are copied into the caller's.
  virtual HRESULT ShowFileSBEx(char u_boOpen, char u_boWithOverview, const QString& u_bstrInitialDir,
                               const QString& u_bstrDefaultExt, const QString& u_bstrFilter, const QString& u_bstrTitle,
                               unsigned long u_ulFlags, char* u_pboOk, QString* u_pbstrFileName,
                               _structImportParameters* u_pImport, _structExportParameters* u_pExport) {
    return E_NOTIMPL;
  }
};
#pragma GCC diagnostic pop
