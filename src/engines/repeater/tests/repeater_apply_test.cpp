// Painting through the repeater: every mode of the blend family, tone transfer and colour
// change on every pixel type and drop kind against the per-pixel oracle, strokes with edit
// protection and the quick mask, and the arguments an apply must refuse before it paints.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "engines/repeater/tests/apply_oracle.h"
#include "engines/repeater/tests/netpbm_tile.h"
#include "engines/repeater/tests/repeater_fixture.h"
#include "testsupport/shell_pipeline.h"

namespace repeater_apply_test {

using namespace veyra::test;
using namespace veyra::test::repeater;

namespace {

// The tile is small on purpose: the 9-pixel-high dab in kPlaces is taller than its 6 rows, so
// where the tile repeats one dab column meets some rows twice.
constexpr int kW = 7, kH = 6;

// The drop is in pixels and goes unchanged to both the design and the oracle's Plane, so the two
// agree on the mapping.
struct PlaneCase {
  const char* name;
  double drop;
  _EDropKind kind;
};
// Tests pick rows by number: 0 is the plain repeat, 1 the fractional side drop, 3 the head drop.
// Keep the order, or those tests silently run on another mapping.
constexpr PlaneCase kPlanes[] = {{"side drop 0", 0, DropKind_Side},
                                 {"side drop 2.5", 2.5, DropKind_Side},
                                 {"side drop 4", 4, DropKind_Side},
                                 {"head drop 3", 3, DropKind_Head},
                                 {"no drop", 0, DropKind_None}};

// One design with its repeater, and the scene through which the oracle sees that same design.
// Members are built in the order they are declared, so design must stay ahead of scene, whose
// initializer dereferences it.
struct World {
  ComPtr<PaintDesign> design;
  ComPtr<IRepeater> repeater;
  paint::Scene scene;

  explicit World(const PlaneCase& p)
      : design(makeComObject<PaintDesign>(kW, kH, p.drop, p.kind)), scene{*design, Plane{kW, kH, p.drop, p.kind}} {
    // A constructor cannot use ASSERT, which returns a value-less result from the function, so a
    // failed creation is recorded here and the test runs on.
    EXPECT_EQ(createRepeater(design.Get(), p.kind, repeater), S_OK);
  }
  Tiles tiles() { return tilesOf(*design, kW, kH); }
  // Applies the dab and expects the oracle's tiles and record; every line given back.
  void expectPainted(Dab dab, const std::string& what) {
    // The starting tiles have to be copied before the apply. The oracle paints on this copy; taken
    // afterwards, it would already hold the dab and be painted twice.
    Tiles want = tiles();
    // The oracle gets its own Dab because it may change the record, as the apply may. Since dab is
    // passed by value, neither change reaches the caller, who can reuse the same Dab for the next
    // call. A test that wants to see the changed record calls applyDab itself.
    Dab mine = dab;
    expectedApply(scene, want, mine);
    // ASSERT leaves this function, not the test: a refused dab is reported and the caller's loop
    // goes on with the next one.
    ASSERT_EQ(applyDab(repeater.Get(), dab), S_OK) << what << ": error " << lastError(repeater.Get());
    const Tiles got = tiles();
    for (int m = 0; m < kModels; ++m) {
      // The loan counts are checked on all models, not just the target, because a tone source, a
      // quick mask or a protection model can take part in the same call.
      EXPECT_EQ(design->nr(m)->lent.load(), 0) << what << " model " << m;
      EXPECT_EQ(design->nr(m)->lentTwice.load(), 0) << what << " model " << m;
      // Tiles are stored column by column: pixel (2, 3) is element 2 * 6 + 3 = 15. The comparison
      // covers all models, so paint that lands in a model other than the intended one shows up
      // too.
      for (std::int64_t x = 0; x < kW; ++x)
        for (std::int64_t y = 0; y < kH; ++y)
          if (got.v[std::size_t(m)][std::size_t(x * kH + y)] != want.v[std::size_t(m)][std::size_t(x * kH + y)]) {
            ADD_FAILURE() << what << ": model " << m << " pixel (" << x << ", " << y << ") is "
                          << got.v[std::size_t(m)][std::size_t(x * kH + y)] << ", the oracle "
                          << want.v[std::size_t(m)][std::size_t(x * kH + y)];
            // One differing pixel is enough: a wrong mode would otherwise report hundreds of them
            // for one cause.
            return;
          }
    }
    // The alpha the apply leaves in the record must be the one the oracle left in its copy, since
    // a mode can change it; a two-shade blend turns 200 into 255.
    EXPECT_EQ(dab.para.alpha, mine.para.alpha) << what << ": the record after the call";
  }
};

// Brush buffers of bufW columns of bufH elements: masks with empty and full bytes, or
// pixels of the target's size for Blend and 2Level.
std::vector<unsigned char> brushOf(int bufW, int bufH, int elementBytes, unsigned salt) {
  // The bytes depend on nothing but position and salt, so a failing case can be repeated, while
  // two dabs with different salts get different brushes.
  std::vector<unsigned char> b(std::size_t(bufW * bufH * elementBytes));
  for (std::size_t k = 0; k < b.size(); ++k) {
    const unsigned h = paintHash(std::int64_t(k), 17, salt);
    // The low three bits choose and bits 8 to 15 give the value, so the choice does not skew the
    // value. About one byte in eight is forced to 0 and one in eight to 255, the ends where
    // rounding and early exits matter; plain random bytes would seldom hit them.
    b[k] = (h & 7) == 0 ? 0 : (h & 7) == 1 ? 255 : static_cast<unsigned char>(h >> 8);
  }
  // In little-endian order the odd byte is the high one. Cutting it to four bits keeps a pixel
  // within 0 to 4095: the bytes FF FF become FF 0F, which is 4095.
  if (elementBytes == 2)
    for (std::size_t k = 1; k < b.size(); k += 2) b[k] &= 0x0F;  // 12-bit pixels
  return b;
}

// The values fit the pixel size (3000 is below the 12-bit limit of 4095) and are not zero, because
// zero asks for erasing and has its own test. The colour has four different bytes, so swapped
// channels cannot go unnoticed.
unsigned valueFor(int model) {
  const int bytes = paint::bytesOfModel(model);
  return bytes == 1 ? 180u : bytes == 2 ? 3000u : 0x80C04020u;
}

// Dabs on the tile's corners, across its bottom edge, and taller than the tile from far
// left, with a brush ring shorter than the dab.
struct Place {
  int fileX, fileY, width, height;
};
// On the 7 x 6 tile the first dab covers columns -2 to 2 and rows -3 to 1, around the origin. The
// second reaches rows 4 to 7, past the last row 5. The third starts at -15, which is column 6 two
// tiles and more to the left, so its three columns also cross a seam: 6, 0, 1. The last straddles
// the far corner.
constexpr Place kPlaces[] = {{-2, -3, 5, 5}, {3, kH - 2, 4, 4}, {-15, 2, 3, 9}, {kW - 1, kH - 1, 2, 2}};

// Builds a dab that is valid for the given model and mode; tests then change single fields of it.
// The brush is made here from the model and mode passed in, so changing d.model or d.mode later
// leaves a buffer of the old element size.
Dab dabAt(const Place& pl, int model, _EBufferApplyMode mode, unsigned salt) {
  Dab d;
  d.model = model;
  d.mode = mode;
  d.fileX = pl.fileX;
  d.fileY = pl.fileY;
  d.width = pl.width;
  d.height = pl.height;
  // The buffer has a spare column on either side of the dab, so an apply that ignores bufX reads
  // other bytes. Its rows form a ring of 5 starting at row 3: a dab 5 high takes rows 3, 4, 0, 1,
  // 2, and the one 9 high goes round almost twice.
  d.bufW = pl.width + 2;
  d.bufH = 5;
  d.bufX = 1;
  d.bufY = 3;
  const bool pixels = mode == BufferApplyMode_Blend || mode == BufferApplyMode_2Level;
  d.buffer = brushOf(d.bufW, d.bufH, pixels ? paint::bytesOfModel(model) : 1, salt);
  d.para.alpha = 200;
  d.para.value = valueFor(model);
  // The parameters change meaning with the mode. For TransferTone param1 is the move flag, param2
  // the source model and param3 the use of the background; for ChangeColor they are the second
  // model, the lightness and the contrast. Tests of those modes overwrite what they need, and a
  // param3 left alone stays 1.
  d.para.param1 = 1;
  d.para.param3 = 1;
  return d;
}

constexpr _EBufferApplyMode kBlendFamily[] = {
    BufferApplyMode_Blend,  BufferApplyMode_BlendDensity, BufferApplyMode_BlendDensityFlat,
    BufferApplyMode_Darker, BufferApplyMode_Lighter,      BufferApplyMode_2Level,
    BufferApplyMode_Rubber, BufferApplyMode_AlphaRubber,  BufferApplyMode_RubberInverted,
    BufferApplyMode_None};
constexpr int kTargets[] = {kL08c, kL08, kL12c, kL12, kTrcC, kTrc, kTwoShade};

TEST(RepeaterApplyOracle, TheBlendFamilyOnEveryPixelTypeAndDrop) {
  for (const PlaneCase& p : kPlanes)
    for (_EBufferApplyMode mode : kBlendFamily)
      for (int model : kTargets) {
        // Each combination gets a fresh design, but its four dabs go onto the same one, so later
        // dabs mix with paint already laid. That makes 5 * 10 * 7 = 350 designs and 1400 dabs.
        World w(p);
        unsigned salt = 1;
        for (const Place& pl : kPlaces) {
          Dab d = dabAt(pl, model, mode, salt++);
          w.expectPainted(d, std::string(p.name) + " mode " + std::to_string(mode) + " model " + std::to_string(model) +
                                 " at " + std::to_string(pl.fileX) + "," + std::to_string(pl.fileY));
        }
      }
}

TEST(RepeaterApplyOracle, AScreenPaintedWithValueZeroIsErasedFlat) {
  World w(kPlanes[1]);
  // The three modes follow one another on one design with the same brush, so the second and third
  // erase where the first has already been.
  for (_EBufferApplyMode mode : {BufferApplyMode_BlendDensity, BufferApplyMode_Lighter, BufferApplyMode_Rubber}) {
    Dab d = dabAt(kPlaces[0], kL08, mode, 3);
    d.para.value = 0;
    w.expectPainted(d, "value 0, mode " + std::to_string(mode));
  }
  // Two shades: the blends become flat at full opacity, which the caller's record shows.
  Dab d = dabAt(kPlaces[0], kTwoShade, BufferApplyMode_Darker, 4);
  // Called directly, because expectPainted works on a copy of the Dab and the change of alpha from
  // 200 to 255 would be lost.
  ASSERT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(d.para.alpha, 255);
  // Taken after the Darker dab, so the comparison at the end concerns just the three modes that
  // follow.
  const Tiles before = w.tiles();
  for (_EBufferApplyMode mode : {BufferApplyMode_Smudge, BufferApplyMode_Sharpen, BufferApplyMode_Sponge}) {
    Dab f = dabAt(kPlaces[0], kTwoShade, mode, 5);
    EXPECT_EQ(applyDab(w.repeater.Get(), f), S_OK) << "mode " << mode << " paints nothing on two shades";
  }
  EXPECT_EQ(w.tiles(), before);
}

// One row per pair of pixel sizes and kind of transfer; move, source and useBackground become
// param1, param2 and param3 of the record.
struct ToneCase {
  const char* name;
  int target, source;
  int move, useBackground;
};
// Pairs with a 12-bit target are absent because the repeater answers them with E_NOTIMPL, which
// would fail expectPainted; a stroke test covers that answer. The last row still has to return
// S_OK, with the oracle leaving the tiles as they were.
constexpr ToneCase kTones[] = {
    {"8 from 8, copy", kL08, kL08c, 0, 0},
    {"8 from 8, copy with background", kL08, kL08c, 0, 1},
    {"8 from 8, move", kL08c, kL08, 1, 0},
    {"8 from 8, move with background", kL08, kL08c, 1, 1},
    {"two shades from 8, copy", kTwoShade, kL08, 0, 1},
    {"two shades from 8, move", kTwoShade, kL08, 1, 0},
    {"8 from two shades, move", kL08, kTwoShade, 1, 0},
    {"8 from colour", kL08, kTrc, 0, 0},
    {"two shades from colour", kTwoShade, kTrcC, 0, 0},
    {"colour from 8, copy", kTrc, kL08, 0, 0},
    {"colour from 8, move", kTrcC, kL08c, 1, 0},
    {"colour from colour paints nothing", kTrc, kTrcC, 1, 0},
};

TEST(RepeaterApplyOracle, TransferToneCopiesAndMovesEveryPairOfPixelSizes) {
  for (const PlaneCase& p : kPlanes)
    for (const ToneCase& t : kTones)
      for (auto it : {BufferApplyIteration_First, BufferApplyIteration_Single}) {
        World w(p);
        unsigned salt = 11;
        for (const Place& pl : kPlaces) {
          Dab d = dabAt(pl, t.target, BufferApplyMode_TransferTone, salt++);
          d.iteration = it;
          d.para.param1 = t.move;
          d.para.param2 = t.source;
          d.para.param3 = t.useBackground;
          w.expectPainted(d, std::string(p.name) + ", " + t.name + (it == BufferApplyIteration_First ? ", first" : ""));
        }
      }
}

TEST(RepeaterApplyOracle, ChangeColorFollowsTheShadingOfItsModel) {
  struct Light {
    int lightness, contrast;
  };
  for (const PlaneCase& p : kPlanes)
    for (const Light l : {Light{0, 0}, Light{100, 0}, Light{200, 0}, Light{40, 60}, Light{-30, 150}})
      for (int target : {kTrc, kTrcC}) {
        World w(p);
        Dab d = dabAt(kPlaces[0], target, BufferApplyMode_ChangeColor, 21);
        // The second model is the other colour model, because the apply refuses the target itself
        // and grey models with error 6.
        d.para.param1 = target == kTrc ? kTrcC : kTrc;
        d.para.param2 = l.lightness;
        d.para.param3 = l.contrast;
        w.expectPainted(d, std::string(p.name) + " lightness " + std::to_string(l.lightness));
      }
  // On grey targets the change of colour paints nothing.
  World w(kPlanes[0]);
  const Tiles before = w.tiles();
  // A grey target is not an error, unlike a grey second model: the call succeeds and leaves the
  // tiles alone.
  Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_ChangeColor, 22);
  d.para.param1 = kTrc;
  EXPECT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(w.tiles(), before);
}

TEST(RepeaterApplyOracle, ChangeColorAtLightnessZeroPaintsThePlainColour) {
  World w(kPlanes[0]);
  Dab d = dabAt(Place{0, 0, 1, 1}, kTrc, BufferApplyMode_ChangeColor, 1);
  // A full brush at full opacity leaves nothing of the old pixel in the mix, so the result can be
  // compared exactly instead of through the oracle.
  d.buffer.assign(d.buffer.size(), 255);
  d.para.alpha = 255;
  d.para.param1 = kTrcC;
  d.para.param2 = 0;
  d.para.param3 = 0;
  // Read before painting, because the top byte has to survive. With the value 0x80C04020 the pixel
  // becomes C04020 under its old top byte; the 0x80 of the value is not painted.
  const unsigned alpha = w.design->nr(kTrc)->at(0, 0) & 0xFF000000u;
  ASSERT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(w.design->nr(kTrc)->at(0, 0), alpha | (d.para.value & 0x00FFFFFFu));
  // 200 x 1.275 falls just short of 255 in doubles: the first lightness that gives white is 201.
  d.para.param2 = 201;
  // Painted over the first result, which does not matter with full cover. 201 x 1.275 is 256.275,
  // past 255, so all three channels end at white whatever the value.
  ASSERT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(w.design->nr(kTrc)->at(0, 0), alpha | 0x00FFFFFFu);
}

TEST(RepeaterApplyOracle, TheQuickMaskFiltersColumnsAndAttenuatesTheBrush) {
  for (const PlaneCase& p : kPlanes)
    for (_EBufferApplyMode mode :
         {BufferApplyMode_Blend, BufferApplyMode_BlendDensity, BufferApplyMode_2Level, BufferApplyMode_TransferTone})
      for (int model : {kL08, kL12c, kTrc}) {
        World w(p);
        unsigned salt = 31;
        for (const Place& pl : kPlaces) {
          Dab d = dabAt(pl, model, mode, salt++);
          d.para.useQuickMask = 1;
          d.para.quickMaskFirstColumn = 2;
          d.para.quickMaskLastColumn = 5;
          d.para.param1 = 0;
          // The tone source must differ from the target, or the call is refused: kL08 takes from
          // kL08c, the colour model from kL08. Both also apply to modes that do not look at
          // param2.
          d.para.param2 = model == kTrc ? kL08 : kL08c;
          // A tone transfer into 12 bits answers E_NOTIMPL, so it cannot go through expectPainted.
          // The salt has already moved on, which changes nothing, as the whole row is skipped.
          if (mode == BufferApplyMode_TransferTone && model == kL12c) continue;
          w.expectPainted(
              d, std::string(p.name) + " quick mask, mode " + std::to_string(mode) + " model " + std::to_string(model));
        }
      }
}

TEST(RepeaterApplyOracle, AQuickMaskThatIsThePaintedModelIsOff) {
  World w(kPlanes[0]);
  // Makes the painted model its own quick mask. The apply must then drop the mask instead of
  // reading from the lines it is painting.
  w.design->paint->quickMask = kL08;
  Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_BlendDensity, 41);
  d.para.useQuickMask = 1;
  d.para.quickMaskFirstColumn = 100;  // would keep every column out
  d.para.quickMaskLastColumn = 100;
  w.expectPainted(d, "quick mask on the painted model");
  // Compares with a fresh design, which starts with the same pixels. Without this check, a
  // repeater and an oracle that both applied the column range would agree on an untouched tile and
  // the test would pass.
  EXPECT_NE(w.tiles().v[kL08], tilesOf(*makeComObject<PaintDesign>(kW, kH, 0, DropKind_Side), kW, kH).v[kL08]);
}

// Edit protection over a stroke: classified in the First call, kept through Middle and Last.
struct ProtectCase {
  const char* name;
  // These go to shows[0] and to the design's overlay flag; the screens' own show flags are the
  // same in all cases, so the cases differ by table, overlay, UI state and record count.
  char background, overlay;
  std::vector<char> table2;  // screen 2 (model kL08)
  std::vector<char> table5;  // screen 5 (the two-shade model)
  std::vector<char> ui;
  // Model records are counted from the start, so kStates + 1 is the smallest count that still
  // includes the state model; models after it then have no record to read.
  unsigned short properties = kModels;  // records the package gives of its models
};

TEST(RepeaterApplyProtection, StrokesKeepProtectedPixelsThroughEveryMode) {
  std::vector<char> some(256, 0);
  // Protects 0, 3, 6 and so on up to 255, so protected and free pixels lie mixed within a dab. The
  // painted value 180 is a multiple of 3 and thus protected as well, which tells a class kept from
  // the First call apart from one worked out again on painted pixels.
  for (int v = 0; v < 256; v += 3) some[std::size_t(v)] = 1;
  std::vector<char> allUi(kModels, 1), someUi(kModels, 0);
  someUi[kL08c] = someUi[kTwoShade] = 1;
  // Empty tables, tables of two entries and a UI list shorter than the models are deliberate: a
  // lookup has to stop at the length it is given instead of assuming 256 entries or kModels
  // states.
  const ProtectCase cases[] = {
      {"tables, overlay", 0, 1, some, {0, 1}, allUi},
      {"a 2-entry table alone", 0, 1, {}, {0, 1}, allUi},
      {"background protected", 1, 1, some, {}, someUi},
      {"background, no overlay", 1, 0, {}, {}, someUi},
      {"no overlay, table of the target", 0, 0, some, {1, 0}, allUi},
      {"UI states shorter than the models", 1, 1, some, {0, 1}, {1, 1}},
      {"properties up to the state model only", 0, 1, some, {0, 1}, allUi, kStates + 1},
  };
  const _EBufferApplyMode modes[] = {BufferApplyMode_BlendDensity, BufferApplyMode_Blend,
                                     BufferApplyMode_Rubber,       BufferApplyMode_2Level,
                                     BufferApplyMode_TransferTone, BufferApplyMode_Lighter};
  for (const PlaneCase& p : {kPlanes[1], kPlanes[3]})
    for (const ProtectCase& pc : cases)
      for (_EBufferApplyMode mode : modes)
        for (int model : {kL08, kL12c, kTwoShade}) {
          // The design lives through the whole stroke, since the states written by the First call
          // must still be there for Middle and Last.
          World w(p);
          PaintScreens& s = *w.design->screens;
          s.anything = 1;
          s.shows[0] = pc.background;
          s.shows[2] = s.shows[5] = s.shows[1] = 1;
          s.tables[2] = pc.table2;
          s.tables[5] = pc.table5;
          // Values 3, 4 and 6 are protected; a value of 7 or more lies past the seven entries.
          s.tables[1] = {0, 0, 0, 1, 1, 0, 1};  // a short table: values past it are free
          w.design->overlay = pc.overlay;
          w.design->uiStates = pc.ui;
          w.design->paint->propertyCount = pc.properties;
          if (mode == BufferApplyMode_TransferTone && model == kL12c) continue;
          const _EBufferApplyIteration stroke[] = {BufferApplyIteration_First, BufferApplyIteration_Middle,
                                                   BufferApplyIteration_Last};
          unsigned salt = 51;
          for (_EBufferApplyIteration it : stroke) {
            // Salts 51, 52 and 53 choose places 1, 0 and 1. The Last call thus comes back to where
            // the First one painted, and pixels changed since then must still be treated by the
            // class they had at the start.
            Dab d = dabAt(kPlaces[salt % 2], model, mode, salt);
            ++salt;
            d.iteration = it;
            // Names the model that holds the state of the pixels between the calls. It must be a
            // temporary one with lines as long as the target's; the error test lists what is
            // refused.
            d.para.protectionModel = kStates;
            d.para.param1 = 1;  // a move for TransferTone
            d.para.param2 = model == kL08 ? kL08c : kL08;
            w.expectPainted(d, std::string(p.name) + ", " + pc.name + ", mode " + std::to_string(mode) + " model " +
                                   std::to_string(model) + " call " + std::to_string(it));
          }
        }
}

TEST(RepeaterApplyProtection, AProtectedPixelKeepsItsValue) {
  World w(kPlanes[0]);
  PaintScreens& s = *w.design->screens;
  s.anything = 1;
  s.shows[2] = 1;
  std::vector<char> table(256, 0);
  const unsigned v = w.design->nr(kL08)->at(1, 1);
  // Protects the single value found at (1, 1), the middle of the 3 x 3 dab.
  table[v] = 1;
  s.tables[2] = table;
  Dab d = dabAt(Place{0, 0, 3, 3}, kL08, BufferApplyMode_BlendDensityFlat, 1);
  d.buffer.assign(d.buffer.size(), 255);
  // The painted value has to differ from the protected one, or the pixel would read v whether it
  // was protected or not: 7 is used, and 9 when v happens to be 7.
  d.para.value = v == 7 ? 9 : 7;
  d.para.protectionModel = kStates;
  ASSERT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(w.design->nr(kL08)->at(1, 1), v);
  EXPECT_EQ(w.design->nr(kStates)->at(1, 1), 2u) << "the state stays for the stroke";
  // Pixel (0, 0) may carry the protected value by chance and then keeps it too, so either v or the
  // painted value is accepted here.
  EXPECT_EQ(w.design->nr(kL08)->at(0, 0) == v ? v : d.para.value, w.design->nr(kL08)->at(0, 0));
}

TEST(RepeaterApplyStroke, AToneMoveErasesItsSourceOnlyInTheLastCall) {
  World w(kPlanes[1]);
  const Tiles start = w.tiles();
  Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_TransferTone, 61);
  d.para.param1 = 1;
  d.para.param2 = kL08c;
  // PreUndo comes first, on untouched tiles, so any paint from it shows directly against the
  // start.
  d.iteration = BufferApplyIteration_PreUndo;
  EXPECT_EQ(applyDab(w.repeater.Get(), d), S_OK);
  EXPECT_EQ(w.tiles(), start) << "PreUndo paints nothing";
  for (auto it : {BufferApplyIteration_First, BufferApplyIteration_Middle}) {
    d.iteration = it;
    w.expectPainted(d, "copying call");
    // Checked against the start itself and not just the oracle: the source has to stay whole until
    // the last call, because the calls before it still copy from it.
    EXPECT_EQ(w.tiles().v[kL08c], start.v[kL08c]);
  }
  d.iteration = BufferApplyIteration_Last;
  w.expectPainted(d, "last call");
  // The counterpart of the check above: without it, a repeater and an oracle that both forgot to
  // erase would agree.
  EXPECT_NE(w.tiles().v[kL08c], start.v[kL08c]);
}

TEST(RepeaterApplyStroke, AVirtualModelAnswersWithoutPaintingEvenWithoutABuffer) {
  World w(kPlanes[0]);
  const Tiles before = w.tiles();
  _BufferApplyPara para;
  // The same null buffer on an ordinary model is refused with error 7. S_OK here means the virtual
  // model is recognised before the buffer is looked at.
  EXPECT_EQ(w.repeater->ApplyBlockFromBuffer(nullptr, 4, 4, 0, 0, 0, kVirtual, 0, 0, 4, 4, BufferMode_VertLines_OrgLB,
                                             BufferApplyMode_BlendDensity, &para, BufferApplyIteration_Single),
            S_OK);
  EXPECT_EQ(w.tiles(), before);
}

TEST(RepeaterApplyStroke, WorkNotBuiltAnswersNotImplementedAndTouchesNothing) {
  World w(kPlanes[0]);
  const Tiles before = w.tiles();
  Dab tone = dabAt(kPlaces[0], kL12, BufferApplyMode_TransferTone, 73);
  // A valid source, so the answer concerns the 12-bit target and not a bad second model, which
  // would give E_FAIL with error 6.
  tone.para.param2 = kL08;
  EXPECT_EQ(applyDab(w.repeater.Get(), tone), E_NOTIMPL) << "tone into 12 bits";
  Dab lines = dabAt(kPlaces[0], kL08, BufferApplyMode_BlendDensity, 74);
  std::vector<ComPtr<ILineData>> brush;
  std::vector<ILineData*> array;
  // brush owns the lines and array holds bare pointers to them, so brush has to outlive the call.
  // Growth of the vector moves the owners, not the lines, and the pointers stay good.
  for (int c = 0; c < lines.bufW; ++c) array.push_back(brush.emplace_back(newLine(1)).Get());
  // The same mode on the same model paints when it comes from a buffer, so E_NOTIMPL is about the
  // brush given as lines.
  EXPECT_EQ(w.repeater->ApplyBlockFromLines(array.data(), lines.bufW, lines.bufH, 0, 0, 0, kL08, 0, 0, 2, 2,
                                            BufferMode_VertLines_OrgLB, BufferApplyMode_BlendDensity, &lines.para,
                                            BufferApplyIteration_Single),
            E_NOTIMPL);
  EXPECT_EQ(w.tiles(), before);
}

TEST(RepeaterApplyStroke, ALastCallReleasesOnlyALargeScratch) {
  // The release leaves the calls working: the scratch is the repeater's, not a block's.
  World w(kPlanes[0]);
  Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_BlendDensity, 81);
  // lastCall ends an operation and is separate from the iteration. The dab that carries it must
  // still paint in full, and the next one, of the same size, must find its working memory again.
  d.para.lastCall = 1;
  w.expectPainted(d, "last call of an operation");
  d.para.lastCall = 0;
  w.expectPainted(d, "the next operation");
}

// Arguments the loop cannot trust, and second models that would make the call wait for
// itself: refused with their numbers before any pixel changes.
TEST(RepeaterApplyErrors, RefusedBeforeAnythingIsTouched) {
  struct Fault {
    const char* name;
    int error;
    // A plain function pointer is enough because the lambdas capture nothing. Each one spoils a
    // dab that is otherwise valid, so the error number belongs to that change.
    void (*change)(Dab&, PaintDesign&);
  };
  // In these rows 8 goes with a value out of range, 6 with an unfit second model, 7 with a missing
  // buffer and 4245 with lines of unequal length. In the first row the dab is 5 wide and the
  // buffer 7, so bufX becomes 3 and the dab would need column 7, one past the last.
  const Fault faults[] = {
      {"columns past the buffer", 8, [](Dab& d, PaintDesign&) { d.bufX = d.bufW - d.width + 1; }},
      {"start row past the ring", 8, [](Dab& d, PaintDesign&) { d.bufY = d.bufH; }},
      {"negative start row", 8, [](Dab& d, PaintDesign&) { d.bufY = -1; }},
      {"empty buffer", 8, [](Dab& d, PaintDesign&) { d.bufH = 0; }},
      {"no columns", 8, [](Dab& d, PaintDesign&) { d.width = 0; }},
      {"negative height", 8, [](Dab& d, PaintDesign&) { d.height = -3; }},
      {"mode outside its values", 8, [](Dab& d, PaintDesign&) { d.mode = static_cast<_EBufferApplyMode>(20); }},
      {"iteration outside its values", 8,
       [](Dab& d, PaintDesign&) { d.iteration = static_cast<_EBufferApplyIteration>(5); }},
      {"protection model is the target", 6, [](Dab& d, PaintDesign&) { d.para.protectionModel = d.model; }},
      {"protection model not temporary", 6, [](Dab& d, PaintDesign&) { d.para.protectionModel = kL08c; }},
      {"protection model missing", 6, [](Dab& d, PaintDesign&) { d.para.protectionModel = 99; }},
      {"protection model of 12 bits", 6,
       [](Dab& d, PaintDesign& p) {
         d.para.protectionModel = kQuick;
         // Puts a model built as a 12-bit one in the place of kQuick, so the pixel size is what
         // makes it unfit to hold states.
         p.paint->models[kQuick] = makeComObject<PaintModel>(kL12, kW, kH);
       }},
      {"protection lines of another length", 4245,
       [](Dab& d, PaintDesign& p) {
         d.para.protectionModel = kStates;
         // The state model keeps its number and width but has lines of 7 pixels instead of 6, so
         // indexing it by the target's rows would not match.
         p.paint->models[kStates] = makeComObject<PaintModel>(kStates, kW, kH + 1);
       }},
      {"quick mask is the protection model", 6,
       [](Dab& d, PaintDesign& p) {
         d.para.protectionModel = kStates;
         d.para.useQuickMask = 1;
         p.paint->quickMask = kStates;
       }},
      {"tone source is the target", 6,
       [](Dab& d, PaintDesign&) {
         d.mode = BufferApplyMode_TransferTone;
         d.para.param2 = d.model;
       }},
      {"tone source is the protection model", 6,
       [](Dab& d, PaintDesign&) {
         d.mode = BufferApplyMode_TransferTone;
         d.para.param2 = kStates;
         d.para.protectionModel = kStates;
       }},
      {"change-colour model is the target", 6,
       [](Dab& d, PaintDesign&) {
         d.mode = BufferApplyMode_ChangeColor;
         d.model = kTrc;
         d.para.param1 = kTrc;
       }},
      {"change-colour model not a colour", 6,
       [](Dab& d, PaintDesign&) {
         d.mode = BufferApplyMode_ChangeColor;
         d.model = kTrc;
         d.para.param1 = kL08;
       }},
      {"no buffer", 7, [](Dab& d, PaintDesign&) { d.buffer.clear(); }},
  };
  for (const Fault& f : faults) {
    // A new design for every fault, because some of the changes replace models or the quick mask.
    World w(kPlanes[1]);
    // Turns edit protection on, so the rows with an unfit protection model describe a call that
    // would really use it.
    w.design->screens->anything = 1;
    w.design->screens->shows[2] = 1;
    Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_BlendDensity, 91);
    f.change(d, *w.design);
    // Has to follow the change: a replaced model brings its own pixels, which would otherwise
    // count as touched.
    const Tiles before = w.tiles();
    EXPECT_EQ(applyDab(w.repeater.Get(), d), E_FAIL) << f.name;
    EXPECT_EQ(lastError(w.repeater.Get()), f.error) << f.name;
    EXPECT_EQ(w.tiles(), before) << f.name;
    // A refusal must not leave a line on loan either, on any model, since second models may be
    // opened while they are checked.
    for (int m = 0; m < kModels; ++m) {
      EXPECT_EQ(w.design->nr(m)->lent.load(), 0) << f.name << " model " << m;
      EXPECT_EQ(w.design->nr(m)->lentTwice.load(), 0) << f.name << " model " << m;
    }
  }
  World w(kPlanes[0]);
  Dab d = dabAt(kPlaces[0], kL08, BufferApplyMode_BlendDensity, 92);
  // Everything but the record is valid here. The call is written out because applyDab passes the
  // Dab's own record and so cannot give a null one.
  EXPECT_EQ(w.repeater->ApplyBlockFromBuffer(d.buffer.data(), d.bufW, d.bufH, 0, 0, 0, kL08, 0, 0, 2, 2,
                                             BufferMode_VertLines_OrgLB, BufferApplyMode_BlendDensity, nullptr,
                                             BufferApplyIteration_Single),
            E_FAIL);
  EXPECT_EQ(lastError(w.repeater.Get()), 7) << "no record";
}

// netpbm's compositing of a full-ink plane over the tile through the brush as alpha is what a
// BlendDensity dab at full opacity paints, to a level: a block across the tile's corner.
// Densities mix as they are stored (pamcomp -linear: no gamma between).
TEST(RepeaterApplyNetpbm, ABlendDensityDabIsPamcompOfAFullPlaneOverTheTile) {
  constexpr int kTileW = 7, kTileH = 5, kDabW = 5, kDabH = 4;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The fixed seeds make both pictures the same on every run of the same netpbm; tile and mask use
  // different seeds so that they do not resemble each other.
  const QByteArray tileBytes = runPipeline(QString("pgmnoise -randomseed=7 %1 %2").arg(kTileW).arg(kTileH));
  const std::vector<unsigned char> tile = pgmPixels(tileBytes, kTileW, kTileH);
  ASSERT_EQ(tile.size(), std::size_t(kTileW * kTileH));
  const QByteArray maskBytes = runPipeline(QString("pgmnoise -randomseed=8 %1 %2").arg(kDabW).arg(kDabH));
  const std::vector<unsigned char> mask = pgmPixels(maskBytes, kDabW, kDabH);
  ASSERT_EQ(mask.size(), std::size_t(kDabW * kDabH));
  for (const auto& [name, bytes] : {std::pair{"tile.pgm", tileBytes}, std::pair{"mask.pgm", maskBytes}}) {
    // The file is closed when f goes out of scope at the end of each round, so the bytes are on
    // disk before the shell reads them.
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The dab is painted at (-2, -2), which in a 7 x 5 tile is the same place as (5, 3). From there
  // it covers columns 5 to 9 and rows 3 to 6, so two tiles each way, 14 x 10, are enough to cut it
  // from.
  const int left = kTileW - 2, top = kTileH - 2;
  const std::vector<unsigned char> want =
      pgmPixels(runPipeline(QString("pnmtile %1 %2 '%3' | pamcut -left %4 -top %5 -width %6 -height %7 > '%8'; "
                                    "pgmmake 1 %6 %7 | pamcomp -linear -alpha='%9' - '%8'")
                                .arg(2 * kTileW)
                                .arg(2 * kTileH)
                                .arg(dir.filePath("tile.pgm"))
                                .arg(left)
                                .arg(top)
                                .arg(kDabW)
                                .arg(kDabH)
                                .arg(dir.filePath("under.pgm"))
                                .arg(dir.filePath("mask.pgm"))),
                kDabW, kDabH);
  ASSERT_EQ(want.size(), std::size_t(kDabW * kDabH)) << "netpbm gave no picture";

  for (int type : {1, 2}) {
    // No drop, because pnmtile repeats the tile in straight rows and columns.
    auto design = makeComObject<PaintDesign>(kTileW, kTileH, 0, DropKind_Side);
    PaintModel* model = design->nr(modelOfType(type));
    layTile(model, tile, kTileW, kTileH, type == 1);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    // The brush in columns, as the apply reads it.
    std::vector<unsigned char> brush(std::size_t(kDabW * kDabH));
    // The mask comes row by row and the apply wants it column by column: column 3, row 2 moves
    // from element 2 * 5 + 3 = 13 to 3 * 4 + 2 = 14.
    for (int c = 0; c < kDabW; ++c)
      for (int y = 0; y < kDabH; ++y) brush[std::size_t(c * kDabH + y)] = mask[std::size_t(y * kDabW + c)];
    _BufferApplyPara para;
    // 255 matches the full plane made by pgmmake. Alpha is left as the record starts out, and the
    // comparison holds only with that at full opacity.
    para.value = 255;
    const HRESULT hr = r->ApplyBlockFromBuffer(brush.data(), kDabW, kDabH, 0, 0, 0, unsigned(type - 1), -2, -2, kDabW,
                                               kDabH, BufferMode_VertLines_OrgLB, BufferApplyMode_BlendDensity, &para,
                                               BufferApplyIteration_Single);
    ASSERT_EQ(hr, S_OK) << "error " << lastError(r.Get());
    for (int c = 0; c < kDabW; ++c)
      for (int y = 0; y < kDabH; ++y) {
        // Read at the same negative coordinates the dab was painted at. Both sides are made int
        // first, since the difference can be negative; one level is allowed for the two programs'
        // rounding.
        const int got = int(model->at(c - 2, y - 2));
        const int expected = want[std::size_t(y * kDabW + c)];
        EXPECT_LE(std::abs(got - expected), 1) << "type " << type << " column " << c << " row " << y;
      }
  }
}

}  // namespace

}  // namespace repeater_apply_test
