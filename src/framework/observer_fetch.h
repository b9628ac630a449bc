#pragma once
// How the framework reaches the process-wide observer service without depending on the
// service registry, which lives in a higher layer: the registry installs its fetch
// function (DllGetObserver) here when it loads.
#include "framework/interfaces/observer.h"
#include "platform/com_ptr.h"

namespace veyra {

// Writes the published observer with a new reference, or null when none is published.
using ObserverFetcher = void (*)(IObserver** out);

// Installs the fetch function; null removes it. Returns the one installed before.
ObserverFetcher setObserverFetcher(ObserverFetcher fetcher) noexcept;

// The published observer, or null when no fetch function is installed or nothing is
// published. Exceptions of the fetch function pass through.
ComPtr<IObserver> fetchObserver();

}  // namespace veyra
