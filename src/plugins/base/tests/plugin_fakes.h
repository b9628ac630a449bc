/*
 * Surrounds a command with in-memory doubles, so that the plug-in base runs without an
 * application. After `connect`, whatever the command fires arrives in FakeHost, which logs the
 * call's name and handle under a mutex and hands out its FakeDesign. From that design the base
 * goes on to the colour information and the colorway, whose screen counts and tables decide which
 * screens it may change. In the other direction the base calls TestCommand's hooks, which answer
 * from public members that a test sets beforehand. `connect` has to come before the first call
 * that fires, as a command without a sink fails there.
 */
#pragma once
// A host that records what a command fires at it, a small design behind it, and a command
// on the plug-in base whose hooks a test sets.
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/storage.h"
#include "platform/com_object.h"
#include "plugins/base/plugin_impl.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/colorway_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/vector_obj_list_stub.h"

namespace veyra::plugintest {

// Package 0 has every screen below `screens`; the inverse table of package 1 has `count`
// entries.
class FakeColorway final : public ComObject<FakeColorway, veyra::test::ColorwayStub> {
 public:
  unsigned short screens = 4;
  // Three entries against four screens, and 9 is no valid screen number here. With these defaults
  // the tests expect only screens 1 and 2 of package 1 to be selected.
  std::vector<unsigned short> inverse{9, 1, 2};
  HRESULT GetNrOfScreens(unsigned short* count, char* blotch) override {
    *count = screens;
    *blotch = 0;
    return S_OK;
  }
  // The table is allocated for the caller, who has to free it with CoTaskMemFree. The extra byte
  // keeps the request above zero when a test empties `inverse`; the default three entries ask for
  // 7 bytes.
  HRESULT GetSequenceInverse(unsigned short, unsigned short* count, unsigned short** table, char) override {
    *count = static_cast<unsigned short>(inverse.size());
    *table = static_cast<unsigned short*>(CoTaskMemAlloc(inverse.size() * sizeof(unsigned short) + 1));
    std::copy(inverse.begin(), inverse.end(), *table);
    return S_OK;
  }
};

class FakeColorInfo final : public ComObject<FakeColorInfo, veyra::test::ColorInfoStub> {
 public:
  ComPtr<FakeColorway> colorway = makeComObject<FakeColorway>();
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader** h) override {
    *h = colorway.Get();
    // The caller receives a reference of its own; the member keeps the colorway alive for later
    // calls, so a test can change it between them.
    colorway->AddRef();
    return S_OK;
  }
};

class FakeObjects final : public ComObject<FakeObjects, veyra::test::VectorObjListStub> {
 public:
  // Any count above zero serves: it makes the design one with vector objects, which
  // PostDoVectorObjects answers by setting the modified flag.
  HRESULT GetNrOfObjects(unsigned int* n) override {
    *n = 3;
    return S_OK;
  }
};

// A design that can be observed and tells its end.
class FakeDesign final
    : public ComObject<FakeDesign, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<FakeDesign>> {
 public:
  FakeDesign() : ComObject(true) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  bool modified = false;
  HRESULT SetModifiedFlag(char on) override {
    modified = on != 0;
    return S_OK;
  }
  HRESULT GetVectorObjList(IVectorObjList** l) override {
    *l = new FakeObjects;
    (*l)->AddRef();
    return S_OK;
  }
  // The destination tests rely on this path: a destination equal to it has to be refused as the
  // source itself.
  QString name = QStringLiteral("/designs/b.ziz");
  ComPtr<FakeColorInfo> info = makeComObject<FakeColorInfo>();
  HRESULT GetName(QString* n) override {
    *n = name;
    return S_OK;
  }
  HRESULT GetColorInfo(IColorInfo** c) override {
    *c = info.Get();
    info->AddRef();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
};

// What a host call carried.
struct Fired {
  // Only the pointer is kept, so it must be a string literal or something else that outlives the
  // log.
  const char* what;
  _CmdHandle handle;
};

class FakeHost final : public ComObject<FakeHost, IHostAccess, ICommandMgr, IAdminCmdMgr, CQVErrorImpl> {
 public:
  ComPtr<FakeDesign> design = makeComObject<FakeDesign>();
  // Consulted by GetPattern and GetCalculatedPreviewRect, after the call has been logged. They
  // then record error 4242 on this host and return the value.
  HRESULT failWith = S_OK;                   // every call answers this when set
  std::function<void()> onParameterChanged;  // runs inside OnParameterChanged
  // When false, OnOk succeeds without touching the id, which shows what the proxy had put there
  // beforehand.
  bool writeFiredId = true;

  HRESULT GetPattern(_CmdHandle* h, IPattern** p) override {
    record("GetPattern", *h);
    if (FAILED(failWith)) return fail();
    *p = design.Get();
    design->AddRef();
    return S_OK;
  }
  HRESULT OnOk(IVeyraCommand*, _CmdHandle* h, IObserverSink*, _ECmdMode, unsigned int* fired) override {
    record("OnOk", *h);
    if (writeFiredId) *fired = 77;
    return S_OK;
  }
  std::function<void()> onCancel;  // runs inside OnCancel
  HRESULT OnCancel(IVeyraCommand*, _CmdHandle* h) override {
    record("OnCancel", *h);
    if (onCancel) onCancel();
    return S_OK;
  }
  HRESULT OnParameterChanged(IVeyraCommand*, _CmdHandle* h) override {
    record("OnParameterChanged", *h);
    // Called after `record` has let go of lock_, so the callback may fire at this host again, also
    // from another thread, without blocking on the mutex.
    if (onParameterChanged) onParameterChanged();
    return S_OK;
  }
  HRESULT PreviewStatusChanged(IVeyraCommand*, _CmdHandle* h, char) override {
    record("PreviewStatusChanged", *h);
    return S_OK;
  }
  // Reports success but makes no design; tests look at the recorded path and handle instead.
  HRESULT CreateDstPattern(_CmdHandle* h, IPattern*, const QString& path, IRawData*, _ECreateDstPatternMode,
                           IPattern** made, char) override {
    record("CreateDstPattern", *h);
    // Taken only after `record` has returned, because lock_ is not recursive and `record` locks it
    // too.
    std::lock_guard g(lock_);
    dstPaths.push_back(path);
    *made = nullptr;
    return S_OK;
  }
  std::vector<QString> dstPaths;
  HRESULT GetCalculatedPreviewRect(_CmdHandle* h, int*, int*, unsigned int*, unsigned int*) override {
    record("GetCalculatedPreviewRect", *h);
    return FAILED(failWith) ? fail() : S_OK;
  }

  // The administration side: the design whose active command the plug-in asked to end.
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
  HRESULT EndActivePlugIn(IPattern* design) override {
    record("EndActivePlugIn", {});
    std::lock_guard g(lock_);
    // Stored without a reference, for comparing addresses only; the pointer must not be used once
    // the design may be gone.
    endedFor.push_back(design);
    return S_OK;
  }
  std::vector<IPattern*> endedFor;

  std::vector<Fired> calls() {
    std::lock_guard g(lock_);
    return calls_;
  }
  // Compares the text, not the pointers, since equal literals in different places need not share
  // an address.
  int count(const char* what) {
    std::lock_guard g(lock_);
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Fired& f) { return std::string_view(f.what) == what; }));
  }

 private:
  void record(const char* what, _CmdHandle h) {
    std::lock_guard g(lock_);
    calls_.push_back({what, h});
  }
  HRESULT fail() {
    AddError(4242, __LINE__, "FakeHost");
    return failWith;
  }
  std::mutex lock_;
  std::vector<Fired> calls_;
};

// A command whose hooks the test sets; it counts its own ends.
class TestCommand final : public CPlugInImpl {
 public:
  // Atomic because tests also release commands on worker threads.
  static inline std::atomic<int> alive{0};
  TestCommand() : CPlugInImpl({301, 101, 102, 103, 104}) { ++alive; }
  ~TestCommand() override { --alive; }

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  int GetModuleNumber() override { return moduleNr; }
  void Run(bool foreground) override {
    // An unset function makes the run succeed without doing anything.
    if (run) run(foreground);
  }
  void ReleaseRunResources() override { ++released; }
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return selected.count({package, model}) != 0;
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override {
    return changed.count({package, model}) != 0;
  }
  void OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char*, int) override {
    events.push_back(event);
  }
  bool IsResultingInNewDesign() override { return newDesign; }
  HRESULT GetColorInfoMode(_EColorInfoMode* mode) override {
    *mode = colorInfoMode;
    return S_OK;
  }

  using CPlugInImpl::DoUIBase;
  using CPlugInImpl::GetPositionBase;
  using CPlugInImpl::handleFor;
  using CPlugInImpl::setDialog;
  using CPlugInImpl::sourceDesign;

  // Selects the bitmap and texts that the base loads for the module description; tests switch it
  // to numbers whose resources are incomplete.
  int moduleNr = 4990;
  std::function<void(bool)> run;
  std::atomic<int> released{0};
  std::set<std::pair<unsigned short, unsigned short>> selected, changed;
  std::vector<_EObserverEvent> events;
  bool newDesign = false;
  _EColorInfoMode colorInfoMode = ColorInfoMode_Plugin;
};

// Advises the host on the command's points for the host access and the command manager.
inline void connect(CPlugInImpl& command, FakeHost& host) {
  // The cookie is overwritten and dropped, so a connection made here is not taken back. Calling
  // this again with another host adds a second sink behind the first. The casts pick one interface
  // of the host for each point, as it derives from several.
  DWORD cookie = 0;
  command.connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(&host), &cookie);
  command.connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(&host), &cookie);
}

}  // namespace veyra::plugintest
