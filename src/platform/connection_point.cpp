/*
 * Keeps the sinks advised on a connection point and hands out enumerators over them. Advise stores
 * the interface the sink answers for the point's identifier under a fresh cookie, and Unadvise
 * drops it by that cookie. Enumeration and firing work on copies taken under the lock, with
 * references of their own, so a sink unadvised meanwhile stays alive until the copy goes. AddRef
 * and Release go to the owner, so a point has no count of its own.
 */
#include "connection_point.h"

#include <algorithm>

namespace veyra {
namespace {

struct HeldConnection {
  ComPtr<IUnknown> sink;
  DWORD cookie;
};

// An item handed out carries a reference for the receiver.
CONNECTDATA handOut(const HeldConnection& h) {
  h.sink->AddRef();
  return {h.sink.Get(), h.cookie};
}

IConnectionPoint* handOut(const ComPtr<IConnectionPoint>& p) {
  p->AddRef();
  return p.Get();
}

// A snapshot of items and a position.
template <class Enum, class Item, class Holder>
class CSnapshotEnum : public ComObject<CSnapshotEnum<Enum, Item, Holder>, Enum> {
 public:
  explicit CSnapshotEnum(std::vector<Holder> items, std::size_t at = 0) : items_(std::move(items)), at_(at) {}

  // The position carries over between calls: with 3 items, Next(2) fetches 2 and answers S_OK, and
  // a second Next(2) fetches 1 and answers S_FALSE.
  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!out || (!fetched && count != 1)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && at_ < items_.size(); ++n, ++at_) out[n] = handOut(items_[at_]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = items_.size() - at_;
    // Clamping keeps at_ within the size, so the subtraction above cannot wrap: at 2 of 3 items,
    // Skip(5) moves to 3.
    at_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  // The copy starts at the current position, not at the beginning, and holds its own references.
  HRESULT Clone(Enum** copy) override {
    if (!copy) return E_POINTER;
    *copy = makeComObject<CSnapshotEnum>(items_, at_).Detach();
    return S_OK;
  }

 private:
  std::vector<Holder> items_;
  std::size_t at_;
};

using CEnumConnections = CSnapshotEnum<IEnumConnections, CONNECTDATA, HeldConnection>;
using CEnumConnectionPoints = CSnapshotEnum<IEnumConnectionPoints, IConnectionPoint*, ComPtr<IConnectionPoint>>;

}  // namespace

HRESULT enumConnectionPoints(std::vector<IConnectionPoint*> points, IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  std::vector<ComPtr<IConnectionPoint>> held(points.begin(), points.end());
  *out = makeComObject<CEnumConnectionPoints>(std::move(held)).Detach();
  return S_OK;
}

ConnectionPointBase::~ConnectionPointBase() {
  for (const auto& c : connections_) c.sink->Release();
}

HRESULT ConnectionPointBase::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The owner's other interfaces are not answered here; GetConnectionPointContainer leads to them.
  if (!interfaceMatches<IConnectionPoint>(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPointBase::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPointBase::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  return owner_->QueryInterface(iid_of<IConnectionPointContainer>(), reinterpret_cast<void**>(container));
}

HRESULT ConnectionPointBase::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  std::vector<HeldConnection> held;
  {
    std::lock_guard g(lock_);
    held.reserve(connections_.size());
    for (const auto& c : connections_) held.push_back({ComPtr<IUnknown>(c.sink), c.cookie});
  }
  *connections = makeComObject<CEnumConnections>(std::move(held)).Detach();
  return S_OK;
}

HRESULT ConnectionPointBase::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  IUnknown* typed = nullptr;
  // Runs before the lock is taken: the sink's code may call back into this point, and the mutex is
  // not recursive. The reference it returns becomes the connection's.
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed))) || !typed) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard g(lock_);
  // The counter can wrap, so 0, which *cookie holds on failure, is passed over, as is a cookie
  // still in use.
  do {
    ++nextCookie_;
  } while (nextCookie_ == 0 ||
           std::ranges::any_of(connections_, [this](const Connection& c) { return c.cookie == nextCookie_; }));
  connections_.push_back({nextCookie_, typed});
  *cookie = nextCookie_;
  return S_OK;
}

HRESULT ConnectionPointBase::Unadvise(DWORD cookie) {
  IUnknown* sink = nullptr;
  {
    std::lock_guard g(lock_);
    auto it = std::ranges::find(connections_, cookie, &Connection::cookie);
    if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
    sink = it->sink;
    // Erasing keeps the remaining sinks in advise order; the connection's reference now belongs to
    // the local pointer.
    connections_.erase(it);
  }
  sink->Release();  // outside the lock: the sink's destructor may call back
  return S_OK;
}

std::vector<ComPtr<IUnknown>> ConnectionPointBase::sinks() const {
  std::lock_guard g(lock_);
  std::vector<ComPtr<IUnknown>> out;
  out.reserve(connections_.size());
  for (const auto& c : connections_) out.emplace_back(c.sink);
  return out;
}

}  // namespace veyra
