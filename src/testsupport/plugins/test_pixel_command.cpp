// A function command that inverts the first screen of its design (see pixel_command.h).
#include <QRect>
#include <QThread>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/storage.h"
#include "framework/observer_impl.h"
#include "pixel_command.h"
#include "platform/class_table.h"
#include "plugin_kit.h"
#include "services/service_registry/service_registry.h"

namespace veyra::hosttest {
namespace {

// The first screen of the design's first package, with its shape.
struct Screen {
  // Null when no screen was found; callers test this and not the size, which may be set even then.
  ComPtr<IImageModel> model;
  unsigned short index = 0;
  unsigned int width = 0, height = 0;
};

// Walks the models of package 0 in order and returns the first of type screen. The result holds
// its own reference to the model, so it outlives the container and the caller's design pointer.
Screen firstScreen(IPattern* design) {
  Screen s;
  ComPtr<IImageModelContainer> c;
  if (!design || FAILED(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf())) || !c) return s;
  c->GetShapeWidth(&s.width);
  c->GetShapeHeight(&s.height);
  unsigned short count = 0;
  c->GetNrOfModels(&count);
  for (unsigned short i = 0; i < count; ++i) {
    ComPtr<IImageModel> m;
    // Starts as a type other than the one looked for, so a screen is recognised by the model's own
    // answer alone.
    _EModelType kind = ModelType_Mask;
    // A model that cannot be fetched or will not tell its type is skipped and does not end the
    // search.
    if (FAILED(c->GetImageModel(m.ReleaseAndGetAddressOf(), i)) || !m || FAILED(m->GetModelType(&kind))) continue;
    if (kind == ModelType_Screen) {
      s.model = m;
      s.index = i;
      return s;
    }
  }
  return s;
}

// The preview record is shared by the commands of this library, so what a preview job saw through
// one object can be read through another.
std::mutex g_previewLock;
PixelPreview g_preview;

}  // namespace

// Lists the full storage interfaces, because it calls them, where TestCommand's container has ids
// without methods. That is why it builds on TestModule and repeats the simple command answers.
// Jobs read the design through the host, change it line by line and keep undo data in the host's
// storage.
class CTestPixelCommand
    : public TestModule<CTestPixelCommand, IVeyraCommand,
                        ConnectionPointContainer<IHostAccess, ICommandMgr, IParameterStorage, IUndoRedoStorage>,
                        ITestPixelCommand, IObserverSink> {
 public:
  static constexpr ModuleDesc kDesc{kHostTestPixelCommandNr, "&Invert", "&Filters", "Invert", "Inverts a screen", 30};

  HRESULT GetColorInfoMode(_EColorInfoMode* mode) override {
    *mode = ColorInfoMode_Plugin;
    return S_OK;
  }
  HRESULT SupportingNoSrcFile(char* supporting) override {
    *supporting = 0;
    return S_OK;
  }
  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT PreDisconnect() override { return S_OK; }

  HRESULT InitCommand(_CmdHandle* h, _EJobKind kind) override {
    // Handle and kind are set under one lock, as they belong to the same job.
    std::lock_guard g(lock_);
    handle_ = *h;
    kind_ = kind;
    return S_OK;
  }
  HRESULT DoUI(_EUIJob job) override {
    // The remainder keeps the index inside the nine counters; uiJobCount uses the same rule, so
    // both reach the same slot.
    ++uiJobs_[std::size_t(job) % uiJobs_.size()];
    if (job == UIJob_Hide) visible_ = false;
    if (job == UIJob_Create || job == UIJob_Show) visible_ = true;
    return S_OK;
  }
  char IsVisible() override { return visible_ ? 1 : 0; }
  HRESULT OnModuleContextMenuCmd(unsigned int id) override {
    std::lock_guard g(lock_);
    contextCmds_.push_back(id);
    return S_OK;
  }
  HRESULT TerminatePreview() override {
    ++terminatedPreviews_;
    return S_OK;
  }
  HRESULT GetPosition(QRect* window, QRect* client) override {
    *window = QRect(105, 57, 200, 100);
    *client = QRect(4, 22, 192, 74);
    return S_OK;
  }
  HRESULT IsThreadsafe(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT PreDoCommandUIThread() override { return S_OK; }
  HRESULT IsResultingInNewDesign(char* result, QString*, char* disable) override {
    *result = 0;
    *disable = 0;
    return S_OK;
  }
  HRESULT GetModificationState(_EPluginModificationMode* m) override {
    *m = PluginModificationMode_OnlySeperationsMod;
    return S_OK;
  }
  HRESULT IsUndoListSupported(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT UpdateParameter() override {
    _CmdHandle h = handle();
    // The mode is the command's one stored parameter; LoadParameter reads it back as a single
    // long.
    return fire<IParameterStorage>([&](IParameterStorage* s) { return s->SaveLong(&h, mode_); });
  }
  HRESULT LoadParameter() override {
    _CmdHandle h = handle();
    return fire<IParameterStorage>([&](IParameterStorage* s) { return s->LoadLong(&h, &mode_); });
  }
  // The screen's pixels as they were, one byte each, line by line, in undo buffer 0.
  HRESULT PrepareForUndo() override { return mode_ == PixelCommandMode_AddSevenWithoutUndo ? S_OK : storePixels(1); }
  // The screen's pixels as the command left them, on the redo side.
  HRESULT PrepareForRedo() override { return storePixels(0); }
  // 1 names the undo side of the storage and 0 the redo side, matching PrepareForUndo and
  // PrepareForRedo.
  HRESULT UndoCmd() override { return restorePixels(1); }
  HRESULT RedoCmd() override { return restorePixels(0); }
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    // The rectangle spans the whole screen, from (0, 0) to its width and height. Without a design
    // both corners are (0, 0).
    const Screen s = screen();
    c1->SetFP(0, 0);
    c2->SetFP(int(s.width), int(s.height));
    *mode = UpdateMode_Rect;
    return S_OK;
  }
  HRESULT GetPreviewMode(_EPreviewMode* mode) override {
    *mode = static_cast<_EPreviewMode>(previewMode_.load());
    return S_OK;
  }
  HRESULT SetPreviewDisplayMode(unsigned int mode) override {
    displayMode_ = mode;
    return S_OK;
  }
  HRESULT IsPreviewed(char* on) override {
    *on = previewOn_ ? 1 : 0;
    return S_OK;
  }
  // The mode chosen by the test decides how the job ends: failure, exception, waiting, half a
  // change, a cloned design or a full change of the pixels.
  HRESULT DoCmd(char, QString* name) override {
    *name = QStringLiteral("Invert");
    if (jobKind() == JobKind_Preview) seePreview();
    switch (mode_) {
      case PixelCommandMode_Fail: return E_FAIL;
      // Leaves DoCmd as a C++ exception on purpose of the mode: the caller has to cope with a
      // throw as well as with a failing HRESULT.
      case PixelCommandMode_Throw: throw std::runtime_error("the filter broke");
      case PixelCommandMode_WaitForAbort:
        // Waits for a stop in 1000 steps of 10 ms. If none comes in about ten seconds the job
        // fails, so a lost abort shows as E_FAIL and not as E_ABORT.
        for (int i = 0; i < 1000; ++i) {
          if (progress(0)) return E_ABORT;
          QThread::msleep(10);
        }
        return E_FAIL;
      case PixelCommandMode_FailHalfway:
        // Inverts and writes the first half of the lines, 4 of 9 for example, and then fails,
        // which leaves a partly changed screen behind.
        if (HRESULT hr = invert(screen().width / 2); FAILED(hr)) return hr;
        return E_FAIL;
      case PixelCommandMode_CloneWithEmptyModels: return cloneDesign();
      case PixelCommandMode_AddSeven:
      case PixelCommandMode_AddSevenWithoutUndo:
        // Adds 7 within a byte, so 250 becomes 1. Unlike the inversion, a second run does not
        // bring the old pixels back.
        return change(screen().width, [](unsigned int v) { return (v + 7) & 0xFF; });
      // The inversion also serves mode numbers not listed above.
      default: return invert(screen().width);
    }
  }

  // ITestPixelCommand
  void setMode(int mode) override { mode_ = mode; }
  // Returns a copy made under the lock. Callers pass that copy to the host with the lock released,
  // so the host may call back into a method that takes it; std::mutex cannot be locked twice by
  // one thread.
  _CmdHandle handle() override {
    std::lock_guard g(lock_);
    return handle_;
  }
  HRESULT pressOk(_ECmdMode mode, unsigned int* firedId) override {
    _CmdHandle h = handle();
    *firedId = kNoCmdID;
    return fire<ICommandMgr>([&](ICommandMgr* m) { return m->OnOk(this, &h, nullptr, mode, firedId); });
  }
  HRESULT pressCancel() override {
    _CmdHandle h = handle();
    return fire<ICommandMgr>([&](ICommandMgr* m) { return m->OnCancel(this, &h); });
  }
  int uiJobCount(_EUIJob job) override { return uiJobs_[std::size_t(job) % uiJobs_.size()]; }
  unsigned int lastTerminatedId() override { return lastId_; }
  int lastTerminatedError() override { return lastError_; }
  void setPreviewMode(int mode) override { previewMode_ = mode; }
  HRESULT switchPreview(char on) override {
    // Changed before the host is told, so IsPreviewed already gives the new answer if the host
    // asks during the call.
    previewOn_ = on != 0;
    _CmdHandle h = handle();
    return fire<ICommandMgr>([&](ICommandMgr* m) { return m->PreviewStatusChanged(this, &h, on); });
  }
  HRESULT changeParameter() override {
    _CmdHandle h = handle();
    return fire<ICommandMgr>([&](ICommandMgr* m) { return m->OnParameterChanged(this, &h); });
  }
  PixelPreview lastPreview() override {
    std::lock_guard g(g_previewLock);
    return g_preview;
  }
  std::vector<unsigned int> contextCmds() override {
    std::lock_guard g(lock_);
    return contextCmds_;
  }
  int terminatedPreviews() override { return terminatedPreviews_; }
  std::vector<int> destroyedAdditional() override {
    std::lock_guard g(lock_);
    return destroyedAdditional_;
  }

  // Takes two kinds of notice: a destroyed additional pattern, whose file id is appended to a
  // list, and a finished job, whose id and error are kept. Other events, or data of an unexpected
  // size, are ignored with S_OK.
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    if (e == ObserverEvent_DestroyAdditionalPattern && size == int(sizeof(int))) {
      int fileId = 0;
      std::memcpy(&fileId, data, sizeof fileId);
      std::lock_guard g(lock_);
      destroyedAdditional_.push_back(fileId);
      return S_OK;
    }
    if (e != ObserverEvent_ThreadTerminated || size != int(sizeof(_ThreadTerminatedRecord))) return S_OK;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    lastId_ = r.uiCmdID;
    lastError_ = r.boError;
    return S_OK;
  }
  // The object's address serves as the id, which keeps it distinct among observers alive in the
  // process.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }

 private:
  _EJobKind jobKind() {
    std::lock_guard g(lock_);
    return kind_;
  }

  // Keeps what this preview job found before its DoCmd changes the copy.
  void seePreview() {
    PixelPreview seen;
    _CmdHandle h = handle();
    seen.jobId = h.uiCmdID;
    seen.displayMode = displayMode_;
    fire<ICommandMgr>(
        [&](ICommandMgr* m) { return m->GetCalculatedPreviewRect(&h, &seen.x, &seen.y, &seen.width, &seen.height); });
    ComPtr<IPattern> design;
    fire<IHostAccess>([&](IHostAccess* a) { return a->GetPattern(&h, design.ReleaseAndGetAddressOf()); });
    seen.copy = design.Get();
    const Screen s = firstScreen(design.Get());
    seen.copyWidth = s.width;
    seen.copyHeight = s.height;
    // Without a screen the loop does not start, and the record is still published with no pixels.
    for (unsigned int x = 0; s.model && x < s.width; ++x) {
      ILineData* line = nullptr;
      // A line that cannot be read ends the collection; the pixels gathered so far stay in the
      // record.
      if (FAILED(s.model->ReadLines(int(x), 1, &line))) break;
      for (unsigned int y = 0; y < s.height; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        // Pixels are appended line by line, so pixel y of line x is found at x * copyHeight + y.
        seen.pixels.push_back(v & 0xFF);
      }
      line->Release();
      // The line was only looked at, so it is given back with DiscardLines; the methods that
      // change pixels finish with WriteLines.
      s.model->DiscardLines(int(x), 1);
    }
    std::lock_guard g(g_previewLock);
    // The running number continues from the previous record, and this must happen under the lock
    // together with the replacement, or two previews could get the same count.
    seen.count = g_preview.count + 1;
    g_preview = std::move(seen);
  }

  // Creates a second design for the same job, twice as wide as the source and with empty models,
  // and saves it.
  HRESULT cloneDesign() {
    _CmdHandle h = handle();
    ComPtr<IPattern> design;
    fire<IHostAccess>([&](IHostAccess* a) { return a->GetPattern(&h, design.ReleaseAndGetAddressOf()); });
    ComPtr<IRawData> source, raw;
    QString name;
    if (!design || FAILED(design->GetRawData(source.ReleaseAndGetAddressOf())) || FAILED(design->GetName(&name)))
      return E_UNEXPECTED;
    unsigned int width = 0;
    if (HRESULT hr = createInstance<IRawData>(CLSID_RawData, raw.ReleaseAndGetAddressOf()); FAILED(hr)) return hr;
    // The width is changed in a copy of the raw data, so the source design keeps its own: a width
    // of 100 gives a clone of 200.
    if (FAILED(source->CopyTo(raw.Get())) || FAILED(raw->GetWidthPixel(&width)) ||
        FAILED(raw->SetWidthPixel(2 * width, 1)))
      return E_UNEXPECTED;
    // Same job id as the command's own handle, with -1 as the second value.
    _CmdHandle dst{h.uiCmdID, -1};
    ComPtr<IPattern> made;
    HRESULT hr = fire<IHostAccess>([&](IHostAccess* a) {
      return a->CreateDstPattern(&dst, design.Get(), pixelCloneName(name), raw.Get(),
                                 CreateDstPatternMode_WithEmptyModels, made.ReleaseAndGetAddressOf(), 0);
    });
    if (FAILED(hr)) return hr;
    // Success from the host without a design in hand is treated as an error.
    return made ? made->SaveFile(QString()) : E_UNEXPECTED;
  }

  // Fetches the design through the current handle at each call and keeps no model between calls,
  // so after InitCommand the work moves to the new job's design.
  Screen screen() {
    _CmdHandle h = handle();
    ComPtr<IPattern> design;
    fire<IHostAccess>([&](IHostAccess* a) { return a->GetPattern(&h, design.ReleaseAndGetAddressOf()); });
    return firstScreen(design.Get());
  }

  // True when the job's progress was stopped.
  bool progress(unsigned int value) {
    ComPtr<IProgress> p;
    DllGetFenwarp(p.ReleaseAndGetAddressOf());
    char abort = 0;
    // Without a progress object the answer stays 0 and the job is not stopped.
    if (p) p->UpdateProgress(handle().uiCmdID, 0, value, QString(), &abort);
    return abort != 0;
  }

  // Packs the screen into one byte per pixel, hands it to the storage for the chosen side and then
  // reports that side as prepared. A screen of 3 lines with 100 pixels gives 300 bytes.
  HRESULT storePixels(char undo) {
    const Screen s = screen();
    if (!s.model) return E_UNEXPECTED;
    std::vector<char> bytes;
    for (unsigned int x = 0; x < s.width; ++x) {
      ILineData* line = nullptr;
      if (HRESULT hr = s.model->ReadLines(int(x), 1, &line); FAILED(hr)) return hr;
      for (unsigned int y = 0; y < s.height; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        bytes.push_back(static_cast<char>(v & 0xFF));
      }
      line->Release();
      s.model->DiscardLines(int(x), 1);
    }
    _CmdHandle h = handle();
    HRESULT hr = fire<IUndoRedoStorage>([&](IUndoRedoStorage* u) {
      return u->CopyBufferToStorage(&h, undo, 0, bytes.data(), static_cast<unsigned int>(bytes.size()));
    });
    if (FAILED(hr)) return hr;
    // Reported once the buffer has been accepted; a failed copy returns before this, so the host
    // is not told that data exists.
    return fire<ICommandMgr>([&](ICommandMgr* m) { return undo ? m->PreparedForUndo(&h) : m->PreparedForRedo(&h); });
  }

  // The reverse of storePixels: fetches the buffer of the chosen side and writes it back in the
  // same order.
  HRESULT restorePixels(char undo) {
    const Screen s = screen();
    if (!s.model) return E_UNEXPECTED;
    _CmdHandle h = handle();
    char* stored = nullptr;
    unsigned int size = 0;
    HRESULT hr = fire<IUndoRedoStorage>(
        [&](IUndoRedoStorage* u) { return u->CopyBufferFromStorage(&h, undo, 0, &stored, &size); });
    if (FAILED(hr)) return hr;
    // The buffer comes from the COM task allocator and is now this method's to free; the owner
    // does so on the error returns as well.
    const std::unique_ptr<char, decltype(&CoTaskMemFree)> owned(stored, &CoTaskMemFree);
    // Multiplied in 64 bits, since 65536 * 65536 would wrap to 0 in 32. A buffer of another size
    // does not fit this screen and is refused before a pixel is written.
    if (static_cast<unsigned long long>(size) != static_cast<unsigned long long>(s.width) * s.height)
      return E_UNEXPECTED;
    for (unsigned int x = 0; x < s.width; ++x) {
      ILineData* line = nullptr;
      if (hr = s.model->ReadLines(int(x), 1, &line); FAILED(hr)) return hr;
      for (unsigned int y = 0; y < s.height; ++y)
        line->SetPixel(y, static_cast<unsigned char>(stored[std::size_t(x) * s.height + y]));
      line->Release();
      if (hr = s.model->WriteLines(int(x), 1); FAILED(hr)) return hr;
    }
    return S_OK;
  }

  HRESULT invert(unsigned int lines) {
    // 0 and 255 change places and 10 becomes 245, so a second run restores the low bytes.
    return change(lines, [](unsigned int v) { return 255 - (v & 0xFF); });
  }

  template <class F>
  HRESULT change(unsigned int lines, F f) {
    const Screen s = screen();
    if (!s.model) return E_UNEXPECTED;
    for (unsigned int x = 0; x < lines; ++x) {
      if (progress(100 * x / s.width)) return E_ABORT;
      ILineData* line = nullptr;
      if (HRESULT hr = s.model->ReadLines(int(x), 1, &line); FAILED(hr)) return hr;
      for (unsigned int y = 0; y < s.height; ++y) {
        unsigned int v = 0;
        line->GetPixel(y, &v);
        line->SetPixel(y, f(v));
      }
      // The line's reference is given up first; WriteLines then names the line by its number.
      line->Release();
      if (HRESULT hr = s.model->WriteLines(int(x), 1); FAILED(hr)) return hr;
    }
    return S_OK;
  }

  // Guards the handle, the job kind and the two lists; the atomics below are used without it.
  std::mutex lock_;
  // Holds no job id until InitCommand supplies one.
  _CmdHandle handle_{kNoCmdID, 0};
  _EJobKind kind_ = JobKind_UI;
  int mode_ = PixelCommandMode_Invert;
  std::atomic<int> previewMode_{PreviewMode_None};
  std::atomic<bool> previewOn_{false};
  std::array<std::atomic<int>, 9> uiJobs_{};
  std::atomic<unsigned int> lastId_{kNoCmdID};
  // Stays -1 until the first job's end has been reported.
  std::atomic<int> lastError_{-1};
  std::atomic<bool> visible_{false};
  std::atomic<unsigned int> displayMode_{0};
  std::atomic<int> terminatedPreviews_{0};
  std::vector<unsigned int> contextCmds_;
  std::vector<int> destroyedAdditional_;
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestPixelCommand, HOSTTEST_PIXEL_COMMAND_CLSID,
                                        "HostTest.Invert.1", "HostTest.Invert", "Function"))
