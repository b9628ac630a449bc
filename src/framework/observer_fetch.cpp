/*
 * Keeps the installed fetch function in one atomic pointer; each fetch loads it once, calls it and
 * takes over the reference it wrote.
 */
#include "observer_fetch.h"

#include <atomic>

namespace veyra {
namespace {
std::atomic<ObserverFetcher> installed{nullptr};
}

ObserverFetcher setObserverFetcher(ObserverFetcher fetcher) noexcept {
  return installed.exchange(fetcher, std::memory_order_acq_rel);
}

ComPtr<IObserver> fetchObserver() {
  const ObserverFetcher fetch = installed.load(std::memory_order_acquire);
  if (!fetch) return nullptr;
  IObserver* out = nullptr;
  fetch(&out);
  return ComPtr<IObserver>::adopt(out);
}

}  // namespace veyra
