// The line filter of invert_filter.h: it inverts its model's lines (copied from the source
// first for a new design or a temporary copy) and records its job.
#include <QImage>
#include <QThread>
#include <atomic>
#include <cstring>
#include <mutex>

#include "framework/interfaces/coord.h"
#include "invert_filter.h"
#include "platform/plugin_entry.h"
#include "plugins/base/filter/auto_released_line.h"
#include "plugins/base/filter/plugin_filter_impl.h"
#include "plugins/base/parameter.h"

namespace veyra::hosttest {
namespace {

// Guards g_report, which the sub-threads of a job update together and lastJob reads from outside.
std::mutex g_reportLock;
// One report for the whole library, not one per filter object: the job that started last owns its
// contents.
InvertReport g_report;

// Carries the filter's settings through the host's parameter storage. It works on the filter's own
// settings by reference, so a load takes effect there directly.
class CInvertParameter final : public CParameter {
 public:
  CInvertParameter(CPlugInImpl& plugIn, InvertSettings& settings) : CParameter(plugIn), s_(settings) {}

 private:
  void SaveValues() override {
    const _CmdHandle h = plugIn().ownHandle();
    // The values are stored as bare numbers without names, so their order is the format:
    // LoadValues must read the same seven in the same order. The destination path is not among
    // them; UpdateParameter hands it over separately.
    for (const int v : {s_.model, s_.subThreads, int(s_.temporary), int(s_.quickMask), int(s_.newDesign),
                        int(s_.writeDirectly), s_.slowMs})
      plugIn().Fire_SaveLong(h, v);
  }
  void LoadValues() override {
    const _CmdHandle h = plugIn().ownHandle();
    s_.model = plugIn().Fire_LoadLong(h);
    s_.subThreads = plugIn().Fire_LoadLong(h);
    s_.temporary = plugIn().Fire_LoadLong(h) != 0;
    s_.quickMask = plugIn().Fire_LoadLong(h) != 0;
    s_.newDesign = plugIn().Fire_LoadLong(h) != 0;
    s_.writeDirectly = plugIn().Fire_LoadLong(h) != 0;
    s_.slowMs = plugIn().Fire_LoadLong(h);
    // Accepts 1 to 64 sub-threads and a delay of 0 to 1000 ms per line; 0 sub-threads or 1001 ms
    // ends the load with an exception.
    if (s_.subThreads < 1 || s_.subThreads > 64 || s_.slowMs < 0 || s_.slowMs > 1000)
      VEYRA_THROW(CVeyraException::Unexpected);
  }
  InvertSettings& s_;
};

}  // namespace

class CTestInvertFilter final : public CPlugInFilterImpl, public ITestInvertFilter {
 public:
  CTestInvertFilter() : CPlugInFilterImpl({301, 101, 102, 103, 104}) {}

  // Both base classes bring in the IUnknown methods. Forwarding the three to CPlugInFilterImpl
  // gives the object one identity and one reference count, whichever interface a caller holds.
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInFilterImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInFilterImpl::AddRef(); }
  ULONG Release() override { return CPlugInFilterImpl::Release(); }
  bool QueryCommandInterface(REFIID riid, void** ppv) override {
    // The test interface is answered here and other ids go to the base. The cast matters: with two
    // bases, the ITestInvertFilter part lies at another address than the object's start.
    if (riid != iid_of<ITestInvertFilter>()) return CPlugInFilterImpl::QueryCommandInterface(riid, ppv);
    *ppv = static_cast<ITestInvertFilter*>(this);
    return true;
  }

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT DoUI(_EUIJob job) override {
    VEYRA_COM_TRY
    DoUIBase(job);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT UpdateParameter() override {
    VEYRA_COM_TRY
    std::lock_guard g(objectLock());
    // An empty path leaves the destination as it is; a given one must be accepted before the
    // parameters are saved.
    if (!settings_.dstPath.isEmpty()) VEYRA_CHECK(SetDstPath(-1, settings_.dstPath), static_cast<IVeyraCommand*>(this));
    parameter_.SaveParameters();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT LoadParameter() override {
    VEYRA_COM_TRY
    std::lock_guard g(objectLock());
    parameter_.LoadParameters();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT IsUsingQuickMask(char* on) override {
    if (!on) return E_POINTER;
    std::lock_guard g(objectLock());
    *on = settings_.quickMask ? 1 : 0;
    return S_OK;
  }
  HRESULT GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) override {
    VEYRA_COM_TRY
    GetUpdateRectBase(c1, c2, mode);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  int GetModuleNumber() override { return kHostTestInvertFilterNr; }
  QString GetJobName() override { return QStringLiteral("Invert lines"); }
  unsigned int GetNrOfSubThreads() override {
    std::lock_guard g(objectLock());
    return static_cast<unsigned int>(settings_.subThreads);
  }
  bool GetThreadOption1() override { return settings_.temporary; }
  bool IsResultingInNewDesign() override { return settings_.newDesign; }
  bool WritesDirectlyIntoFile() override { return settings_.writeDirectly; }
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    // The selected model is compared as an int, so a setting of -1 matches no model number and
    // selects nothing.
    return package == currentPackage() && model == settings_.model;
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override {
    // With a new design the result goes elsewhere, so the source's models count as unchanged even
    // when selected.
    return !settings_.newDesign && IsModelSelected(package, model);
  }
  void OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char* data, int size) override {
    // The record arrives as raw bytes; the size must match exactly before it is copied out, and
    // memcpy makes no demand on its alignment.
    if (event != ObserverEvent_ThreadTerminated || !data || size != int(sizeof(_ThreadTerminatedRecord))) return;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    // The error is stored before the id, so a test that waits for the id to appear then reads the
    // error that belongs to it.
    lastError_ = r.boError;
    lastId_ = r.uiCmdID;
  }
  void ReleaseRunResources() override {
    std::lock_guard g(objectLock());
    source_ = nullptr;
    ReleasePattern();
  }

  void OnPreModifyModel(unsigned short package, unsigned short model, unsigned int) override {
    // The source's own model: the lines a new design or a temporary copy starts from.
    source_ = nullptr;
    const ComPtr<IPattern> design = sourceDesign();
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design.Get());
    VEYRA_CHECK(container->GetImageModel(source_.ReleaseAndGetAddressOf(), model), container.Get());
  }
  // A temporary copy takes the model's place after the last turn: the model goes with it.
  void OnPostModifyModel(unsigned short, unsigned short, unsigned int) override { source_ = nullptr; }
  // Runs once per line, possibly on several sub-threads at once. For a new design or a temporary
  // copy the target line is first filled from the source; otherwise it already holds the pixels to
  // invert.
  void FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int) override {
    if (settings_.newDesign || settings_.temporary) {
      CAutoReleasedLine from(line, false, source_.Get());
      VEYRA_CHECK(data->CopyFrom(from.Line()), data);
      from.Finish();
    }
    // Pixels are reached one by one below, so the line has to be expanded before its size and
    // values are asked for.
    VEYRA_CHECK(data->Uncompress(), data);
    unsigned int size = 0;
    VEYRA_CHECK(data->GetUncompressedSize(&size), data);
    for (unsigned int y = 0; y < size; ++y) {
      unsigned int v = 0;
      VEYRA_CHECK(data->GetPixel(y, &v), data);
      // Keeps the low byte and flips its bits: 0x00 becomes 0xFF, and 0x1F0 is cut to 0xF0 and
      // becomes 0x0F.
      VEYRA_CHECK(data->SetPixel(y, (v & 0xFF) ^ 0xFF), data);
    }
    {
      // Taken after the pixel work and held for two updates, so the sub-threads do not wait for
      // each other's inversion.
      std::lock_guard g(g_reportLock);
      g_report.subThreadsSeen.insert(subThread);
      ++g_report.lines;
    }
    // The delay lies outside the report's lock; inside it, one sleeping sub-thread would hold up
    // the others.
    if (settings_.slowMs > 0) QThread::msleep(static_cast<unsigned long>(settings_.slowMs));
  }
  // The report's lock is taken after the object lock, never before it.
  void BeforeRun() override {
    // The new report is put together in a local and swapped in as a whole, which also restarts the
    // line and run counters for this job.
    InvertReport fresh;
    {
      std::lock_guard g(objectLock());
      fresh.jobId = ownHandle().uiCmdID;
      fresh.settings = settings_;
    }
    // Called with neither lock held, since the block above has already given up the object lock.
    fresh.dstPath = GetDstPath(-1);
    std::lock_guard g(g_reportLock);
    g_report = fresh;
  }
  void AfterRun() override {
    {
      std::lock_guard g(g_reportLock);
      // Counted before the save, so a run whose result cannot be saved still shows up in the
      // report.
      ++g_report.runs;
    }
    // A job without a destination design has nothing to save here.
    if (const ComPtr<IPattern> dst = DstDesign()) VEYRA_CHECK(dst->SaveFile(QString()), dst.Get());
  }

  // ITestInvertFilter
  void setSettings(const InvertSettings& settings) override {
    std::lock_guard g(objectLock());
    settings_ = settings;
  }
  HRESULT pressOk(_ECmdMode mode, unsigned int* firedId) override {
    VEYRA_COM_TRY
    *firedId = Fire_OnOk(nullptr, mode);
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  unsigned int lastTerminatedId() override { return lastId_; }
  int lastTerminatedError() override { return lastError_; }
  InvertReport lastJob() override {
    std::lock_guard g(g_reportLock);
    return g_report;
  }

 private:
  // Falls back to package 0 when there is no source design.
  unsigned short currentPackage() {
    const ComPtr<IPattern> design = sourceDesign();
    unsigned short package = 0;
    if (design) VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
    return package;
  }

  InvertSettings settings_;
  // Declared after settings_, whose reference it keeps, so it is built later and destroyed
  // earlier.
  CInvertParameter parameter_{*this, settings_};
  ComPtr<IImageModel> source_;
  // Atomic because the notification writes them while a test may be reading, without a lock.
  std::atomic<unsigned int> lastId_{kNoCmdID};
  std::atomic<int> lastError_{-1};
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestInvertFilter, HOSTTEST_INVERT_FILTER_CLSID,
                                        "HostTest.InvertFilter.1", "HostTest.InvertFilter", "Function"))
