// The spectral method with a recording overlay object: the layer list by group, sized by
// the screen count, the merged densities handed over, RGB or Lab.
#include "blend_fixture.h"
#include "testsupport/blend_overlay_fake.h"

namespace veyra::test::blend {
namespace {

class BlendSpectral : public BlendTest {
 protected:
  void bind(SceneSpec& spec) {
    spec.masks = 0, spec.alphaMasks = 0, spec.pictures = 1, spec.bits = 8;
    build(spec);
    design->method = OverlayCalcMethod_XYZ_Remission;
    design->overlay = overlay;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  ComPtr<RecordingOverlay> overlay = makeComObject<RecordingOverlay>();
};

TEST_F(BlendSpectral, TheOverlayGetsOneLayerPerGroupAndTheMergedDensities) {
  for (bool lab : {false, true}) {
    SceneSpec spec;
    spec.seed = 1500;
    spec.lab = lab;
    spec.screens = 6;
    spec.maxGroup = 3;
    bind(spec);
    overlay->prepared.clear();
    overlay->overliths.clear();
    SCOPED_TRACE(lab ? "Lab" : "RGB");
    ASSERT_EQ(render(spec), S_OK) << stageError(stage.Get());
    const int first = design->picture + 1, screens = design->screen - 1;
    ASSERT_EQ(overlay->prepared.size(), 1u);
    const std::vector<int>& layers = overlay->prepared[0];
    ASSERT_EQ(static_cast<int>(layers.size()), screens);
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      EXPECT_EQ(layers[static_cast<std::size_t>(i - first)], leads ? e.usScreenNr : 0) << i;
    }
    ASSERT_EQ(overlay->overliths.size(), 1u);
    const auto& o = overlay->overliths[0];
    EXPECT_EQ(o.lab, lab);
    ASSERT_EQ(static_cast<int>(o.densities.size()), screens);
    for (int k = 0; k < screens; ++k) EXPECT_EQ(o.densities[k], store->table()[first + k]);
    EXPECT_EQ(o.opacity, 255);
    EXPECT_EQ(o.w, unsigned(spec.w));
    EXPECT_EQ(o.bufferW, unsigned(spec.tileWidth));
    // Each group's members merged into its first record, each through its own opacity.
    OracleScene merged = scene;
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      if (e.usModelPos == kFlat) continue;
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      int f = i;
      while (!leads && f > first && design->records[static_cast<std::size_t>(f - 1)].e.usScreenNr == e.usScreenNr) --f;
      auto& into = merged.planes8[f];
      const auto& from = scene.planes8[i];
      if (leads) continue;  // no alpha masks: the first record stays as it is
      for (int x = 0; x < spec.w; ++x) {
        const int A = std::min<int>(e.usModelOpacity, 255);
        const int d = into[x], s = from[x];
        int v = d + (s - d) * A / 255;
        if (!e.boBkgFlag && s == 0) v = d;
        into[x] = std::uint8_t(v);
      }
    }
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      if (!leads || e.usModelPos == kFlat) continue;
      EXPECT_EQ(o.firstRows[static_cast<std::size_t>(i - first)],
                std::vector<unsigned char>(merged.planes8[i].begin(), merged.planes8[i].begin() + spec.tileWidth))
          << i;
    }
    const auto* result = static_cast<const std::uint32_t*>(store->result());
    EXPECT_EQ(result[0], overlay->colour);
  }
}

// More screen records than the 64 of a fixed layer list.
TEST_F(BlendSpectral, SeventyScreensGiveSeventyLayers) {
  SceneSpec spec;
  spec.seed = 1501;
  spec.screens = 70;
  spec.maxGroup = 1;
  spec.flats = false;
  bind(spec);
  ASSERT_EQ(render(spec), S_OK) << stageError(stage.Get());
  ASSERT_EQ(overlay->prepared.size(), 1u);
  EXPECT_EQ(overlay->prepared[0].size(), 70u);
  EXPECT_EQ(overlay->prepared[0][69], 70);
}

TEST_F(BlendSpectral, WithoutAnOverlayObjectTheTileFails) {
  SceneSpec spec;
  spec.seed = 1502;
  overlay = nullptr;
  bind(spec);
  EXPECT_EQ(render(spec), E_FAIL);
  EXPECT_EQ(stageError(stage.Get()), 6);
}

}  // namespace
}  // namespace veyra::test::blend
