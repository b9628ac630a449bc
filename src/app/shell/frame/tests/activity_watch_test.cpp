// The activity watch with a clock of the test's own and a recording time registration.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "app/shell/frame/activity_watch.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::shell::test {
namespace {

class Activity : public ::testing::Test {
 protected:
  void SetUp() override {
    DllGetTimeReg(previous.ReleaseAndGetAddressOf());
    DllSetTimeReg(registration.Get());
  }
  void TearDown() override { DllSetTimeReg(previous.Get()); }
  void moveTo(int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
  }
  void other() {
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&widget, &paint);
  }
  void key() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&widget, &press);
  }
  std::vector<int> reported() const {
    std::vector<int> seconds;
    for (const auto& [s, text] : registration->activities) {
      EXPECT_EQ(text, QStringLiteral("ACTIVE"));
      seconds.push_back(s);
    }
    return seconds;
  }
  ComPtr<ITimeRegistration> previous;
  ComPtr<veyra::test::CFakeTimeReg> registration = makeComObject<veyra::test::CFakeTimeReg>();
  QWidget widget;
  long long now = 1000;
  ActivityWatch watch{nullptr, [this] { return now; }};
};

TEST_F(Activity, MovesOfMoreThanThreePixelsAreActivityAndTwoSecondsApartAreReported) {
  other();  // idle: the first other event
  moveTo(100, 100);
  registration->activities.clear();
  now += 5;
  moveTo(103, 97);  // 3 pixels: no activity
  EXPECT_TRUE(reported().empty());
  moveTo(104, 100);
  EXPECT_EQ(reported(), std::vector<int>{5});
  now += 1;
  key();  // within two seconds
  EXPECT_EQ(reported(), std::vector<int>{5});
}

TEST_F(Activity, TenSecondsWithoutActivityMarkIdleAndTheNextActivityReportsAtOnce) {
  other();  // the first other event: no activity or idle mark yet, so idle
  EXPECT_TRUE(watch.idle());
  key();
  EXPECT_EQ(reported(), std::vector<int>{0});
  EXPECT_FALSE(watch.idle());
  now += 9;
  other();
  EXPECT_FALSE(watch.idle());
  now += 3;  // twelve seconds
  other();
  EXPECT_TRUE(watch.idle());
  now += 1;
  key();  // one second after the idle mark
  EXPECT_EQ(reported(), (std::vector<int>{0, 1}));
  DllReleaseTimeReg();  // without a registration the times go on all the same
  now += 20;
  other();
  key();
  DllSetTimeReg(registration.Get());
  now += 1;
  key();
  EXPECT_EQ(reported(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace veyra::shell::test
