#pragma once
// The job record every job of a command is described by: its ids, module, state with its
// termination event, the error it ended with, the area it changed and an error store.
// CObservableCommandParam adds the observer parts and the lock policy of a kind of record.
#include <memory>
#include <mutex>

#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "framework/interfaces/coord.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "platform/event.h"
#include "tagfile/bin_archiver.h"

namespace veyra::commands {

// States of a job record.
enum JobState : int {
  JobState_Created = 0,
  JobState_Running = 1,
  JobState_PreviewComputing = 2,
  JobState_AbortSeen = 3,
  JobState_Terminating = 4,
  JobState_Terminated = 5,
};

class CCommandParam {
 public:
  CCommandParam();
  // A copy has an event of the same kind as the original, set exactly when the copied
  // state is terminated, and corners of its own with the original's values.
  CCommandParam(const CCommandParam& other);
  CCommandParam& operator=(const CCommandParam&) = delete;
  virtual ~CCommandParam();

  virtual unsigned int GetCmdID();
  virtual void SetCmdID(unsigned int id);
  virtual unsigned int GetRelatedCmdID();
  virtual void SetRelatedCmdID(unsigned int id);
  virtual unsigned int GetTargetCmdID();
  virtual void SetTargetCmdID(unsigned int id);
  virtual int GetModuleIndex();
  virtual void SetModuleIndex(int index);
  virtual void ClearLockFlag();
  virtual bool IsLockFlagSet();
  virtual bool IsTerminated();
  // State terminated and the event set, together under the lock.
  virtual int SetTerminated();
  virtual Event& GetTerminationEvent();
  virtual void SetState(int state);
  virtual int GetState();
  virtual std::shared_ptr<const CVeyraException> GetException();
  virtual void SetException(std::shared_ptr<const CVeyraException> e);
  // Not locked: the worker writes them before its job, the command manager reads them after.
  virtual ICoordPair* GetCorner1();
  virtual ICoordPair* GetCorner2();
  virtual _EUpdateMode GetUpdateMode();
  virtual void SetUpdateMode(_EUpdateMode mode);
  // Gathers another job's area into this one (a rectangle widens to the union, All sticks).
  virtual void UniteUpdateArea(_EUpdateMode mode, ICoordPair* corner1, ICoordPair* corner2);

  void SetUndoPrepared(bool on);
  bool IsUndoPrepared();
  void SetRedoPrepared(bool on);
  bool IsRedoPrepared();

  ComPtr<CBinFileArchiver> undoArchive();
  void setUndoArchive(ComPtr<CBinFileArchiver> archive);

 protected:
  // The record kind's lock; the plain record does not lock.
  virtual void lockFields() {}
  virtual void unlockFields() {}
  struct FieldLock {
    explicit FieldLock(CCommandParam& p) : p_(p) { p_.lockFields(); }
    ~FieldLock() { p_.unlockFields(); }
    FieldLock(const FieldLock&) = delete;
    FieldLock& operator=(const FieldLock&) = delete;
    CCommandParam& p_;
  };

 private:
  ComPtr<CBinFileArchiver> undoArchive_;
  unsigned int cmdId_ = kNoCmdID;
  unsigned int relatedCmdId_ = kNoCmdID;
  unsigned int targetCmdId_ = kNoCmdID;
  int moduleIndex_ = -1;
  bool undoPrepared_ = false;
  bool redoPrepared_ = false;
  bool lockFlag_ = true;
  int state_ = JobState_Created;
  std::unique_ptr<Event> terminated_;
  std::shared_ptr<const CVeyraException> exception_;
  ComPtr<ICoordPair> corner1_;
  ComPtr<ICoordPair> corner2_;
  _EUpdateMode updateMode_ = UpdateMode_None;
};

// Observer support that fetches the observer service anew for every call, so the record
// informs and is informed on any thread.
template <class T>
class CObserverImplFTM : public CObserverImpl<T> {
 public:
  ComPtr<IObserver> GetObserverRef() override { return veyra::fetchObserver(); }
  IObserver* GetObserver() override { return nullptr; }
};

// A lock that does not lock, for records used on one thread only.
struct FakeCriticalSection {
  void lock() {}
  void unlock() {}
};

// Derived supplies IObserverSink::InformedAction; the base one ignores every event.
template <class Derived, class Lock, class ObserverSupport>
class CObservableCommandParam : public CCommandParam, public ComEmbedded<Derived, CQVErrorImpl, ObserverSupport> {
 public:
  CObservableCommandParam() = default;
  CObservableCommandParam(const CObservableCommandParam& other) : CCommandParam(other) {}

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  IObserving* observing() { return static_cast<IObserving*>(this); }
  IObserverSink* sink() { return static_cast<IObserverSink*>(this); }

 protected:
  void lockFields() override { lock_.lock(); }
  void unlockFields() override { lock_.unlock(); }
  Lock lock_;
};

}  // namespace veyra::commands
