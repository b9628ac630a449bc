// Display colours of a screen's levels against Little CMS on colord's sRGB, computed from
// the blend formulas, and against a test halftone calculator for the remission method.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/veyra_exception.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/display_env.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/screen_info_stub.h"
#include "testsupport/settings_stubs.h"

namespace {

using Rgb = std::array<int, 3>;

// The reference: XYZ (D65/10 degree, white Y = 100) adapted to D50 by lcms2's Bradford and
// shown on sRGB with the relative colorimetric intent.
class Reference {
 public:
  // Builds the transform once for all colours. Both profiles can be closed straight away because
  // the finished transform no longer needs them. The optimisation is switched off so that the
  // reference is computed through the full pipeline.
  Reference() {
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    // The tests need this profile installed on the machine.
    cmsHPROFILE srgb = cmsOpenProfileFromFile("/usr/share/color/icc/colord/sRGB.icc", "r");
    transform_ =
        cmsCreateTransform(xyz, TYPE_XYZ_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsCloseProfile(xyz);
    cmsCloseProfile(srgb);
  }
  ~Reference() { cmsDeleteTransform(transform_); }

  Rgb fromXyz(const std::array<double, 3>& v) const {
    const cmsCIEXYZ d65{0.94811, 1.0, 1.07304}, d50{0.9642, 1.0, 0.8249};
    const cmsCIEXYZ in{v[0] / 100, v[1] / 100, v[2] / 100};
    cmsCIEXYZ adapted;
    // The XYZ profile works relative to D50, so the colour is adapted first. White (94.811, 100,
    // 107.304) becomes the D50 white and comes out as 255, 255, 255.
    cmsAdaptToIlluminant(&adapted, &d65, &d50, &in);
    unsigned char rgb[3];
    cmsDoTransform(transform_, &adapted, rgb, 1);
    return {rgb[0], rgb[1], rgb[2]};
  }
  // 8-bit Lab (L x 2.55, a + 127, b + 127) relative to the D65/10 degree white.
  static std::array<int, 3> lab8(const std::array<double, 3>& v) {
    const cmsCIEXYZ white{0.94811, 1.0, 1.07304}, in{v[0] / 100, v[1] / 100, v[2] / 100};
    cmsCIELab lab;
    // White gives L 100 and a = b = 0, stored as 255, 127, 127.
    cmsXYZ2Lab(&white, &lab, &in);
    return {int(std::lround(lab.L * 2.55)), int(std::lround(lab.a + 127)), int(std::lround(lab.b + 127))};
  }
  // Undoes lab8 and then takes the same way as fromXyz, so both colour spaces end on the same sRGB
  // transform.
  Rgb fromLab8(const std::array<int, 3>& p) const {
    const cmsCIEXYZ white{0.94811, 1.0, 1.07304};
    const cmsCIELab lab{p[0] / 2.55, p[1] - 127.0, p[2] - 127.0};
    cmsCIEXYZ xyz;
    cmsLab2XYZ(&white, &xyz, &lab);
    return fromXyz({xyz.X * 100, xyz.Y * 100, xyz.Z * 100});
  }

 private:
  cmsHTRANSFORM transform_;
};

// The level formula on integers: white + (colour - white) * i / n, truncated toward zero.
std::array<int, 3> blend(const std::array<int, 3>& w, const std::array<int, 3>& c, int i, int n) {
  // With two levels, level 1 is the full colour; the formula would stop half way. In longer tables
  // the last level falls just short of it: from 255 to 0 with n = 256, level 255 is 255 - 254 = 1.
  if (n == 2 && i == 1) return c;
  return {w[0] + (c[0] - w[0]) * i / n, w[1] + (c[1] - w[1]) * i / n, w[2] + (c[2] - w[2]) * i / n};
}

// Red sits in the lowest byte: 0x030201 splits into 1, 2, 3.
Rgb split(unsigned int colour) { return {int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)}; }

// Each channel may differ by one 8-bit step, since the two calculations can round differently.
bool withinOneLevel(const Rgb& a, const Rgb& b) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > 1) return false;
  return true;
}

class RenderingSettings : public ComObject<RenderingSettings, veyra::test::GeneralSettingsStub> {
 public:
  // Changed by the tests between calls, so one settings object serves both colour spaces.
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  HRESULT GetRenderingColorSpace(_ERenderingColorSpace* s) override { return *s = space, S_OK; }
};

// A design of one screen colour, its shades and the overlay calculation method.
class ScreenDesign : public ComObject<ScreenDesign, veyra::test::PatternStub, veyra::test::ScreenInfoStub> {
 public:
  std::array<float, 3> xyz{20.0f, 12.0f, 60.0f};
  unsigned short shades = 256;
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  HRESULT GetScreenInfo(IScreenInfo** out) override {
    *out = this;
    // The design is its own screen info, and the pointer handed out carries a reference for the
    // caller.
    AddRef();
    return S_OK;
  }
  HRESULT GetOverlayCalcMethod(_EOverlayCalcMethod* m) override { return *m = method, S_OK; }
  HRESULT GetXYZColor(unsigned short, float* x, float* y, float* z) override {
    *x = xyz[0], *y = xyz[1], *z = xyz[2];
    return S_OK;
  }
  HRESULT GetNrOfShades(unsigned short, unsigned short* n) override { return *n = shades, S_OK; }
};

struct Table {
  // Starts at a value no call should return, so a count that was never written shows up.
  int count = -1;
  std::unique_ptr<unsigned int[], decltype(&CoTaskMemFree)> colours{nullptr, &CoTaskMemFree};
};

Table tableOf(IPattern* design, bool withLevelZero) {
  Table t;
  // Starts as a non-null dummy, so a test that finds null knows the function wrote it. Afterwards
  // the table owns the array and frees it as task memory.
  unsigned int* raw = reinterpret_cast<unsigned int*>(1);
  GetRGBArrayFromScreenNr(design, 1, withLevelZero, &t.count, &raw);
  t.colours.reset(raw);
  return t;
}

class DisplayColours : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display is set to sRGB because the expected colours are computed for sRGB.
    veyra::test::initDisplayOnSrgb();
    DllGetVeyraRegistry(previousSettings.ReleaseAndGetAddressOf());
    DllSetVeyraRegistry(settings.Get());
  }
  // The process's own settings store comes back for the next test.
  void TearDown() override { DllSetVeyraRegistry(previousSettings.Get()); }

  ComPtr<IGeneralSettings> previousSettings;
  ComPtr<RenderingSettings> settings{new RenderingSettings};
  ComPtr<ScreenDesign> design{new ScreenDesign};
  Reference reference;
};

}  // namespace

// Runs 2 colour spaces, 3 colours and 3 shade counts, 18 tables in all, and compares every level
// with the reference.
TEST_F(DisplayColours, EveryLevelOfAScreenAgreesWithLittleCmsWithinOneLevel) {
  const std::array<double, 3> white{94.811, 100, 107.304};
  for (const auto space : {RenderingColorSpace_RGB, RenderingColorSpace_LAB}) {
    settings->space = space;
    for (const std::array<float, 3> xyz : {std::array<float, 3>{20, 12, 60}, {41, 21, 2}, {70, 75, 20}}) {
      design->xyz = xyz;
      const std::array<double, 3> colour{xyz[0], xyz[1], xyz[2]};
      for (const unsigned short shades : {2, 256, 4096}) {
        design->shades = shades;
        const Table t = tableOf(design.Get(), true);
        ASSERT_EQ(t.count, shades);
        std::vector<int> off;
        // In RGB the two end colours are converted first and then blended. In Lab the blend is
        // done on the 8-bit Lab values and each result converted, which gives other colours in
        // between.
        for (int i = 0; i < shades; ++i) {
          const Rgb expected =
              space == RenderingColorSpace_RGB
                  ? blend(reference.fromXyz(white), reference.fromXyz(colour), i, shades)
                  : reference.fromLab8(blend(Reference::lab8(white), Reference::lab8(colour), i, shades));
          if (!withinOneLevel(split(t.colours[i]), expected)) off.push_back(i);
        }
        // The message is built only when the expectation fails, so front() is read only when the
        // list has an entry.
        EXPECT_TRUE(off.empty()) << "space " << space << " shades " << shades << ", " << off.size()
                                 << " levels off, first " << off.front();
        // One level at a time: the same colours (the full colour through the float form).
        for (const unsigned short shade : {0, 1, 128}) {
          // With 2 shades only 0 and 1 are asked for, because 128 has no entry in the table.
          if (shade >= shades) continue;
          unsigned int one = 0;
          GetRGBColorFromShadeNr(design.Get(), 1, shade, &one);
          EXPECT_TRUE(withinOneLevel(split(one), split(t.colours[shade]))) << shade;
        }
      }
    }
  }
}

TEST_F(DisplayColours, LevelZeroIsLeftOutOnRequestAndAShadeBeyondTheLastGivesTheLast) {
  design->shades = 2;
  const Table with = tableOf(design.Get(), true), without = tableOf(design.Get(), false);
  ASSERT_EQ(with.count, 2);
  ASSERT_EQ(without.count, 1);
  EXPECT_EQ(split(with.colours[0]), (Rgb{255, 255, 255}));  // paper white
  // Without level zero everything moves down by one: entry 0 is level 1, and further below entry
  // 127 is level 128.
  EXPECT_EQ(without.colours[0], with.colours[1]);
  design->shades = 256;
  const Table all = tableOf(design.Get(), true), shaded = tableOf(design.Get(), false);
  ASSERT_EQ(shaded.count, 255);
  EXPECT_EQ(shaded.colours[127], all.colours[128]);
  unsigned int last = 0, beyond = 0;
  GetRGBColorFromShadeNr(design.Get(), 1, 255, &last);
  // 9999 is far beyond the last of 256 levels and must answer like 255.
  GetRGBColorFromShadeNr(design.Get(), 1, 9999, &beyond);
  EXPECT_EQ(beyond, last);
  // The display colour back as XYZ.
  float xyz[3];
  // Level 0 is paper white, so Y must come back near 100; the margin allows for the way through
  // 8-bit display values.
  GetXYZColorFromShadeNr(design.Get(), 1, 0, xyz);
  EXPECT_NEAR(xyz[1], 100, 1.0);
}

TEST_F(DisplayColours, CountsWithoutLevelsGiveNoTableAndScreensWithoutShadesShowPaperWhite) {
  struct Case {
    unsigned short shades;
    bool withLevelZero;
  };
  // One shade with level zero left out leaves no levels, just like a screen with no shades at all.
  // Both must give count 0 and a null array.
  for (const Case c : {Case{1, false}, Case{0, true}, Case{0, false}}) {
    design->shades = c.shades;
    const Table t = tableOf(design.Get(), c.withLevelZero);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.colours.get(), nullptr);
  }
  unsigned int colour = 0;
  // The design still has 0 shades from the last case, so any level asked for shows the paper.
  GetRGBColorFromShadeNr(design.Get(), 1, 3, &colour);
  EXPECT_EQ(split(colour), (Rgb{255, 255, 255}));
  // One more than the 4096 shades that other tests use successfully. The array pointer must still
  // be null after the throw.
  design->shades = 4097;
  Table t;
  unsigned int* raw = nullptr;
  EXPECT_THROW(GetRGBArrayFromScreenNr(design.Get(), 1, true, &t.count, &raw), CVeyraException);
  EXPECT_EQ(raw, nullptr);
}

namespace {

// A halftone calculator whose density d shows as (d, 255 - d, 7).
class TestHalftone : public ComObject<TestHalftone, ICOMHalftone> {
 public:
  std::array<float, 3> ink{};
  HRESULT setXYZ(const float* xyz) override {
    // Kept so the simulation can report which ink the calculator was given.
    ink = {xyz[0], xyz[1], xyz[2]};
    return S_OK;
  }
  // Three different channels make a swapped order or a wrong density visible: density 8 shows as
  // 8, 247, 7.
  HRESULT toRGB(int d, unsigned char** rgb) override {
    (*rgb)[0] = static_cast<unsigned char>(d), (*rgb)[1] = static_cast<unsigned char>(255 - d), (*rgb)[2] = 7;
    return S_OK;
  }
  float getEnergy(int, int) override { return 0; }
  HRESULT toCIELab(int, float**) override { return E_NOTIMPL; }
  HRESULT toDensity(double, double, float*) override { return E_NOTIMPL; }
  HRESULT setSize(int) override { return E_NOTIMPL; }
  // Offers no table, with zero levels.
  void getFastEnergyTable(float** table, unsigned int* levels) override { *table = nullptr, *levels = 0; }
  HRESULT setProperty(_EBaseColorProperties) override { return E_NOTIMPL; }
  HRESULT getProperty(_EBaseColorProperties*) override { return E_NOTIMPL; }
};

class TestSimulation : public ComObject<TestSimulation, ICOMSimulation> {
 public:
  // Counts calculators created and not yet destroyed; it must be back at 0 after each table.
  int live = 0;
  std::array<float, 3> lastInk{};
  // One reference for the caller, one for the simulation's list.
  HRESULT createHalftone(ICOMHalftone** out) override {
    *out = new TestHalftone;
    (*out)->AddRef();
    (*out)->AddRef();
    ++live;
    return S_OK;
  }
  HRESULT destroyHalftone(ICOMHalftone* h) override {
    // The cast holds because createHalftone makes nothing but TestHalftone. The ink is read before
    // Release, which may delete the object.
    lastInk = static_cast<TestHalftone*>(h)->ink;
    h->Release();
    --live;
    return S_OK;
  }
};

// Shared by the test and the factory, so the test can look at the counters of the simulation that
// the code under test received.
ComPtr<TestSimulation> g_simulation{new TestSimulation};

class TestFactory : public ComObject<TestFactory, ICOMOverlithFactory> {
 public:
  // Only the name "simple" yields a simulation; any other name succeeds with a null pointer.
  HRESULT createSimulation(const QString& name, ICOMSimulation** out) override {
    *out = name == QStringLiteral("simple") ? g_simulation.Get() : nullptr;
    return S_OK;
  }
};

}  // namespace

TEST_F(DisplayColours, TheRemissionMethodShowsTheHalftoneCalculatorsDensitiesOrNeedsASimulation) {
  int count = 0;
  unsigned int* raw = nullptr;
  // Has to run before the factory is registered below, as nothing in this test takes that
  // registration back.
  try {
    GetRGBArrayFromXYZColor(20, 12, 60, OverlayCalcMethod_XYZ_Remission, 2, true, &count, &raw);
    ADD_FAILURE() << "no simulation is published";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4655);
  }
  // Frees an array if one was returned after all; null is accepted.
  CoTaskMemFree(raw);
  ASSERT_TRUE(veyra::ClassTable::instance().registerClass(
      {CLSID_COMOverlithFactory,
       QStringLiteral("Test.OverlithFactory.1"),
       QString(),
       QString(),
       [](REFIID riid, void** ppv) { return createComObject<TestFactory>(riid, ppv); },
       {}}));
  struct Case {
    unsigned short shades;
    std::vector<int> densities;  // of levels 0, 1 ... as far as listed
  };
  // Densities run from 0 to 255 whatever the shade count. With 2 shades level 1 is 255, with 256
  // the density equals the level, and with 4096 it is the level divided by 16, so level 128 gives
  // 8.
  for (const Case& c : {Case{2, {0, 255}}, Case{256, {0, 1, 128, 255}}, Case{4096, {0, 8, 16, 24}}}) {
    design->method = OverlayCalcMethod_XYZ_Remission;
    design->shades = c.shades;
    const Table t = tableOf(design.Get(), true);
    ASSERT_EQ(t.count, c.shades);
    for (std::size_t i = 0; i < c.densities.size(); ++i) {
      // With 256 shades the listed density is itself the level to look up. Otherwise the index is
      // scaled: levels 0 and 1 for 2 shades, and 0, 128, 256 and 384 for 4096.
      const unsigned short level = c.shades == 256 ? static_cast<unsigned short>(c.densities[i])
                                                   : static_cast<unsigned short>(i * (c.shades == 2 ? 1 : 128));
      const int d = c.densities[i];
      EXPECT_EQ(split(t.colours[level]), (Rgb{d, 255 - d, 7})) << c.shades << " level " << level;
    }
    // Every calculator made for the table must have been given back, and the last one must have
    // received the design's own XYZ colour unchanged.
    EXPECT_EQ(g_simulation->live, 0);
    EXPECT_EQ(g_simulation->lastInk, design->xyz);
  }
}
