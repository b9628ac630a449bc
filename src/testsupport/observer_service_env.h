#pragma once
// A test environment that gives the process a real observer service, so that the events
// objects send through their IObserving reach the sinks a test registers.
#include <gtest/gtest.h>

#include "framework/observer_fetch.h"
#include "services/observer/observer_service.h"

namespace veyra::test {

class ObserverServiceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static IObserver* service = [] {
      IObserver* s = new veyra::observer::CObserverService;
      s->AddRef();
      return s;
    }();
    veyra::setObserverFetcher([](IObserver** out) {
      *out = service;
      service->AddRef();
    });
  }
};

}  // namespace veyra::test
