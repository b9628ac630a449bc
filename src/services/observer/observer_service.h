#pragma once
// The process-wide observer service: per information source, the ordered list of sinks
// that are told of the source's events.
//
// The list holds a reference to each sink (taken on add, dropped on remove), so a
// delivery never calls a freed sink; a sink that is removed while an event is being
// delivered is skipped for the rest of that delivery. Sinks are called outside the
// service's lock, so a sink may add or remove observers while it handles an event.
// A sink that does not count references (an object embedded in a dialog or a command
// record, whose AddRef answers 1) may be destroyed once it has removed itself, even
// while a delivery on another thread still lists it: a delivery never releases it.
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/interfaces/observer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

constexpr CLSID CLSID_ObserverService = GUID::parse("{826D0C63-A3A1-469A-AB73-5765C1CACF38}");

namespace veyra::observer {

class CObserverService : public ComObject<CObserverService, IObserver, CQVErrorImpl> {
 public:
  // Fails with error 4350 when the sink is already registered for the source.
  HRESULT AddObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToAdd) override;
  // Fails with error 4351 when the sink is not registered for the source.
  HRESULT RemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) override;
  // Calls every sink in the order of registration; a sink's failure does not stop the
  // others and is not the informer's. Returns when every sink has had the event.
  HRESULT InformObservers(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                          int u_inDataSize) override;
  // Disable and enable nest: informs of the source are dropped while it is disabled.
  HRESULT EnableObserver(unsigned long u_ulInfoSource) override;
  HRESULT DisableObserver(unsigned long u_ulInfoSource) override;
  // While armed, informs of the source are held back (only noted); Disarm ends arming
  // and, when anything was held back, informs once with its own event and data.
  HRESULT ActivateArming(unsigned long u_ulInfoSource) override;
  HRESULT Disarm(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, char* u_pvData, int u_inDataSize) override;
  // Forgets the source: its sinks, its disable count and its arming.
  HRESULT RemoveAllObservers(unsigned long u_ulInfoSource) override;
  // S_OK when the sink was removed, S_FALSE when it was not registered.
  HRESULT TryRemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) override;
  // Registers every sink of u_ulInfoSource also for u_ulObserverID (after the sinks it has,
  // skipping those it has already), so that the observers of one object observe another.
  HRESULT CopyObservers(unsigned long u_ulInfoSource, unsigned long u_ulObserverID) override;

 private:
  using Sinks = std::vector<ComPtr<IObserverSink>>;
  struct Source {
    Sinks sinks;
    int disabled = 0;
    bool armed = false;
    bool heldBack = false;
    bool idle() const { return sinks.empty() && disabled == 0 && !armed; }
  };
  using Sources = std::unordered_map<unsigned long, Source>;

  // The sinks of one delivery, each referenced if it counts references.
  class Delivery {
   public:
    Delivery() = default;
    explicit Delivery(const Sinks& sinks);
    Delivery(Delivery&& other) noexcept : held_(std::exchange(other.held_, {})) {}
    Delivery& operator=(Delivery&& other) noexcept;
    ~Delivery() { release(); }
    struct Held {
      IObserverSink* sink;
      bool counted;
    };
    const std::vector<Held>& held() const { return held_; }

   private:
    void release();
    std::vector<Held> held_;
  };

  // The sinks an inform reaches now, or none when the source is disabled or armed (an
  // armed source notes the inform instead). Called under the lock.
  Delivery takeDelivery(Source& source);
  void deliver(const Delivery& sinks, unsigned long source, _EObserverEvent reason, unsigned char* data, int size);
  bool isRegistered(unsigned long source, IObserverSink* sink);
  // Takes the sink out of the source's list; the caller releases it outside the lock.
  ComPtr<IObserverSink> detach(unsigned long source, IObserverSink* sink);
  void forgetIfIdle(Sources::iterator it);  // under the lock

  std::mutex lock_;
  Sources sources_;
};

}  // namespace veyra::observer
