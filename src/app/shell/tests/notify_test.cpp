// An exception that leaves an event handler is caught where the event is delivered and
// shown as the handler catch shows it; the delivery counts as unhandled.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "app/shell/veyra_application.h"
#include "framework/error_display_hook.h"

using namespace veyra;

namespace {

std::vector<int> g_shown;

TEST(EventDelivery, AFailureLeavingAHandlerIsShownWithItsNumber) {
  const ErrorRecordDisplay previous =
      setErrorRecordDisplay([](const _QVComError& r) { g_shown.push_back(r.inErrNumber); });
  EXPECT_TRUE(app::deliverCaught([] { return true; }));
  EXPECT_FALSE(app::deliverCaught([]() -> bool { throw std::runtime_error("a handler failed"); }));
  EXPECT_FALSE(app::deliverCaught([]() -> bool { throw std::bad_alloc(); }));
  EXPECT_FALSE(app::deliverCaught([]() -> bool { VEYRA_THROW(4711); }));
  setErrorRecordDisplay(previous);
  EXPECT_EQ(g_shown, (std::vector<int>{3, 1, 4711}));
}

}  // namespace
