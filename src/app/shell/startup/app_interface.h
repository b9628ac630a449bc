#pragma once
// The application object's interface for components (CVeyraAppItf) and its observer sink:
// the hidden designs, the idle jobs, the installation folder and the background-job flag,
// and the open documents through the document template once the main window exists.
#include <QString>
#include <functional>
#include <memory>

#include "app/shell/startup/hidden_patterns.h"
#include "app/shell/startup/idle_jobs.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/veyra_app_class.h"

namespace veyra::app {

// What the interface needs of the documents; every member may be empty (no documents).
struct DocumentAccess {
  std::function<int()> count;
  std::function<IPattern*(int)> patternAt;
  std::function<bool(const QString&)> open;
  std::function<IPattern*()> active;
  // The document at index now shows its design from path; fullModel: the models are in memory.
  std::function<void(int, const QString&, bool)> renamed;
};

class CVeyraAppInterface final : public CVeyraAppItf {
 public:
  CVeyraAppInterface(QString installDir, bool backgroundJobMode);
  ~CVeyraAppInterface();
  CVeyraAppInterface(const CVeyraAppInterface&) = delete;
  CVeyraAppInterface& operator=(const CVeyraAppInterface&) = delete;

  void setDocuments(DocumentAccess documents) { documents_ = std::move(documents); }
  void setPrinterMgr(IPrinterMgr* printers) { printers_ = printers; }
  // Whether the main window's print dialog is shown; without a query it is not.
  void setPrintDialogQuery(std::function<bool()> query) { printDialogOpen_ = std::move(query); }
  // The main frame's command start (module, start mode, parameter, sink, command mode).
  using CommandStarter = std::function<int(int, int, void*, IObserverSink*, _ECmdMode)>;
  void setCommandStarter(CommandStarter start) { startCommand_ = std::move(start); }
  // Shut-down: the hidden designs are ended, the idle jobs let go.
  void clearAtShutdown();
  HiddenPatterns& hiddenPatterns() { return hidden_; }
  IdleJobs& idleJobs() { return idle_; }

  void SetSharedFlag(bool u_boFlag) override { shared_ = u_boFlag; }
  bool GetSharedFlag() override { return shared_; }
  const QString* GetInstallDir() override { return &installDir_; }
  const void* GetTabletFunctions() override { return nullptr; }
  int GetDocumentCount() override;
  IPattern* GetDocumentPattern(int u_inIndex) override;
  int GetPatternCount() override;
  IPattern* GetPattern(int u_inIndex) override;
  void RenameDocumentPattern(IPattern* u_pPattern, const QString& u_wszNewPath) override;
  IPrinterMgr* GetPrinterMgr() override { return printers_; }
  void LoadSpectrophotometerDrivers() override {}
  bool AddIdleJob(IIdleObject* u_pJob) override { return idle_.add(u_pJob); }
  bool RemoveIdleJob(IIdleObject* u_pJob) override { return idle_.remove(u_pJob); }
  void OpenHiddenPattern(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                         IPattern** u_ppPattern) override;
  bool GetHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) override;
  bool RemoveHiddenPattern(IPattern* u_pPattern) override { return hidden_.remove(u_pPattern); }
  bool DetachHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) override;
  bool ReleaseHiddenPattern(IPattern* u_pPattern) override { return hidden_.release(u_pPattern); }
  bool OpenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                         IPattern** u_ppPattern) override;
  void OpenHiddenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                               IPattern** u_ppPattern) override;
  void FindDocumentPattern(const QString& u_wszName, IPattern** u_ppPattern) override;
  bool IsPrintDialogOpen() override { return printDialogOpen_ && printDialogOpen_(); }
  bool OpenDocument(const QString& u_wszPath) override;
  void GetActivePattern(IPattern** u_ppPattern) override;
  bool IsBackgroundJobMode() override { return background_; }
  // Op 25: the application's firmware call-back (not reference-counted, as the application's
  // sub-objects), which tells start-up's splash of a device's firmware download.
  IVeyraFirmwareCB* GetFirmwareCallback() override;
  // Where the call-back's texts go while start-up shows its splash; none: nowhere.
  void setFirmwareText(std::function<void(const QString&)> show) { firmwareText_ = std::move(show); }
  IPrinterMgr* GetPrinterManager() override { return printers_; }
  // (module number, start mode, parameter, sink, command mode), the modes carried as integers
  // in the pointers; -1 without a main frame or when the start fails.
  int StartCommand(int u_inModuleNr, void* u_p1, void* u_p2, void* u_p3, void* u_p4) override;

 private:
  IPattern* documentPatternNamed(const QString& name);
  int documentIndexOf(IPattern* pattern);
  void reopened(int index, IPattern* pattern, const QString& path);

  bool shared_ = false;
  QString installDir_;
  bool background_;
  IPrinterMgr* printers_ = nullptr;
  std::function<bool()> printDialogOpen_;
  CommandStarter startCommand_;
  DocumentAccess documents_;
  ComPtr<IObserverSink> sink_;  // told of the hidden designs' ends
  HiddenPatterns hidden_;
  IdleJobs idle_;
  std::function<void(const QString&)> firmwareText_;
  class FirmwareCallback;
  std::unique_ptr<FirmwareCallback> firmware_;
};

}  // namespace veyra::app
