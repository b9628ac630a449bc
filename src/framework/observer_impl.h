#pragma once
// The observer part of every observable component. It keeps no list of its own: each
// IObserving call goes to the process-wide observer service with the object's identity
// (the address of its IObserving interface) as the information source.
//
//   class CFoo : public ComObject<CFoo, IFoo, CQVErrorImpl, CObserverImpl<CFoo>> {
//    public:
//     CFoo() : ComObject(true) {}          // fetch the service now
//     HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override;
//   };
//
// T carries the error store (CQVErrorImpl) in which failed forwards are recorded, and
// supplies IObserverSink::InformedAction.
#include <atomic>
#include <utility>

#include "framework/interfaces/observer.h"
#include "framework/observer_fetch.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

template <class T>
class CObserverImpl : public IObserving, public IObserverSink {
  static_assert(sizeof(unsigned long) >= sizeof(void*), "an identity is an address");

 public:
  using com_interfaces = veyra::Interfaces<IObserving, IObserverSink>;

  // Without fetchObserverNow nothing is forwarded until GetObserver has run once.
  explicit CObserverImpl(bool fetchObserverNow = false) {
    if (fetchObserverNow) GetObserver();
  }

  HRESULT AddObserver(IObserverSink* u_pObserverToAdd) override {
    return forward(__LINE__, [&](IObserver* o) { return o->AddObserver(observerId(), u_pObserverToAdd); });
  }
  HRESULT RemoveObserver(IObserverSink* u_pObserverToRemove) override {
    return forward(__LINE__, [&](IObserver* o) { return o->RemoveObserver(observerId(), u_pObserverToRemove); });
  }
  HRESULT InformObservers(_EObserverEvent u_eReason, unsigned char* u_pvData, int u_inDataSize) override {
    return forward(__LINE__,
                   [&](IObserver* o) { return o->InformObservers(observerId(), u_eReason, u_pvData, u_inDataSize); });
  }
  HRESULT EnableObserver() override {
    return forward(__LINE__, [&](IObserver* o) { return o->EnableObserver(observerId()); });
  }
  HRESULT DisableObserver() override {
    return forward(__LINE__, [&](IObserver* o) { return o->DisableObserver(observerId()); });
  }
  HRESULT ActivateArming() override {
    return forward(__LINE__, [&](IObserver* o) { return o->ActivateArming(observerId()); });
  }
  HRESULT Disarm(_EObserverEvent u_eReason, char* u_pvData, int u_inDataSize) override {
    return forward(__LINE__, [&](IObserver* o) { return o->Disarm(observerId(), u_eReason, u_pvData, u_inDataSize); });
  }
  HRESULT RemoveAllObservers() override {
    return forward(__LINE__, [&](IObserver* o) { return o->RemoveAllObservers(observerId()); });
  }
  // The service's own answer, unrecorded: callers use it to remove a sink that may be absent.
  HRESULT TryRemoveObserver(IObserverSink* u_pObserverToRemove) override {
    const ComPtr<IObserver> observer = GetObserverRef();
    if (!observer) return S_OK;
    return observer->TryRemoveObserver(observerId(), u_pObserverToRemove);
  }
  // Registers every sink of this object also for the object behind u_pObserverToRemove (by
  // its observer id), so that whoever observes this object observes that one too. An
  // argument without IObserverSink copies nothing.
  HRESULT CopyObservers(IUnknown* u_pObserverToRemove) override {
    ComPtr<IObserverSink> other;
    if (FAILED(queryInterface(u_pObserverToRemove, &other)) || !other) return S_OK;
    return guarded(__LINE__, [&] {
      const ComPtr<IObserver> observer = GetObserverRef();
      unsigned long otherId = 0;
      check(other->GetObserverID(&otherId), other.Get(), __LINE__);
      if (observer) check(observer->CopyObservers(observerId(), otherId), observer.Get(), __LINE__);
    });
  }

  HRESULT GetObserverID(unsigned long* u_pulObserverID) override {
    if (!u_pulObserverID) return E_POINTER;
    *u_pulObserverID = observerId();
    return S_OK;
  }

  // Removes every sink registered for this object, then lets the service go.
  virtual ~CObserverImpl() {
    if (IObserver* observer = observer_.exchange(nullptr, std::memory_order_acq_rel)) {
      observer->RemoveAllObservers(observerId());
      observer->Release();
    }
  }

  // The cached service with a new reference, or null; never fetches.
  virtual ComPtr<IObserver> GetObserverRef() { return ComPtr<IObserver>(observer_.load(std::memory_order_acquire)); }

  // The cached service (no reference added), fetched first when none is cached yet.
  // Null while no service is published.
  virtual IObserver* GetObserver() {
    if (IObserver* cached = observer_.load(std::memory_order_acquire)) return cached;
    ComPtr<IObserver> fetched = veyra::fetchObserver();
    if (!fetched) return nullptr;
    IObserver* expected = nullptr;
    if (observer_.compare_exchange_strong(expected, fetched.Get(), std::memory_order_acq_rel)) return fetched.Detach();
    return expected;  // another thread cached it first; ours is released
  }

  // The observer id and information source of this object.
  unsigned long observerId() const noexcept {
    return reinterpret_cast<unsigned long>(static_cast<const IObserving*>(this));
  }

  // Registers this object's sink with the watched object. With tolerant exactly 1 an
  // already registered sink (4350) is not an error. Throws CVeyraException.
  void AddObserverTo(IUnknown* u_pWatched, int tolerant) {
    changeRegistration(u_pWatched, tolerant, ObserverError_AlreadyRegistered, &IObserving::AddObserver, __LINE__);
  }
  // Unregisters it; with tolerant exactly 1 a sink that is not registered (4351) is not an
  // error. Throws CVeyraException.
  void RemoveObserverFrom(IUnknown* u_pWatched, int tolerant) {
    changeRegistration(u_pWatched, tolerant, ObserverError_NotRegistered, &IObserving::RemoveObserver, __LINE__);
  }
  // Whether object's sink has the observer id `id` (the information source of an event).
  // Throws CVeyraException when object has no sink or cannot tell its id.
  static bool IsSameObserver(unsigned long id, IUnknown* object) {
    ComPtr<IObserverSink> sink;
    const HRESULT hr = queryInterface(object, &sink);
    if (FAILED(hr) || !sink) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, object, recordFile, __LINE__);
    unsigned long sinkId = 0;
    check(sink->GetObserverID(&sinkId), sink.Get(), __LINE__);
    return sinkId == id;
  }

  // Held by T's InformedAction while it handles an event, also when the handling fails;
  // an event that arrives meanwhile finds entered() false and is ignored.
  class InformedActionGuard {
   public:
    explicit InformedActionGuard(CObserverImpl& owner) noexcept
        : owner_(owner), entered_(!owner.inInformedAction_.exchange(true, std::memory_order_acq_rel)) {}
    ~InformedActionGuard() {
      if (entered_) owner_.inInformedAction_.store(false, std::memory_order_release);
    }
    InformedActionGuard(const InformedActionGuard&) = delete;
    InformedActionGuard& operator=(const InformedActionGuard&) = delete;
    bool entered() const noexcept { return entered_; }

   private:
    CObserverImpl& owner_;
    const bool entered_;
  };
  bool isInInformedAction() const noexcept { return inInformedAction_.load(std::memory_order_acquire); }
  // Lets events in again while one is handled: a command the handler starts itself must hear
  // the events that command causes.
  void clearInformedAction() noexcept { inInformedAction_.store(false, std::memory_order_release); }

 private:
  // The file name of failures that bring no record of their own.
  static constexpr const char* recordFile = "ObserverItf";

  static void check(HRESULT hr, IUnknown* callee, int line) {
    if (FAILED(hr)) MakeException(hr, callee, recordFile, line);
  }

  CQVErrorImpl& errorStore() noexcept { return static_cast<T&>(*this); }

  // Runs body under the boundary's catch, recorded under the forwarding's file name.
  template <class Body>
  HRESULT guarded(int line, Body&& body) noexcept {
    return veyra::comGuard(errorStore(), recordFile, line, std::forward<Body>(body));
  }

  // Calls the service when one is cached; without one the call does nothing.
  template <class Call>
  HRESULT forward(int line, Call&& call) noexcept {
    return guarded(line, [&] {
      const ComPtr<IObserver> observer = GetObserverRef();
      if (observer) check(call(observer.Get()), observer.Get(), line);
    });
  }

  void changeRegistration(IUnknown* watched, int tolerant, int toleratedError,
                          HRESULT (IObserving::*change)(IObserverSink*), int line) {
    ComPtr<IObserving> observing;
    const HRESULT hr = queryInterface(watched, &observing);
    if (FAILED(hr) || !observing) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, watched, recordFile, line);
    try {
      check((observing.Get()->*change)(static_cast<IObserverSink*>(this)), observing.Get(), line);
    } catch (const CVeyraException& e) {
      if (tolerant != 1 || e.errNumber() != toleratedError) throw;
    }
  }

  std::atomic<IObserver*> observer_{nullptr};  // one reference held once fetched
  std::atomic<bool> inInformedAction_{false};
};

// The small object a dialog embeds to observe and be observed. QueryInterface answers
// IUnknown and IQVError with the error store, then IObserving and IObserverSink; it counts
// no references, since the dialog owns it.
template <class Derived>
using CObserverEmbedded = ComEmbedded<Derived, CQVErrorImpl, CObserverImpl<Derived>>;
