#pragma once
// An IObserving that accepts everything and keeps the events it is told, for fakes of
// observable objects and for hosts that hand their IObserving to a component.
#include <vector>

#include "framework/interfaces/observer.h"
#include "platform/com_interfaces.h"

namespace veyra::test {

class ObservingStub : public IObserving {
 public:
  using com_interfaces = veyra::Interfaces<IObserving>;
  struct Told {
    _EObserverEvent event;
    std::vector<unsigned char> data;
  };
  std::vector<Told> told;

  HRESULT InformObservers(_EObserverEvent e, unsigned char* data, int size) override {
    told.push_back({e, std::vector<unsigned char>(data, data + (data && size > 0 ? size : 0))});
    return S_OK;
  }
  HRESULT AddObserver(IObserverSink*) override { return S_OK; }
  HRESULT RemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT EnableObserver() override { return S_OK; }
  HRESULT DisableObserver() override { return S_OK; }
  HRESULT ActivateArming() override { return S_OK; }
  HRESULT Disarm(_EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers() override { return S_OK; }
  HRESULT TryRemoveObserver(IObserverSink*) override { return S_OK; }
  HRESULT CopyObservers(IUnknown*) override { return S_OK; }
};

}  // namespace veyra::test
