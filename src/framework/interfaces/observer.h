#pragma once
// The observer mechanism: a watched object (IObserving) forwards to the process-wide
// observer service (IObserver), which keeps per information source the ordered list of
// sinks (IObserverSink) and calls them.
#include "framework/observer_events.h"
#include "platform/unknown.h"

struct IObserverSink : IUnknown {
  VEYRA_INTERFACE(IObserverSink, IUnknown, "{DA232AC1-DE4C-11D3-823C-00508B03223A}")
  virtual HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                 int u_inDataSize) = 0;
  virtual HRESULT GetObserverID(unsigned long* u_pulObserverID) = 0;
};

struct IObserving : IUnknown {
  VEYRA_INTERFACE(IObserving, IUnknown, "{DA232AC3-DE4C-11D3-823C-00508B03223A}")
  virtual HRESULT AddObserver(IObserverSink* u_pObserverToAdd) = 0;
  virtual HRESULT RemoveObserver(IObserverSink* u_pObserverToRemove) = 0;
  virtual HRESULT InformObservers(_EObserverEvent u_eReason, unsigned char* u_pvData, int u_inDataSize) = 0;
  virtual HRESULT EnableObserver() = 0;
  virtual HRESULT DisableObserver() = 0;
  virtual HRESULT ActivateArming() = 0;
  virtual HRESULT Disarm(_EObserverEvent u_eReason, char* u_pvData, int u_inDataSize) = 0;
  virtual HRESULT RemoveAllObservers() = 0;
  virtual HRESULT TryRemoveObserver(IObserverSink* u_pObserverToRemove) = 0;
  virtual HRESULT CopyObservers(IUnknown* u_pObserverToRemove) = 0;
};

// The service; every call names the information source (an observer id) first.
struct IObserver : IUnknown {
  VEYRA_INTERFACE(IObserver, IUnknown, "{DA232AC2-DE4C-11D3-823C-00508B03223A}")
  virtual HRESULT AddObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToAdd) = 0;
  virtual HRESULT RemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) = 0;
  virtual HRESULT InformObservers(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                  int u_inDataSize) = 0;
  virtual HRESULT EnableObserver(unsigned long u_ulInfoSource) = 0;
  virtual HRESULT DisableObserver(unsigned long u_ulInfoSource) = 0;
  virtual HRESULT ActivateArming(unsigned long u_ulInfoSource) = 0;
  virtual HRESULT Disarm(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, char* u_pvData, int u_inDataSize) = 0;
  virtual HRESULT RemoveAllObservers(unsigned long u_ulInfoSource) = 0;
  virtual HRESULT TryRemoveObserver(unsigned long u_ulInfoSource, IObserverSink* u_pObserverToRemove) = 0;
  virtual HRESULT CopyObservers(unsigned long u_ulInfoSource, unsigned long u_ulObserverID) = 0;
};

// Error numbers of the observer service.
constexpr int ObserverError_AlreadyRegistered = 4350;  // the sink is already registered
constexpr int ObserverError_NotRegistered = 4351;      // the sink is not registered
