#pragma once
// The colour-information command (module 4113): its edits of a design's screens, masks,
// colorways and packages are recorded as jobs by its job recorder, which also keeps them as
// the command's parameters, and the host runs them: the run replays the one recorded job on
// the design (job_replay_p.h), and undo and redo take back or repeat the design's colour
// information and package header, which the command stores before and after the run.
//
// The jobs that rewrite pixels (pixel_pass_p.h) prepare the design in the replay and then go
// through the filter's line pass, on the command's sub-threads where the job allows.
//
// Its window (color_info_window.h) is made by the dialog library the plug-in installs; without
// it every dialog job fails with error 4571. Not part of this build: the pixel jobs not listed
// in IsPixelJob (a run of one answers E_NOTIMPL and changes nothing).
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "block_jobs_p.h"
#include "color_info_job_recorder.h"
#include "color_info_window.h"
#include "dialog_state_p.h"
#include "engines/rendering/value_table_preprocessor.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/print_preparation.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_event_sink.h"
#include "framework/interfaces/veyra_view.h"
#include "import_jobs_p.h"
#include "job_replay_p.h"
#include "job_trailer.h"
#include "mask_jobs_p.h"
#include "merge_jobs_p.h"
#include "plugins/base/filter/plugin_filter_impl.h"
#include "render_jobs_p.h"
#include "value_table_lines_p.h"

namespace veyra::colorinfo {

inline constexpr int kColorInfoModuleNr = 4113;

class CColorInfoModifier final : public CPlugInFilterImpl, public ColorInfoJobSource, public IPrintPreparation {
 public:
  CColorInfoModifier();

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }
  bool QueryCommandInterface(REFIID riid, void** ppv) override;
  // Asked before the design is printed: the simulation parameter window, when the command
  // holds it, is hidden (its preview is no part of the print).
  HRESULT PrepareForPrint() override;

  // Every package and every design may be worked on.
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* u_peAllowed) override { return allowed(u_peAllowed); }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* u_peAllowed) override { return allowed(u_peAllowed); }
  // Creates, shows and closes the window (docked in the view's bar, or the add-colour-information
  // and print-preview windows), on the user-interface thread.
  HRESULT DoUI(_EUIJob job) override;
  char IsVisible() override;
  // Offered to the output parameter component first; Qt hands the keys to the windows itself.
  long PreTranslateMessage(QEvent* message) override;
  HRESULT DoCmd(char foreground, QString* jobName) override;
  HRESULT UpdateParameter() override;
  HRESULT LoadParameter() override;
  HRESULT IsUsingQuickMask(char* using_) override;
  // The views redraw the whole design after a job on its colour information.
  HRESULT GetUpdateRect(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode) override;
  // Records the job of the start record (ColorInfoStartRecord) and lets the host run it:
  // the run's command id, or -1 (warning 8) when the record asks for nothing.
  int StartCmd(IObserverSink* terminationSink, _ECmdMode mode, void* parameter) override;

  int GetModuleNumber() override { return kColorInfoModuleNr; }
  // The recorded job's name in the undo list; none for a code outside 1 to 58.
  QString GetJobName() override;
  bool IsModelSelected(unsigned short package, unsigned short model) override;
  // The models a job removes are stored for its undo (see undoModels_), and those a pixel
  // job rewrites.
  bool IsModelChanged(unsigned short package, unsigned short model) override;
  // A job without pixels visits every package: the models of removed screens are stored.
  bool ProcessesAllPackages() override;
  int GetPackageToProcess() override;
  unsigned short GetLastPackage() override;
  unsigned int GetNrOfSubThreads() override;
  void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int turn) override;

  // The sub-threads of the pixel jobs that allow several; 1 unless set.
  void setSubThreads(unsigned int n) { subThreads_ = std::max(n, 1u); }
  // Caps the lines of a block of the block jobs (0: as many as the buffer holds).
  void setBlockLines(unsigned int n) { blockLinesCap_ = n; }
  // The lines of a block of the last block job.
  unsigned int blockLines() const {
    return fills_.blockLines()     ? fills_.blockLines()
           : renders_.blockLines() ? renders_.blockLines()
                                   : blocks_.blockLines();
  }

  // Keeps the run's shared state: the block jobs read its abort flag.
  void FillThreadPara(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks, unsigned int i,
                      unsigned short currentPackage, bool foreground) override;
  // The temporary copy and the block buffer of the run go.
  void ReleaseRunResources() override;

  // Design events come under the informing design's call lock, often on the user-interface
  // thread while a job holds the object lock across calls into that design on the worker: the
  // command never waits for its object lock here. With the lock free (or held by this thread)
  // the event is handled at once; otherwise it waits, in order with the events after it, on
  // the user-interface thread until the job lets go.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // What the dialogs record through; the replay reads its archive.
  CColorInfoJobRecorder& recorder() { return recorder_; }
  // Records as the dialogs do, under the object lock: a recording may call a design (the path
  // of another design, a design's width), while that design's events reach this object.
  template <class Record>
  void recordJob(Record&& record) {
    std::lock_guard g(objectLock());
    record(recorder_);
  }
  // Lets the host run the job last recorded, as the dialogs do after each edit: the run's
  // command id (kNoCmdID when the host started none).
  unsigned int RunRecordedJob(IObserverSink* terminationSink, _ECmdMode mode);
  // The design a copy from another design (job 57) reads, held for the process from its
  // recording until the next one: the run, on whichever instance and thread, takes it when its
  // path is the recorded one, and looks an open design up by path otherwise.
  static void HoldImportSource(IPattern* design);
  // The dialog state restored by the last replay, or collected for the next job.
  JobTrailer dialogState() const;
  // The package pages' state (current items, densities, the screens' mark and protect flags)
  // as the window left it on this design, for its next opening; the points stay as they are.
  void CollectPackageEntries(const JobTrailer& pages, unsigned long designId);
  // Whether the pages of this design were stored before.
  bool HasPageState(unsigned long designId) const;
  // The dialog state as buffer 0 to 4 of the undo storage (dialog_state_p.h), and back; a
  // buffer too short for its tables changes nothing and answers false.
  std::vector<unsigned char> PackDialogState(unsigned int buffer);
  bool UnpackDialogState(unsigned int buffer, const unsigned char* bytes, std::size_t size);
  // The value the main dialog keeps with the state (the inverse of its mask list flag).
  void SetStateValue(int value);
  // Store the dialog state as buffers 0 to 4 of a run's undo or redo side, or bring it back
  // from there (a buffer the side does not hold leaves its tables as they are). This command
  // answers the design's SaveCIStructs and LoadCIStructs events with them, at once on the
  // informing thread: the tables have a lock of their own, so neither waits for the object lock
  // (a deferred save would keep a later state). The dialogs only keep the tables current.
  void SaveDialogState(unsigned int cmdId, bool undo);
  void LoadDialogState(unsigned int cmdId, bool undo);

  // The window's calls to its host: the view of the command, a cancel, the selected screen for
  // the output and simulation panels (none is held yet, so nobody is told).
  ComPtr<IVeyraView> HostView();
  void FireCancel();
  // The selected screen (-1 none) to the output and simulation parameter windows once opened;
  // the output window is left out when the screen is the one it picked itself.
  void SetSelectedScreen(short screen, bool toOutputWindow = true);
  // The value table the dialogs try on a screen in the view, installed in its pipeline.
  rendering::CValueTablePreprocessor& blendPreprocessor() { return preprocessor_; }
  // The window, while one is open.
  ColorInfoWindow* window() const { return window_.get(); }
  // The output parameter window of a screen (made on first use; nothing when not installed).
  void ShowOutputParameters(short screen, QWidget* parent);
  // The simulation parameter window of a screen (made with the docked window, else on first use;
  // nothing when not installed).
  void ShowSimulationParameters(short screen, QWidget* parent);
  // The value pick of the view's middle button (color_info_pick.cpp): the current screen's
  // value under the design position for the window's current package item.
  void PickValuesAt(int x, int y);
  // Whether the output parameter component exists (with the docked window, until it closes).
  bool outputParamsMade() const { return outputParams_ != nullptr; }
  // Whether the simulation parameter component exists (likewise).
  bool simulationParamsMade() const { return simulationParams_ != nullptr; }
  // Set: Cancel closes the window before the host hears it.
  bool closeFirst() const { return closeFirst_; }
  void setCloseFirst(bool on) { closeFirst_ = on; }

  // ColorInfoJobSource: the state of dialogs that are not open.
  JobTrailer CollectJobTrailer() override { return dialogState(); }
  unsigned int GetDesignPixelWidth(int fileId) override;

 protected:
  void OnPreModifyPattern() override;
  void OnPreModifyModel(unsigned short package, unsigned short model, unsigned int turn) override;
  void OnPostModifyModel(unsigned short package, unsigned short model, unsigned int turn) override;
  bool ReorganisesMemory(unsigned short model, unsigned int* tileSize) override;
  // A model that changes its form is written into a temporary model of the new form.
  bool GetThreadOption1() override;
  bool GetThreadOption3() override { return GetThreadOption1(); }
  // The view rendered into a package's picture: the package's own lines.
  int NrOfLines() override;
  bool ProcessesSecondaryPackages() override;
  void OnPostModifyPackage(unsigned short package) override;
  void PrepareUndoExtras(bool undo) override;
  void UndoExtras() override { restoreColorInfo(true); }
  void RedoExtras() override { restoreColorInfo(false); }

 private:
  static HRESULT allowed(_EPatternAllowed* u_peAllowed) {
    if (!u_peAllowed) return E_POINTER;
    *u_peAllowed = PatternAllowed_True;
    return S_OK;
  }
  // The job of a start record; false when the record asks for nothing.
  bool recordStart(const struct ColorInfoStartRecord& start);
  void restoreColorInfo(bool undo);
  // Runs the job's design calls; a refusal names the job in its text.
  void applyJob(IPattern* design);
  // The vector objects a screen conversion changes (object_undo.cpp).
  void storeObjects(IPattern* design, bool undo);
  void restoreObjects(IPattern* design, bool undo);
  // The vector objects of the package that job 56 takes out of the list and job 16 moves into
  // package 0, and the list's group tree (package_objects.cpp).
  void storePackageObjects(IPattern* design, bool undo);
  void restorePackageObjects(IPattern* design, bool undo);
  void restoreGroupTree(IPattern* design, bool undo);
  void moveMergedObjects(IPattern* design);
  std::vector<_SimpleIndexOPRec> storedMoves();
  // Undo, from the last entry to the first: the saved copies inserted at their indexes, or for
  // an object that stayed (bit 31) its saved data into the object there.
  void putCopiesBack(IVectorObjList* list, const std::vector<unsigned int>& entries, unsigned int n);
  // The vector objects of the jobs that remove screens, a package or a picture
  // (removal_objects.cpp): which go and which only change, their copies and the group tree.
  void storeRemovalObjects(IPattern* design, bool undo);
  void restoreRemovalObjects(IPattern* design, bool undo);
  std::vector<unsigned int> removalEntries(IPattern* design, IVectorObjList* list);
  void redoRemovalOnObject(IPattern* design, IVectorObj* object);
  // The screens jobs 3, 4 and 5 remove from the design as it is (never screen 0).
  std::vector<int> removedScreens(IPattern* design) const;
  // The packages jobs 3, 4 and 5 take along with the last of their screens, and the entries
  // of their objects and of those after them.
  std::vector<unsigned short> packagesTakenAlong(IPattern* design) const;
  std::vector<unsigned int> withPackagesTakenAlong(IPattern* design, IVectorObjList* list,
                                                   std::vector<unsigned int> entries,
                                                   const std::vector<unsigned short>& along);
  void moveIntoFirstPackage(IPattern* design, IVectorObjList* list, const std::vector<unsigned int>& entries,
                            unsigned int n);
  // A buffer of the undo side as 32-bit values; empty when there is none.
  std::vector<unsigned int> storedBuffer(unsigned int id);
  // The n entries of buffer 5; fewer stored is error 6.
  std::vector<unsigned int> storedEntries(unsigned int n);
  // The (package, model) pairs of the screens jobs 3, 4 and 5 remove; none on undo and redo.
  void collectUndoModels(const ReplayJob& job);
  ComPtr<IPattern> importSource(const QString& path);

  // The window's jobs (color_info_ui.cpp).
  void createWindow(bool addColorInfo, bool printPreview);
  void showWindow(bool addColorInfo, bool printPreview);
  void closeWindow(bool removeCommandObserver);
  bool makeOutputParams();
  bool makeSimulationParams();
  void registerPickSink();
  void releasePickSink();
  void releaseOutputParams();
  // The active view's pipeline for the parameter windows' previews, or null.
  ComPtr<IRenderPipeline> viewPipeline();
  // The callback both parameter windows hand their results to.
  IColorInfoModifierCB* parameterCallback();
  // After a run's end the window refreshes what the job changed.
  void afterJobEnd(const unsigned char* data, int size);
  // The command's own reaction to a design event, before the base's handling.
  void onDesignEvent(_EObserverEvent event);

  struct DeferredEvent {
    unsigned long source = 0;
    _EObserverEvent event{};
    QByteArray data;
  };
  // Stores or loads the dialog state for the SaveCIStructs and LoadCIStructs events; a failure
  // is the command's error and the event goes on to the framework.
  void keepDialogState(_EObserverEvent event, const unsigned char* data, int size);
  // Handles the waiting events while the object lock is free; false when it is taken.
  bool handleDeferredEvents();
  void scheduleDeferredEvents(int delayMs);

  std::mutex deferredLock_;  // a leaf: guards deferred_ only
  std::deque<DeferredEvent> deferred_;
  mutable std::mutex stateLock_;  // a leaf: guards trailer_ and stateValue_ only
  JobTrailer trailer_;
  int stateValue_ = 0;
  unsigned long pageStateDesign_ = 0;  // the design whose pages trailer_ holds, 0 none
  CColorInfoJobRecorder recorder_{*this, *this};
  std::optional<ReplayJob> job_;  // read by LoadParameter, applied by the run
  std::vector<std::pair<unsigned short, unsigned short>> undoModels_;
  bool undoStored_ = false;  // the run's undo data are stored (job 49 makes its package then)
  std::atomic<unsigned int> subThreads_{1};
  std::atomic<unsigned int> blockLinesCap_{0};
  BlockPass blocks_;
  FillPass fills_;
  RenderPass renders_;
  MergePass merges_;
  ImportPass imports_;
  ValueTableLines valueTables_;
  // Before the window: a view may hold it until the window's dialogs have gone.
  rendering::CValueTablePreprocessor preprocessor_;
  std::unique_ptr<ColorInfoWindow> window_;  // user-interface thread only
  ComPtr<IOutputParamPlugin> outputParams_;
  ComPtr<ISimulationParameter> simulationParams_;
  ComPtr<IColorInfoModifierCB> outputCallback_;
  ComPtr<IVeyraEventSink> pickSink_;
  ComPtr<IVeyraView> pickView_;  // the view the sink is registered with
  bool dlgCreated_ = false;
  bool printPreviewCreated_ = false;
  bool addColorInfo_ = false;
  bool closeFirst_ = false;
  ComPtr<IPattern> runDesign_;                 // the design of the run, for the block jobs
  ComPtr<IImageModel> jobModel_;               // the model being filtered, of its old form
  std::atomic<CFilterSharedState*> shared_{};  // the run's, while it lasts
};

}  // namespace veyra::colorinfo
