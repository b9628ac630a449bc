// The system page on a display of two screens (two_screens_test.sh runs it under an Xvfb of
// two X screens, which Qt lists as two): the monitor list is there to choose from, and the
// choice is stored. Offscreen, with one screen, it is skipped.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "setup_fixture.h"

namespace veyra::setup::test {
namespace {

using TwoScreens = SetupTest;

TEST_F(TwoScreens, TheMonitorListIsEnabledAndItsChoiceStored) {
  if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "one screen";
  char dual = 1;
  ASSERT_EQ(store->IsDualHead(&dual), S_OK);
  EXPECT_EQ(dual, 0) << "the stored setting does not ask for the list";
  CSystemSetupDialog page;
  ASSERT_TRUE(page.monitorList()->isEnabled());
  EXPECT_EQ(page.monitorList()->count(), 2);
  page.monitorList()->setCurrentIndex(1);
  emit page.monitorList()->activated(1);
  page.Apply();
  int monitor = 0;
  ASSERT_EQ(store->GetDualHeadMonitor(&monitor), S_OK);
  EXPECT_EQ(monitor, 1);
}

}  // namespace
}  // namespace veyra::setup::test
