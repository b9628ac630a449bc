#include "connection_point.h"

#include <algorithm>

namespace veyra {

ConnectionPointBase::~ConnectionPointBase() {
  for (const auto& c : connections_) c.sink->Release();
}

HRESULT ConnectionPointBase::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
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

HRESULT ConnectionPointBase::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  IUnknown* typed = nullptr;
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed))) || !typed) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard g(lock_);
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
