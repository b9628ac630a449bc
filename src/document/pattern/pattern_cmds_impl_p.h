#pragma once
// The part of a design object that answers IPatternCmds over its command list.
//
//   class CPattern : public ComObject<CPattern, IPattern, CQVErrorImpl, CObserverImpl<CPattern>,
//                                     veyra::pattern::CPatternCmdsImpl<CPattern>> { ... };
//
// T carries the error store (CQVErrorImpl) and the observing (CObserverImpl<T>) through which
// every change is announced with the design as source. Events go out after the list's mutex
// is released, so a sink may read the list while it handles one.
#include "document/pattern/pattern_cmds_list_p.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "framework/qv_error.h"

namespace veyra::pattern {

template <class T>
class CPatternCmdsImpl : public IPatternCmds {
 public:
  using com_interfaces = veyra::Interfaces<IPatternCmds>;

  HRESULT AddCmdEntry(const QString& u_bstrName, unsigned int u_uiCmdID) override {
    return guarded(__LINE__, [&] {
      const auto releaser = publishedCommandReleaser();
      list_.add(u_bstrName, u_uiCmdID, releaser.get());
      return announce(CmdListChange::Added);
    });
  }
  HRESULT TerminateLocking(unsigned int u_uiCmdID) override {
    return guarded(__LINE__, [&] {
      const auto record = list_.terminateLocking(u_uiCmdID);
      return record ? announceLock(*record) : S_OK;
    });
  }
  HRESULT SetLastDoneToUndone(unsigned int u_uiCmdID) override {
    return guarded(__LINE__, [&] {
      list_.lastDoneToUndone(u_uiCmdID);
      return announce(CmdListChange::DoneToUndone);
    });
  }
  HRESULT SetLastUndoneToDone(unsigned int u_uiCmdID) override {
    return guarded(__LINE__, [&] {
      list_.lastUndoneToDone(u_uiCmdID);
      return announce(CmdListChange::UndoneToDone);
    });
  }
  HRESULT RemoveLastDone() override {
    return guarded(__LINE__, [&] {
      list_.removeLastDone();
      return announce(CmdListChange::NewestRemoved);
    });
  }
  HRESULT GetNrOfDoneEntries(unsigned int* u_puiNr) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_puiNr);
      *u_puiNr = list_.doneCount();
    });
  }
  HRESULT GetNrOfUnDoneEntries(unsigned int* u_puiNr) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_puiNr);
      *u_puiNr = list_.undoneCount();
    });
  }
  HRESULT GetNameOfDoneEntry(unsigned int u_uiIndex, QString* u_pbstrName) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_pbstrName);
      *u_pbstrName = list_.doneName(u_uiIndex);
    });
  }
  HRESULT GetNameOfUnDoneEntry(unsigned int u_uiIndex, QString* u_pbstrName) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_pbstrName);
      *u_pbstrName = list_.undoneName(u_uiIndex);
    });
  }
  HRESULT IsLockedByCmd(char* u_pboLocked) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_pboLocked);
      *u_pboLocked = list_.isLocked() ? 1 : 0;
    });
  }
  HRESULT LockByCmd(unsigned int u_uiCmdID) override {
    return guarded(__LINE__, [&] { return announceLock(list_.lockByCmd(u_uiCmdID)); });
  }
  HRESULT GetLastDoneCmdID(unsigned int u_uiBeforeLast, unsigned int* u_puiCmdID) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_puiCmdID);
      *u_puiCmdID = list_.doneCmdId(u_uiBeforeLast);
    });
  }
  HRESULT GetLastUndoneCmdID(unsigned int u_uiBeforeLast, unsigned int* u_puiCmdID) override {
    return guarded(__LINE__, [&] {
      VEYRA_REQUIRE_OUT(u_puiCmdID);
      *u_puiCmdID = list_.undoneCmdId(u_uiBeforeLast);
    });
  }
  HRESULT ResetCmdEntries() override {
    return guarded(__LINE__, [&] { resetCommandList(false); });
  }
  HRESULT RemoveOldestDone() override {
    return guarded(__LINE__, [&] {
      const auto releaser = publishedCommandReleaser();
      return list_.removeOldestDone(releaser.get()) ? announce(CmdListChange::OldestRemoved) : S_FALSE;
    });
  }

 protected:
  // The reset that saving a modified design and closing it run (byClose: a lock held by a
  // command is no complaint then). Without a published module manager nothing changes.
  // Throws CVeyraException, also when the event fails.
  void resetCommandList(bool byClose) {
    const auto releaser = publishedCommandReleaser();
    if (!releaser) return;
    list_.reset(*releaser, byClose);
    const HRESULT hr = announce(CmdListChange::Reset);
    if (FAILED(hr)) MakeException(hr, static_cast<IPatternCmds*>(this), recordFile, __LINE__);
  }

 private:
  static constexpr const char* recordFile = "PatternCmds";

  template <class Body>
  HRESULT guarded(int line, Body&& body) noexcept {
    return veyra::comGuard(static_cast<CQVErrorImpl&>(static_cast<T&>(*this)), recordFile, line,
                           std::forward<Body>(body));
  }

  HRESULT inform(_EObserverEvent event, void* data, int size) {
    return static_cast<IObserving&>(static_cast<T&>(*this))
        .InformObservers(event, static_cast<unsigned char*>(data), size);
  }
  HRESULT announce(CmdListChange change) {
    int value = static_cast<int>(change);
    return inform(ObserverEvent_UndoRedoListChanged, &value, sizeof value);
  }
  HRESULT announceLock(PatternLockRecord record) {
    return inform(ObserverEvent_PatternLockChanged, &record, sizeof record);
  }

  CommandList list_;
};

}  // namespace veyra::pattern
