#pragma once
// The services a module manager test runs with: a logger that keeps its lines, an
// observer service that keeps its events, the real settings store, and the fakes of
// host_fakes.h.
#include <gtest/gtest.h>

#include "framework/interfaces/module_mgr.h"
#include "framework/qv_error.h"
#include "host_fakes.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/service_fakes.h"

namespace veyra::hosttest {

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DllSetLogger(logger.Get());
    DllSetObserver(observer.Get());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    registerHostFakes();
  }
  void TearDown() override {
    DllReleaseObserver();
    DllReleaseLogger();
  }

  bool logged(const QString& part) const {
    return std::ranges::any_of(logger->lines(), [&](const QString& l) { return l.contains(part); });
  }

  // The newest error record of obj, removed.
  static _QVComError lastError(IUnknown* obj) {
    _QVComError record{};
    ComPtr<IQVError> errors;
    EXPECT_EQ(queryInterface(obj, errors.ReleaseAndGetAddressOf()), S_OK);
    if (errors) {
      EXPECT_EQ(errors->GetAllInfo(&record), S_OK);
    }
    return record;
  }

  ComPtr<test::FakeLogger> logger = makeComObject<test::FakeLogger>();
  ComPtr<test::FakeObserver> observer = makeComObject<test::FakeObserver>();
  ComPtr<IGeneralSettings> settings;
};

}  // namespace veyra::hosttest
