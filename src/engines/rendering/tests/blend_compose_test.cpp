// The blend stage's composition of a tile against the brute-force oracle, on seeded tiles.
#include "blend_fixture.h"

namespace veyra::test::blend {
namespace {

TEST_F(BlendTest, ScreensOverTheGroundEqualTheOracle) {
  for (bool lab : {false, true})
    for (int bits : {8, 12, 0})
      for (int screens : {1, 5, 12}) {
        SceneSpec spec;
        spec.seed = unsigned(screens * 31 + bits + (lab ? 7 : 0));
        spec.lab = lab;
        spec.bits = bits;
        spec.screens = screens;
        SCOPED_TRACE(testing::Message() << "lab " << lab << " bits " << bits << " screens " << screens);
        build(spec);
        ASSERT_EQ(render(spec), S_OK) << stageError(stage.Get());
        expectOracle(spec);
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
    void (*set)(SceneSpec&);
  };
  const Case cases[] = {
      {"density", [](SceneSpec& s) { s.mode = DisplayMode_Density; }},
      {"dot size", [](SceneSpec& s) { s.mode = DisplayMode_Dotsize, s.bits = 0; }},
      {"flat", [](SceneSpec& s) { s.mode = DisplayMode_Flat, s.bits = 0; }},
      {"overlay mode", [](SceneSpec& s) { s.mode = DisplayMode_Overlay; }},
      {"printing", [](SceneSpec& s) { s.use = RenderUse_Printing, s.groundShown = false; }},
      {"pipette", [](SceneSpec& s) { s.use = RenderUse_Pipette, s.quickMask = true, s.marks = true; }},
      {"magic selections", [](SceneSpec& s) { s.use = RenderUse_MagicSelections, s.groundShown = false; }},
      {"ground hidden", [](SceneSpec& s) { s.groundShown = false, s.alphaMasks = 2; }},
      {"blend opacity 5", [](SceneSpec& s) { s.blendOpacity = 5, s.pictures = 2; }},
      {"blend opacity 10", [](SceneSpec& s) { s.blendOpacity = 10, s.pictures = 2; }},
      {"blend opacity 0", [](SceneSpec& s) { s.blendOpacity = 0; }},
      {"blend opacity 14", [](SceneSpec& s) { s.blendOpacity = 14, s.pictures = 2; }},
      {"marks", [](SceneSpec& s) { s.marks = true, s.screens = 6; }},
      {"flash", [](SceneSpec& s) { s.flash = true, s.screens = 6; }},
      {"quick mask contour", [](SceneSpec& s) { s.quickMask = true, s.masks = 2; }},
      {"quick mask bitmap",
       [](SceneSpec& s) { s.quickMask = true, s.quickMode = QuickMaskDisplayMode_Transparent, s.quickOffsetX = 2; }},
      {"quick mask without margin", [](SceneSpec& s) { s.quickMask = true, s.quickOffsetX = 0; }},
      {"full tile", [](SceneSpec& s) { s.w = s.tileWidth, s.h = s.tileHeight, s.viewX = 0, s.viewY = -25; }},
  };
  unsigned seed = 100;
  for (const Case& c : cases)
    for (bool lab : {false, true}) {
      SceneSpec spec;
      spec.seed = ++seed;
      spec.lab = lab;
      spec.bits = 0;
      spec.screens = 5;
      c.set(spec);
      SCOPED_TRACE(testing::Message() << c.name << (lab ? " Lab" : " RGB"));
      build(spec);
      ASSERT_EQ(render(spec), S_OK) << stageError(stage.Get());
      expectOracle(spec);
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
      SceneSpec spec;
      spec.seed = 500 + unsigned(bits) + (lab ? 1 : 0);
      spec.lab = lab;
      spec.bits = bits;
      spec.cmykGroups = 3;
      spec.screens = 3;
      spec.flats = true;
      SCOPED_TRACE(testing::Message() << (lab ? "Lab" : "RGB") << " bits " << bits);
      build(spec);
      ASSERT_EQ(render(spec), S_OK) << stageError(stage.Get());
      expectOracle(spec);
    }
}

}  // namespace
}  // namespace veyra::test::blend
