// The overprint simulation's tests run with the real observer service (the calculators tell
// their overlays of new colours) and the display conversions on sRGB.
#include <gtest/gtest.h>

#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"

namespace {
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);
const auto* const g_display = ::testing::AddGlobalTestEnvironment(new veyra::test::DisplayEnvironment);
}  // namespace
