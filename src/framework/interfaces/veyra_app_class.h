#pragma once
// The application interface through which components reach the running program: open
// designs, hidden designs (opened for components without a document window, each with a use
// count), idle jobs, the printer manager, the installation folder, command start by module
// number and the background-job flag. 28 operations in a fixed order; published with
// DllSetVeyraAppItf and answered on the user-interface thread only. The operations throw
// CVeyraException for their documented errors.
#include <QString>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/mem_mgr.h"  // IIdleObject
#include "framework/interfaces/raw_data.h"
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;
struct IPrinterMgr;
struct IVeyraFirmwareCB;

// How OpenHiddenPattern opens the file.
inline constexpr int kOpenHiddenWhole = 1;          // OpenFile
inline constexpr int kOpenHiddenMinimalModels = 3;  // OpenFileWithVariableModelSize, LoadModelMode_Min

class CVeyraAppItf {
 public:
  virtual void SetSharedFlag(bool u_boFlag) = 0;
  virtual bool GetSharedFlag() = 0;
  virtual const QString* GetInstallDir() = 0;
  // Tablets reach the views as Qt tablet events: there is no function table.
  virtual const void* GetTabletFunctions() = 0;
  virtual int GetDocumentCount() = 0;
  virtual IPattern* GetDocumentPattern(int u_inIndex) = 0;  // no reference added
  virtual int GetPatternCount() = 0;                        // documents plus hidden designs
  // Below the document count a document's design, else a hidden design (its use count goes
  // up by one); null beyond both. No reference added.
  virtual IPattern* GetPattern(int u_inIndex) = 0;
  virtual void RenameDocumentPattern(IPattern* u_pPattern, const QString& u_wszNewPath) = 0;
  virtual IPrinterMgr* GetPrinterMgr() = 0;  // no reference added
  virtual void LoadSpectrophotometerDrivers() = 0;
  virtual bool AddIdleJob(IIdleObject* u_pJob) = 0;
  virtual bool RemoveIdleJob(IIdleObject* u_pJob) = 0;
  // Opens a ".ziz" design into the hidden list (use count 1); the caller gets a reference.
  virtual void OpenHiddenPattern(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                 IPattern** u_ppPattern) = 0;
  virtual bool GetHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) = 0;
  virtual bool RemoveHiddenPattern(IPattern* u_pPattern) = 0;
  virtual bool DetachHiddenPattern(const QString& u_wszName, IPattern** u_ppPattern) = 0;
  virtual bool ReleaseHiddenPattern(IPattern* u_pPattern) = 0;
  // True when the design was opened now, false when an open one was handed out.
  virtual bool OpenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                 IPattern** u_ppPattern) = 0;
  virtual void OpenHiddenPatternShared(const QString& u_wszPath, _EPatternAccess u_eAccess, int u_inOpenMode,
                                       IPattern** u_ppPattern) = 0;
  virtual void FindDocumentPattern(const QString& u_wszName, IPattern** u_ppPattern) = 0;
  virtual bool IsPrintDialogOpen() = 0;
  virtual bool OpenDocument(const QString& u_wszPath) = 0;
  virtual void GetActivePattern(IPattern** u_ppPattern) = 0;
  virtual bool IsBackgroundJobMode() = 0;
  virtual IVeyraFirmwareCB* GetFirmwareCallback() = 0;
  virtual IPrinterMgr* GetPrinterManager() = 0;
  virtual int StartCommand(int u_inModuleNr, void* u_p1, void* u_p2, void* u_p3, void* u_p4) = 0;

 protected:
  ~CVeyraAppItf() = default;
};
