// Showing and hiding the models of the full test design: whole packages, lists of screens
// and single models, and the events sent with them.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/interfaces/image_model_container.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "model_queries_fixture.h"

namespace veyra::design_utils::test {

namespace {

unsigned short currentColorway(IColorInfo* info) {
  unsigned short c = 0;
  info->GetCurrentColorway(&c);
  return c;
}

}  // namespace

// The blotch is set first because the toggling loop stops before the blotch screen and starts at
// screen 1. Screens 0 and 4 therefore keep their status, while 1 to 3 change.
TEST_F(MotivoDesign, TogglingAllScreensLeavesTheBackgroundAndTheBlotchScreen) {
  const unsigned short cw = currentColorway(info().Get());
  ASSERT_EQ(colorway(cw)->SetBlotch(1, 0), S_OK);  // screen 4
  struct Case {
    unsigned short package, screen;
    _ESelectStatus after;
  };
  // Package 1 is listed with one screen to show that toggling package 0 doesn't spill over into
  // its neighbour.
  const std::vector<Case> onePackage{{0, 0, SelectStatus_On},  {0, 1, SelectStatus_Off}, {0, 2, SelectStatus_Off},
                                     {0, 3, SelectStatus_Off}, {0, 4, SelectStatus_On},  {1, 3, SelectStatus_On}};
  ToggleAllScreensOfPackage(d.Get(), 0, SelectStatus_Off, false);
  for (const Case& c : onePackage)
    EXPECT_EQ(screenShown(cw, c.package, c.screen), c.after) << c.package << "/" << c.screen;

  ToggleAllScreensOfAllPackages(d.Get(), SelectStatus_Off, true);
  EXPECT_EQ(screenShown(cw, 1, 3), SelectStatus_Off);
  EXPECT_EQ(screenShown(cw, 0, 4), SelectStatus_On);
}

TEST_F(MotivoDesign, PicturesAreToggledInOneOrEveryPackage) {
  TogglePictureOfAllPackages(d.Get(), SelectStatus_Off, false);
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);
  EXPECT_EQ(pictureShown(1), SelectStatus_Off);
  // Switching only package 1 back on tells the single-package call apart from the one for all
  // packages: picture 0 has to stay off.
  TogglePictureOfPackage(d.Get(), 1, SelectStatus_On, true);
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);
  EXPECT_EQ(pictureShown(1), SelectStatus_On);
}

TEST_F(MotivoDesign, APictureWithScreensIsToggledAndAnnouncedOnce) {
  const unsigned short cw = currentColorway(info().Get());
  listen();
  const unsigned short listed[] = {2};
  TogglePictureAndScreensOfPackage(d.Get(), 0, SelectStatus_Off, SelectStatus_Off, 1, listed, true);
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);
  // Screen 1 isn't in the list, so it stays shown although the picture and screen 2 of the same
  // package are hidden.
  EXPECT_EQ(screenShown(cw, 0, 1), SelectStatus_On);
  EXPECT_EQ(screenShown(cw, 0, 2), SelectStatus_Off);
  ASSERT_FALSE(sink->heard.empty());
  // The event before the change has to come first, so that listeners hear of it while the old
  // statuses still hold.
  EXPECT_EQ(sink->heard.front().event, ObserverEvent_BeforeDocChanged);
  const std::vector<Heard> toggled = sink->of(ObserverEvent_MultipleToggleModel);
  ASSERT_EQ(toggled.size(), 1u);
  // The payload is two unsigned shorts, package 0 and count 1, seen here as bytes with the low
  // byte first: 0,0 and 1,0.
  EXPECT_EQ(toggled[0].data, (std::vector<unsigned char>{0, 0, 1, 0}));

  // Without inform nothing is announced.
  sink->heard.clear();
  TogglePictureAndScreensOfPackage(d.Get(), 0, SelectStatus_On, SelectStatus_On, 1, listed, false);
  EXPECT_TRUE(sink->of(ObserverEvent_BeforeDocChanged).empty());
  EXPECT_TRUE(sink->of(ObserverEvent_MultipleToggleModel).empty());
  EXPECT_EQ(screenShown(cw, 0, 2), SelectStatus_On);
}

TEST_F(MotivoDesign, TheCurrentPackagesPictureAndScreensTakeTheirStatuses) {
  const unsigned short cw = currentColorway(info().Get());
  // The package is made current beforehand because the function takes no package argument and asks
  // the design for it.
  ASSERT_EQ(d->SetCurrentPackage(1, 0), S_OK);
  const unsigned short listed[] = {3};
  TogglePictureAndScreensOfCurrentPackageOneStatus(d.Get(), SelectStatus_Off, SelectStatus_Off, 1, listed, false);
  EXPECT_EQ(pictureShown(1), SelectStatus_Off);
  EXPECT_EQ(screenShown(cw, 1, 3), SelectStatus_Off);
  EXPECT_EQ(pictureShown(0), SelectStatus_On);

  ASSERT_EQ(d->SetCurrentPackage(0, 0), S_OK);
  // The index is the screen number, so the first entry belongs to screen 0; screen 1 gets Off and
  // screen 2 gets On.
  const _ESelectStatus statuses[] = {SelectStatus_On, SelectStatus_Off, SelectStatus_On};
  TogglePictureAndScreensOfCurrentPackage(d.Get(), SelectStatus_Off, 3, statuses, false);
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);
  EXPECT_EQ(screenShown(cw, 0, 1), SelectStatus_Off);
  EXPECT_EQ(screenShown(cw, 0, 2), SelectStatus_On);
}

TEST_F(MotivoDesign, AModelIsToggledInEveryColorwayWhenItIsAPictureOrAScreen) {
  unsigned short colorways = 0;
  info()->GetNumberOfColorways(&colorways);
  // With a single colorway the loop below couldn't tell a change in every colorway from a change
  // in the current one.
  ASSERT_GT(colorways, 1);
  EXPECT_TRUE(SetToggleForModel(d.Get(), 0, static_cast<unsigned short>(modelOf(0, 2)), SelectStatus_Off));
  for (unsigned short c = 0; c < colorways; ++c) EXPECT_EQ(screenShown(c, 0, 2), SelectStatus_Off) << c;
  EXPECT_TRUE(SetToggleForModel(d.Get(), 0, static_cast<unsigned short>(pictureOf(0)), SelectStatus_Off));
  EXPECT_EQ(pictureShown(0), SelectStatus_Off);

  // The mask's model belongs to no screen.
  unsigned short models = 0;
  package(0)->GetNrOfModels(&models);
  for (unsigned short m = 0; m < models; ++m) {
    // Preset to a type other than mask, so a position without a model object is skipped by the
    // test below.
    _EModelType type = ModelType_Screen;
    if (model(0, m)) model(0, m)->GetModelType(&type);
    if (type != ModelType_Mask) continue;
    EXPECT_FALSE(SetToggleForModel(d.Get(), 0, m, SelectStatus_Off));
  }
  // The refused mask calls must leave the statuses alone; screen 1 was not toggled by anything
  // earlier in this test.
  EXPECT_EQ(screenShown(0, 0, 1), SelectStatus_On);
}

TEST_F(MotivoDesign, SomethingIsVisibleWhileThePictureOrAScreenIsShown) {
  EXPECT_TRUE(IsAnythingVisible(d.Get(), 0));
  TogglePictureOfPackage(d.Get(), 0, SelectStatus_Off, false);
  // Screen 0 is neither switched off here nor looked at by IsAnythingVisible, so the next check
  // can be false while it keeps its status.
  ToggleAllScreensOfPackage(d.Get(), 0, SelectStatus_Off, false);
  EXPECT_FALSE(IsAnythingVisible(d.Get(), 0));
  EXPECT_TRUE(IsAnythingVisible(d.Get(), 1));
  // One shown screen is enough, even with the picture off.
  const unsigned short listed[] = {2};
  TogglePictureAndScreensOfPackage(d.Get(), 0, SelectStatus_Off, SelectStatus_On, 1, listed, false);
  EXPECT_TRUE(IsAnythingVisible(d.Get(), 0));
}

}  // namespace veyra::design_utils::test
