#pragma once
// The observer id of an object, by which events name their source.
#include "framework/interfaces/observer.h"
#include "platform/com_ptr.h"

namespace veyra {

// 0 for null and for an object that is no observer sink.
inline unsigned long observerIdOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  if (!object || FAILED(queryInterface(object, sink.ReleaseAndGetAddressOf())) || !sink) return 0;
  unsigned long id = 0;
  sink->GetObserverID(&id);
  return id;
}

}  // namespace veyra
