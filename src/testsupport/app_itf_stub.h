/*
 * Lets code that asks for the application interface run without an application. The constructor
 * publishes the object through DllSetVeyraAppItf and the destructor clears that entry, so it must
 * outlive the code that uses it. Queries answer from fixed values, except that the printer manager
 * comes from the test and StartCommand can be routed to a function the test sets.
 */
#pragma once
// An application interface with nothing open, whose printer manager is the test's; published
// on construction and withdrawn at the end.
#include <functional>

#include "framework/interfaces/veyra_app_class.h"
#include "services/service_registry/process_values.h"

namespace veyra::test {

class AppItfStub final : public CVeyraAppItf {
 public:
  // Members are initialised before the body runs, so the object is complete when it is published.
  explicit AppItfStub(IPrinterMgr* printers) : printers_(printers) { DllSetVeyraAppItf(this); }
  // Sets null rather than the interface published before, so with two nested stubs nothing is
  // published once the inner one ends.
  ~AppItfStub() { DllSetVeyraAppItf(nullptr); }
  AppItfStub(const AppItfStub&) = delete;
  AppItfStub& operator=(const AppItfStub&) = delete;

  void SetSharedFlag(bool) override {}
  bool GetSharedFlag() override { return false; }
  // The pointer leads into this object and must not be used after the stub is gone.
  const QString* GetInstallDir() override { return &installDir_; }
  const void* GetTabletFunctions() override { return nullptr; }
  int GetDocumentCount() override { return 0; }
  IPattern* GetDocumentPattern(int) override { return nullptr; }
  int GetPatternCount() override { return 0; }
  IPattern* GetPattern(int) override { return nullptr; }
  void RenameDocumentPattern(IPattern*, const QString&) override {}
  IPrinterMgr* GetPrinterMgr() override { return printers_; }
  void LoadSpectrophotometerDrivers() override {}
  bool AddIdleJob(IIdleObject*) override { return false; }
  bool RemoveIdleJob(IIdleObject*) override { return false; }
  // Here and in the other pattern lookups the result is set to null, so a caller never goes on
  // with an old pointer; p itself must not be null.
  void OpenHiddenPattern(const QString&, _EPatternAccess, int, IPattern** p) override { *p = nullptr; }
  bool GetHiddenPattern(const QString&, IPattern** p) override {
    *p = nullptr;
    return false;
  }
  bool RemoveHiddenPattern(IPattern*) override { return false; }
  bool DetachHiddenPattern(const QString&, IPattern** p) override {
    *p = nullptr;
    return false;
  }
  bool ReleaseHiddenPattern(IPattern*) override { return false; }
  bool OpenPatternShared(const QString&, _EPatternAccess, int, IPattern** p) override {
    *p = nullptr;
    return false;
  }
  void OpenHiddenPatternShared(const QString&, _EPatternAccess, int, IPattern** p) override { *p = nullptr; }
  void FindDocumentPattern(const QString&, IPattern** p) override { *p = nullptr; }
  bool IsPrintDialogOpen() override { return false; }
  bool OpenDocument(const QString&) override { return false; }
  void GetActivePattern(IPattern** p) override { *p = nullptr; }
  bool IsBackgroundJobMode() override { return false; }
  IVeyraFirmwareCB* GetFirmwareCallback() override { return nullptr; }
  IPrinterMgr* GetPrinterManager() override { return printers_; }
  int StartCommand(int module, void* p1, void* p2, void* p3, void* p4) override {
    // Calling an empty std::function throws, hence the test first. A function returning 7 makes
    // the start return 7.
    return onStartCommand ? onStartCommand(module, p1, p2, p3, p4) : -1;
  }
  // What a start does; -1 (nothing started) without one.
  std::function<int(int, void*, void*, void*, void*)> onStartCommand;

 private:
  // Not owned: the test keeps the manager alive for as long as the stub may be asked for it.
  IPrinterMgr* printers_;
  QString installDir_;
};

}  // namespace veyra::test
