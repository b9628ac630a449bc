#pragma once
// Connection points: the outgoing interfaces of a component and the sinks advised on them.
//
//   class CFoo : public ComObject<CFoo, IFoo, veyra::ConnectionPointContainer<_IFooEvents>> {
//     void changed() { fire<_IFooEvents>([](_IFooEvents* s) { return s->Changed(); }); }
//   };
//
// A point shares its container's reference count, so a point handed out keeps the
// component alive. Firing calls the sinks in advise order, outside the point's lock;
// with no sink it answers CONNECT_E_NOCONNECTION.
#include <mutex>
#include <tuple>
#include <type_traits>
#include <vector>

#include "com_object.h"

struct IConnectionPoint;
struct IConnectionPointContainer;

// One advised sink: its interface of the point (with a reference for the receiver) and its cookie.
struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};

// The enumerators hand out a snapshot taken when they were made. Next answers S_FALSE when it
// fetched fewer than asked (fetched may be null only when one is asked); Skip S_FALSE past the end.
struct IEnumConnections : IUnknown {
  VEYRA_INTERFACE(IEnumConnections, IUnknown, "{B196B287-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;
};

struct IEnumConnectionPoints : IUnknown {
  VEYRA_INTERFACE(IEnumConnectionPoints, IUnknown, "{B196B285-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;
};

struct IConnectionPoint : IUnknown {
  VEYRA_INTERFACE(IConnectionPoint, IUnknown, "{B196B286-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  // The component's container, which this point is part of.
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // Queries the sink for the point's interface (CONNECT_E_CANNOTCONNECT when it has none)
  // and keeps that reference until Unadvise.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie that is not advised.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  // The advised sinks in advise order.
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;
};

struct IConnectionPointContainer : IUnknown {
  VEYRA_INTERFACE(IConnectionPointContainer, IUnknown, "{B196B284-BAB4-101A-B69C-00AA00341D07}")
  // The component's points in the order of its outgoing interfaces.
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION when the object has no point for riid.
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;
};

namespace veyra {

// The sinks of one outgoing interface.
class ConnectionPointBase : public IConnectionPoint {
 public:
  ConnectionPointBase(IUnknown* owner, const IID& iid) : owner_(owner), iid_(iid) {}
  ~ConnectionPointBase();
  ConnectionPointBase(const ConnectionPointBase&) = delete;
  ConnectionPointBase& operator=(const ConnectionPointBase&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  // The advised sinks in advise order, each with a reference, as the point's interface.
  std::vector<ComPtr<IUnknown>> sinks() const;

 private:
  struct Connection {
    DWORD cookie;
    IUnknown* sink;  // the point's interface of the sink, one reference held
  };
  IUnknown* owner_;
  const IID iid_;
  mutable std::mutex lock_;
  DWORD nextCookie_ = 0;
  std::vector<Connection> connections_;
};

template <ComInterface Sink>
class ConnectionPoint : public ConnectionPointBase {
 public:
  explicit ConnectionPoint(IUnknown* owner) : ConnectionPointBase(owner, iid_of<Sink>()) {}

  // Calls call(Sink*) -> HRESULT for every sink; answers the first failure, else the last
  // sink's result, CONNECT_E_NOCONNECTION when there is no sink.
  template <class Call>
  HRESULT fire(Call&& call) const {
    const auto all = sinks();
    if (all.empty()) return CONNECT_E_NOCONNECTION;
    HRESULT result = S_OK;
    for (const auto& s : all) {
      const HRESULT hr = call(static_cast<Sink*>(s.Get()));
      if (SUCCEEDED(result)) result = hr;
    }
    return result;
  }
};

// An enumerator over the points (each with a reference for the enumerator).
HRESULT enumConnectionPoints(std::vector<IConnectionPoint*> points, IEnumConnectionPoints** out);

// Implementation mixin for a component: one connection point per outgoing interface.
template <ComInterface... Sinks>
class ConnectionPointContainer : public IConnectionPointContainer {
 public:
  using com_interfaces = veyra::Interfaces<IConnectionPointContainer>;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return enumConnectionPoints({static_cast<IConnectionPoint*>(&connectionPoint<Sinks>())...}, points);
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    IConnectionPoint* found = nullptr;
    ((riid == iid_of<Sinks>() ? (found = &connectionPoint<Sinks>(), true) : false) || ...);
    if (!found) return CONNECT_E_NOCONNECTION;
    found->AddRef();
    *point = found;
    return S_OK;
  }

  template <ComInterface Sink>
  ConnectionPoint<Sink>& connectionPoint() {
    return std::get<ConnectionPoint<Sink>>(points_);
  }
  template <ComInterface Sink, class Call>
  HRESULT fire(Call&& call) {
    return connectionPoint<Sink>().fire(std::forward<Call>(call));
  }

 protected:
  ConnectionPointContainer() : points_(((void)sizeof(Sinks), static_cast<IConnectionPointContainer*>(this))...) {}
  ~ConnectionPointContainer() = default;

 private:
  std::tuple<ConnectionPoint<Sinks>...> points_;
};

}  // namespace veyra
