// The storage object observes its command manager through the real observer service.
#include "testsupport/observer_service_env.h"

namespace {
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);
}  // namespace
