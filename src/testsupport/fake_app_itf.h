/*
 * Gives components a complete application interface in which one pointer, printers_, is the only
 * answer a test can vary; the other methods return fixed values and keep no state. Methods with a
 * pattern out-parameter write null to it, so a caller may test the pointer whether or not the
 * method also returns a bool. A test that needs more derives from the class and overrides single
 * methods, as HiddenDesignsApp does for hidden patterns.
 */
#pragma once
// An application interface for components under test that ask it for the printer manager:
// no documents, no hidden designs, no jobs; the printer manager is the test's.
#include "framework/interfaces/veyra_app_class.h"

namespace veyra::test {

class FakeAppItf : public CVeyraAppItf {
 public:
  // The pointer is stored without AddRef, so the test must keep the printer manager alive for as
  // long as a component may ask for it.
  explicit FakeAppItf(IPrinterMgr* printers = nullptr) : printers_(printers) {}
  void setPrinterMgr(IPrinterMgr* printers) { printers_ = printers; }

  void SetSharedFlag(bool) override {}
  bool GetSharedFlag() override { return false; }
  // Points into this object, so the result must not be used after the fake is gone. The string is
  // never filled here.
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
  // With no return value, the null in *out is the only sign that nothing was opened. out itself
  // must be valid, as it is written unconditionally.
  void OpenHiddenPattern(const QString&, _EPatternAccess, int, IPattern** out) override { *out = nullptr; }
  bool GetHiddenPattern(const QString&, IPattern** out) override {
    *out = nullptr;
    return false;
  }
  bool RemoveHiddenPattern(IPattern*) override { return false; }
  bool DetachHiddenPattern(const QString&, IPattern** out) override {
    *out = nullptr;
    return false;
  }
  bool ReleaseHiddenPattern(IPattern*) override { return false; }
  bool OpenPatternShared(const QString&, _EPatternAccess, int, IPattern** out) override {
    *out = nullptr;
    return false;
  }
  void OpenHiddenPatternShared(const QString&, _EPatternAccess, int, IPattern** out) override { *out = nullptr; }
  void FindDocumentPattern(const QString&, IPattern** out) override { *out = nullptr; }
  bool IsPrintDialogOpen() override { return false; }
  bool OpenDocument(const QString&) override { return false; }
  void GetActivePattern(IPattern** out) override { *out = nullptr; }
  bool IsBackgroundJobMode() override { return false; }
  IVeyraFirmwareCB* GetFirmwareCallback() override { return nullptr; }
  // Must give the same pointer as GetPrinterMgr, since components may use either.
  IPrinterMgr* GetPrinterManager() override { return printers_; }
  int StartCommand(int, void*, void*, void*, void*) override { return -1; }

 private:
  IPrinterMgr* printers_;
  QString installDir_;
};

}  // namespace veyra::test
