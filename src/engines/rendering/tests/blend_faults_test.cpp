// What the blend stage does where a record list, a buffer table or a graph is not what it
// claims: it refuses a tile it would read out of bounds, and never walks outside the screens.
#include "blend_fixture.h"

namespace veyra::test::blend {
namespace {

bool resultUntouched(const TileBufferStore& store, const SceneSetup& setup) {
  const auto* p = static_cast<const std::uint8_t*>(store.result());
  return std::all_of(p, p + std::size_t(setup.tileWidth) * setup.tileHeight * 4,
                     [](std::uint8_t b) { return b == 0xA5; });
}

// A buffer the walk needs that is missing, of the wrong pixel size or too small, and alpha
// indices beyond the table: error 7 and nothing written.
TEST_F(BlendTest, ABufferTheTileNeedsThatIsNotThereIsError7AndNothingIsWritten) {
  struct Case {
    const char* name;
    void (*spoil)(BlendTest&, SceneSetup&);
  };
  const Case cases[] = {
      {"screen buffer missing", [](BlendTest& t, SceneSetup& s) { t.store->allocate(s.pictures + 1, 1, 0, 0, 0); }},
      {"screen buffer of another pixel size",
       [](BlendTest& t, SceneSetup& s) {
         const int i = s.pictures + 1;
         t.store->allocate(i, t.store->slot(i).pixelBytes == 1 ? 2 : 1, s.tileWidth, s.tileHeight, 0);
       }},
      {"screen buffer too small",
       [](BlendTest& t, SceneSetup& s) {
         const int i = s.pictures + 1;
         t.store->allocate(i, t.store->slot(i).pixelBytes, s.tileWidth, s.tileHeight - 1, 0);
       }},
      {"alpha mask missing",
       [](BlendTest& t, SceneSetup&) {
         t.store->allocate(static_cast<int>(t.design->records.size()) - 1, 1, 0, 0, 0);
       }},
      {"quick mask without its margins",
       [](BlendTest& t, SceneSetup& s) {
         const int q = t.design->screen + t.design->picture + t.design->mask - 1;
         t.store->allocate(q, 1, s.tileWidth, s.tileHeight, 0);
       }},
  };
  for (const Case& c : cases) {
    SceneSetup setup;
    setup.seed = 900;
    setup.quickMask = true;
    setup.flats = false;
    setup.bits = 0;
    setup.alphaMasks = 1;
    SCOPED_TRACE(c.name);
    build(setup);
    // Every screen through the one alpha mask, so that it is needed.
    c.spoil(*this, setup);
    EXPECT_EQ(render(setup), E_FAIL);
    EXPECT_EQ(stageError(stage.Get()), 7);
    EXPECT_TRUE(resultUntouched(*store, setup));
  }
}

TEST_F(BlendTest, AlphaIndicesBeyondTheTableAndTooFewBuffersAreRefused) {
  SceneSetup setup;
  setup.seed = 901;
  setup.alphaMasks = 0;
  build(setup);
  for (short index : {short(-1), short(0), short(design->records.size()), short(890)}) {
    design->records[static_cast<std::size_t>(setup.pictures + 1)].e.shAlphaMask = index;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
    const HRESULT hr = render(setup);
    if (index == -1) {
      EXPECT_EQ(hr, S_OK);
    } else {
      // The ground has no buffer, and the others lie beyond the records.
      EXPECT_EQ(hr, E_FAIL) << index;
      EXPECT_EQ(stageError(stage.Get()), 7);
    }
  }
  design->records[static_cast<std::size_t>(setup.pictures + 1)].e.shAlphaMask = -1;
  ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  std::memset(store->result(), 0xA5, std::size_t(setup.tileWidth) * setup.tileHeight * 4);
  EXPECT_EQ(stage->Render(store->table(), static_cast<int>(design->records.size()) - 1, store->result(), 0, 0, setup.w,
                          setup.h, setup.tileWidth, setup.tileHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0, 1.0, 0),
            E_FAIL);
  EXPECT_TRUE(resultUntouched(*store, setup));
}

// A group's size is the run of records of its screen, whatever the records' repeat says:
// a count too large would walk into the pictures, one too small would draw members alone.
TEST_F(BlendTest, GroupsAreTheRunsOfOneScreenWhateverTheRepeatCountSays) {
  for (unsigned short repeat : {0, 2, 7, 0xFFFE}) {
    SceneSetup setup;
    setup.seed = 902;
    setup.maxGroup = 3;
    setup.screens = 6;
    setup.flats = false;
    build(setup);
    for (auto& r : design->records)
      if (r.e.ePixmapType == PixmapType_L08Expanded && r.e.usScreenNr != 0) r.e.usRepeat = repeat;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
    describe(setup);
    SCOPED_TRACE(testing::Message() << "repeat " << repeat);
    ASSERT_EQ(render(setup), S_OK);
    expectOracle(setup);
  }
}

// Graphs shorter or longer than the table, with values above 12 bits: each table is built
// at its reader's size, the last value repeated and every value clamped.
TEST_F(BlendTest, DotSizeTablesOfAnyGraphLengthAreClampedToTheirReader) {
  for (int length : {1, 7, 256, 300, 4096, 5000})
    for (unsigned short top : {4095, 65535}) {
      SceneSetup setup;
      setup.seed = 903 + unsigned(length);
      setup.mode = DisplayMode_Dotsize;
      setup.bits = 0;
      setup.graphLength = length;
      setup.graphTop = top;
      SCOPED_TRACE(testing::Message() << "length " << length << " top " << top);
      build(setup);
      ASSERT_EQ(render(setup), S_OK);
      expectOracle(setup);
    }
}

// Blend opacity in tenths above 10 and an alternative opacity above 255 are clamped.
TEST_F(BlendTest, OpacitiesOutOfRangeAreClamped) {
  SceneSetup setup;
  setup.seed = 904;
  setup.blendOpacity = 14;
  setup.pictures = 2;
  build(setup);
  ASSERT_EQ(render(setup), S_OK);
  expectOracle(setup);  // the oracle takes 10 tenths: screens shown, pictures over them hidden

  design->alternativeOpacity = 300;
  _ModelPosition models[2] = {};
  models[1].usPackageNr = 0;
  models[1].usModelPosition = 0;
  ASSERT_EQ(stage->SetPattern(design.Get(), 0, 2, models), S_OK);
  std::mt19937 rng(7);
  fillBuffers(setup, rng);
  describe(setup);
  scene.blendActive = true, scene.blendOpacity = 255, scene.pictureFactor = 0;
  ASSERT_EQ(render(setup), S_OK);
  expectOracle(setup);
}

}  // namespace
}  // namespace veyra::test::blend
