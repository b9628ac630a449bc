#pragma once
// The base of a command that changes a design line by line: the plug-in base with
// IPlugInFilter and IFilterLinesNoOverlap, the source geometry, the destination design of
// a command that results in a new one, and the run over n sub-threads (the base's Run).
//
//   class CInvert final : public veyra::CPlugInFilterImpl {
//    public:
//     CInvert() : CPlugInFilterImpl({301, 101, 102, 103, 104}) {}
//     int GetModuleNumber() override { return 4205; }
//     bool IsModelSelected(unsigned short p, unsigned short m) override;
//     bool IsModelChanged(unsigned short p, unsigned short m) override;
//     void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int turn) override;
//   };
//
// The sub-threads reach the object through the interface table. Every IPlugInFilter and
// IFilterLinesNoOverlap method takes the object lock, except ModifyLine (FilterLine): it runs on every
// sub-thread at once and must take what it needs itself. The run holds the lock except while
// its sub-threads run. A foreground run (run in the caller) uses one sub-thread.
#include <QString>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/filter_lines.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/plugin_filter.h"
#include "framework/interfaces/raw_data.h"
#include "platform/event.h"
#include "plugins/base/filter/filter_thread_para.h"
#include "plugins/base/plugin_impl.h"

namespace veyra {

class CPlugInFilterImpl : public CPlugInImpl,
                          public IPlugInFilter,
                          public IFilterLinesNoOverlap,
                          public IFilterVectorObjects {
 public:
  explicit CPlugInFilterImpl(ModuleDescRecord desc);
  ~CPlugInFilterImpl() override;

  // IUnknown: the plug-in base's.
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }
  // A command with interfaces of its own answers them and then calls this.
  bool QueryCommandInterface(REFIID riid, void** ppv) override;

  // IPlugIn: the first successful call caches the source geometry.
  HRESULT InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) override;
  HRESULT IsThreadsafe(char* u_pboThreadsafe) override;

  // IPlugInForDlg's GetPattern stays visible beside IPlugInFilter's.
  using CPlugInImpl::GetPattern;

  // IPlugInFilter
  HRESULT GetPattern(short u_shPatternNr, IPattern** u_ppPattern) override;
  HRESULT PreModifyPattern() override;
  HRESULT PreModifyPackage(unsigned short u_usPackage, IImageModelContainer* u_pContainer) override;
  HRESULT PreModifyModel(unsigned short u_usPackage, unsigned short u_usModel, IImageModel* u_pModel,
                         unsigned int u_uiSubThread, unsigned int u_uiTurn) override;
  HRESULT PostModifyModel(unsigned short u_usPackage, unsigned short u_usModel, unsigned int u_uiSubThread,
                          unsigned int u_uiTurn) override;
  HRESULT PostModifyPackage(unsigned short u_usPackage) override;
  HRESULT IsModelSelectedForModification(unsigned short u_usPackage, unsigned short u_usModel,
                                         char* u_pboSelected) override;
  HRESULT GetView(IVeyraView** u_ppView) override;
  HRESULT PostModifyPattern() override;
  HRESULT GetReorgMemory(unsigned short u_usModel, char* u_pboReorganise, unsigned int* u_puiTileSize) override;
  HRESULT DoVectorObject(IVectorObj* u_pObject, _EModelsSelected u_eSelected, unsigned int u_uiIndex,
                         unsigned int u_uiIndexInPackage, unsigned int u_uiProcessedBefore,
                         unsigned int u_uiObjectsInPackage, unsigned int u_uiSubThread) override;

  // IFilterLinesNoOverlap
  HRESULT GetStartLine(int* u_pinLine) override;
  HRESULT GetNrOfLines(int* u_pinCount) override;
  HRESULT ModifyLine(int u_inLine, ILineData* u_pLine, unsigned int u_uiSubThread, unsigned int u_uiTurn) override;
  HRESULT GetProcessingModeForSecondaryPkg(char* u_pboSecondary) override;
  HRESULT GetUpdateProgressMode(_EUpdateProgressMode* u_peMode) override;

  // IFilterVectorObjects: the plug-in base's.
  HRESULT PreDoVectorObjects(char* u_pboIgnore, unsigned short* u_pusPackages, unsigned int u_uiCount) override {
    return CPlugInImpl::PreDoVectorObjects(u_pboIgnore, u_pusPackages, u_uiCount);
  }
  HRESULT GetProcessedObjectsAfterPkg(unsigned int* u_puiProcessed) override {
    return CPlugInImpl::GetProcessedObjectsAfterPkg(u_puiProcessed);
  }
  HRESULT PostDoVectorObjects() override { return CPlugInImpl::PostDoVectorObjects(); }

  // The run (steps in filter_run.cpp).
  void Run(bool foreground) override;

  // The command's line work (IFilterLinesNoOverlap::ModifyLine); throws CVeyraException.
  virtual void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int turn) = 0;

  // Hooks of the run, called under the object lock on sub-thread 0 while the others wait.
  virtual void OnPreModifyPattern() {}
  virtual void OnPreModifyPackage(unsigned short /*package*/) {}
  virtual void OnPreModifyModel(unsigned short /*package*/, unsigned short /*model*/, unsigned int /*turn*/) {}
  virtual void OnPostModifyModel(unsigned short /*package*/, unsigned short /*model*/, unsigned int /*turn*/) {}
  virtual void OnPostModifyPackage(unsigned short /*package*/) {}
  virtual void OnPostModifyPattern() {}
  // After every sub-thread ended without a failure.
  virtual void AfterRun() {}
  virtual bool ReorganisesMemory(unsigned short /*model*/, unsigned int* /*tileSize*/) { return false; }
  virtual bool ProcessesSecondaryPackages() { return false; }
  virtual _EUpdateProgressMode UpdateProgressMode() { return UpdateProgressMode_Line; }
  virtual void OnVectorObject(IVectorObj* /*object*/, _EModelsSelected /*selected*/, unsigned int /*index*/,
                              unsigned int /*subThread*/) {}
  // Lines of the destination (or the source); the source's by default.
  virtual int StartLine() { return 0; }
  virtual int NrOfLines();
  // Whether a destination design is written into its file as the run goes (never for previews).
  virtual bool WritesDirectlyIntoFile() { return false; }
  // The destination's size; the source's by default.
  virtual void AdaptDstSize();
  virtual bool AppendsLogToRemarks() { return false; }
  // The options of the sub-threads' blocks: a temporary copy of each model, writing lines
  // back, the copy's pixmap type swapped within its pair, the number of turns.
  virtual bool GetThreadOption1() { return false; }
  virtual bool GetThreadOption2() { return true; }
  virtual bool GetThreadOption3() { return false; }
  virtual unsigned int GetThreadOption4() { return 1; }
  // Fills block i of n; a command that adds to it calls this first.
  virtual void FillThreadPara(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks, unsigned int i,
                              unsigned short currentPackage, bool foreground);
  // Starts one sub-thread on body; throws when it cannot be started.
  virtual std::thread StartSubThread(std::function<void()> body) { return std::thread(std::move(body)); }

  // Appends the log text to the remarks of the design the run changed (the destination when
  // there is one), not for previews; records a failure, throws nothing.
  void AppendLogToRemarks();
  void SetLogText(QString text);

 protected:
  // Releases the run's designs, raw data, held model and container, then the base's.
  void ReleasePattern() override;

  // The configured number of threads, for commands that run on several.
  int NumberOfThreads() const { return threads_; }
  unsigned int SrcWidth() const { return srcWidth_; }
  unsigned int SrcHeight() const { return srcHeight_; }
  unsigned int DstWidth() const { return dstWidth_; }
  unsigned int DstHeight() const { return dstHeight_; }
  void SetDstSize(unsigned int width, unsigned int height);
  ComPtr<IImageModel> CurrentModel();
  short CurrentModelNr() const { return currentModel_; }
  ComPtr<IPattern> DstDesign();
  ComPtr<IRawData> SrcRawData();
  ComPtr<IRawData> DstRawData();

 private:
  void cacheGeometry();
  void prepareDestination();
  ComPtr<IPattern> sourceOrHost();
  void makeEvents(unsigned int n);
  void runSubThreads(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks);
  bool writesDirectly();
  // The header of the design written directly into its file; null when none is.
  ComPtr<IImageModelContainerHeader> directHeader();

  int threads_ = 1;
  unsigned int srcWidth_ = 0, dstWidth_ = 0, srcHeight_ = 0, dstHeight_ = 0;
  short currentModel_ = -1;
  short currentPackage_ = -1;
  double drop_ = 0.0;
  int dropPixel_ = 0;
  _EDropKind dropKind_ = DropKind_Side;
  bool geometryCached_ = false;
  ComPtr<IRawData> srcRaw_;
  ComPtr<IPattern> dst_;
  ComPtr<IRawData> dstRaw_;
  ComPtr<IImageModel> model_;
  ComPtr<IImageModelContainer> container_;
  std::vector<std::unique_ptr<Event>> events_;
  std::vector<Event*> eventPtrs_;
  QString logText_;
};

}  // namespace veyra
