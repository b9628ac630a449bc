/*
 * Switches a colour information object between its modes and checks which selection states of the
 * picture and the screens change, come back or stay. The fixture builds a design with three
 * screens and one picture; the tests change it through the interface and read the states back with
 * two small helpers. Events are counted in the design's log, which is cleared first wherever a
 * count matters.
 */
#include <gtest/gtest.h>

#include "color_info_fixture.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "testsupport/record_bytes.h"

using namespace hueledger_test;
using veyra::test::lastError;

namespace {

class ColorInfoModes : public ::testing::Test {
 protected:
  ColorInfoModes() {
    design->addPackages(1);
    design->createColorInfo();
    info = design->colorInfo.Get();
    for (int i = 0; i < 3; ++i) {
      ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
      EXPECT_EQ(info->AddScreen(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK);
    }
    EXPECT_EQ(info->AddPictureProperties({1, SelectStatus_On, SelectStatus_On}), S_OK);
  }
  // The pointer is borrowed from the design, a member that is still alive while this body runs.
  ~ColorInfoModes() override { info->Destroy(); }
  // Takes the package first, while the interface call takes the screen first. The found flag is
  // dropped, so a status the call leaves unwritten reads as Off.
  _ESelectStatus screen(unsigned short package, unsigned short s) {
    ComPtr<IColorwayHeader> h;
    info->GetColorwayHeader(0, h.ReleaseAndGetAddressOf());
    ComPtr<IColorwayColor> colors;
    queryInterface(h.Get(), &colors);
    _ESelectStatus status = SelectStatus_Off;
    char found = 0;
    colors->GetSelectedStatusForScreen(s, package, &status, &found);
    return status;
  }
  _ESelectStatus picture(unsigned short package) {
    _ESelectStatus status = SelectStatus_Off;
    char found = 0;
    info->GetSelectedStatusForPicture(package, &status, &found);
    return status;
  }

  ComPtr<CInfoDesign> design = makeComObject<CInfoDesign>();
  IColorInfo* info = nullptr;
};

TEST_F(ColorInfoModes, APictureIsListedOncePerPackage) {
  EXPECT_EQ(info->AddPictureProperties({1, SelectStatus_Off, SelectStatus_Off}), E_FAIL);
  EXPECT_EQ(lastError(info), veyra::designdata::err::PackageAlreadyListed);
  // Both outputs start at the opposite of what is expected, so the checks pass only if the calls
  // write them. Package 0 holds no picture, hence found 0.
  _ESelectStatus status = SelectStatus_On;
  char found = 1;
  EXPECT_EQ(info->SetToggleStatusForPicture(0, SelectStatus_Off, 1, &found), S_OK);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(info->GetToggleStatusForPicture(0, &status, &found), S_OK);
  EXPECT_EQ(status, SelectStatus_Off);
  EXPECT_EQ(found, 0);
}

TEST_F(ColorInfoModes, TheDestinationModeIgnoresPictureAndScreensButScreenZero) {
  // The screens belong to package 0, the picture to package 1.
  const _ESelectStatus screenZero = screen(0, 0);
  // Drops the events of the fixture's own set-up, so the counts below belong to the mode change
  // alone.
  design->log->events.clear();
  ASSERT_EQ(info->SetColorInfoMode(ColorInfoMode_PluginDst), S_OK);
  EXPECT_EQ(picture(1), SelectStatus_Ignore);
  for (unsigned short s = 1; s < 3; ++s) EXPECT_EQ(screen(0, s), SelectStatus_Ignore) << s;
  EXPECT_EQ(screen(0, 0), screenZero);
  EXPECT_EQ(design->log->count(ObserverEvent_ColorInfoModeChanged, false), 1);
  EXPECT_EQ(design->log->count(ObserverEvent_MultipleSelectModel, true), 2);
  const SeenEvent* e = design->log->last(ObserverEvent_MultipleSelectModel);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data.size(), 268u);

  // The same mode again changes nothing; back to the plug-in mode the saved states return.
  design->log->events.clear();
  ASSERT_EQ(info->SetColorInfoMode(ColorInfoMode_PluginDst), S_OK);
  EXPECT_TRUE(design->log->events.empty());
  ASSERT_EQ(info->SetColorInfoMode(ColorInfoMode_Plugin), S_OK);
  EXPECT_EQ(picture(1), SelectStatus_On);
  EXPECT_EQ(screen(0, 1), SelectStatus_On);
}

TEST_F(ColorInfoModes, SelectingThePictureInEditModeDeselectsTheScreensOfItsPackage) {
  ASSERT_EQ(info->SetColorInfoMode(ColorInfoMode_Edit), S_OK);
  // The fixture's picture belongs to package 1, so this entry for package 0 is no duplicate.
  ASSERT_EQ(info->AddPictureProperties({0, SelectStatus_On, SelectStatus_Off}), S_OK);
  // Screen 1 is switched on first; otherwise Off at the end would not show that selecting the
  // picture changed it.
  design->SelectScreen(0, 1, SelectStatus_On, 0);
  ASSERT_EQ(screen(0, 1), SelectStatus_On);
  char found = 0;
  ASSERT_EQ(info->SetSelectedStatusForPicture(0, SelectStatus_On, 1, &found), S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(screen(0, 1), SelectStatus_Off);
  EXPECT_EQ(screen(0, 2), SelectStatus_Off);
}

}  // namespace
