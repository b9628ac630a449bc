#pragma once
// The base of every function command: the whole of IPlugIn and IVeyraCommand as the host
// sees them, IPlugInForDlg for the command's dialog, the four outgoing interfaces to the
// host, the error records, the observer part and final destroy. What differs between
// commands comes through the virtual hooks below; `Run` is each command's own, or the line
// filter run of the filter base (plugins/base/filter/plugin_filter_impl.h).
//
//   class CSharpen final : public veyra::CPlugInImpl {
//    public:
//     CSharpen() : CPlugInImpl({kBitmap, kMenu, kToolbar, kToolTip, kStatus}) {}
//     int GetModuleNumber() override { return 4200; }
//     void Run(bool foreground) override;
//     ...
//   };
//
// The object keeps five references on itself from its construction; only
// IFinalDestroy::FinalDestroy gives them back (see final_destroy_ptr.h for the holder).
//
// Locking: every interface method holds the object lock (recursive), except the trivial
// ones. Nothing that informs observers or fires the host's command manager runs under it,
// so a sink that calls back from another thread never waits for this object.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>
#include <mutex>
#include <vector>

#include "framework/final_destroy_part.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin_for_dlg.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/storage.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/connection_point.h"
#include "plugins/base/host_proxies.h"

class QWidget;
struct IProgress;

namespace veyra {

// The resource ids of a command's description: toolbar bitmap and four texts.
struct ModuleDescRecord {
  int bitmap = 0;
  int menuName = 0;
  int toolbarName = 0;
  int toolTip = 0;
  int statusText = 0;
};

using PlugInConnectionPoints = ConnectionPointContainer<IParameterStorage, IUndoRedoStorage, IHostAccess, ICommandMgr>;

class CPlugInImpl : public IVeyraCommand,
                    public IPlugInForDlg,
                    public CQVErrorImpl,
                    public CObserverImpl<CPlugInImpl>,
                    public PlugInConnectionPoints,
                    public CProxyIParameterStorage<CPlugInImpl>,
                    public CProxyIUndoRedoStorage<CPlugInImpl>,
                    public CProxyIHostAccess<CPlugInImpl>,
                    public CProxyICommandMgr<CPlugInImpl> {
 public:
  explicit CPlugInImpl(ModuleDescRecord desc);
  ~CPlugInImpl() override;
  CPlugInImpl(const CPlugInImpl&) = delete;
  CPlugInImpl& operator=(const CPlugInImpl&) = delete;

  // IUnknown
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IPlugIn
  HRESULT Destroy() override;
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override;
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override;
  HRESULT InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) override;
  HRESULT SetParentHwnd(QWidget* u_pParent) override;
  HRESULT OnModuleContextMenuCmd(unsigned int) override { return S_OK; }
  char IsModuleContextMenuCmdEnabled(unsigned int, char* u_pboCheck) override;
  char SuppressModuleContextMenu() override { return 1; }
  HRESULT PreDoCommandUIThread() override { return S_OK; }
  // No page on the setup sheet.
  HRESULT GetModuleSetupDlg(QString* u_pbstrTabName, unsigned int* u_puiResourceID,
                            void** u_phResourceInstance) override;

  // IPlugInModule
  HRESULT GetModuleNr(int* u_pinModuleNr) override;
  HRESULT GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName, QString* u_pbstrToolTip,
                        QString* u_pbstrStatusText, int* u_pinSequenceNr) override;
  HRESULT GetModuleContextMenu(QMenu** u_ppMenu) override;

  // IVeyraCommand
  HRESULT GetColorInfoMode(_EColorInfoMode* u_peMode) override;
  HRESULT SupportingNoSrcFile(char* u_pboSupporting) override;
  HRESULT PreDisconnect() override { return S_OK; }
  HRESULT DoCmd(char u_boForeground, QString* u_pbstrJobName) override;
  HRESULT GetModificationState(_EPluginModificationMode* u_peMode) override;
  HRESULT IsResultingInNewDesign(char* u_pboResult, QString* u_pbstrDstPath, char* u_pboDisableOpen) override;
  HRESULT IsUndoListSupported(char* u_pboSupported) override;
  HRESULT PrepareForUndo() override;
  HRESULT PrepareForRedo() override;
  HRESULT UndoCmd() override;
  HRESULT RedoCmd() override;
  HRESULT PreRenderBeforePreviewImage() override { return S_OK; }
  HRESULT SetPreviewDisplayMode(unsigned int u_uiMode) override;
  HRESULT IsPreviewed(char* u_pboPreviewed) override;
  HRESULT TerminatePreview() override;
  HRESULT CloseAdditionalPattern(char* u_pboClose) override;
  // Both 0: the base masks no source tiles and copies no vector objects to a destination.
  HRESULT UsingSrcTilePreMasking(char* u_pboUsing) override;
  HRESULT VectorObjsCopiedToDst(char* u_pboCopied) override;
  // The base's position of the dialog (GetPositionBase); a command may place it otherwise.
  HRESULT GetPosition(QRect* u_prcWindow, QRect* u_prcClient) override;
  QWidget* GetHwnd() override;

  // The observer service, fetched on every call so that any thread may call the object.
  ComPtr<IObserver> GetObserverRef() override;

  // The run over vector objects (the host's calls around a run of a command that handles
  // them). PreDoVectorObjects answers ignore 1 unless the command handles vector objects
  // and there are some (or it runs without any); otherwise it rewrites the packages into
  // the order their object groups are processed in, 0xFFFF for the rest.
  HRESULT PreDoVectorObjects(char* u_pboIgnore, unsigned short* u_pusPackages, unsigned int u_uiCount);
  // Marks the source modified, or gives the destination's object list the processed order.
  HRESULT PostDoVectorObjects();
  // One more than the largest processed group start; 1 when none was processed.
  HRESULT GetProcessedObjectsAfterPkg(unsigned int* u_puiProcessed);

  // IObserverSink (GetObserverID comes from the observer part)
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // IPlugInForDlg
  HRESULT OnDlgOk() override;
  HRESULT OnDlgCancel() override { return S_OK; }
  HRESULT SwitchPreview(char u_boOn) override;
  // A reserved slot of the dialog interface.
  HRESULT Reserved() override { return E_NOTIMPL; }
  HRESULT GetDstPath(int u_inFileID, QString* u_pbstrPath) override;
  HRESULT SetDstPath(int u_inFileID, const QString& u_bstrPath) override;
  HRESULT SetDstPatternMode(int u_inFileID, _ECreateDstPatternMode u_eMode) override;
  HRESULT IsDesignLocked(char* u_pboLocked) override;
  HRESULT GetPattern(IPattern** u_ppPattern) override;
  char IsPreviewOn() override;
  int GetNrOfSliderSteps() override { return 3; }
  unsigned short GetSliderPos() override;
  HRESULT SetSliderPos(unsigned short u_usPosition) override;
  HRESULT RefreshPreview() override;

  // The preview refresh: fires OnParameterChanged only while the preview is on and not
  // suppressed (another command holds the design, or OK was pressed).
  void Fire_OnParameterChanged() override;

  // What the fire proxies read of the object.
  _CmdHandle& ownHandle() { return handle_; }
  IVeyraCommand* ownCommand() { return this; }

  // The hooks. Those that throw raise CVeyraException; the interface methods record it.
  virtual int GetModuleNumber() = 0;
  virtual QString BuildDstPath(int fileId);
  virtual void SetPreviewOn(bool on);
  virtual int GetSequenceNumber() { return 0; }
  virtual unsigned int GetNrOfSubThreads() { return 1; }
  virtual bool IsDisplayingSlowest() { return false; }
  virtual QString GetDstPath(int fileId);
  // Creates the destination design fileId names, at GetDstPath (fileId). A path that names
  // the open source design is refused (error 4589): the run never writes over its source.
  virtual ComPtr<IPattern> CreateDstPattern(IPattern* source, IRawData* raw, _ECreateDstPatternMode mode, int fileId,
                                            char writeDirectly);
  virtual void BeforeParameterChanged() {}
  virtual void ReleaseRunResources() {}
  virtual void OnHandleChanged() {}
  // The command's run; the filter base answers it with the line filter run.
  virtual void Run(bool foreground) = 0;
  virtual void BeforeRun() {}
  virtual ModuleDescRecord GetModuleDescRecord() { return desc_; }
  virtual bool IsResultingInNewDesign() { return false; }
  virtual bool ProcessesAllPackages() { return false; }
  // -1: the design's current package.
  virtual int GetPackageToProcess() { return -1; }
  virtual unsigned short GetLastPackage() { return 0; }
  virtual void PrepareUndoExtras(bool /*undo*/) {}
  virtual void UndoExtras() {}
  virtual void RedoExtras() {}
  virtual QString GetJobName() { return QString(); }
  virtual void OnInformedAction(unsigned long /*source*/, _EObserverEvent /*event*/, const unsigned char* /*data*/,
                                int /*size*/) {}
  virtual bool IsModelSelected(unsigned short package, unsigned short model) = 0;
  virtual bool ProcessesWithoutVectorObjects() { return false; }
  virtual bool IsModelChanged(unsigned short package, unsigned short model) = 0;
  virtual bool IsScreenSelectedForModification(unsigned short package, unsigned short screen);
  virtual bool SupportsNoSourceFile();
  virtual bool HandlesVectorObjects() { return false; }
  virtual bool IsUndoListSupported() { return true; }
  // Whether the end of the source design (its ObserverEvent_Destroy) makes the object stop
  // observing it and let it go.
  virtual bool ReleasesSourceOnDestroy() { return true; }
  // The command's own interfaces: writes the pointer (without adding a reference) and
  // answers true for an interface it implements.
  virtual bool QueryCommandInterface(REFIID /*riid*/, void** /*ppv*/) { return false; }
  // Runs when the last reference goes, before the destructor.
  virtual void FinalRelease() { FinalReleaseBase(); }

 protected:
  // Base operations for the command's own implementations.
  // UIJob_Create, UIJob_CreateAddColorInfo and UIJob_CreateCut with a source design: the
  // object observes the design (already observing it is an error, 4350).
  void DoUIBase(_EUIJob job);
  // The quick mask's update area when IsUsingQuickMask and the design is quick-masked;
  // UpdateMode_All otherwise.
  void GetUpdateRectBase(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode);
  // The dialog's window rectangle on the screen; client gets the client area's size, with
  // left and top its offset inside the window. All empty without a dialog.
  QRect GetPositionBase(QRect* client);
  // The filter base adds what its run holds; a command calls it from ReleaseRunResources.
  virtual void ReleasePattern();
  void FinalReleaseBase() { NotifyDestroy(); }
  void NotifyDestroy();
  // The dialog the command shows; cleared by ReleasePattern and NotifyDestroy.
  void setDialog(QWidget* dialog);
  QWidget* dialog() const;

  // The source design (file id 0), fetched at the first InitCommand; may be null.
  ComPtr<IPattern> sourceDesign();
  // The stored handle with this file id written into it first.
  _CmdHandle handleFor(int fileId);
  _EJobKind jobKind() const;
  // How a destination design is made (SetDstPatternMode).
  _ECreateDstPatternMode dstPatternMode() const;
  std::recursive_mutex& objectLock() const { return lock_; }

 private:
  void releaseRunResourcesLocked();
  void storeUndoBlocks();
  std::vector<unsigned short> packagesToProcess(IPattern* design, bool allWhenNewDesign);
  bool wantsPreviewRefresh();
  void stopObservingSource();
  HRESULT informedActionLocked(unsigned long source, _EObserverEvent event, const unsigned char* data, int size,
                               bool* refresh, bool* enableDialog);
  void enableDialogLater();

  mutable std::recursive_mutex lock_;
  std::atomic<ULONG> refs_{0};
  CFinalDestroyPart finalDestroy_;

  QImage toolbar_;
  _CmdHandle handle_{kNoCmdID, 0};
  _CmdHandle previousHandle_{kNoCmdID, 0};
  _EJobKind jobKind_ = JobKind_UI;
  std::atomic<bool> previewOn_{false};
  bool notInitialised_ = true;
  std::atomic<bool> previewSuppressed_{false};
  bool observingSource_ = false;
  std::atomic<unsigned int> previewDisplayMode_{0xFFFFFFFFu};
  const ModuleDescRecord desc_;
  ComPtr<IProgress> progress_;
  QWidget* parent_ = nullptr;
  QString explicitDstPath_;
  unsigned short sliderPos_ = 0;
  QPointer<QWidget> dialog_;
  ComPtr<IPattern> source_;
  _ECreateDstPatternMode dstMode_ = CreateDstPatternMode_WithEmptyModels;
  ComPtr<IQuickMaskMgr> quickMask_;
  unsigned int vectorObjects_ = 0;
  std::vector<unsigned int> processedObjects_;
  std::vector<int> objectOrder_;
};

}  // namespace veyra
