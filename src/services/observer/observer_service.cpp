/*
 * Keeps a map from source number to sinks, disable count and arming state, guarded by one mutex,
 * and carries events to the sinks. An inform has two phases: takeDelivery copies the list under
 * the lock, then deliver walks the copy without it and looks each sink up again before calling it.
 * Entries appear on demand and are erased once they hold no state. Errors thrown inside the public
 * methods come back as failed results.
 */
#include "observer_service.h"

#include <algorithm>
#include <utility>

#include "error_numbers.h"
#include "framework/catching.h"
#include "platform/class_table.h"

namespace veyra::observer {

// The numbers the framework's observer part tolerates are the service's own.
static_assert(ObserverError_AlreadyRegistered == err::AlreadyRegistered &&
              ObserverError_NotRegistered == err::NotRegistered);

namespace {
using Sinks = std::vector<ComPtr<IObserverSink>>;

Sinks::iterator findSink(Sinks& sinks, IObserverSink* sink) {
  // Compares plain interface pointers, so a sink must be removed with the same pointer it was
  // added with.
  return std::find_if(sinks.begin(), sinks.end(), [sink](const ComPtr<IObserverSink>& p) { return p.Get() == sink; });
}
}  // namespace

HRESULT CObserverService::AddObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToAdd) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pObserverToAdd);
  std::lock_guard guard(lock_);
  // Creates the entry for a new source. The throw below leaves no empty entry behind, since a
  // duplicate can only be found in a list that already has sinks.
  Sinks& sinks = sources_[u_ulInfoSource].sinks;
  if (findSink(sinks, u_pObserverToAdd) != sinks.end()) VEYRA_THROW(err::AlreadyRegistered);
  sinks.emplace_back(u_pObserverToAdd);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::RemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pObserverToRemove);
  // The detached reference lives until the condition has been evaluated, by which time detach has
  // given up the lock. A sink destroyed here can therefore call the service.
  if (!detach(u_ulInfoSource, u_pObserverToRemove)) VEYRA_THROW(err::NotRegistered);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::TryRemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) {
  VEYRA_COM_TRY
  return detach(u_ulInfoSource, u_pObserverToRemove) ? S_OK : S_FALSE;
  VEYRA_COM_CATCH(*this)
}

ComPtr<IObserverSink> CObserverService::detach(unsigned long source, IObserverSink* sink) {
  ComPtr<IObserverSink> removed;
  std::lock_guard guard(lock_);
  const auto it = sources_.find(source);
  if (it == sources_.end()) return removed;
  Sinks& sinks = it->second.sinks;
  const auto at = findSink(sinks, sink);
  if (at == sinks.end()) return removed;
  // The reference is moved out first, so that erase does not release the sink under the lock. The
  // mutex is not recursive, and a sink's destructor that called the service would block.
  removed = std::move(*at);
  sinks.erase(at);
  // May erase the entry, so neither the iterator nor sinks may be used after this.
  forgetIfIdle(it);
  return removed;
}

HRESULT CObserverService::InformObservers(unsigned long u_ulInfoSource, _EObserverEvent u_eReason,
                                          unsigned char* u_pvData, int u_inDataSize) {
  VEYRA_COM_TRY
  Delivery delivery;
  {
    std::lock_guard guard(lock_);
    const auto it = sources_.find(u_ulInfoSource);
    if (it == sources_.end()) return S_OK;
    delivery = takeDelivery(it->second);
  }
  deliver(delivery, u_ulInfoSource, u_eReason, u_pvData, u_inDataSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

CObserverService::Delivery::Delivery(const Sinks& sinks) {
  // With the space reserved, push_back cannot fail on an allocation after AddRef has already been
  // taken.
  held_.reserve(sinks.size());
  // The list's own reference makes a counting sink answer at least 2.
  for (const ComPtr<IObserverSink>& sink : sinks) held_.push_back({sink.Get(), sink->AddRef() > 1});
}

CObserverService::Delivery& CObserverService::Delivery::operator=(Delivery&& other) noexcept {
  if (this != &other) {
    // Gives back the references held so far before taking over the other's; without this they
    // would leak.
    release();
    held_ = std::exchange(other.held_, {});
  }
  return *this;
}

void CObserverService::Delivery::release() {
  // The list is emptied before the loop, so a second release() finds nothing to give back.
  for (const Held& h : std::exchange(held_, {}))
    if (h.counted) h.sink->Release();
}

CObserverService::Delivery CObserverService::takeDelivery(Source& source) {
  // Disabled is tested before armed: an inform that meets both is dropped without being noted, and
  // Disarm will not make up for it.
  if (source.disabled > 0) return {};
  if (source.armed) {
    // One flag, not a queue: three informs while armed lead to a single one at Disarm, and their
    // events and data are not kept.
    source.heldBack = true;
    return {};
  }
  return Delivery(source.sinks);
}

void CObserverService::deliver(const Delivery& sinks, unsigned long source, _EObserverEvent reason, unsigned char* data,
                               int size) {
  // Works on the copied list, so a sink added during this delivery first hears of the next event.
  for (const Delivery::Held& h : sinks.held()) {
    IObserverSink* sink = h.sink;
    // An earlier sink may have removed this one; an owner that does not count references
    // (a dialog's embedded object) may already have destroyed it.
    if (!isRegistered(source, sink)) continue;
    // A sink's failure is its own; the others still get the event.
    veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("An observer sink failed on an event"),
                      [&] { sink->InformedAction(source, reason, data, size); });
  }
}

bool CObserverService::isRegistered(unsigned long source, IObserverSink* sink) {
  std::lock_guard guard(lock_);
  const auto it = sources_.find(source);
  return it != sources_.end() && findSink(it->second.sinks, sink) != it->second.sinks.end();
}

HRESULT CObserverService::EnableObserver(unsigned long u_ulInfoSource) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  const auto it = sources_.find(u_ulInfoSource);
  // An enable without a matching disable does nothing, so the count cannot fall below 0.
  if (it != sources_.end() && it->second.disabled > 0) {
    --it->second.disabled;
    forgetIfIdle(it);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::DisableObserver(unsigned long u_ulInfoSource) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  // Also creates an entry for a source without sinks, so the count is in force before the first
  // sink is added.
  ++sources_[u_ulInfoSource].disabled;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::ActivateArming(unsigned long u_ulInfoSource) {
  VEYRA_COM_TRY
  std::lock_guard guard(lock_);
  // Arming does not nest, unlike disabling: after two calls a single Disarm ends it.
  sources_[u_ulInfoSource].armed = true;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::Disarm(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, char* u_pvData,
                                 int u_inDataSize) {
  VEYRA_COM_TRY
  Delivery delivery;
  {
    std::lock_guard guard(lock_);
    const auto it = sources_.find(u_ulInfoSource);
    if (it == sources_.end() || !it->second.armed) return S_OK;
    Source& source = it->second;
    // Must be cleared before takeDelivery, which would otherwise note the inform again and return
    // no sinks.
    source.armed = false;
    const bool heldBack = std::exchange(source.heldBack, false);
    // If the source is disabled at this point the delivery is empty, and the inform that was held
    // back is lost.
    if (heldBack) delivery = takeDelivery(source);
    // Comes last because it may erase the entry that source refers to; the delivery has its own
    // list by now.
    forgetIfIdle(it);
  }
  deliver(delivery, u_ulInfoSource, u_eReason, reinterpret_cast<unsigned char*>(u_pvData), u_inDataSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::RemoveAllObservers(unsigned long u_ulInfoSource) {
  VEYRA_COM_TRY
  Sinks dropped;  // released after the lock
  {
    std::lock_guard guard(lock_);
    const auto it = sources_.find(u_ulInfoSource);
    if (it == sources_.end()) return S_OK;
    // Moved out so that erasing the entry releases no sink while the lock is held.
    dropped = std::move(it->second.sinks);
    sources_.erase(it);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CObserverService::CopyObservers(unsigned long u_ulInfoSource, unsigned long u_ulObserverID) {
  VEYRA_COM_TRY
  if (u_ulInfoSource == u_ulObserverID) return S_OK;
  std::lock_guard guard(lock_);
  const auto from = sources_.find(u_ulInfoSource);
  // Returns before the lookup below, which would create an empty entry for the target.
  if (from == sources_.end() || from->second.sinks.empty()) return S_OK;
  const Sinks& copied = from->second.sinks;  // stays valid: the map keeps its elements in place
  Sinks& to = sources_[u_ulObserverID].sinks;
  for (const ComPtr<IObserverSink>& sink : copied)
    if (findSink(to, sink.Get()) == to.end()) to.push_back(sink);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CObserverService::forgetIfIdle(Sources::iterator it) {
  // Idle need not look at heldBack, which is set only while armed and cleared by Disarm. The
  // caller's iterator is invalid after the erase.
  if (it->second.idle()) sources_.erase(it);
}

}  // namespace veyra::observer

using veyra::observer::CObserverService;
// The class id must be the same as CLSID_ObserverService in the header, through which the service
// is created.
VEYRA_REGISTER_CLASS(CObserverService, "{826D0C63-A3A1-469A-AB73-5765C1CACF38}", "Veyra.Observer.1", "Veyra.Observer",
                     "")
