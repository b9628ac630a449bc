#pragma once
// The command manager: the records of the open commands (active and kept lists), the job
// records of their jobs, the command ids, the start and end of commands and jobs, and the
// services host access and storage resolve a command handle through.
//
// It lives on the user-interface thread, which alone changes the lists. Plug-ins call host
// access and storage from their worker threads, and those look commands up: lookups share a
// reader-writer lock that the user-interface thread takes alone only around changes of the
// lists and of the fields lookups read, never around a call into another object. So the
// storage object's lock (taken before the command manager's) and plug-in code never wait
// for each other here. The end of a job reaches the user-interface thread as a queued call.
#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "active_plugin.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/find_file_cb.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/storage.h"
#include "host/host_init_p.h"
#include "thread_param.h"
#include "vector_obj_param.h"

struct IProgress;
struct IVectorObjList;
#include "platform/com_object.h"
#include "ui_relay_p.h"

namespace veyra::commands {

// The module name of the command manager's error records, for all of its sources.
inline constexpr const char* kCommandMgrFile = "CommandMgr";

struct Start;
struct VectorChangeArgs;
struct VectorUndoData;
enum VectorChange : int;

// One job: its record and the thread it runs on (none for a foreground job). The thread is
// joined before the record goes; host access may hold the record a little longer. A job's
// own thread can drop the last reference to the command manager (the program let go of its
// module manager while the job ended); that thread is let go, having only to return.
struct Job {
  Job() : param(std::make_shared<CThreadParam>()) {}
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() { waitForThread(); }
  void waitForThread() {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();
    else
      thread.join();
  }
  std::shared_ptr<CThreadParam> param;
  std::thread thread;
  bool endHandled = false;  // its end reached the user-interface thread (that thread only)
};

// What host access and the module manager ask of the command manager beyond its interfaces.
struct ICmdMgrServices : IUnknown {
  VEYRA_INTERFACE(ICmdMgrServices, IUnknown, "{0E6C1B9A-7D42-4F83-A5B0-93C2E1D4F657}")
  // Throws CVeyraException; an unknown command gives null.
  virtual ComPtr<IPattern> patternOfCmd(const _CmdHandle& handle) = 0;
  virtual ComPtr<IVeyraView> viewOfCmd(unsigned int cmdId) = 0;
  virtual ComPtr<IVeyraView> viewOfHandle(const _CmdHandle& handle) = 0;
  // The running job of the command (null when none), found under the lists' lock. The record
  // lives while it is held, so that its designs are handed over outside the lock.
  virtual std::shared_ptr<CThreadParam> runningJob(unsigned int cmdId) = 0;
  virtual _EUndoMode undoMode() = 0;
  // The additional designs of the dialog or the running job by a positive file id, and the
  // colour information of the dialog's additional designs (file id 0: all of them). Throw
  // CVeyraException: 6 for a file id out of range, 4574 for a command neither open nor running
  // (for the colour information: not in its dialog).
  virtual ComPtr<IPattern> openAdditionalPattern(const _CmdHandle& handle, const QString& path) = 0;
  virtual void closeAdditionalPattern(const _CmdHandle& handle) = 0;
  virtual void openColorInfo(const _CmdHandle& handle, _EColorInfoMode mode) = 0;
  virtual void closeColorInfo(const _CmdHandle& handle) = 0;
};

class CCommandMgr : public ComObject<CCommandMgr, IAdminCmdMgr, ICommandMgr, ICommandMgrInit, ICommandMgrStorageAccess,
                                     IModuleMgrCmdRelease, ICommandMgrForVecObjs, IFindFileCB, ICmdMgrServices,
                                     CQVErrorImpl, CObserverImpl<CCommandMgr>> {
 public:
  CCommandMgr();
  ~CCommandMgr() override;
  // Reads the scratch folder and the free space to keep from the settings store.
  HRESULT finalConstruct();

  // ICommandMgrInit
  HRESULT Init(IModuleMgr* u_pModuleMgr, IUnknown* u_pStorage) override;
  HRESULT InitModuleIndices() override;

  // IAdminCmdMgr
  HRESULT StartCommand(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection, int u_inModuleNr,
                       IPattern* u_pPattern, IVeyraView* u_pView, int u_inStartMode, void* u_pvParameter,
                       IObserverSink* u_pObserverSinkForTerminationEvent, _ECmdMode u_eCmdMode,
                       int* u_pinCmdID) override;
  HRESULT StartCommandForPattern(IVeyraCommand* u_pCmd, int u_inModuleIndex, long u_inConnection, int u_inModuleNr,
                                 IPattern* u_pPattern, int u_inStartMode, _ECmdMode u_eCmdMode) override;
  HRESULT UndoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView, IPattern* u_pPattern,
                   char u_boRollback) override;
  HRESULT RedoCmds(unsigned int u_uiNrOfCmds, unsigned int* u_puiCmdIDs, IVeyraView* u_pView,
                   IPattern* u_pPattern) override;
  HRESULT FindRunningCmd(int u_inModuleNr, const QString& u_bstrPath, IVeyraCommand** u_ppCmd) override;
  HRESULT ReleaseCmd(unsigned int u_uiCmdID) override;
  HRESULT GetViewOfCmd(unsigned int u_uiCmdID, IVeyraView** u_ppView) override;
  HRESULT GetJobError(unsigned int u_uiCmdID, _QVComError* u_pError) override;
  HRESULT GetModuleIndexOfCmd(unsigned int u_uiCmdID, int* u_pinModuleIndex) override;
  HRESULT ActivateView(IVeyraView* u_pView, char u_boActive) override;
  HRESULT GetResultPattern(IVeyraView* u_pView, int u_inModuleIndex, IPattern** u_ppPattern) override;
  HRESULT IsColorInfoKept(IPattern* u_pPattern, char* u_pboKept) override;
  HRESULT GetKeptColorInfo(IPattern* u_pPattern, IVeyraCommand** u_ppCmd) override;
  HRESULT GetRunningCommand(IPattern* u_pPattern, IUnknown** u_ppCmd) override;
  long PreTranslateMessage(QEvent* u_pMsg) override;
  HRESULT GetNewCmdID(unsigned int* u_puiCmdID) override;
  HRESULT GetNewVectorCmdID(unsigned int* u_puiCmdID) override;
  HRESULT EndCmdsOfView(IVeyraView* u_pView) override;
  HRESULT EndCmdOfPattern(IPattern* u_pPattern) override;
  HRESULT EndAllJobs() override;
  HRESULT EndActivePlugIn(IPattern* u_pPattern) override;
  HRESULT GetUndoRedoStorage(IUndoRedoStorage** u_ppStorage) override;
  HRESULT SetUndoMode(_EUndoMode u_eUndoMode) override;
  char IsJobRunningInView(IVeyraView* u_pView) override;
  HRESULT TerminatePreview(IVeyraView* u_pView, int u_inModuleIndex) override;
  HRESULT GetEditBasicModule(IPattern* u_pPattern, IEditBasicModule** u_ppModule) override;
  QRect GetPlugInPosition(IVeyraView* u_pView, QRect* u_prcClientRect) override;
  HRESULT SelectPreviewMode(IVeyraView* u_pView, int u_inPreviewDisplayMode) override;
  HRESULT SetPreviewSize(IVeyraView* u_pView, int u_inModuleIndex, int u_inWidth, int u_inHeight) override;
  HRESULT SetPreviewSource(IVeyraView* u_pView, int u_inModuleIndex, int u_inPosX, int u_inPosY, int u_inWidth,
                           int u_inHeight) override;
  char IsJobRunning(unsigned int u_uiCmdID) override;
  int GetModuleNrOfView(IVeyraView* u_pView) override;
  char SuppressPlugInContextMenu(IVeyraView* u_pView) override;
  char IsPlugInContextCmdEnabled(IVeyraView* u_pView, unsigned int u_uiID, char* u_pboCheck) override;
  HRESULT OnPlugInContextCmd(IVeyraView* u_pView, unsigned int u_uiID) override;
  unsigned char IsNotUsingQuickMask(IVeyraView* u_pView) override;
  QWidget* GetPlugInHwnd(IVeyraView* u_pView) override;

  // ICommandMgr
  HRESULT OnOk(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle, IObserverSink* u_pObserverSinkForTerminationEvent,
               _ECmdMode u_eCmdMode, unsigned int* u_puiFiredCmdID) override;
  HRESULT OnCancel(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) override;
  HRESULT OnParameterChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle) override;
  HRESULT PreparedForUndo(_CmdHandle* u_pCmdHandle) override;
  HRESULT PreparedForRedo(_CmdHandle* u_pCmdHandle) override;
  HRESULT PreviewStatusChanged(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle, char u_boOn) override;
  HRESULT RegisterPreviewModes(IVeyraCommand* u_pCmd, _CmdHandle* u_pCmdHandle, const QString& u_bstrPreviewModes,
                               int u_iDefaultMode) override;
  HRESULT GetCalculatedPreviewRect(_CmdHandle* u_pCmdHandle, int* u_pinPreviewSrcPosXFP, int* u_pinPreviewSrcPosYFP,
                                   unsigned int* u_puiPreviewSrcWidthFP,
                                   unsigned int* u_puiPreviewSrcHeightFP) override;

  // ICommandMgrStorageAccess
  HRESULT GetParameterArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) override;
  HRESULT GetUndoStorageArchive(unsigned int u_uiCmdID, CBinFileArchiver** u_ppArchive) override;
  HRESULT GetPatternOfCmd(_CmdHandle* u_pCmdHandle, IPattern** u_ppPattern) override;

  // IFindFileCB
  HRESULT FileFound(const QString& u_bstrPath) override;

  // ICmdMgrServices
  ComPtr<IPattern> patternOfCmd(const _CmdHandle& handle) override;
  ComPtr<IVeyraView> viewOfCmd(unsigned int cmdId) override;
  ComPtr<IVeyraView> viewOfHandle(const _CmdHandle& handle) override;
  std::shared_ptr<CThreadParam> runningJob(unsigned int cmdId) override;
  _EUndoMode undoMode() override;
  ComPtr<IPattern> openAdditionalPattern(const _CmdHandle& handle, const QString& path) override;
  void closeAdditionalPattern(const _CmdHandle& handle) override;
  void openColorInfo(const _CmdHandle& handle, _EColorInfoMode mode) override;
  void closeColorInfo(const _CmdHandle& handle) override;

  // ICommandMgrForVecObjs
  HRESULT OnAddObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject, unsigned int u_uiNrOfObjects,
                      IVectorObj** u_ppObjects, unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex,
                      int u_inPluginID, unsigned int* u_puiSelectedObjectIdx,
                      unsigned int u_uiNrOfSelectedObjects) override;
  HRESULT OnModifyObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject, unsigned int u_uiNrOfObjects,
                         IVectorObj** u_ppObjects, unsigned int* u_puiIndexOfModifiedObjects,
                         unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) override;
  HRESULT OnRemoveObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject, unsigned int u_uiNrOfObjects,
                         IVectorObj** u_ppObjects, unsigned int* u_puiIndexOfRemovedObjects,
                         unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) override;

  HRESULT OnModifyObjectZOrder(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                               unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects,
                               unsigned int* u_puiIndexOfObjects, _EModifyZOrder u_eModifyZOrder,
                               unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex, int u_inPluginID) override;
  HRESULT OnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject, unsigned int u_uiNrOfObjects,
                        IVectorObj** u_ppObjects, unsigned int* u_puiIndexOfObjects, char u_boMakeClipping,
                        const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex,
                        int u_inPluginID) override;
  HRESULT OnUnGroupObject(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                          unsigned int u_uiNrOfObjects, IVectorObj** u_ppObjects, unsigned int* u_puiIndexOfObjects,
                          char u_boReleaseClipping, unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex,
                          int u_inPluginID) override;
  HRESULT OnRenameGroup(IVeyraView* u_pView, IPattern* u_pPattern, IVectorObj* u_pObject,
                        const QString& u_bstrGroupName, unsigned int u_uiEditToolCmdID, unsigned int u_uiPluginIndex,
                        int u_inPluginID) override;
  HRESULT OnFlattenObject(unsigned int u_uiEditBaseCmdID, IUnknown* u_pObject, unsigned int u_uiEditToolCmdID,
                          unsigned int u_uiPluginIndex) override;

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The next ids of the two counters.
  unsigned int newCmdId();
  unsigned int newVectorCmdId();
  const QString& scratchDir() const { return scratchDir_; }

 private:
  using Records = std::list<CActivePlugIn>;
  std::shared_lock<std::shared_mutex> reading() const { return std::shared_lock(guard_); }
  std::unique_lock<std::shared_mutex> changing() { return std::unique_lock(guard_); }

  // Starting and ending commands (command_start.cpp).
  CActivePlugIn* startCommand(IVeyraCommand* cmd, int moduleIndex, long connection, int moduleNr, IPattern* pattern,
                              IVeyraView* view, int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode,
                              int* cmdId, _EColorInfoMode colorInfoMode);
  void createScratchFiles(CActivePlugIn& record);
  void endActive(Records::iterator it);
  void endKept(Records::iterator it);
  void releaseRecord(CActivePlugIn& record);
  void endCmdOfPattern(unsigned long observerId);
  void patternDestroyed(unsigned long source);
  // Aborts the jobs running on the design and waits for their end; the lists' lock must not
  // be held.
  void endJobsOfPattern(IPattern* pattern);
  // A job whose worker never started ends aborted on this thread, unlocking its design.
  void endUnstarted(CThreadParam& job);

  // The start pipeline (start_pipeline.cpp): every start of a command or of a job runs these
  // steps in this order; what a step does is the start's policy.
  void runStart(Start& s);
  // A design's kept colour information takes a further start itself, by its start mode;
  // true when it did.
  bool actOnKeptRecord(Start& s);
  // The plug-in, the open command of a job, the commands that end first, the design's lock.
  void checkStart(Start& s);
  void enlist(Start& s);
  void makeRoomForUndo(Start& s);
  // The record takes the plug-in and its indices; a job, the dialog's parameters and values.
  void bind(Start& s);
  // The command manager hears of the design's end, the view and it of a job's end.
  void observe(Start& s);
  void takeDesigns(Start& s);
  // The dialog goes on under a new id with new scratch files; a job keeps the old ones.
  void handOver(Start& s);
  void lockDesign(Start& s);
  // Creates the new command's user interface, or runs the job or queues its worker.
  void activate(Start& s);
  void setDesignsColorInfoMode(Start& s);
  void runInForeground(Start& s, IProgress* progress, const QString& name);
  void queueInBackground(Start& s, IProgress* progress, const QString& name);
  void undoStart(Start& s);
  // List entries of a start, taken out again (and destroyed outside the lock) when it fails.
  Job& addJob();
  void dropJob(Job& job);
  void dropRecord(CActivePlugIn& record);

  // Jobs (command_jobs.cpp); both answer the job's id.
  unsigned int startPreviewJob(unsigned int uiCmdId, CThreadParam* previous, bool refresh);
  unsigned int startDoJob(unsigned int uiCmdId, IObserverSink* sink, _ECmdMode cmdMode);
  void checkDiskSpace(IPatternCmds* cmds);
  void queueWorker(Job& job);
  void startQueuedWorker();
  void jobEnded(const _ThreadTerminatedRecord& record);
  void startPreview(CActivePlugIn& record, bool refresh);
  void stopPreview(CActivePlugIn& record, bool tellView);

  // Undo and redo (command_undo.cpp): each job of a chain runs before the next starts.
  void runChain(bool undo, unsigned int count, const unsigned int* ids, IVeyraView* view, IPattern* pattern,
                bool rollback);
  CThreadParam& doneRecord(unsigned int cmdId);
  CCommandParam* startUndoRedoJob(bool undo, CThreadParam& done, CCommandParam* previous, IVeyraView* view,
                                  IPattern* pattern, unsigned int index, unsigned int last, bool rollback);
  HRESULT undoFromWorker(unsigned int count, unsigned int* ids, IVeyraView* view, IPattern* pattern);
  void unlockAfterFailedRollback(unsigned int doneId, IPattern* pattern);
  // Vector object changes (vector_cmd*.cpp); null when the change's record is gone.
  CCommandParam* undoRedoVectorCmd(bool undo, unsigned int cmdId, CCommandParam* previous, IVeyraView* view,
                                   IPattern* pattern, unsigned int index, unsigned int last, bool rollback);
  void releaseVectorCmd(unsigned int cmdId);
  void recordVectorChange(const VectorChangeArgs& args);
  // The host's undo data of the state before a change, and the change itself
  // (vector_cmd_apply.cpp); index operation records are stored as soon as the list gives them.
  void saveStateBefore(const VectorChangeArgs& args, IVectorObjList* list, VectorUndoData& undo);
  void applyVectorChange(const VectorChangeArgs& args, CVectorObjParam& record, IVectorObjList* list,
                         const std::vector<IVectorObj*>& objects, VectorUndoData& undo);
  void saveTree(unsigned int cmdId, bool undo, IVectorObjList* list);
  void loadTree(unsigned int cmdId, bool undo, IVectorObjList* list);
  void saveIndexRecords(unsigned int cmdId, const _SimpleIndexOPRec* recs, unsigned int count);
  std::vector<_SimpleIndexOPRec> loadIndexRecords(unsigned int cmdId);
  // The tool of the change's edit plug-in, made for one undo or redo; null when the module
  // manager knows no class for it.
  ComPtr<IVectorObj> makeUndoTool(CVectorObjParam& done, unsigned int id, _EJobKind kind, IVeyraView* view,
                                  IPattern* pattern);
  CVectorObjParam* findVectorCmd(unsigned int cmdId);
  // Takes a record whose change failed out of the list.
  void dropVectorCmd(CVectorObjParam& record);
  ComPtr<IUndoRedoStorage> undoStorage();
  // One side of a change's undo storage: the objects at the indices, and buffers 0 and 1.
  void saveObjects(unsigned int cmdId, bool undo, IVectorObjList* list, const std::vector<unsigned int>& indices);
  void loadObjects(unsigned int cmdId, bool undo, IVectorObjList* into);
  void saveChange(unsigned int cmdId, bool undo, const VectorUndoData& data);
  VectorUndoData loadChange(unsigned int cmdId, bool undo);
  // Both answer the kind of the change taken back or repeated.
  VectorChange undoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode);
  void storeRedoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode);
  VectorChange redoByHost(unsigned int cmdId, IVectorObjList* list, _EObjRenderMode mode);
  void putBack(unsigned int cmdId, bool undo, IVectorObjList* list, const VectorUndoData& data, bool insert);

  // Additional designs (command_additional.cpp).
  CActivePlugIn* openOfHandle(const _CmdHandle& handle);
  ComPtr<IPattern> takeJobDesign(const _CmdHandle& handle);
  // Hands the designs a do job opened for itself back to the application.
  void releaseJobAdditionalPatterns(CThreadParam& job);
  // Ends the colour information the record shows for a file id (0: for every file).
  void endDependents(CActivePlugIn& record, int fileId);

  // Lookups (command_lookup.cpp).
  CActivePlugIn* findOpen(unsigned int uiCmdId);
  CActivePlugIn* findOpenByJob(unsigned int jobCmdId);
  Job* findJob(unsigned int cmdId);
  CActivePlugIn* commandOfView(IVeyraView* view, int moduleIndex, const CActivePlugIn* excluded);
  Records::iterator activeOf(const CActivePlugIn* record);

  mutable std::shared_mutex guard_;
  std::mutex idLock_;
  std::unique_ptr<CUiRelay> ui_;     // the user-interface thread's context of queued calls
  IModuleMgr* moduleMgr_ = nullptr;  // the owner; not counted
  unsigned long moduleMgrId_ = 0;
  IUnknown* storage_ = nullptr;
  std::atomic<_EUndoMode> undoMode_{UndoMode_All};  // host access reads it on worker threads
  QString configuredScratch_;
  QString scratchDir_;
  unsigned int nextCmdId_ = 0;
  unsigned int nextVectorCmdId_ = 0x7FFFFFFF;
  int colorInfoIndex_ = -1;
  int editIndex_ = -1;
  std::list<Job> jobs_;
  std::list<CVectorObjParam> vectorCmds_;
  Records active_;
  CActivePlugIn* current_ = nullptr;
  Records kept_;
  CActivePlugIn* pendingPreview_ = nullptr;
  bool pendingRefresh_ = true;
  std::deque<Job*> requests_;
  unsigned int minFreeSpaceMB_ = 0;
  bool inInformedAction_ = false;
};

}  // namespace veyra::commands
