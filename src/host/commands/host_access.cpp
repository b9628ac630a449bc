// Host access: what a plug-in asks of the host about its command, resolved through the
// command manager's records by the command handle.
#include "framework/interfaces/host_access.h"
#include "app_designs_p.h"
#include "command_mgr_p.h"
#include "error_numbers.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/observer_id.h"
#include "host/host_classes_p.h"
#include "platform/class_table.h"

namespace veyra::commands {
namespace {

constexpr const char* kHostAccessFile = "HostAccess";

class CHostAccess
    : public ComObject<CHostAccess, IHostAccess, ICmdMgrClientInit, CQVErrorImpl, CObserverImpl<CHostAccess>> {
 public:
  CHostAccess() : ComObject(true) {}

  HRESULT Init(IAdminCmdMgr* u_pCmdMgr) override {
    VEYRA_COM_TRY
    try {
      VEYRA_REQUIRE_IN(u_pCmdMgr);
      ComPtr<ICmdMgrServices> services;
      VEYRA_CHECK(queryInterface(u_pCmdMgr, services.ReleaseAndGetAddressOf()), u_pCmdMgr);
      AddObserverTo(u_pCmdMgr, 0);
      cmdMgrId_ = observerIdOf(u_pCmdMgr);
      cmdMgr_.store(services.Get());
    } catch (...) {
      rethrowAsVeyraException(kHostAccessFile, __LINE__, CVeyraException::Unexpected);
    }
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char*, int) override {
    if (u_eReason == ObserverEvent_Destroy && u_ulInfoSource == cmdMgrId_) cmdMgr_.store(nullptr);
    return S_OK;
  }

  HRESULT GetPattern(_CmdHandle* u_pCmdHandle, IPattern** u_ppPattern) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    if (ICmdMgrServices* mgr = cmdMgr_.load()) *u_ppPattern = mgr->patternOfCmd(*u_pCmdHandle).Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetView(_CmdHandle* u_pCmdHandle, IVeyraView** u_ppView) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_ppView);
    *u_ppView = view(*u_pCmdHandle).Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetMeasureHandler(_CmdHandle* h, IUnknown** out) override {
    return handler(h, out, &IVeyraView::GetMeasureHandler, false);
  }
  HRESULT GetEventHandler(_CmdHandle* h, IUnknown** out) override {
    return handler(h, out, &IVeyraView::GetEventHandler, true);
  }
  HRESULT GetPolygonHandler(_CmdHandle* h, IUnknown** out) override {
    return handler(h, out, &IVeyraView::GetPolygonHandler, false);
  }
  HRESULT GetAutoPolygonHandler(_CmdHandle* h, IUnknown** out) override {
    return handler(h, out, &IVeyraView::GetAutoPolygonHandler, false);
  }

  HRESULT GetMDIClientHwnd(_CmdHandle* u_pCmdHandle, QWidget** u_ppWindow) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_ppWindow);
    const ComPtr<IVeyraView> v = view(*u_pCmdHandle);
    if (!v) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(v->GetMDIClientHwnd(u_ppWindow), v.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  // A new design for the running job under a negative file id, cloned from the source
  // design when one is given; a design the job held there is ended first.
  HRESULT CreateDstPattern(_CmdHandle* u_pCmdHandle, IPattern* u_pSrcPattern, const QString& u_bstrDstPath,
                           IRawData* u_pRawData, _ECreateDstPatternMode u_eMode, IPattern** u_ppPattern,
                           char u_boWriteDirectlyIntoFile) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    if (u_pCmdHandle->FileID >= 0) VEYRA_THROW(err::UnknownName);
    ICmdMgrServices* mgr = cmdMgr_.load();
    if (!mgr) return S_OK;
    // The designs are made, handed over and ended outside the command manager's lock.
    const short fileId = u_pCmdHandle->FileID;
    const std::shared_ptr<CThreadParam> job = mgr->runningJob(u_pCmdHandle->uiCmdID);
    if (!job) return S_OK;
    ComPtr<IPattern> old = job->GetPattern(fileId);
    if (old) job->SetPattern(fileId, nullptr);
    destroyPattern(old);
    ComPtr<IPattern> created =
        u_pSrcPattern ? cloneOf(u_pSrcPattern, u_pRawData, u_bstrDstPath, u_eMode, u_boWriteDirectlyIntoFile)
                      : emptyDesign(u_bstrDstPath);
    const bool stored = mgr->runningJob(u_pCmdHandle->uiCmdID) == job;
    if (stored) job->SetPattern(fileId, created.Get());
    if (!stored) {  // the job ended meanwhile
      created->CloseFile(0);
      destroyPattern(created);
      return S_OK;
    }
    *u_ppPattern = created.Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT AddTemporaryImageModel(IImageModelContainer* u_pContainer, _EPixmapType u_ePixmapType,
                                 _EModelType u_eModelType, unsigned short* u_pusModelIndex) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pContainer);
    VEYRA_CHECK(u_pContainer->AddTemporaryModel(u_ePixmapType, u_eModelType, u_pusModelIndex), u_pContainer);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT RemoveTemporaryImageModel(IImageModelContainer* u_pContainer, unsigned short u_usModelIndex) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pContainer);
    VEYRA_CHECK(u_pContainer->RemoveTemporaryModel(u_usModelIndex), u_pContainer);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT OpenAdditionalSrcPattern(_CmdHandle* u_pCmdHandle, const QString& u_bstrFileName,
                                   IPattern** u_ppPattern) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    if (u_pCmdHandle->FileID < 1) VEYRA_THROW(err::UnknownName);
    *u_ppPattern = services().openAdditionalPattern(*u_pCmdHandle, u_bstrFileName).Detach();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT CloseAdditionalSrcPattern(_CmdHandle* u_pCmdHandle) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    if (u_pCmdHandle->FileID < 1) VEYRA_THROW(err::UnknownName);
    services().closeAdditionalPattern(*u_pCmdHandle);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT OpenAdditionalSrcColorInfo(_CmdHandle* u_pCmdHandle, _EColorInfoMode u_eMode) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    if (u_pCmdHandle->FileID < 1) VEYRA_THROW(err::UnknownName);
    services().openColorInfo(*u_pCmdHandle, u_eMode);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT CloseAdditionalSrcColorInfo(_CmdHandle* u_pCmdHandle) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    if (u_pCmdHandle->FileID < 0) VEYRA_THROW(err::UnknownName);
    services().closeColorInfo(*u_pCmdHandle);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT ShowMultiFileSB(char u_boOpen, char u_boWithOverview, char* u_pboOk, QString* u_pbstrFileNames,
                          unsigned int* u_puiNrOfFiles) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pbstrFileNames);
    VEYRA_REQUIRE_OUT(u_puiNrOfFiles);
    select(u_pboOk, [&](ISelectionDlg* dlg, long* result, Records& r) {
      return dlg->ShowMultiFileSB(flag(u_boOpen), flag(u_boWithOverview), result, u_pbstrFileNames, u_puiNrOfFiles,
                                  &r.import, &r.exportParam);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT ShowFileSB(char u_boOpen, char u_boWithOverview, char* u_pboOk, QString* u_pbstrFileName) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pbstrFileName);
    select(u_pboOk, [&](ISelectionDlg* dlg, long* result, Records& r) {
      return dlg->ShowFileSB(flag(u_boOpen), flag(u_boWithOverview), result, u_pbstrFileName, &r.import,
                             &r.exportParam);
    });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT ShowFileSBEx(char u_boOpen, char u_boWithOverview, const QString& u_bstrInitialDir,
                       const QString& u_bstrDefaultExt, const QString& u_bstrFilter, const QString& u_bstrTitle,
                       unsigned long u_ulFlags, char* u_pboOk, QString* u_pbstrFileName,
                       _structImportParameters* u_pImport, _structExportParameters* u_pExport) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_pbstrFileName);
    const Records filled = select(u_pboOk, [&](ISelectionDlg* dlg, long* result, Records& r) {
      return dlg->ShowFileSBEx(flag(u_boOpen), flag(u_boWithOverview), u_bstrInitialDir, u_bstrDefaultExt, u_bstrFilter,
                               u_bstrTitle, u_ulFlags, result, u_pbstrFileName, &r.import, &r.exportParam);
    });
    if (u_pImport) *u_pImport = filled.import;
    if (u_pExport) *u_pExport = filled.exportParam;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetHGLOBAL(_CmdHandle* u_pCmdHandle, HGLOBAL* u_phGlobal) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    VEYRA_REQUIRE_OUT(u_phGlobal);
    *u_phGlobal = nullptr;
    if (ICmdMgrServices* mgr = cmdMgr_.load())
      if (const std::shared_ptr<CThreadParam> job = mgr->runningJob(u_pCmdHandle->uiCmdID))
        *u_phGlobal = job->globalMemory();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT SetHGLOBAL(_CmdHandle* u_pCmdHandle, HGLOBAL u_hGlobal) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pCmdHandle);
    if (ICmdMgrServices* mgr = cmdMgr_.load())
      if (const std::shared_ptr<CThreadParam> job = mgr->runningJob(u_pCmdHandle->uiCmdID))
        job->setGlobalMemory(u_hGlobal);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT FreeHGLOBAL(_CmdHandle* u_pCmdHandle) override { return SetHGLOBAL(u_pCmdHandle, nullptr); }

  HRESULT GetCurrentUndoMode(_EUndoMode* u_peUndoMode) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_peUndoMode);
    ICmdMgrServices* mgr = cmdMgr_.load();
    *u_peUndoMode = mgr ? mgr->undoMode() : UndoMode_All;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* u_puiCount) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_puiCount);
    *u_puiCount = 0;
    const ComPtr<IVeyraAppItf> app = application();
    VEYRA_CHECK(app->GetNrOfOpenPatternDocsOrHiddenPattern(u_puiCount), app.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int u_uiIndex, IPattern** u_ppPattern) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    const ComPtr<IVeyraAppItf> app = application();
    VEYRA_CHECK(app->GetPatternOfOpenDocOrHiddenPattern(u_uiIndex, u_ppPattern), app.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT OpenOrGetPatternFromDocOrList(const QString& u_bstrPath, _EPatternAccess u_eAccess,
                                        _ELoadModelMode u_eLoadMode, IPattern** u_ppPattern) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    const ComPtr<IVeyraAppItf> app = application();
    VEYRA_CHECK(app->OpenOrGetPatternFromDocOrList(u_bstrPath, u_eAccess, u_eLoadMode, u_ppPattern), app.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT SearchAndReleasePattern(IPattern* u_pPattern, char* u_pboLastRemoved) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pPattern);
    VEYRA_REQUIRE_OUT(u_pboLastRemoved);
    *u_pboLastRemoved = releaseHiddenDesign(u_pPattern) ? 1 : 0;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT GetPatternOfOpenDocs(const QString& u_bstrPath, IPattern** u_ppPattern) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(u_ppPattern);
    *u_ppPattern = nullptr;
    const ComPtr<IVeyraAppItf> app = application();
    VEYRA_CHECK(app->GetPatternOfOpenDocs(u_bstrPath, u_ppPattern), app.Get());
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  static ComPtr<IPattern> cloneOf(IPattern* source, IRawData* raw, const QString& path, _ECreateDstPatternMode mode,
                                  char writeDirectly) {
    ComPtr<IPattern> made;
    if (mode == CreateDstPatternMode_Empty)
      VEYRA_CHECK(source->CloneWithoutModels(made.ReleaseAndGetAddressOf(), raw, path, writeDirectly), source);
    else
      VEYRA_CHECK(source->CloneWithEmptyModels(made.ReleaseAndGetAddressOf(), raw, path, -1, writeDirectly), source);
    return made;
  }

  static ComPtr<IPattern> emptyDesign(const QString& path) {
    ComPtr<IPattern> made;
    VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, made.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(made->SetName(path), made.Get());
    VEYRA_CHECK(made->SetPatternAccess(PatternAccess_Create), made.Get());
    return made;
  }

  // The command manager; error 7 once it has gone.
  ICmdMgrServices& services() {
    ICmdMgrServices* mgr = cmdMgr_.load();
    if (!mgr) VEYRA_THROW(CVeyraException::NullPointer);
    return *mgr;
  }

  // The parameter records a file selection fills, zeroed for each selection.
  struct Records {
    _structImportParameters import{};
    _structExportParameters exportParam{};
  };
  static long flag(char on) { return on ? 1 : 0; }

  // Runs one file selection of a fresh dialog; ok is 1 exactly when the user confirmed.
  template <class Show>
  static Records select(char* ok, Show show) {
    VEYRA_REQUIRE_OUT(ok);
    *ok = 0;
    ComPtr<ISelectionDlg> dlg;
    if (FAILED(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dlg.ReleaseAndGetAddressOf())) || !dlg)
      VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The file selection dialog is not available."));
    long result = 0;
    Records records;
    VEYRA_CHECK(show(dlg.Get(), &result, records), dlg.Get());
    *ok = result == 1 ? 1 : 0;
    return records;
  }

  ComPtr<IVeyraView> view(const _CmdHandle& handle) {
    ICmdMgrServices* mgr = cmdMgr_.load();
    return mgr ? mgr->viewOfHandle(handle) : ComPtr<IVeyraView>();
  }

  template <class Handler>
  HRESULT handler(_CmdHandle* h, IUnknown** out, HRESULT (IVeyraView::*get)(Handler**), bool needsView) {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(h);
    VEYRA_REQUIRE_OUT(out);
    *out = nullptr;
    const ComPtr<IVeyraView> v = view(*h);
    if (!v && needsView) VEYRA_THROW(CVeyraException::NullPointer);
    Handler* got = nullptr;
    if (v) VEYRA_CHECK((v.Get()->*get)(&got), v.Get());
    *out = got;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  std::atomic<ICmdMgrServices*> cmdMgr_{nullptr};  // not counted: the module manager owns both
  unsigned long cmdMgrId_ = 0;
};

const bool hostAccessRegistered = ClassTable::instance().registerClass(
    {host::CLSID_HostAccess,
     QStringLiteral("Tamblin.HostAccess.1"),
     QStringLiteral("Tamblin.HostAccess"),
     {},
     [](REFIID riid, void** ppv) { return createComObject<CHostAccess>(riid, ppv); },
     {}});

}  // namespace
}  // namespace veyra::commands
