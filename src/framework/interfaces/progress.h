#pragma once
// The progress manager: one progress entry per running command. Commands report through
// IProgress; the progress displays read the entries through IQueryProgress and observe
// the manager for every change.
#include <QString>

#include "platform/unknown.h"

enum _EBackgroundStatus : int {
  BackgroundStatus_Empty = 0,
  BackgroundStatus_Failure = 1,
  BackgroundStatus_Running = 2,
  BackgroundStatus_Ready = 3
};

// Event data of the manager's observer events.
struct _ProgressInitData {  // ObserverEvent_ProgressInitialized
  int inIndex;
  char boDisplayAsJob;
  char padding[3];
};
struct _ProgressThreadsData {  // ObserverEvent_ProgressNrOfThreadsChanged
  int inIndex;
  int inNrOfSubThreads;
};
struct _ProgressTerminationData {  // ObserverEvent_ProgressPreTerminated, ObserverEvent_ProgressTerminated
  int inIndex;
  char boStopped;
  char boDismissed;
  char boRemovingEnabled;
  char padding[5];  // the record is 12 bytes long
};
static_assert(sizeof(_ProgressInitData) == 8 && sizeof(_ProgressThreadsData) == 8 &&
              sizeof(_ProgressTerminationData) == 12);

// The view argument of InitProgressForView: null is the command's own view, this value none.
// A view is any object that answers IObserverSink (its observer id identifies it).
inline IUnknown* const kProgressNoView = reinterpret_cast<IUnknown*>(~std::uintptr_t{0});

struct IProgress : IUnknown {
  VEYRA_INTERFACE(IProgress, IUnknown, "{26839DA0-3E03-11D4-827D-00508B03223A}")
  // Methods that name a command act on its first entry; an unknown command does nothing.
  virtual HRESULT InitProgress(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads, const QString& u_bstrName,
                               char u_boDisplayAsJob, char u_boDisplaySlowest) = 0;
  // Value in percent of the sub-thread's frame; *u_pboAbort tells a stop request.
  virtual HRESULT UpdateProgress(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr, unsigned int u_uiProgressValue,
                                 const QString& u_bstrProgressMsg, char* u_pboAbort) = 0;
  virtual HRESULT AutoProgressing(unsigned int u_uiCmdID, unsigned short u_usMinutes) = 0;
  virtual HRESULT EndProgress(unsigned int u_uiCmdID, char u_boError) = 0;
  virtual HRESULT SetProgressFrame(unsigned int u_uiCmdID, unsigned int u_uiSubThreadNr,
                                   unsigned int u_uiStartProgressValue, unsigned int u_uiEndProgressValue) = 0;
  virtual HRESULT StopRunning(unsigned int u_uiCmdID) = 0;
  virtual HRESULT SetNrOfSubThreads(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads,
                                    char u_boDisplaySlowest) = 0;
  virtual HRESULT IsUpdaterAborting(unsigned int u_uiCmdID, char* u_pboAborting) = 0;
  virtual HRESULT InitProgressForView(unsigned int u_uiCmdID, unsigned int u_uiNrOfSubThreads,
                                      const QString& u_bstrName, char u_boDisplayAsJob, char u_boDisplaySlowest,
                                      IUnknown* u_pView) = 0;

 protected:
  ~IProgress() = default;
};

struct IQueryProgress : IUnknown {
  VEYRA_INTERFACE(IQueryProgress, IUnknown, "{05547B11-42B1-11D4-827E-00508B03223A}")
  // The values array comes from CoTaskMemAlloc (the caller frees it); null without sub-threads.
  virtual HRESULT GetProgressStatus(unsigned int u_uiIndex, unsigned int* u_puiNrOfSubThreads,
                                    unsigned int** u_uippProgressValues, QString* u_pbstrTimeRemaining,
                                    QString* u_pbstrName, char* u_pboRunning, char* u_pboDisplaySlowest) = 0;
  virtual HRESULT AbortProgress(unsigned int u_uiIndex) = 0;
  virtual HRESULT GetNrOfProgresses(unsigned int* u_puiNrOfProgresses) = 0;
  virtual HRESULT DisableProgressRemoving() = 0;
  virtual HRESULT EnableProgressRemoving() = 0;
  virtual HRESULT GetProgressIndex(IUnknown* u_pIView, int* u_pinIndex) = 0;
  virtual HRESULT GetBackgroundStatus(_EBackgroundStatus* u_peBgStatus) = 0;
  virtual HRESULT IsBackgroundJob(unsigned int u_uiIndex, char* u_boBackgroundJob) = 0;

 protected:
  ~IQueryProgress() = default;
};

constexpr CLSID CLSID_ProgressBarMgr = GUID::parse("{26839DA1-3E03-11D4-827D-00508B03223A}");
