// The spectral method with a recording overlay object: the layer list by group, sized by
// the screen count, the merged densities handed over, RGB or Lab.
#include "blend_fixture.h"
#include "testsupport/blend_overlay_fake.h"

namespace veyra::test::blend {
namespace {

class BlendSpectral : public BlendTest {
 protected:
  // The method and the overlay are set on the design after build, so SetPattern hands the changed
  // design to the stage once more before a test renders.
  void bind(SceneSetup& setup) {
    setup.masks = 0, setup.alphaMasks = 0, setup.pictures = 1, setup.bits = 8;
    build(setup);
    design->method = OverlayCalcMethod_XYZ_Remission;
    design->overlay = overlay;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  // A null pointer is also allowed, provided a test sets it before bind copies it into the design.
  ComPtr<RecordingOverlay> overlay = makeComObject<RecordingOverlay>();
};

TEST_F(BlendSpectral, TheOverlayGetsOneLayerPerGroupAndTheMergedDensities) {
  for (bool lab : {false, true}) {
    SceneSetup setup;
    setup.seed = 1500;
    setup.lab = lab;
    setup.screens = 6;
    setup.maxGroup = 3;
    bind(setup);
    // The recorder outlives each pass of the loop, so its lists are emptied here; otherwise the
    // second pass would find two entries where one is expected.
    overlay->prepared.clear();
    overlay->overliths.clear();
    SCOPED_TRACE(lab ? "Lab" : "RGB");
    ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
    const int first = design->picture + 1, screens = design->screen - 1;
    ASSERT_EQ(overlay->prepared.size(), 1u);
    const std::vector<int>& layers = overlay->prepared[0];
    ASSERT_EQ(static_cast<int>(layers.size()), screens);
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      // A record leads when its screen number differs from that of the record before it. Screen
      // numbers 1, 1, 2 therefore expect the layers 1, 0, 2: followers keep their place in the
      // list but carry 0.
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      EXPECT_EQ(layers[static_cast<std::size_t>(i - first)], leads ? e.usScreenNr : 0) << i;
    }
    ASSERT_EQ(overlay->overliths.size(), 1u);
    const auto& o = overlay->overliths[0];
    EXPECT_EQ(o.lab, lab);
    ASSERT_EQ(static_cast<int>(o.densities.size()), screens);
    // This compares addresses, not contents: the overlay must be given the store's own planes, in
    // record order.
    for (int k = 0; k < screens; ++k) EXPECT_EQ(o.densities[k], store->table()[first + k]);
    EXPECT_EQ(o.opacity, 255);
    EXPECT_EQ(o.w, unsigned(setup.w));
    EXPECT_EQ(o.bufferW, unsigned(setup.tileWidth));
    // Each group's members merged into its first record, each through its own opacity.
    OracleScene merged = scene;
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      if (e.usModelPos == kFlat) continue;
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      // Walks back from a follower to the record that leads its group, since that plane collects
      // the merge.
      int f = i;
      while (!leads && f > first && design->records[static_cast<std::size_t>(f - 1)].e.usScreenNr == e.usScreenNr) --f;
      auto& into = merged.planes8[f];
      const auto& from = scene.planes8[i];
      if (leads) continue;  // no alpha masks: the first record stays as it is
      // Only the first row is merged, because the recorder's firstRows is all it is compared with.
      for (int x = 0; x < setup.w; ++x) {
        const int A = std::min<int>(e.usModelOpacity, 255);
        const int d = into[x], s = from[x];
        // The division truncates toward zero in both directions: with A = 128, d = 100 and s = 200
        // give 100 + 50 = 150, and d = 200 and s = 100 give 200 - 50 = 150.
        int v = d + (s - d) * A / 255;
        // Without the background flag a density of 0 leaves what is already merged, instead of
        // thinning it.
        if (!e.boBkgFlag && s == 0) v = d;
        into[x] = std::uint8_t(v);
      }
    }
    for (int i = first; i < first + screens; ++i) {
      const auto& e = design->records[static_cast<std::size_t>(i)].e;
      const bool leads = i == first || e.usScreenNr != design->records[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      // Followers have no expected row of their own, and flat records took no part in the merge
      // above.
      if (!leads || e.usModelPos == kFlat) continue;
      EXPECT_EQ(o.firstRows[static_cast<std::size_t>(i - first)],
                std::vector<unsigned char>(merged.planes8[i].begin(), merged.planes8[i].begin() + setup.tileWidth))
          << i;
    }
    const auto* result = static_cast<const std::uint32_t*>(store->result());
    EXPECT_EQ(result[0], overlay->colour);
  }
}

// More screen records than the 64 of a fixed layer list.
TEST_F(BlendSpectral, SeventyScreensGiveSeventyLayers) {
  SceneSetup setup;
  setup.seed = 1501;
  setup.screens = 70;
  setup.maxGroup = 1;
  setup.flats = false;
  bind(setup);
  ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
  ASSERT_EQ(overlay->prepared.size(), 1u);
  EXPECT_EQ(overlay->prepared[0].size(), 70u);
  // With groups of one, every record leads, so the last entry holds its own screen number and not
  // 0.
  EXPECT_EQ(overlay->prepared[0][69], 70);
}

TEST_F(BlendSpectral, WithoutAnOverlayObjectTheTileFails) {
  SceneSetup setup;
  setup.seed = 1502;
  overlay = nullptr;
  bind(setup);
  EXPECT_EQ(render(setup), E_FAIL);
  EXPECT_EQ(stageError(stage.Get()), 6);
}

}  // namespace
}  // namespace veyra::test::blend
