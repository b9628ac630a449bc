// The pipeline's chain, its binding of a design and its tile buffers.
#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/renderer.h"
#include "platform/memory.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// The tests drive a new pipeline through its interface and read the outcome from the record that a
// probe stage, registered under the texture stage's class id, writes to. The first fixture looks
// at the chain: which stages get in, at which index, and what each is told about buffer size and
// binding. The second looks at the tile buffers, which are seen only from inside a stage's Render.
// Its tests therefore bind a design, render one pixel and compare what the probe copied during
// that call.
class PipelineChain : public RenderTest {
 protected:
  // Counts by searching, type by type, each time from just after the last hit. A type that is not
  // found still returns S_OK, so the index of -1 is what ends the inner loop. With Start at 0 and
  // Texture at 1 each type hits once and the sum is 2.
  int chainLength() {
    int n = 0;
    for (int t = 0; t <= RenderType_GDI; ++t) {
      int at = -1;
      for (int from = 0; SUCCEEDED(pipeline->GetIndexOfRenderer(static_cast<_ERenderType>(t), from, &at)) && at >= 0;
           from = at + 1)
        ++n;
    }
    return n;
  }
  StageRecord texture;
  // Declared after the record and so destroyed before it; TearDown has released the pipeline by
  // then.
  ScopedStageClass<ProbeStage> probe{CLSID_TextureRenderer, texture};
};

TEST_F(PipelineChain, RefusesUnknownTypesAndStagesWithoutAComponent) {
  // S_FALSE passes SUCCEEDED, so the exact code is compared: an unknown type is ignored, while a
  // known one without a registered class is a real failure.
  EXPECT_EQ(pipeline->AddRendererToPipeline(static_cast<_ERenderType>(7), 0), S_FALSE);
  // The vector stage comes with the design document, not loaded here: the caller logs the
  // failure and goes on without it.
  EXPECT_EQ(pipeline->AddRendererToPipeline(RenderType_EditVector, 0), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(chainLength(), 0);
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 1), S_OK);
  EXPECT_EQ(chainLength(), 2);
  // Starts at 0 so that the -1 below must have been written by the call.
  int at = 0;
  EXPECT_EQ(pipeline->GetIndexOfRenderer(RenderType_Annotation, 0, &at), S_OK);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(pipeline->GetIndexOfRenderer(RenderType_Texture, 0, &at), S_OK);
  EXPECT_EQ(at, 1);
}

TEST_F(PipelineChain, RemovingOutsideTheChainIsError4560) {
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
  // With one stage in the chain only index 0 exists; -1 and 1 are its nearest neighbours on either
  // side.
  for (int index : {-1, 1}) {
    EXPECT_EQ(pipeline->RemoveRendererFromPipeline(index), E_FAIL);
    EXPECT_EQ(lastError(pipeline.Get()), 4560);
  }
  EXPECT_EQ(pipeline->RemoveRendererFromPipeline(0), S_OK);
  // Exactly one release also shows that the two refused removals left the stage alone.
  EXPECT_EQ(texture.releaseAll, 1);
  EXPECT_EQ(chainLength(), 0);
}

TEST_F(PipelineChain, AStageLearnsTheBuffersSizeAndTheBindingWhenAdded) {
  // Bound while the chain is still empty, so the pipeline has to keep the design and hand it to
  // the stage that comes later.
  ASSERT_EQ(pipeline->SetPattern(design.Get(), 3, 0, nullptr), S_OK);
  EXPECT_EQ(design->lastColorway, 3);
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
  ASSERT_EQ(texture.tileSizes.size(), 1u);
  EXPECT_EQ(texture.tileSizes[0], std::make_pair(256 + 32, 256 + 32));
  // A stage added later is bound to the current colorway, whatever the binding named.
  ASSERT_EQ(texture.bindings.size(), 1u);
  EXPECT_EQ(texture.bindings[0].pattern, design.Get());
  EXPECT_EQ(texture.bindings[0].colorway, -1);
  ASSERT_EQ(pipeline->SetPattern(nullptr, -1, 0, nullptr), S_OK);
  // Unbinding reaches the stages already in the chain as a binding to null.
  EXPECT_EQ(texture.bindings.back().pattern, nullptr);
}

TEST_F(PipelineChain, AnnotationsGoAfterTheTextureStageOnlyWhereThereIsOne) {
  StageRecord annotation;
  ScopedStageClass<ProbeStage, 1> annotations{CLSID_AnnotationRenderer, annotation};
  annotation.type = RenderType_Annotation;
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
  // Without a texture stage the request succeeds and changes nothing, so the chain stays at one
  // stage.
  EXPECT_EQ(pipeline->UpdateRenderPipelineForAnnotations(1), S_OK);
  EXPECT_EQ(chainLength(), 1);
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 1), S_OK);
  EXPECT_EQ(pipeline->UpdateRenderPipelineForAnnotations(1), S_OK);
  int at = -1;
  pipeline->GetIndexOfRenderer(RenderType_Annotation, 0, &at);
  EXPECT_EQ(at, 2);
  // This also takes the annotation probe out of the chain before its record, a local of this test,
  // goes out of scope.
  EXPECT_EQ(pipeline->UpdateRenderPipelineForAnnotations(0), S_OK);
  EXPECT_EQ(chainLength(), 2);
}

// The buffers a probe stage sees in its first Render of a 1 x 1 block.
class PipelineBuffers : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
    // The values are copied here because the buffer table is passed to a stage only for the call.
    // A failed ASSERT leaves just this lambda, not the test.
    probe.onRender = [this](const RenderCall& c) {
      const TileBufferStore* s = storeOf(c);
      ASSERT_TRUE(s);
      result = s->resultInfo();
      resultZero = true;
      // Runs over the whole capacity, not just the rendered pixel, so the border is checked too.
      // Reading 32-bit values relies on a result buffer of 4 bytes a pixel.
      for (std::int64_t i = 0; i < result.capacity(); ++i)
        resultZero = resultZero && static_cast<const std::uint32_t*>(s->result())[i] == 0;
      seen.clear();
      // Eight slots are read whatever the entry count, so that slots beyond a shortened structure
      // can be checked as well.
      for (int i = 0; i < 8; ++i) seen.push_back(s->slot(i));
      buffers = c.nrOfBuffers;
      // Entry 0 is the ground; the first layer's buffer is entry 1 and may be null.
      firstPixel = c.buffers[1] ? *static_cast<const std::uint32_t*>(c.buffers[1]) : 0;
    };
  }
  void renderOnePixel() {
    // Drops the calls of earlier renders, so that the count of 1 below means one tile for this
    // block.
    probe.renders.clear();
    std::uint32_t pixel = 0;
    ASSERT_EQ(pipeline->RenderBlockToBufferFP(0, 0, &pixel, RenderBufferType_RGB, 1, 1, 1, 1, 7, 5, 0, 1, 1), S_OK);
    ASSERT_EQ(probe.renders.size(), 1u);
  }
  StageRecord probe;
  ScopedStageClass<ProbeStage> texture{CLSID_TextureRenderer, probe};
  TileSlotInfo result;
  bool resultZero = false;
  std::vector<TileSlotInfo> seen;
  int buffers = 0;
  std::uint32_t firstPixel = 0;
};

TEST_F(PipelineBuffers, TheResultBufferHoldsTheScreenSizedTileWithItsBorderZeroed) {
  published.settings->tileWidth = published.settings->tileHeight = -1;
  // A new pipeline has an empty chain, so the probe that SetUp added must be added again.
  newPipeline();
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
  renderOnePixel();
  EXPECT_EQ(result.width, 1280 + 32);
  EXPECT_EQ(result.height, 1024 + 32);
  EXPECT_EQ(result.pixelBytes, 4);
  EXPECT_TRUE(resultZero);
  // The border is the larger of 32 and the greatest zoom: 40 gives 1280 + 40, while 16 falls back
  // to 1280 + 32.
  ASSERT_EQ(pipeline->SetMaxZoom(40), S_OK);
  renderOnePixel();
  EXPECT_EQ(result.width, 1280 + 40);
  EXPECT_EQ(result.height, 1024 + 40);
  ASSERT_EQ(pipeline->SetMaxZoom(16), S_OK);
  renderOnePixel();
  EXPECT_EQ(result.width, 1280 + 32);
}

TEST_F(PipelineBuffers, AStoredTileSizeBelowOneIsTheScreensSize) {
  published.settings->tileWidth = 0;
  published.settings->tileHeight = -7;
  newPipeline();
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
  renderOnePixel();
  EXPECT_EQ(result.width, 1280 + 32);
  EXPECT_EQ(result.height, 1024 + 32);
}

TEST_F(PipelineBuffers, EveryEntryGetsABufferOfItsPixelSizeFilledAsItsKindAsks) {
  design->groundColour = makeComObject<TrcColour>(0x00C0C0C0u);
  design->layers = {RenderLayer{5, PixmapType_TrCExpanded}, RenderLayer{1, PixmapType_L08Expanded},
                    RenderLayer{3, PixmapType_L12Expanded}, RenderLayer{0, PixmapType_None}};
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  renderOnePixel();
  // Four layers and the ground make five entries, so layer i sits in slot i + 1.
  EXPECT_EQ(buffers, 5);
  EXPECT_EQ(seen[0].pixelBytes, 0);  // the ground has no model
  EXPECT_EQ(seen[1].pixelBytes, 4);
  EXPECT_EQ(seen[2].pixelBytes, 1);
  EXPECT_EQ(seen[3].pixelBytes, 2);
  EXPECT_EQ(seen[4].pixelBytes, 0);
  EXPECT_EQ(seen[1].width, 256 + 32);
  // The probe is the only stage, so this colour can only come from the pipeline's own fill of the
  // 32-bit buffer.
  EXPECT_EQ(firstPixel, 0x00C0C0C0u);
}

TEST_F(PipelineBuffers, TheQuickMaskGetsMarginsOfTheBorderAndOneMore) {
  design->layers = {RenderLayer{5}, RenderLayer{1, PixmapType_L08Expanded}, RenderLayer{1, PixmapType_L08Expanded},
                    RenderLayer{1, PixmapType_L08Expanded}, RenderLayer{1, PixmapType_L08Expanded, 256}};
  design->masks = 2;
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  renderOnePixel();
  // The fifth layer is entry 5. Its margin is twice the border and one more, 2 x 32 + 1 = 65,
  // while entry 4 keeps the plain 32.
  EXPECT_EQ(seen[5].width, 256 + 65);
  EXPECT_EQ(seen[5].height, 256 + 65);
  EXPECT_EQ(seen[4].width, 256 + 32);
}

TEST_F(PipelineBuffers, AShorterStructureFreesTheSlotsBeyondIt) {
  design->layers.assign(4, RenderLayer{});
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  design->layers.assign(2, RenderLayer{});
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  // The first binding filled slots 1 to 4; the second has two layers and the ground, so slots 3
  // and 4 must have been given back.
  renderOnePixel();
  EXPECT_EQ(buffers, 3);
  EXPECT_EQ(seen[2].pixelBytes, 4);
  EXPECT_EQ(seen[3].pixelBytes, 0);
  EXPECT_EQ(seen[4].pixelBytes, 0);
}

TEST_F(PipelineBuffers, AStructureOfMoreThan891EntriesIsError1AndLeavesNoBuffer) {
  design->layers.assign(3, RenderLayer{});
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  // With the ground this makes 892 entries, one over the limit.
  design->layers.assign(891, RenderLayer{1, PixmapType_L08Expanded});
  EXPECT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), E_FAIL);
  EXPECT_EQ(lastError(pipeline.Get()), 1);
  renderOnePixel();
  // The buffers of the earlier three-layer binding must be gone too, though the render itself
  // still succeeds.
  for (const TileSlotInfo& s : seen) EXPECT_EQ(s.pixelBytes, 0);
}

TEST_F(PipelineBuffers, UnbindingFreesTheBuffersAndForgetsTheirCount) {
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  ASSERT_EQ(pipeline->SetPattern(nullptr, -1, 0, nullptr), S_OK);
  renderOnePixel();
  // Zero and not one: without a design even the ground's entry is gone.
  EXPECT_EQ(buffers, 0);
  EXPECT_EQ(seen[1].pixelBytes, 0);
}

TEST_F(PipelineBuffers, TheModelSequenceNamesTheModelsOfTheLastBindingOnly) {
  // The odd value shows that a call before any binding succeeds without touching its outputs.
  unsigned short n = 77;
  _ModelPosAndPixelType* seq = nullptr;
  EXPECT_EQ(pipeline->GetModelSequence(&n, &seq), S_OK);
  EXPECT_EQ(n, 77);
  EXPECT_EQ(seq, nullptr);
  design->layers = {RenderLayer{5, PixmapType_TrCExpanded}, RenderLayer{1, PixmapType_L08Expanded}};
  _ModelPosition models[] = {{0xFFFF, 0xFFFF}, {0, 1}, {0, 5}};
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 3, models), S_OK);
  // Bound twice on purpose: a sequence that was appended to instead of replaced would hold four
  // models.
  ASSERT_EQ(pipeline->SetPattern(design.Get(), -1, 3, models), S_OK);
  ASSERT_EQ(pipeline->GetModelSequence(&n, &seq), S_OK);
  ASSERT_EQ(n, 2);
  // The order is that of the layers, 5 then 1, not that of the positions passed in; the 0xFFFF
  // pair yields no entry.
  EXPECT_EQ(seq[0].inNrOfBytesPerPixel, 4);
  EXPECT_EQ(seq[0].usModelPosition, 5);
  EXPECT_EQ(seq[1].inNrOfBytesPerPixel, 1);
  // The sequence is allocated for the caller, who must free it with the COM task allocator.
  CoTaskMemFree(seq);
}

}  // namespace
