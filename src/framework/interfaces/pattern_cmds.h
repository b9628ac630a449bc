#pragma once
// The design's command list and command lock: the commands done on it, oldest first, the
// border between done and undone ones, and the id of the command that holds the design.
#include <QString>

#include "framework/interfaces/cmd_handle.h"
#include "platform/unknown.h"

struct IPatternCmds : IUnknown {
  VEYRA_INTERFACE(IPatternCmds, IUnknown, "{657B1492-06CA-42C6-B274-7E809D7A3A85}")
  // Records a command that has just been done; cuts off the undone ones.
  virtual HRESULT AddCmdEntry(const QString& u_bstrName, unsigned int u_uiCmdID) = 0;
  virtual HRESULT TerminateLocking(unsigned int u_uiCmdID) = 0;
  // Moves the border after an undo (newest done becomes undone) or a redo.
  virtual HRESULT SetLastDoneToUndone(unsigned int u_uiCmdID) = 0;
  virtual HRESULT SetLastUndoneToDone(unsigned int u_uiCmdID) = 0;
  virtual HRESULT RemoveLastDone() = 0;
  virtual HRESULT GetNrOfDoneEntries(unsigned int* u_puiNr) = 0;
  virtual HRESULT GetNrOfUnDoneEntries(unsigned int* u_puiNr) = 0;
  // Entry 0 is the newest done one / the next to redo; a null string when there is none.
  virtual HRESULT GetNameOfDoneEntry(unsigned int u_uiIndex, QString* u_pbstrName) = 0;
  virtual HRESULT GetNameOfUnDoneEntry(unsigned int u_uiIndex, QString* u_pbstrName) = 0;
  virtual HRESULT IsLockedByCmd(char* u_pboLocked) = 0;
  // kNoCmdID unlocks.
  virtual HRESULT LockByCmd(unsigned int u_uiCmdID) = 0;
  // kNoCmdID when there is no such entry.
  virtual HRESULT GetLastDoneCmdID(unsigned int u_uiBeforeLast, unsigned int* u_puiCmdID) = 0;
  virtual HRESULT GetLastUndoneCmdID(unsigned int u_uiBeforeLast, unsigned int* u_puiCmdID) = 0;
  virtual HRESULT ResetCmdEntries() = 0;
  // Frees the whole redo side, or else the oldest done entry; S_FALSE when nothing went.
  virtual HRESULT RemoveOldestDone() = 0;
};

// What the command list asks of the module manager: its command manager's release of a
// command's record and stored undo data (S_OK gone or unknown, S_FALSE its job still runs).
// The module manager answers it until IModuleMgr hands out its command manager.
struct IModuleMgrCmdRelease : IUnknown {
  VEYRA_INTERFACE(IModuleMgrCmdRelease, IUnknown, "{50FB7E75-A362-48EC-987A-C37182CCD5C4}")
  virtual HRESULT ReleaseCmd(unsigned int u_uiCmdID) = 0;
};
