/*
 * Builds a design on disk and reaches its parts through d, checking the result of the calls that
 * fetch them. Colour info leads to the colorways, the header to package names, and a container to
 * its models. The checks are mostly EXPECT, so a failed call is recorded and the helper goes on
 * with its starting value. The getters dereference d, so build() must have run first.
 */
#include "real_design_fixture.h"

#include "framework/interfaces/base_color.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"

namespace veyra::models::test {

void RealDesign::build(const veyra::test::DesignSpec& spec) {
  // SetUp() has already built a default design, so a test that calls build() with its own spec
  // arrives with d set; the old design is ended before d is overwritten.
  if (d) d->Destroy();
  dir = veyra::test::freshDir(QStringLiteral("realdesign"));
  d = veyra::test::buildDesign(dir + QStringLiteral("/full.ziz"), spec);
}

void RealDesign::TearDown() {
  // d is null when a test has reset it to reopen the file and stopped before it was set again.
  if (d) d->Destroy();
}

ComPtr<IColorInfo> RealDesign::info() {
  ComPtr<IColorInfo> i;
  EXPECT_EQ(d->GetColorInfo(i.ReleaseAndGetAddressOf()), S_OK);
  return i;
}

ComPtr<IScreenInfo> RealDesign::screens() {
  ComPtr<IScreenInfo> s;
  EXPECT_EQ(d->GetScreenInfo(s.ReleaseAndGetAddressOf()), S_OK);
  return s;
}

ComPtr<IImageModelContainerHeader> RealDesign::header() {
  ComPtr<IImageModelContainerHeader> h;
  EXPECT_EQ(d->GetImageModelContainerHeader(h.ReleaseAndGetAddressOf()), S_OK);
  return h;
}

ComPtr<IImageModelContainer> RealDesign::package(unsigned short nr) {
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(d->GetImageModelContainer(nr, c.ReleaseAndGetAddressOf()), S_OK);
  return c;
}

ComPtr<IColorwayColor> RealDesign::colours(unsigned short colorway) {
  ComPtr<IColorwayHeader> header;
  EXPECT_EQ(info()->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> c;
  EXPECT_EQ(queryInterface(header.Get(), c.ReleaseAndGetAddressOf()), S_OK);
  return c;
}

unsigned short RealDesign::colorways() {
  unsigned short n = 0;
  EXPECT_EQ(info()->GetNumberOfColorways(&n), S_OK);
  return n;
}

unsigned short RealDesign::addScreen(_EHalftoneMode shades, unsigned short package, _ECMYKProperty cmyk) {
  const ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
  EXPECT_TRUE(colour);
  colour->SetRGBColor(0x20C040);
  EXPECT_EQ(info()->AddScreenAndForceCompressMode(shades, colour.Get(), 0, package, 1, 0, -1, 1, 0,
                                                  CompressMode_Compressed, cmyk, 0),
            S_OK)
      << veyra::test::errorText(info().Get()).toStdString();
  unsigned short n = 0;
  info()->GetNumberOfScreens(0, &n);
  // Screens count from 0 and the new one is taken to be the last, so a count of 5 gives number 4.
  return static_cast<unsigned short>(n - 1);
}

short RealDesign::modelOf(unsigned short p, unsigned short screen) {
  short position = -1;
  EXPECT_EQ(screens()->GetImageModelPosition(screen, p, &position), S_OK);
  return position;
}

short RealDesign::pictureOf(unsigned short p) {
  short position = -1;
  EXPECT_EQ(package(p)->GetPicturePosition(&position), S_OK);
  return position;
}

ComPtr<IImageModel> RealDesign::model(unsigned short p, short position) {
  ComPtr<IImageModel> m;
  // Without this guard a position of -1, left by modelOf() or pictureOf(), would be cast to 65535
  // and asked for as a model.
  EXPECT_GE(position, 0);
  if (position >= 0) {
    EXPECT_EQ(package(p)->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)), S_OK);
  }
  return m;
}

unsigned short RealDesign::opacityOf(unsigned short p, short position) {
  // Lies outside the 0 to 100 the tests expect, so a failed read can't pass for an opacity.
  unsigned short o = 0xFFFF;
  if (const ComPtr<IImageModel> m = model(p, position)) {
    EXPECT_EQ(m->GetModelOpacity(&o), S_OK);
  }
  return o;
}

_ESelectStatus RealDesign::screenShown(unsigned short colorway, unsigned short p, unsigned short screen) {
  // Neither On nor Off, so a status that was not written matches no expectation of the tests.
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  EXPECT_EQ(colours(colorway)->GetToggleStatusForScreen(screen, p, &s, &found), S_OK);
  return s;
}

_ESelectStatus RealDesign::pictureShown(unsigned short p) {
  _ESelectStatus s = SelectStatus_Ignore;
  char found = 0;
  EXPECT_EQ(info()->GetToggleStatusForPicture(p, &s, &found), S_OK);
  return s;
}

QString RealDesign::packageName(unsigned short p) {
  QString n;
  EXPECT_EQ(header()->GetPackageName(p, &n), S_OK);
  // QString compares its full length, so a name followed by zero characters would differ from
  // "Motif" unless cut at the first one.
  const auto end = n.indexOf(QChar(0));
  return end < 0 ? n : n.left(end);
}

}  // namespace veyra::models::test
