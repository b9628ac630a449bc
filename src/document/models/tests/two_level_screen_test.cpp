// Two-level screens on a full design: their models are shown fully or not at all, whether
// the opacity is set or read from the design file; the four-colour screens of a secondary
// package keep one opacity.
#include <QFile>

#include "framework/interfaces/embedded_profile.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "real_design_fixture.h"

namespace veyra::models::test {
namespace two_level_screen_test {
namespace {

TEST_F(RealDesign, ATwoLevelScreenTakesOnlyFullOrNoOpacityAndColour) {
  const short twoLevel = modelOf(0, addScreen(HalftoneMode_2));
  const short full = modelOf(0, 1);
  struct Case {
    short model;
    unsigned short set, opacity;
    unsigned int colour, shown;
  };
  const Case cases[] = {
      {twoLevel, 50, 100, 7, 255}, {twoLevel, 1, 100, 0x00FFFFFF, 255}, {twoLevel, 99, 100, 1, 255},
      {twoLevel, 0, 0, 0, 0},      {twoLevel, 100, 100, 255, 255},      {full, 50, 50, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " opacity " << c.set);
    const ComPtr<IImageModel> m = model(0, c.model);
    ASSERT_EQ(m->SetModelOpacity(c.set), S_OK);
    EXPECT_EQ(opacityOf(0, c.model), c.opacity);
    ASSERT_EQ(m->SetModelColor(c.colour), S_OK);
    unsigned int colour = 0;
    ASSERT_EQ(m->GetModelColor(&colour), S_OK);
    EXPECT_EQ(colour, c.shown);
  }
  // A screen that becomes two-level shows the colour it had as full.
  const ComPtr<IImageModel> m = model(0, full);
  ASSERT_EQ(m->SetModelColor(7), S_OK);
  ASSERT_EQ(screens()->SetNrOfShades(1, HalftoneMode_2), S_OK);
  unsigned int colour = 0;
  ASSERT_EQ(m->GetModelColor(&colour), S_OK);
  EXPECT_EQ(colour, 255u);
}

TEST_F(RealDesign, TheFourColourScreensOfASecondaryPackageKeepOneOpacity) {
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(d->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(profile->SetCMYKProfile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")), S_OK);
  const unsigned short cyan = addScreen(HalftoneMode_256, 1, CMYKProperty_Cyan);
  const unsigned short magenta = addScreen(HalftoneMode_256, 1, CMYKProperty_Magenta);
  ASSERT_EQ(model(1, modelOf(1, cyan))->SetModelOpacity(40), S_OK);
  EXPECT_EQ(opacityOf(1, modelOf(1, cyan)), 40);
  EXPECT_EQ(opacityOf(1, modelOf(1, magenta)), 40);
  EXPECT_EQ(opacityOf(1, modelOf(1, 3)), 100);  // not one of them
  EXPECT_EQ(opacityOf(0, modelOf(0, magenta)), 100);
  // Package 0's own screens each keep their own.
  ASSERT_EQ(model(0, modelOf(0, cyan))->SetModelOpacity(30), S_OK);
  EXPECT_EQ(opacityOf(0, modelOf(0, cyan)), 30);
  EXPECT_EQ(opacityOf(0, modelOf(0, magenta)), 100);
  EXPECT_EQ(opacityOf(1, modelOf(1, magenta)), 40);
}

TEST_F(RealDesign, AnOpacityBetweenTheExtremesStoredForATwoLevelScreenLoadsAsFull) {
  const short half = modelOf(0, addScreen(HalftoneMode_2));
  const short none = modelOf(0, addScreen(HalftoneMode_2));
  const short full = modelOf(0, 1);
  // As an older release may have stored them.
  const ComPtr<IImageModelContainer> c = package(0);
  unsigned short n = 0;
  _ModelProperties* props = nullptr;
  ASSERT_EQ(c->GetModelsProperties(&n, &props), S_OK);
  props[half].usOpacity = 50;
  props[none].usOpacity = 0;
  props[full].usOpacity = 50;
  ASSERT_EQ(c->SetModelsProperties(n, props), S_OK);
  CoTaskMemFree(props);
  ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  QString path;
  d->GetName(&path);
  d->CloseFile(0);
  d->Destroy();
  d.Reset();

  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(path), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(opacityOf(0, half), 100);
  EXPECT_EQ(opacityOf(0, none), 0);
  EXPECT_EQ(opacityOf(0, full), 50);
}

}  // namespace
}  // namespace two_level_screen_test
}  // namespace veyra::models::test
