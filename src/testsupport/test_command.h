#pragma once
// What the test function commands on the plug-in base share: every package and design
// allowed, thread-safe, no parameters, the whole design as update area, the end of each job
// heard of and the design let go after the run. Without a dialog: picking the command runs it
// once the start has returned (prepareRun comes first); a command with a dialog of its own
// overrides DoUI. A command derives from TestCommand<itself, its test interface>, which
// declares lastTerminatedId and lastTerminatedError as ICommandEnd does, and gives its module
// number, job name, models and Run.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstring>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"
#include "plugins/base/plugin_impl.h"

struct ICommandEnd : IUnknown {
  VEYRA_INTERFACE(ICommandEnd, IUnknown, "{2F6B9E14-8C4A-4D71-B5E2-7A0C93D1F468}")
  // The id of the last job whose end the command heard of, and whether it failed.
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
};

namespace veyra::test {

template <class Derived, class Itf = ICommandEnd>
class TestCommand : public CPlugInImpl, public Itf {
 public:
  TestCommand() : CPlugInImpl({301, 101, 102, 103, 104}) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }
  bool QueryCommandInterface(REFIID riid, void** ppv) override {
    if (riid != iid_of<Itf>()) return false;
    *ppv = static_cast<Itf*>(this);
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
    if (job != UIJob_Create) return S_OK;
    prepareRun();
    const ComPtr<Derived> self(static_cast<Derived*>(this));
    QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->OnDlgOk(); });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT IsThreadsafe(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* mode) override {
    *mode = UpdateMode_All;
    return S_OK;
  }

  void OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char* data, int size) override {
    if (event != ObserverEvent_ThreadTerminated || !data || size != int(sizeof(_ThreadTerminatedRecord))) return;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    lastError_ = r.boError;
    lastId_ = r.uiCmdID;
  }
  void ReleaseRunResources() override { ReleasePattern(); }

  unsigned int lastTerminatedId() override { return lastId_; }
  int lastTerminatedError() override { return lastError_; }

 protected:
  // On the user-interface thread, before the run is posted.
  virtual void prepareRun() {}
  unsigned short currentPackage() {
    const ComPtr<IPattern> design = sourceDesign();
    unsigned short package = 0;
    if (design) VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
    return package;
  }

 private:
  std::atomic<unsigned int> lastId_{kNoCmdID};
  std::atomic<int> lastError_{-1};
};

}  // namespace veyra::test
