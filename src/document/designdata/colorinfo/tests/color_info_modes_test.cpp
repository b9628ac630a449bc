/*
 * Checks how a change of the colour information's mode alters the selected states of pictures and
 * screens. The base fixture puts three 256-shade screens into package 0 and one picture into
 * package 1; its helpers read a picture's state from the colour information and a screen's from
 * colorway 0. The derived fixture adds a 2-shade screen, a virtual one and a second picture, and a
 * table then tries each flag from the same plug-in mode. Packages are added before the colour
 * information is created, and the colour information is destroyed while the design still exists.
 */
#include <gtest/gtest.h>

#include "color_info_fixture.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "platform/com_object.h"
#include "testsupport/record_bytes.h"

using namespace hueledger_test;
using veyra::test::lastError;

namespace {

class ColorInfoModes : public ::testing::Test {
 protected:
  ColorInfoModes() {
    design->addPackages(1);
    design->createColorInfo();
    // A borrowed pointer: the design's ComPtr keeps the object alive, so info must not be used
    // after the design is gone.
    info = design->colorInfo.Get();
    for (int i = 0; i < 3; ++i) {
      ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
      // The fourth argument puts the screen into package 0, and position -1 leaves it at the end
      // of the sequence.
      EXPECT_EQ(info->AddScreen(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK);
    }
    // The fields are package, toggle state, selected state, so this picture is both visible and
    // selected.
    EXPECT_EQ(info->AddPictureProperties({1, SelectStatus_On, SelectStatus_On}), S_OK);
  }
  // Runs before the members are released, so the design is still there when its colour information
  // is taken down.
  ~ColorInfoModes() override { info->Destroy(); }
  // Off is only the start value and found is not passed on, so call this with a package and screen
  // that exist.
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
  // The states differ from those of the stored entry, so the package number alone decides the
  // refusal.
  EXPECT_EQ(info->AddPictureProperties({1, SelectStatus_Off, SelectStatus_Off}), E_FAIL);
  EXPECT_EQ(lastError(info), veyra::designdata::err::PackageOutOfRange);
  _ESelectStatus status = SelectStatus_On;
  // Both start with values opposite to the expected ones, so the checks below show that the calls
  // write them.
  char found = 1;
  // Package 0 has no picture here. That is no error: the call succeeds and reports it through
  // found.
  EXPECT_EQ(info->SetToggleStatusForPicture(0, SelectStatus_Off, 1, &found), S_OK);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(info->GetToggleStatusForPicture(0, &status, &found), S_OK);
  EXPECT_EQ(status, SelectStatus_Off);
  EXPECT_EQ(found, 0);
}

TEST_F(ColorInfoModes, TheDestinationModeIgnoresPictureAndScreensButScreenZero) {
  // The screens belong to package 0, the picture to package 1.
  const _ESelectStatus screenZero = screen(0, 0);
  // Drops the events of the fixture's set-up, so the counts below belong to the mode change alone.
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
  // The picture starts visible but not selected, which lets a screen of the same package be
  // selected first.
  ASSERT_EQ(info->AddPictureProperties({0, SelectStatus_On, SelectStatus_Off}), S_OK);
  design->SelectScreen(0, 1, SelectStatus_On, 0);
  ASSERT_EQ(screen(0, 1), SelectStatus_On);
  char found = 0;
  ASSERT_EQ(info->SetSelectedStatusForPicture(0, SelectStatus_On, 1, &found), S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(screen(0, 1), SelectStatus_Off);
  EXPECT_EQ(screen(0, 2), SelectStatus_Off);
}

// The modifier flags and the special base modes, one at a time from the plug-in mode, on
// two packages with a picture each and screens of 256 shades (1, 2), 2 shades (3) and a
// virtual one of 256 (4); screen 0 is the background and never touched.
class ColorInfoModeFlags : public ColorInfoModes {
 protected:
  // The base constructor has already made screens 0 to 2, so the two added here get the numbers 3
  // and 4.
  ColorInfoModeFlags() {
    ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
    EXPECT_EQ(info->AddScreen(HalftoneMode_2, c.Get(), 0, 0, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK);
    c = createInstance<IBaseColor>(CLSID_BaseColor);
    EXPECT_EQ(info->AddScreen(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK);
    design->virtualScreens = {{0, 4}, {1, 4}};
    EXPECT_EQ(info->AddPictureProperties({0, SelectStatus_On, SelectStatus_On}), S_OK);
  }
  // Returns void because ASSERT_EQ needs that; a failed assertion leaves this helper, and the
  // calling test goes on.
  void setToggle(unsigned short package, unsigned short s, _ESelectStatus status) {
    ComPtr<IColorwayHeader> h;
    info->GetColorwayHeader(0, h.ReleaseAndGetAddressOf());
    ComPtr<IColorwayColor> colors;
    queryInterface(h.Get(), &colors);
    char found = 0;
    ASSERT_EQ(colors->SetToggleStatusForScreen(s, package, status, 0, &found), S_OK);
  }
};

TEST_F(ColorInfoModeFlags, EachFlagSetsTheStatesItsRuleNames) {
  constexpr auto I = SelectStatus_Ignore, On = SelectStatus_On, Off = SelectStatus_Off;
  struct Row {
    const char* flag;
    unsigned mode;
    _ESelectStatus pictures[2];
    _ESelectStatus screens[4];  // screens 1 to 4
  };
  // The halftone rows show how shades decide: PluginNoHalftone ignores the 256-shade screens 1, 2
  // and 4 and leaves the 2-shade screen 3 on, while PluginNoFulltone ignores only screen 3.
  const Row rows[] = {
      {"none", ColorInfoMode_Plugin, {On, On}, {On, On, On, On}},
      {"OnlyPackage0Aktiv", ColorInfoMode_Plugin | ColorInfoMode_OnlyPackage0Aktiv, {On, I}, {On, On, On, On}},
      // The toggles set below: picture 1 and screen 3 hidden.
      {"SameBrushAndEyeState", ColorInfoMode_Plugin | ColorInfoMode_SameBrushAndEyeState, {On, Off}, {On, On, Off, On}},
      {"DeactivateVectorScreens",
       ColorInfoMode_Plugin | ColorInfoMode_DeactivateVectorScreens,
       {On, On},
       {On, On, On, I}},
      {"PluginNoHalftone", ColorInfoMode_Plugin | ColorInfoMode_PluginNoHalftone, {On, On}, {I, I, On, I}},
      {"PluginNoFulltone", ColorInfoMode_Plugin | ColorInfoMode_PluginNoFulltone, {On, On}, {On, On, I, On}},
      {"PluginNoPicture", ColorInfoMode_PluginNoPicture, {I, I}, {On, On, On, On}},
      {"PluginNoScreens", ColorInfoMode_PluginNoScreens, {On, On}, {I, I, I, I}},
      // The edit rule: package 0's screens are selected, so its picture is not; package 1
      // has no screen selected, so its picture stays.
      {"EditEdgeToEdge", ColorInfoMode_EditEdgeToEdge, {Off, On}, {On, On, On, On}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flag);
    // Back to the plug-in mode first, so each row starts from the saved states and not from the
    // result of the row before.
    ASSERT_EQ(info->SetColorInfoMode(ColorInfoMode_Plugin), S_OK);
    const bool sameBrush = r.mode & ColorInfoMode_SameBrushAndEyeState;
    char found = 0;
    // Both toggles are written in every row, since the Off values of the SameBrushAndEyeState row
    // would otherwise remain for the later ones. They must be set before the mode, which evaluates
    // them.
    info->SetToggleStatusForPicture(1, sameBrush ? Off : On, 0, &found);
    setToggle(0, 3, sameBrush ? Off : On);
    const _ESelectStatus background = screen(0, 0);
    ASSERT_EQ(info->SetColorInfoMode(r.mode), S_OK);
    unsigned mode = 0;
    info->GetColorInfoMode(&mode);
    EXPECT_EQ(mode, r.mode);
    for (unsigned short p = 0; p < 2; ++p) EXPECT_EQ(picture(p), r.pictures[p]) << "picture " << p;
    for (unsigned short s = 1; s <= 4; ++s) EXPECT_EQ(screen(0, s), r.screens[s - 1]) << "screen " << s;
    EXPECT_EQ(screen(0, 0), background);
  }
}

}  // namespace
