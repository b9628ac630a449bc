// The storage object observes its command manager through the real observer service; the
// base colours of the tag-object tests need the display conversions.
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"

namespace {
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);
const auto* const g_display = ::testing::AddGlobalTestEnvironment(new veyra::test::DisplayEnvironment);
}  // namespace
