// The process set-up of the design information tests: the real observer service, published.
#include "design_info_fixture.h"

#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"

namespace designdata_test {
namespace {

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    ComPtr<IObserver> service(new veyra::observer::CObserverService);
    DllSetObserver(service.Get());
  }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace
}  // namespace designdata_test
