#pragma once
// A fake observer service that the components of a test find through the observer fetcher,
// published for the life of the object and the previous fetcher put back afterwards:
//
//   veyra::test::PublishedObserver published;  // a fixture member, before the component
//   ... published.observer->events ...
#include "framework/observer_fetch.h"
#include "testsupport/service_fakes.h"

namespace veyra::test {

class PublishedObserver {
 public:
  PublishedObserver() : observer(makeComObject<FakeObserver>()) {
    current() = observer.Get();
    previous_ = setObserverFetcher([](IObserver** out) {
      *out = current();
      if (*out) (*out)->AddRef();
    });
  }
  ~PublishedObserver() {
    setObserverFetcher(previous_);
    current() = nullptr;
  }
  PublishedObserver(const PublishedObserver&) = delete;
  PublishedObserver& operator=(const PublishedObserver&) = delete;

  ComPtr<FakeObserver> observer;

 private:
  static FakeObserver*& current() {
    static FakeObserver* o = nullptr;
    return o;
  }
  ObserverFetcher previous_ = nullptr;
};

}  // namespace veyra::test
