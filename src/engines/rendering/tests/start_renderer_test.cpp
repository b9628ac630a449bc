// The start stage: what it fetches into which buffer, what it refuses, and its view to
// design positions.
#include <cstring>

#include <QScopeGuard>

#include "engines/rendering/tests/render_fixture.h"
#include "framework/interfaces/renderer.h"

using namespace veyra::test;
using namespace veyra::test::rendering;

namespace {

// The start stage is run mostly by itself, on a buffer store the test fills by hand, so that each
// buffer can be made to fit or not fit the design's records. A test binds the repeater and the
// design, allocates the result and entry buffers, then renders one tile and reads the buffers
// back. One test puts the stage into a pipeline instead, to let the two disagree about the
// colorway. The last one needs no buffers and checks only the mapping of view positions.
class StartStage : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(createInstance<IStartRenderer>(CLSID_StartRenderer, stage.ReleaseAndGetAddressOf()), S_OK);
  }
  // The stage must let go of the design before the base class ends it. It is null if SetUp could
  // not create it.
  void TearDown() override {
    if (stage) stage->ReleaseAll();
    stage = nullptr;
    RenderTest::TearDown();
  }
  void bind() {
    ASSERT_EQ(stage->SetRepeater(design->repeater.Get()), S_OK);
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  // A tile of 7 x 5 pixels in 16 x 16 buffers.
  HRESULT render(int entries) {
    // The entry count includes the ground, so a design of one layer needs 2. Rows are packed at
    // the tile's width: pixel (x, y) is at y * 7 + x, although the buffer has room for 16 x 16.
    return stage->Render(store.table(), entries, store.result(), 0, 0, 7, 5, 7, 5, 0, 0, 7, 5, 0, 0, 7, 5, 0, 1, 1, 0);
  }
  ComPtr<IStartRenderer> stage;
  TileBufferStore store;
};

TEST_F(StartStage, WithoutRepeaterOrRecordsTheTileIsEmpty) {
  store.allocate(-1, 4, 16, 16, 0);
  // Filled with ones so that a cleared pixel can be told from an untouched one; the first pixel
  // after the tile's 35 must keep them.
  std::memset(store.result(), 0xFF, 16 * 16 * 4);
  // Bound without SetRepeater, which is why bind() is not used here.
  ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  ASSERT_EQ(render(2), S_OK);
  const auto* result = static_cast<const std::uint32_t*>(store.result());
  for (int i = 0; i < 7 * 5; ++i) EXPECT_EQ(result[i], 0u);
  EXPECT_EQ(result[7 * 5], 0xFFFFFFFFu);
}

TEST_F(StartStage, EachModelLandsInTheBufferOfItsRecordAndFlatScreensAreNeverFetched) {
  design->layers = {RenderLayer{5, PixmapType_TrCExpanded}, RenderLayer{0xFFFE, PixmapType_L08Expanded},
                    RenderLayer{1, PixmapType_L08Expanded}};
  bind();
  store.allocate(-1, 4, 16, 16, 0);
  store.allocate(1, 4, 16, 16, 0);
  store.allocate(3, 1, 16, 16, 0);  // entry 2 has no buffer and needs none
  ASSERT_EQ(render(4), S_OK) << lastError(stage.Get());
  const auto* picture = static_cast<const std::uint32_t*>(store.table()[1]);
  const auto* mask = static_cast<const unsigned char*>(store.table()[3]);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // Model position 5 is fetched as pixel type 6, and position 1 as type 2: the type is the
      // position plus one.
      EXPECT_EQ(picture[y * 7 + x], defaultTileValue(6, x, y));
      EXPECT_EQ(mask[y * 7 + x], defaultTileValue(2, x, y));
    }
}

TEST_F(StartStage, ATileWhoseBuffersDoNotMatchItsRecordsIsError7AndWritesNothing) {
  bind();  // one 32-bit picture
  store.allocate(-1, 4, 16, 16, 0);
  struct Case {
    int entries, pixelBytes, side;
  } cases[] = {{3, 4, 16}, {2, 1, 16}, {2, 4, 5}};  // count, pixel size, capacity
  for (const Case& c : cases) {
    store.allocate(1, c.pixelBytes, c.side, c.side, 0);
    EXPECT_EQ(render(c.entries), E_FAIL);
    EXPECT_EQ(lastError(stage.Get()), 7);
    const auto* bytes = static_cast<const unsigned char*>(store.table()[1]);
    // The buffer starts out zeroed, so a byte other than 0 anywhere in it would mean that
    // something was written before the refusal.
    for (int i = 0; i < c.side * c.side * c.pixelBytes; ++i) ASSERT_EQ(bytes[i], 0) << i;
  }
  EXPECT_EQ(stage->Render(nullptr, 2, store.result(), 0, 0, 7, 5, 7, 5, 0, 0, 7, 5, 0, 0, 7, 5, 0, 1, 1, 0), E_FAIL);
}

// A stage added later binds the current colorway while the pipeline serves colorway 3.
TEST_F(StartStage, AStageBoundToAnotherColorwayThanThePipelineRefusesItsTiles) {
  StageRecord probe;
  ScopedStageClass<ProbeStage> texture{CLSID_TextureRenderer, probe};
  // The pipeline lets go of the probe stage while the record it writes to is still there.
  const auto stages = qScopeGuard([this] { pipeline->RemoveAllRendererFromPipeline(); });
  // This colorway has as many entries as the current one but 1 byte a pixel instead of 4, so only
  // the pixel size gives the mismatch away.
  design->otherColorway = {RenderLayer{1, PixmapType_L08Expanded}};
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Texture, 0), S_OK);
  ASSERT_EQ(pipeline->SetPattern(design.Get(), 3, 0, nullptr), S_OK);
  // The order matters: added after SetPattern, the stage is bound to the current colorway, while
  // the buffers were made for colorway 3.
  ASSERT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 1), S_OK);
  std::uint32_t out[7 * 5] = {};
  EXPECT_EQ(pipeline->RenderBlockToBufferFP(0, 0, out, RenderBufferType_RGB, 7, 5, 7, 5, 7, 5, 0, 1, 1), E_FAIL);
  EXPECT_EQ(lastError(pipeline.Get()), 7);
  // The probe stands before the start stage, so it has run and kept the buffer pointers by the
  // time the tile is refused.
  ASSERT_EQ(probe.renders.size(), 1u);
  const auto* mask = static_cast<const unsigned char*>(probe.renders[0].buffers[1]);
  // 288 is the tile's 256 and the border's 32, at one byte a pixel.
  for (int i = 0; i < 288 * 288; ++i) ASSERT_EQ(mask[i], 0) << i;
}

TEST_F(StartStage, AResolutionOfZeroIsRefusedBeforeTheBackgroundStructureIsScaled) {
  design->addBackground(7, 5, 0);
  design->renderHeader->bkgShown = 1;
  design->raw->resolution = 0;
  bind();
  store.allocate(-1, 4, 16, 16, 0);
  store.allocate(0, 1, 16, 16, 0);
  store.allocate(1, 4, 16, 16, 0);
  // The code differs from the E_FAIL of mismatched buffers, so the refusal is known to come from
  // the resolution.
  EXPECT_EQ(render(2), E_INVALIDARG);
}

TEST_F(StartStage, ViewPositionsBecomeDesignPositionsInsideTheRepeat) {
  struct Case {
    _EDropKind kind;
    int drop;
    int x, y;
    double zoom;
    int fx, fy, wrappedX, wrappedY;
  } cases[] = {
      // Without drop the caller's repeat serves as a side drop of its drop.
      {DropKind_None, 0, 9, 2, 1, 9, 2, 2, 2},
      {DropKind_None, 0, 20, 17, 2, 10, 8, 3, 3},
      // A side drop of 2 design pixels: the second repeat column starts 2 rows further down.
      {DropKind_Side, 2, 9, 2, 1, 9, 2, 2, 0},
  };
  for (const Case& c : cases) {
    // The stage drops the old design before that is ended, and is bound afresh to the new one.
    stage->ReleaseAll();
    design->end();
    design = makeComObject<RenderDesign>(7, 5, c.drop, c.kind);
    bind();
    int x = c.x, y = c.y, wx = 0, wy = 0;
    ASSERT_EQ(stage->TransformEx(&x, &y, &wx, &wy, 0, 0, 100, 100, 7, 5, static_cast<unsigned>(c.drop), c.zoom, c.zoom),
              S_OK);
    // TransformEx gives both positions: view (20, 17) at zoom 2 is design (10, 8), which wraps in
    // a 7 x 5 repeat to (3, 3). With the side drop, x = 9 lies in column 1, so y = 2 becomes 2 - 2
    // = 0.
    EXPECT_EQ((std::vector<int>{x, y, wx, wy}), (std::vector<int>{c.fx, c.fy, c.wrappedX, c.wrappedY})) << c.kind;
    // TransformEx has overwritten x and y, so the view position is set again. Transform then
    // returns the wrapped position in their place.
    x = c.x, y = c.y;
    ASSERT_EQ(stage->Transform(&x, &y, 0, 0, 100, 100, 7, 5, static_cast<unsigned>(c.drop), c.zoom, c.zoom, 1), S_OK);
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{c.wrappedX, c.wrappedY}));
  }
  int x = 1, y = 1;
  // A zoom of zero has no design position and is refused.
  EXPECT_EQ(stage->Transform(&x, &y, 0, 0, 100, 100, 7, 5, 0, 0.0, 1, 1), E_INVALIDARG);
}

}  // namespace
