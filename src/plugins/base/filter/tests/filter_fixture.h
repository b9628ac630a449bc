/*
 * Drives the filter base through real runs with settable answers: FilterHost supplies the designs,
 * TestFilter does the line work and RecordingProgress keeps the progress calls. A test sets the
 * public members, calls resetCounts and then DoCmd, and reads the counters once the run has
 * returned. The sub-threads write those counters during the run, so countLock guards them.
 * resetCounts has to come before the run because it sizes handed, and a line beyond that size
 * isn't counted.
 */
#pragma once
// A line filter on the filter base whose hooks a test sets and whose lines it counts, a
// host that hands it one design, and a progress manager that records what it is told.
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/progress.h"
#include "platform/com_object.h"
#include "platform/thread.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/filter/plugin_filter_impl.h"

namespace veyra::filtertest {

// Hands out the design for file id 0 and no view; makes destinations of dst.
class FilterHost final : public ComObject<FilterHost, IHostAccess, ICommandMgr> {
 public:
  ComPtr<IPattern> design;
  ComPtr<IPattern> dst;
  // Gets one entry for each destination made, in call order, so back() belongs to the latest run.
  std::vector<char> writeDirectlyAsked;
  HRESULT CreateDstPattern(_CmdHandle*, IPattern*, const QString&, IRawData*, _ECreateDstPatternMode, IPattern** made,
                           char writeDirectly) override {
    writeDirectlyAsked.push_back(writeDirectly);
    *made = ComPtr<IPattern>(dst).Detach();
    return S_OK;
  }
  // A file id other than 0 yields a null design together with S_OK, so a caller has to test the
  // pointer as well as the result.
  HRESULT GetPattern(_CmdHandle* h, IPattern** p) override {
    *p = h->FileID == 0 ? ComPtr<IPattern>(design).Detach() : nullptr;
    return S_OK;
  }
  HRESULT GetView(_CmdHandle*, IVeyraView** v) override {
    *v = nullptr;
    return S_OK;
  }
};

// Progress frames and values by sub-thread; stops the run at the given update.
class RecordingProgress final : public ComObject<RecordingProgress, IProgress> {
 public:
  // For a frame, a and b are its start and end; for a value, a is the value and b stays 0. Both
  // kinds share one list so that their order relative to each other is kept.
  struct Call {
    unsigned int subThread;
    bool frame;
    unsigned int a, b;
  };
  HRESULT InitProgress(unsigned int, unsigned int, const QString&, char, char) override { return S_OK; }
  HRESULT UpdateProgress(unsigned int, unsigned int sub, unsigned int value, const QString&, char* abort) override {
    // Several sub-threads report at once; the lock keeps the list and the update count in step.
    std::lock_guard g(lock);
    calls.push_back({sub, false, value, 0});
    // Updates are counted over all sub-threads together, and clearing calls doesn't restart the
    // count. The equality sets the flag at one update only; the default of -1 is never met because
    // the count rises from 1.
    if (++updates == abortAt) *abort = 1;
    return S_OK;
  }
  HRESULT AutoProgressing(unsigned int, unsigned short) override { return S_OK; }
  HRESULT EndProgress(unsigned int, char) override { return S_OK; }
  HRESULT SetProgressFrame(unsigned int, unsigned int sub, unsigned int start, unsigned int end) override {
    std::lock_guard g(lock);
    calls.push_back({sub, true, start, end});
    return S_OK;
  }
  HRESULT StopRunning(unsigned int) override { return S_OK; }
  HRESULT SetNrOfSubThreads(unsigned int, unsigned int n, char) override {
    subThreads = n;
    return S_OK;
  }
  HRESULT IsUpdaterAborting(unsigned int, char* a) override {
    *a = 0;
    return S_OK;
  }
  HRESULT InitProgressForView(unsigned int, unsigned int, const QString&, char, char, IUnknown*) override {
    return S_OK;
  }
  std::mutex lock;
  std::vector<Call> calls;
  int updates = 0;
  int abortAt = -1;
  std::atomic<unsigned int> subThreads{0};
};

// Inverts the lines of its selected models (through the permanent model in temporary-model
// mode) and counts each line it is handed.
class TestFilter final : public CPlugInFilterImpl {
 public:
  TestFilter() : CPlugInFilterImpl({301, 101, 102, 103, 104}) {}

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsUsingQuickMask(char* on) override {
    *on = quickMask ? 1 : 0;
    return S_OK;
  }
  int GetModuleNumber() override { return 4990; }
  // Selection and change are answered from the same set of package and model pairs, so each model
  // the filter selects is also one it reports as changed.
  bool IsModelSelected(unsigned short p, unsigned short m) override { return selected.count({p, m}) != 0; }
  bool IsModelChanged(unsigned short p, unsigned short m) override { return selected.count({p, m}) != 0; }
  unsigned int GetNrOfSubThreads() override { return subThreads; }
  bool GetThreadOption1() override { return temporary; }
  unsigned int GetThreadOption4() override { return turns; }
  int StartLine() override { return firstLine; }
  // A negative value leaves the count to the base; 0 is a real answer and means no lines.
  int NrOfLines() override { return lines >= 0 ? lines : CPlugInFilterImpl::NrOfLines(); }
  bool ReorganisesMemory(unsigned short, unsigned int* tile) override {
    *tile = tileSize;
    return reorganise;
  }
  _EUpdateProgressMode UpdateProgressMode() override { return progressMode; }
  void ReleaseRunResources() override {
    // A successful run comes through here once and a failed one twice, so releasing has to work
    // when nothing is held any more.
    ++released;
    ReleasePattern();
  }
  void FillThreadPara(std::vector<std::unique_ptr<CFilterNoOverlapThreadPara>>& blocks, unsigned int i,
                      unsigned short package, bool foreground) override {
    // The base fills block i first, so onFill sees its events and options already set and may
    // still alter them.
    CPlugInFilterImpl::FillThreadPara(blocks, i, package, foreground);
    if (onFill) onFill(*blocks[i]);
  }
  std::thread StartSubThread(std::function<void()> body) override {
    // The counter is compared before it goes up and starts at 0 after resetCounts: with
    // failStartAt 2, calls 0 and 1 start their threads and the third throws. The exception is of
    // the type std::thread itself throws when the system has no thread to give.
    if (int(started++) == failStartAt)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return CPlugInFilterImpl::StartSubThread(std::move(body));
  }

  bool HandlesVectorObjects() override { return handlesObjects; }
  bool IsResultingInNewDesign() override { return newDesign; }
  bool AppendsLogToRemarks() override { return appendLog; }
  bool WritesDirectlyIntoFile() override { return writeDirectly; }
  void OnVectorObject(IVectorObj*, _EModelsSelected how, unsigned int index, unsigned int) override {
    std::lock_guard g(countLock);
    objects.emplace_back(index, how);
  }
  void OnPreModifyPattern() override { record("pattern"); }
  void OnPreModifyPackage(unsigned short p) override { record("package " + std::to_string(p)); }
  void OnPreModifyModel(unsigned short p, unsigned short m, unsigned int t) override {
    record("model " + std::to_string(p) + " " + std::to_string(m) + " " + std::to_string(t));
    // Called after record has released countLock, so the callback may take that lock itself;
    // std::mutex can't be locked twice by one thread.
    if (onPreModel) onPreModel();
  }
  void OnPostModifyModel(unsigned short p, unsigned short m, unsigned int t) override {
    record("end model " + std::to_string(p) + " " + std::to_string(m) + " " + std::to_string(t));
    if (onPostModel) onPostModel();
  }
  void OnPostModifyPackage(unsigned short p) override { record("end package " + std::to_string(p)); }
  void OnPostModifyPattern() override { record("end pattern"); }

  void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int) override {
    if (sleepUpTo > 0) {
      // Each thread has its own generator, so drawing a delay needs no lock that would line the
      // sub-threads up.
      thread_local std::minstd_rand random;
      if (line == firstLine) random.seed(seed * 31 + subThread);
      // The upper bound is included: with sleepUpTo 3 a line waits 0, 1, 2 or 3 milliseconds.
      Sleep(random() % (sleepUpTo + 1));
    }
    // Thrown before the line is changed or counted, so the failing line's entry in handed stays 0.
    if (line == failAt) VEYRA_THROW(5000);
    // The line handed in belongs to the copy here, so the permanent model's pixels are copied in
    // first. Each turn thus starts from unchanged pixels, and two turns still give one inversion
    // instead of cancelling out.
    if (temporary) {
      const ComPtr<IImageModel> permanent = CurrentModel();
      CAutoReleasedLine unchanged(line, false, permanent.Get());
      VEYRA_CHECK(data->CopyFrom(unchanged.Line()), data);
      unchanged.Finish();
    }
    VEYRA_CHECK(data->Uncompress(), data);
    unsigned int size = 0;
    data->GetUncompressedSize(&size);
    for (unsigned int y = 0; y < size; ++y) {
      unsigned int v = 0;
      data->GetPixel(y, &v);
      // Only the low byte is kept and flipped, 0x12 becoming 0xED, so a second pass over the same
      // line restores it.
      data->SetPixel(y, (v & 0xFF) ^ 0xFF);
    }
    // Locked only after the pixel work, so that lines are still inverted in parallel.
    std::lock_guard g(countLock);
    if (line >= 0 && std::size_t(line) < handed.size()) ++handed[std::size_t(line)];
    subThreadsSeen.insert(subThread);
  }

  void record(std::string what) {
    std::lock_guard g(countLock);
    hooks.push_back(std::move(what));
  }
  // Clears what the last run recorded, for a design of width lines.
  void resetCounts(unsigned int width) {
    std::lock_guard g(countLock);
    handed.assign(width, 0);
    hooks.clear();
    subThreadsSeen.clear();
    objects.clear();
    started = 0;
  }

  using CPlugInFilterImpl::CurrentModel;

  std::set<std::pair<unsigned short, unsigned short>> selected;
  unsigned int subThreads = 1;
  bool temporary = false;
  unsigned int turns = 1;
  int firstLine = 0;
  int lines = -1;
  bool reorganise = false;
  unsigned int tileSize = 0;
  bool quickMask = false;
  _EUpdateProgressMode progressMode = UpdateProgressMode_Line;
  int failAt = -1;
  int failStartAt = -1;
  unsigned int sleepUpTo = 0;
  unsigned int seed = 0;
  std::function<void()> onPreModel, onPostModel;
  std::function<void(CFilterNoOverlapThreadPara&)> onFill;
  std::atomic<int> released{0};
  std::atomic<unsigned int> started{0};

  // Guards handed, hooks, subThreadsSeen and objects. The settings above are read without it, so
  // they must not change while a run is going.
  std::mutex countLock;
  std::vector<int> handed;
  std::vector<std::string> hooks;
  std::set<unsigned int> subThreadsSeen;
  bool handlesObjects = false;
  bool newDesign = false, writeDirectly = false, appendLog = false;
  std::vector<std::pair<unsigned int, _EModelsSelected>> objects;
};

}  // namespace veyra::filtertest
