// The blend stage's composition of a tile against the brute-force oracle, on seeded tiles.
#include "blend_fixture.h"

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

}  // namespace
}  // namespace veyra::test::blend
