// The blend stage's composition of a tile against the brute-force oracle, on seeded tiles.
#include <array>

#include "blend_fixture.h"
#include "framework/interfaces/blend_preprocessor.h"
#include "platform/com_object.h"

namespace veyra::test::blend {
namespace {

TEST_F(BlendTest, ScreensOverTheGroundEqualTheOracle) {
  for (bool lab : {false, true})
    for (int bits : {8, 12, 0})
      for (int screens : {1, 5, 12}) {
        SceneSetup setup;
        setup.seed = unsigned(screens * 31 + bits + (lab ? 7 : 0));
        setup.lab = lab;
        setup.bits = bits;
        setup.screens = screens;
        SCOPED_TRACE(testing::Message() << "lab " << lab << " bits " << bits << " screens " << screens);
        build(setup);
        ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
        expectOracle(setup);
      }
}

}  // namespace
}  // namespace veyra::test::blend

namespace veyra::test::blend {
namespace {

// Display modes, uses, blend opacity, hidden ground, masks, marks, flash and quick mask,
// each in RGB and Lab.
TEST_F(BlendTest, EveryModeAndUseEqualsTheOracle) {
  struct Case {
    const char* name;
    void (*set)(SceneSetup&);
  };
  const Case cases[] = {
      {"density", [](SceneSetup& s) { s.mode = DisplayMode_Density; }},
      {"dot size", [](SceneSetup& s) { s.mode = DisplayMode_Dotsize, s.bits = 0; }},
      {"flat", [](SceneSetup& s) { s.mode = DisplayMode_Flat, s.bits = 0; }},
      {"overlay mode", [](SceneSetup& s) { s.mode = DisplayMode_Overlay; }},
      {"printing", [](SceneSetup& s) { s.use = RenderUse_Printing, s.groundShown = false; }},
      {"pipette", [](SceneSetup& s) { s.use = RenderUse_Pipette, s.quickMask = true, s.marks = true; }},
      {"magic selections", [](SceneSetup& s) { s.use = RenderUse_MagicSelections, s.groundShown = false; }},
      {"ground hidden", [](SceneSetup& s) { s.groundShown = false, s.alphaMasks = 2; }},
      {"blend opacity 5", [](SceneSetup& s) { s.blendOpacity = 5, s.pictures = 2; }},
      {"blend opacity 10", [](SceneSetup& s) { s.blendOpacity = 10, s.pictures = 2; }},
      {"blend opacity 0", [](SceneSetup& s) { s.blendOpacity = 0; }},
      {"blend opacity 14", [](SceneSetup& s) { s.blendOpacity = 14, s.pictures = 2; }},
      {"marks", [](SceneSetup& s) { s.marks = true, s.screens = 6; }},
      {"flash", [](SceneSetup& s) { s.flash = true, s.screens = 6; }},
      {"quick mask contour", [](SceneSetup& s) { s.quickMask = true, s.masks = 2; }},
      {"quick mask bitmap",
       [](SceneSetup& s) { s.quickMask = true, s.quickMode = QuickMaskDisplayMode_Transparent, s.quickOffsetX = 2; }},
      {"quick mask without margin", [](SceneSetup& s) { s.quickMask = true, s.quickOffsetX = 0; }},
      {"full tile", [](SceneSetup& s) { s.w = s.tileWidth, s.h = s.tileHeight, s.viewX = 0, s.viewY = -25; }},
  };
  unsigned seed = 100;
  for (const Case& c : cases)
    for (bool lab : {false, true}) {
      SceneSetup setup;
      setup.seed = ++seed;
      setup.lab = lab;
      setup.bits = 0;
      setup.screens = 5;
      c.set(setup);
      SCOPED_TRACE(testing::Message() << c.name << (lab ? " Lab" : " RGB"));
      build(setup);
      ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
      expectOracle(setup);
    }
}

}  // namespace
}  // namespace veyra::test::blend

namespace veyra::test::blend {
namespace {

// CMYK groups with ghostscript's CMYK profile embedded, one at opacity 255 without alpha
// mask (written straight into the result), one blended, one lacking a separation; then the
// screens after them. Through the stage's transform manager against a bare lcms2 transform.
TEST_F(BlendTest, CmykGroupsEqualABareTransform) {
  for (bool lab : {false, true})
    for (int bits : {8, 0}) {
      SceneSetup setup;
      setup.seed = 500 + unsigned(bits) + (lab ? 1 : 0);
      setup.lab = lab;
      setup.bits = bits;
      setup.cmykGroups = 3;
      setup.screens = 3;
      setup.flats = true;
      SCOPED_TRACE(testing::Message() << (lab ? "Lab" : "RGB") << " bits " << bits);
      build(setup);
      ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
      expectOracle(setup);
    }
}

// The stage told of a CMYK profile change while the design has none (a profile dropped with
// its last ink screen), then of the profile a design takes when a screen becomes an ink again:
// its CMYK groups render through the display as with a profile from the start.
TEST_F(BlendTest, CmykProfileTakenAfterNoneRenders) {
  SceneSetup plain;
  plain.seed = 510;
  build(plain);
  published.settings->monitorProfile = QString::fromLatin1(kMonitorProfile);
  EXPECT_NE(stage->UpdateForEvent(ObserverEvent_CMYKProfileChanged), S_OK) << "no profile to load";
  SceneSetup setup;
  setup.seed = 511;
  setup.bits = 8;
  setup.cmykGroups = 1;
  setup.screens = 1;
  build(setup);
  ASSERT_EQ(stage->UpdateForEvent(ObserverEvent_CMYKProfileChanged), S_OK) << stageError(stage.Get());
  ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
  expectOracle(setup);
}

}  // namespace
}  // namespace veyra::test::blend

namespace veyra::test::blend {
namespace {

// A preprocessor that adds one to every value it is handed.
class AddOne : public ComObject<AddOne, IBlendPreprocessor> {
 public:
  HRESULT Do(void* buffer, int bufferWidth, int sizeX, int sizeY, int bytes, unsigned char* quick, int quickWidth,
             int offsetX, int offsetY) override {
    calls.push_back({bufferWidth, sizeX, sizeY, bytes, quick != nullptr, quickWidth, offsetX, offsetY});
    for (int i = 0; i < sizeX; ++i) {
      if (bytes == 1) ++static_cast<unsigned char*>(buffer)[i];
      if (bytes == 2) ++static_cast<unsigned short*>(buffer)[i];
    }
    return S_OK;
  }
  HRESULT DoEx(unsigned char*, void*, int, int, int, int, unsigned char*, int, int, int) override { return E_NOTIMPL; }
  std::vector<std::array<int, 8>> calls;
};

TEST_F(BlendTest, ApplyPreprocessorRunsOnlyTheInstalledScreensValuesThroughIt) {
  ComPtr<AddOne> pre = makeComObject<AddOne>();
  ASSERT_EQ(stage->SetBlendPreprocessor(1, 3, pre.Get()), S_OK);
  unsigned char l08[4] = {0, 10, 20, 254};
  unsigned short l12[2] = {0, 4094};
  unsigned char quick[4] = {255, 255, 255, 255};
  EXPECT_EQ(stage->ApplyPreprocessor(l08, quick, 4, 1, 3, 1), S_OK);
  EXPECT_EQ(stage->ApplyPreprocessor(l12, nullptr, 2, 1, 3, 2), S_OK);
  EXPECT_EQ((std::vector<int>{l08[0], l08[1], l08[2], l08[3], l12[0], l12[1]}),
            (std::vector<int>{1, 11, 21, 255, 1, 4095}));
  ASSERT_EQ(pre->calls.size(), 2u);
  EXPECT_EQ(pre->calls[0], (std::array<int, 8>{4, 4, 1, 1, 1, 4, 0, 0}));  // one line, its own widths
  // Another screen or package, a colour value and a removed preprocessor leave the values.
  EXPECT_EQ(stage->ApplyPreprocessor(l08, nullptr, 4, 1, 2, 1), S_OK);
  EXPECT_EQ(stage->ApplyPreprocessor(l08, nullptr, 4, 0, 3, 1), S_OK);
  EXPECT_EQ(stage->ApplyPreprocessor(l08, nullptr, 1, 1, 3, 4), S_OK);
  ASSERT_EQ(stage->SetBlendPreprocessor(-1, -1, nullptr), S_OK);
  EXPECT_EQ(stage->ApplyPreprocessor(l08, nullptr, 4, 1, 3, 1), S_OK);
  EXPECT_EQ(pre->calls.size(), 2u);
  EXPECT_EQ(l08[0], 1);
}

}  // namespace
}  // namespace veyra::test::blend
