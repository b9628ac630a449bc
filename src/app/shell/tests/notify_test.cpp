// An exception that leaves an event handler is caught where the event is delivered and
// shown as the handler catch shows it; the delivery counts as unhandled.
#include <gtest/gtest.h>

#include <QEvent>

#include <new>
#include <stdexcept>
#include <vector>

#include "app/shell/startup/veyra_application.h"
#include "framework/error_display_hook.h"

namespace notify_test {

using namespace veyra;

namespace {

constexpr int kFirstFailure = 4711;
constexpr int kSecondFailure = 4712;

std::vector<int> g_shown;

TEST(EventDelivery, AFailureLeavingAHandlerIsShownWithItsNumber) {
  const ErrorRecordDisplay previous =
      setErrorRecordDisplay([](const _QVComError& r) { g_shown.push_back(r.inErrNumber); });
  const QEvent paint(QEvent::Paint), shortcut(QEvent::Shortcut);
  EXPECT_TRUE(app::deliverCaught(&paint, [] { return true; }));
  EXPECT_FALSE(app::deliverCaught(&paint, []() -> bool { throw std::runtime_error("a handler failed"); }));
  EXPECT_FALSE(app::deliverCaught(&paint, []() -> bool { throw std::bad_alloc(); }));
  EXPECT_FALSE(app::deliverCaught(nullptr, []() -> bool { VEYRA_THROW(kFirstFailure); }));
  // A shortcut's command counts as handled even when it failed, so Qt does not offer it again.
  EXPECT_TRUE(app::deliverCaught(&shortcut, []() -> bool { VEYRA_THROW(kSecondFailure); }));
  setErrorRecordDisplay(previous);
  EXPECT_EQ(g_shown, (std::vector<int>{3, 1, kFirstFailure, kSecondFailure}));
}

}  // namespace

}  // namespace notify_test
