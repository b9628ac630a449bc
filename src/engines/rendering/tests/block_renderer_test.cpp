// The block renderer: its fixed chain and how it copes with stages that are not installed,
// the annotation stage it follows, and what its renders hand the pipeline.
#include <algorithm>

#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/vector_renderer.h"
#include "framework/veyra_exception.h"
#include "testsupport/error_record.h"

namespace block_renderer_test {

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

using Chain = std::vector<_ERenderType>;

// Rebuilds the chain by asking the pipeline, for each position, which type it has there. With
// Start and Blend installed, position 0 answers to Start, position 1 to Blend, and position 2 to
// none, which ends the search. A type above RenderType_GDI would not be recognised and would end
// the list early.
Chain chainOf(IRenderPipeline* p) {
  Chain chain;
  for (int i = 0;; ++i) {
    bool found = false;
    for (int t = 0; t <= RenderType_GDI && !found; ++t) {
      int at = -1;
      // A search from position i may find the type further on, so success alone is not enough: the
      // index has to be i itself.
      found = SUCCEEDED(p->GetIndexOfRenderer(static_cast<_ERenderType>(t), i, &at)) && at == i;
      if (found) chain.push_back(static_cast<_ERenderType>(t));
    }
    if (!found) return chain;
  }
}

// The render design with an annotation status and, on request, no raw data.
class BlockDesign : public RenderDesign {
 public:
  // 7 x 5 pixels with a drop of 2: the numbers that the last test here expects to see in the
  // stages.
  BlockDesign() : RenderDesign(7, 5, 2, DropKind_Side) {}
  // Both switches are read when the renderer asks, so a test can change them after the design has
  // been bound.
  char annotations = 0;
  bool withoutRawData = false;
  HRESULT GetAnnotationStatus(char* s) override {
    *s = annotations;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** r) override {
    if (!withoutRawData) return RenderDesign::GetRawData(r);
    *r = nullptr;
    // Success with a null pointer: a caller has to look at the pointer and not just at the result.
    return S_OK;
  }
};

// The blend stage is a probe here: the real one needs a whole design (its pixels are
// checked with the overview of a saved design).
class BlockRenderer : public RenderTest {
 protected:
  void SetUp() override {
    blend.type = RenderType_Blend;
    RenderTest::SetUp();
  }
  // The fixture lets go of the renderer before it ends the design that the renderer may be bound
  // to, and the base fixture is taken down last.
  void TearDown() override {
    renderer = nullptr;
    block->end();
    RenderTest::TearDown();
  }
  // The failed EXPECT does not stop the test, so the result can be null; a caller that goes on to
  // use it should check it first.
  ComPtr<IBlockRenderer> create() {
    ComPtr<IBlockRenderer> r;
    EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf()), S_OK);
    return r;
  }
  Chain chain() {
    ComPtr<IRenderPipeline> p;
    EXPECT_EQ(renderer->GetRenderPipeline(p.ReleaseAndGetAddressOf()), S_OK);
    return p ? chainOf(p.Get()) : Chain{};
  }
  StageRecord blend;
  // Declared after the record it refers to, because members are built in this order and destroyed
  // in reverse. The template number keeps the probe classes apart: 3 here, 0 to 2 in the derived
  // fixture.
  ScopedStageClass<ProbeStage, 3> blendClass{CLSID_BlendRenderer, blend};
  ComPtr<BlockDesign> block = makeComObject<BlockDesign>();
  ComPtr<IBlockRenderer> renderer;
};

// The stages of other components, in place for a test.
class BlockRendererWithAllStages : public BlockRenderer {
 protected:
  // The probes are registered as members, before SetUp runs, and their types are set here. The
  // renderer comes last because its chain is put together when it is created.
  void SetUp() override {
    vector.type = RenderType_EditVector;
    texture.type = RenderType_Texture;
    annotation.type = RenderType_Annotation;
    BlockRenderer::SetUp();
    renderer = create();
  }
  StageRecord vector, texture, annotation;
  ScopedStageClass<ProbeStage, 0> vectorClass{CLSID_VectorRenderer, vector};
  ScopedStageClass<ProbeStage, 1> textureClass{CLSID_TextureRenderer, texture};
  ScopedStageClass<ProbeStage, 2> annotationClass{CLSID_AnnotationRenderer, annotation};
};

TEST_F(BlockRendererWithAllStages, ANewOneHasTheFixedChainForNormalUse) {
  EXPECT_EQ(chain(), (Chain{RenderType_Start, RenderType_EditVector, RenderType_Blend, RenderType_Texture}));
  ComPtr<IRenderPipeline> p;
  ASSERT_EQ(renderer->GetRenderPipeline(p.ReleaseAndGetAddressOf()), S_OK);
  // Starts from a different use, so that reading Normal below shows that GetUse really wrote its
  // result.
  _ERenderUse use = RenderUse_Overview;
  EXPECT_EQ(p->GetUse(&use), S_OK);
  EXPECT_EQ(use, RenderUse_Normal);
  EXPECT_EQ(renderer->GetRenderPipeline(nullptr), S_OK);
}

TEST_F(BlockRendererWithAllStages, FlatteningLeavesStartAndVectorAndASecondTimeIs4560) {
  ASSERT_EQ(renderer->RemoveUnusedRendererForFlattenVectorObjs(), S_OK);
  EXPECT_EQ(chain(), (Chain{RenderType_Start, RenderType_EditVector}));
  // The stages to remove are already gone, so the second call fails with error 4560 and must leave
  // the remaining two in place.
  EXPECT_EQ(renderer->RemoveUnusedRendererForFlattenVectorObjs(), E_FAIL);
  EXPECT_EQ(lastError(renderer.Get()), 4560);
  EXPECT_EQ(chain(), (Chain{RenderType_Start, RenderType_EditVector}));
}

TEST_F(BlockRendererWithAllStages, TheAnnotationStageFollowsTheDesignOnlyForTheUsesThatShowThem) {
  ASSERT_EQ(renderer->SetPattern(block.Get(), -1, 0, nullptr), S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();
  std::uint32_t pixels[4] = {};
  // Set after SetPattern on purpose: the render itself has to pick up the new status without
  // another binding.
  block->annotations = 1;
  ASSERT_EQ(renderer->RenderBlockToBuffer(0, 0, pixels, RenderBufferType_RGB, 2, 2, 2, 2, 1, 1, RenderUse_Printing),
            S_OK);
  const Chain annotated{RenderType_Start, RenderType_EditVector, RenderType_Blend, RenderType_Texture,
                        RenderType_Annotation};
  EXPECT_EQ(chain(), annotated);
  // The overview's use leaves the stage as it is, whatever the design says.
  block->annotations = 0;
  // The status is 0 by now, yet the chain keeps its five stages, because this use does not bring
  // it in line with the design.
  ASSERT_EQ(renderer->RenderBlockToBuffer(0, 0, pixels, RenderBufferType_RGB, 2, 2, 2, 2, 1, 1, RenderUse_Overview),
            S_OK);
  EXPECT_EQ(chain(), annotated);
  ASSERT_EQ(renderer->RenderBlockToBuffer(0, 0, pixels, RenderBufferType_RGB, 2, 2, 2, 2, 1, 1, RenderUse_Preview),
            S_OK);
  // Preview does follow the design, so the status of 0 that the overview passed over now removes
  // the annotation stage.
  EXPECT_EQ(chain().size(), 4u);
  ComPtr<IRenderPipeline> p;
  renderer->GetRenderPipeline(p.ReleaseAndGetAddressOf());
  _ERenderUse use = RenderUse_Normal;
  p->GetUse(&use);
  EXPECT_EQ(use, RenderUse_Preview);
}

TEST_F(BlockRenderer, StagesThatAreNotInstalledAreLeftOutAndFlatteningGoesByType) {
  // The design document's vector stage is not linked here.
  renderer = create();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(chain(), (Chain{RenderType_Start, RenderType_Blend, RenderType_Texture}));
  ASSERT_EQ(renderer->RemoveUnusedRendererForFlattenVectorObjs(), S_OK);
  // With the vector stage absent, cutting the chain after its second entry would have kept Blend.
  // Removal by type leaves Start alone.
  EXPECT_EQ(chain(), (Chain{RenderType_Start}));
}

TEST_F(BlockRenderer, ACreationThatFailsGivesItsCause) {
  // The real registration is kept so that it can be put back; the check that follows guards the
  // dereference at the restore.
  const auto previous = veyra::ClassTable::instance().find(CLSID_StartRenderer);
  ASSERT_TRUE(previous);
  veyra::ClassTable::instance().registerClass(
      {CLSID_StartRenderer,
       QStringLiteral("Test.Start.1"),
       {},
       {},
       [](REFIID, void**) -> HRESULT { throw CVeyraException(4321, VEYRA_SOURCE_FILE, __LINE__); },
       {}});
  IBlockRenderer* raw = nullptr;
  const HRESULT hr = createInstance<IBlockRenderer>(CLSID_BlockRenderer, &raw);
  // Restored before the first check, so that later tests in the same process can create a start
  // stage again whatever this one finds.
  veyra::ClassTable::instance().registerClass(*previous);
  // The exception from the stage's factory has to come out as its own failure and not be passed
  // off as a lack of memory.
  EXPECT_NE(hr, E_OUTOFMEMORY);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(raw, nullptr);
  int number = 0;
  try {
    // MakeException turns the result and the recorded error back into an exception. Its number
    // shows that 4321 survived the way through the nested creation.
    MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  } catch (const CVeyraException& e) {
    number = e.errNumber();
  }
  EXPECT_EQ(number, 4321);
}

TEST_F(BlockRenderer, WithoutADesignOrItsRawDataTheBufferStaysUntouched) {
  renderer = create();
  // Twelve pixels for the 4 x 3 block, filled with a value that makes any write show up.
  std::vector<std::uint32_t> pixels(12, 0xABCDEF01u);
  const auto untouched = [&] {
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t v) { return v == 0xABCDEF01u; });
  };
  // Having no design is not an error: S_FALSE is a success code, so a caller testing with
  // SUCCEEDED has to know that nothing was drawn.
  EXPECT_EQ(
      renderer->RenderBlockToBuffer(0, 0, pixels.data(), RenderBufferType_RGB, 4, 3, 4, 3, 1, 1, RenderUse_Normal),
      S_FALSE);
  EXPECT_TRUE(untouched());
  // A design that loses its raw data after the binding is 0 x 0 pixels.
  ASSERT_EQ(renderer->SetPattern(block.Get(), -1, 0, nullptr), S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();
  block->withoutRawData = true;
  EXPECT_EQ(
      renderer->RenderBlockToBuffer(0, 0, pixels.data(), RenderBufferType_RGB, 4, 3, 4, 3, 1, 1, RenderUse_Normal),
      E_INVALIDARG);
  EXPECT_TRUE(untouched());
}

// The block renderer hands the pipeline the design's size and drop: every tile of a block
// wider than the repeat, from a start beyond it, reaches the stages with them.
TEST_F(BlockRenderer, TheStagesGetTheDesignsSizeAndDropWithEveryTile) {
  renderer = create();
  ASSERT_EQ(renderer->SetPattern(block.Get(), -1, 0, nullptr), S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();
  // At zoom 2.5 the 7 x 5 design covers 17.5 x 12.5 pixels, so a block of 26 x 19 spans more than
  // one repeat in both directions.
  std::vector<std::uint32_t> pixels(26 * 19);
  ASSERT_EQ(renderer->RenderBlockToBuffer(3, 9, pixels.data(), RenderBufferType_RGB, 26, 19, 23, 17, 2.5, 2.5,
                                          RenderUse_Preview),
            S_OK)
      << veyra::test::errorText(renderer.Get()).toStdString();
  // Without this check the loop below would pass on an empty list, that is, when no tile had
  // reached the blend stage.
  ASSERT_FALSE(blend.renders.empty());
  for (const RenderCall& c : blend.renders) {
    EXPECT_EQ(c.fileWidth, 7);
    EXPECT_EQ(c.fileHeight, 5);
    EXPECT_EQ(c.fileDrop, 2u);
    EXPECT_EQ(c.zoomX, 2.5);
  }
}

}  // namespace

}  // namespace block_renderer_test
