// What the blend stage does where a record list, a buffer table or a graph is not what it
// claims: it refuses a tile it would read out of bounds, and never walks outside the screens.
#include "blend_fixture.h"

namespace veyra::test::blend {
namespace {

bool resultUntouched(const TileBufferStore& store, const SceneSpec& spec) {
  const auto* p = static_cast<const std::uint8_t*>(store.result());
  return std::all_of(p, p + std::size_t(spec.tileWidth) * spec.tileHeight * 4,
                     [](std::uint8_t b) { return b == 0xA5; });
}

// A buffer the walk needs that is missing, of the wrong pixel size or too small, and alpha
// indices beyond the table: error 7 and nothing written.
TEST_F(BlendTest, ABufferTheTileNeedsThatIsNotThereIsError7AndNothingIsWritten) {
  struct Case {
    const char* name;
    void (*spoil)(BlendTest&, SceneSpec&);
  };
  const Case cases[] = {
      {"screen buffer missing", [](BlendTest& t, SceneSpec& s) { t.store->allocate(s.pictures + 1, 1, 0, 0, 0); }},
      {"screen buffer of another pixel size",
       [](BlendTest& t, SceneSpec& s) {
         const int i = s.pictures + 1;
         t.store->allocate(i, t.store->slot(i).pixelBytes == 1 ? 2 : 1, s.tileWidth, s.tileHeight, 0);
       }},
      {"screen buffer too small",
       [](BlendTest& t, SceneSpec& s) {
         const int i = s.pictures + 1;
         t.store->allocate(i, t.store->slot(i).pixelBytes, s.tileWidth, s.tileHeight - 1, 0);
       }},
      {"alpha mask missing",
       [](BlendTest& t, SceneSpec&) { t.store->allocate(static_cast<int>(t.design->records.size()) - 1, 1, 0, 0, 0); }},
      {"quick mask without its margins",
       [](BlendTest& t, SceneSpec& s) {
         const int q = t.design->screen + t.design->picture + t.design->mask - 1;
         t.store->allocate(q, 1, s.tileWidth, s.tileHeight, 0);
       }},
  };
  for (const Case& c : cases) {
    SceneSpec spec;
    spec.seed = 900;
    spec.quickMask = true;
    spec.flats = false;
    spec.bits = 0;
    spec.alphaMasks = 1;
    SCOPED_TRACE(c.name);
    build(spec);
    // Every screen through the one alpha mask, so that it is needed.
    c.spoil(*this, spec);
    EXPECT_EQ(render(spec), E_FAIL);
    EXPECT_EQ(stageError(stage.Get()), 7);
    EXPECT_TRUE(resultUntouched(*store, spec));
  }
}

TEST_F(BlendTest, AlphaIndicesBeyondTheTableAndTooFewBuffersAreRefused) {
  SceneSpec spec;
  spec.seed = 901;
  spec.alphaMasks = 0;
  build(spec);
  for (short index : {short(-1), short(0), short(design->records.size()), short(890)}) {
    design->records[static_cast<std::size_t>(spec.pictures + 1)].e.shAlphaMask = index;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
    const HRESULT hr = render(spec);
    if (index == -1) {
      EXPECT_EQ(hr, S_OK);
    } else {
      // The ground has no buffer, and the others lie beyond the records.
      EXPECT_EQ(hr, E_FAIL) << index;
      EXPECT_EQ(stageError(stage.Get()), 7);
    }
  }
  design->records[static_cast<std::size_t>(spec.pictures + 1)].e.shAlphaMask = -1;
  ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  std::memset(store->result(), 0xA5, std::size_t(spec.tileWidth) * spec.tileHeight * 4);
  EXPECT_EQ(stage->Render(store->table(), static_cast<int>(design->records.size()) - 1, store->result(), 0, 0, spec.w,
                          spec.h, spec.tileWidth, spec.tileHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0, 1.0, 0),
            E_FAIL);
  EXPECT_TRUE(resultUntouched(*store, spec));
}

// A group's size is the run of records of its screen, whatever the records' repeat says:
// a count too large would walk into the pictures, one too small would draw members alone.
TEST_F(BlendTest, GroupsAreTheRunsOfOneScreenWhateverTheRepeatCountSays) {
  for (unsigned short repeat : {0, 2, 7, 0xFFFE}) {
    SceneSpec spec;
    spec.seed = 902;
    spec.maxGroup = 3;
    spec.screens = 6;
    spec.flats = false;
    build(spec);
    for (auto& r : design->records)
      if (r.e.ePixmapType == PixmapType_L08Expanded && r.e.usScreenNr != 0) r.e.usRepeat = repeat;
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
    describe(spec);
    SCOPED_TRACE(testing::Message() << "repeat " << repeat);
    ASSERT_EQ(render(spec), S_OK);
    expectOracle(spec);
  }
}

// Graphs shorter or longer than the table, with values above 12 bits: each table is built
// at its reader's size, the last value repeated and every value clamped.
TEST_F(BlendTest, DotSizeTablesOfAnyGraphLengthAreClampedToTheirReader) {
  for (int length : {1, 7, 256, 300, 4096, 5000})
    for (unsigned short top : {4095, 65535}) {
      SceneSpec spec;
      spec.seed = 903 + unsigned(length);
      spec.mode = DisplayMode_Dotsize;
      spec.bits = 0;
      spec.graphLength = length;
      spec.graphTop = top;
      SCOPED_TRACE(testing::Message() << "length " << length << " top " << top);
      build(spec);
      ASSERT_EQ(render(spec), S_OK);
      expectOracle(spec);
    }
}

// Blend opacity in tenths above 10 and an alternative opacity above 255 are clamped.
TEST_F(BlendTest, OpacitiesOutOfRangeAreClamped) {
  SceneSpec spec;
  spec.seed = 904;
  spec.blendOpacity = 14;
  spec.pictures = 2;
  build(spec);
  ASSERT_EQ(render(spec), S_OK);
  expectOracle(spec);  // the oracle takes 10 tenths: screens shown, pictures over them hidden

  design->alternativeOpacity = 300;
  _ModelPosition models[2] = {};
  models[1].usPackageNr = 0;
  models[1].usModelPosition = 0;
  ASSERT_EQ(stage->SetPattern(design.Get(), 0, 2, models), S_OK);
  std::mt19937 rng(7);
  fillBuffers(spec, rng);
  describe(spec);
  scene.blendActive = true, scene.blendOpacity = 255, scene.pictureFactor = 0;
  ASSERT_EQ(render(spec), S_OK);
  expectOracle(spec);
}

}  // namespace
}  // namespace veyra::test::blend
