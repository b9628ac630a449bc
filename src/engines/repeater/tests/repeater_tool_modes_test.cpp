// The tool modes of the apply against a per-pixel oracle of their definitions: Sharpen and
// Smudge filter the block the stroke's PreUndo saved, Sponge pulls toward mid-grey, Clone
// blends from an offset (restricted by the alpha mask), BackToSaved toward the saved state,
// Emboss and EffectDraw through a texture design of another resolution, Finger drags the
// block; on every pixel type and drop kind, and the calls the modes must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "engines/repeater/tests/apply_oracle.h"
#include "engines/repeater/tests/netpbm_tile.h"
#include "engines/repeater/tests/repeater_fixture.h"
#include "testsupport/shell_pipeline.h"

using namespace veyra::test;
using namespace veyra::test::repeater;

// Named: the unity build puts this file beside the other apply tests.
namespace tool_modes_test {

// Paints small dabs through the repeater and compares every pixel of every model with a separate
// calculation. A test builds a world from a plane case, fills in a dab and passes a rule that
// gives the new pixel from the old one and the brush byte; the shared check applies both and
// compares. Modes that work from a saved block need a PreUndo call first, at the same place and
// size, and keep reading that block through the later iterations. Other tests cover refused calls,
// textures, painting from two threads and a comparison with the netpbm tools.
constexpr int kW = 9, kH = 8;

struct PlaneCase {
  const char* name;
  double drop;
  _EDropKind kind;
};
// Several tests pick planes from this table by index, so its order is part of their meaning: 0 and
// 1 are side drops, 2 the head drop and 3 the plane without repeats.
constexpr PlaneCase kPlanes[] = {{"side drop 0", 0, DropKind_Side},
                                 {"side drop 2.5", 2.5, DropKind_Side},
                                 {"head drop 3", 3, DropKind_Head},
                                 {"no drop", 0, DropKind_None}};

int bytesOf(int model) { return paint::bytesOfModel(model); }
int channelOf(unsigned v, int bytes, int ch) { return bytes == 4 ? paint::byteOf(v, ch) : int(v); }
// For one- and two-byte pixels the channel is the whole value. For four bytes one byte is swapped:
// 0x80AABBCC with channel 1 set to 0x10 becomes 0x80AA10CC.
unsigned withChannel(unsigned v, int bytes, int ch, int c) {
  if (bytes != 4) return unsigned(c);
  return (v & ~(0xFFu << (8 * ch))) | (unsigned(c) << (8 * ch));
}
// Four-byte pixels are worked on in three channels, so the top byte passes through the filters
// unchanged.
int channelsOf(int bytes) { return bytes == 4 ? 3 : 1; }
int highOf(int bytes) { return bytes == 2 ? 4095 : 255; }
// The limits are tested before the conversion, so a double too large for an int is never
// converted. Values between them lose their fraction: 12.9 becomes 12.
int truncClamp(double v, int high) { return v <= 0 ? 0 : v >= high ? high : int(v); }

// The pixels of a plane rectangle of a model as the repeater reads them: column-major.
struct PlaneBlock {
  std::int64_t x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<unsigned> v;
  // Takes plane coordinates, not offsets into the block, and checks no bounds: whoever reads a
  // block must include the margin the filter will reach into. With x0 -3, y0 -2 and h 6, at(-2,
  // -1) is element 7.
  unsigned at(std::int64_t x, std::int64_t y) const { return v[std::size_t((x - x0) * h + (y - y0))]; }
};

struct ToolWorld {
  ComPtr<PaintDesign> design;
  ComPtr<IRepeater> repeater;
  Plane plane;

  explicit ToolWorld(const PlaneCase& p)
      : design(makeComObject<PaintDesign>(kW, kH, p.drop, p.kind)), plane{kW, kH, p.drop, p.kind} {
    EXPECT_EQ(createRepeater(design.Get(), p.kind, repeater), S_OK);
  }
  Tiles tiles() { return tilesOf(*design, kW, kH); }
  // Reads through the repeater itself at zoom 1, so drops, wraps and the values outside a tile
  // that doesn't repeat are the ones the painting modes get. Vertical lines from the bottom match
  // the column-major order of PlaneBlock.
  PlaneBlock read(int model, std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h) {
    const int bytes = bytesOf(model);
    std::vector<unsigned char> buf(std::size_t(w * h * bytes));
    EXPECT_EQ(repeater->CopyBlockToBuffer(0, unsigned(model), int(x0), int(y0), buf.data(), int(w), int(h), 0, 0,
                                          int(w), int(h), 1, 1, BufferMode_VertLines_OrgLB),
              S_OK);
    PlaneBlock b{x0, y0, w, h, std::vector<unsigned>(std::size_t(w * h))};
    for (std::size_t k = 0; k < b.v.size(); ++k) {
      unsigned v = 0;
      std::memcpy(&v, buf.data() + k * std::size_t(bytes), std::size_t(bytes));
      b.v[k] = v;
    }
    return b;
  }
  HRESULT apply(Dab& d) { return applyDab(repeater.Get(), d); }
};

// Repeatable noise for a given salt. About one byte in eight is 0 and one in eight is 255, so the
// untouched pixel and the full brush turn up in nearly every dab.
std::vector<unsigned char> brushOf(int bufW, int bufH, unsigned salt) {
  std::vector<unsigned char> b(std::size_t(bufW * bufH));
  for (std::size_t k = 0; k < b.size(); ++k) {
    const unsigned h = paintHash(std::int64_t(k), 29, salt);
    b[k] = (h & 7) == 0 ? 0 : (h & 7) == 1 ? 255 : static_cast<unsigned char>(h >> 8);
  }
  return b;
}

Dab toolDab(int model, _EBufferApplyMode mode, int x0, int y0, unsigned salt) {
  Dab d;
  d.model = model;
  d.mode = mode;
  d.fileX = x0;
  d.fileY = y0;
  d.width = 4;
  d.height = 4;
  d.bufW = 6;
  // Rows 2, 3, 4 and 0 of the layout are used, while columns 1 to 4 stay inside its six. That is
  // why the checks in this namespace take the modulo of the row and not of the column.
  d.bufH = 5;  // the dab wraps at the ring's end
  d.bufX = 1;
  d.bufY = 2;
  d.buffer = brushOf(d.bufW, d.bufH, salt);
  d.para.alpha = 190;
  d.para.value = 77;  // a screen painted with value 0 would be erased flat
  return d;
}

// Each block pixel of the dab: its tile pixel, its brush byte; the new value from the old.
using PixelRule = std::function<unsigned(int i, int j, unsigned v, int a)>;
void expectEach(ToolWorld& w, Dab& dab, const PixelRule& rule, const std::string& what) {
  // The expected state starts as a copy of all models, so paint that lands in a model other than
  // the target is caught too.
  Tiles want = w.tiles();
  for (int i = 0; i < dab.width; ++i)
    for (int j = 0; j < dab.height; ++j) {
      const TilePixel tp = planeToTile(w.plane, dab.fileX + i, dab.fileY + j);
      // On the plane without repeats a part of the dab can hang off the tile. Those pixels have no
      // place in the model and are left out of the expectation.
      if (!tp.inside) continue;
      const int a = dab.buffer[std::size_t((dab.bufX + i) * dab.bufH + (dab.bufY + j) % dab.bufH)];
      // The reference makes each result replace its own input. This relies on the dab being
      // smaller than the tile, so that no tile pixel is visited twice.
      unsigned& d = want.at(dab.model, tp.x, tp.y);
      d = rule(i, j, d, a);
    }
  // The apply comes after the expected state is complete, because a call may change the brush in
  // dab.buffer, as a clone under the alpha mask does.
  ASSERT_EQ(w.apply(dab), S_OK) << what << ": error " << lastError(w.repeater.Get());
  const Tiles got = w.tiles();
  for (int m = 0; m < kModels; ++m) {
    EXPECT_EQ(w.design->nr(m)->lent.load(), 0) << what;
    EXPECT_EQ(w.design->nr(m)->lentTwice.load(), 0) << what;
    for (std::int64_t x = 0; x < kW; ++x)
      for (std::int64_t y = 0; y < kH; ++y)
        if (got.v[std::size_t(m)][std::size_t(x * kH + y)] != want.v[std::size_t(m)][std::size_t(x * kH + y)]) {
          ADD_FAILURE() << what << ": model " << m << " pixel (" << x << ", " << y << ") is "
                        << got.v[std::size_t(m)][std::size_t(x * kH + y)] << ", the oracle "
                        << want.v[std::size_t(m)][std::size_t(x * kH + y)];
          // Stops at the first wrong pixel, since one displaced dab would otherwise report dozens.
          return;
        }
  }
}

// Per channel: the rule of one channel value.
unsigned perChannel(unsigned v, int bytes, const std::function<int(int ch, int c)>& f) {
  // Each pass reads its channel from v before replacing it and leaves the other channels alone, so
  // the order of the channels has no effect on the result.
  for (int ch = 0; ch < channelsOf(bytes); ++ch) v = withChannel(v, bytes, ch, f(ch, channelOf(v, bytes, ch)));
  return v;
}

// The saved pixels toward which Clone and BackToSaved blend: d + (s - d) x (a x alpha / 255) / 255.
unsigned blendToward(unsigned v, unsigned s, int a, int alpha, int bytes, bool twoShade) {
  // The weight is cut to an integer before the blend: a = 200 with alpha 190 gives 38000 / 255 =
  // 149. Keeping the fraction could put the result one step away.
  const int wgt = a * alpha / 255;
  const unsigned out = perChannel(v, bytes, [&](int ch, int c) { return paint::mix(c, channelOf(s, bytes, ch), wgt); });
  // On a two-shade screen any result other than 0 becomes full, so even a weak blend toward ink
  // leaves a full pixel.
  return twoShade && out ? unsigned(highOf(bytes)) : out;
}

constexpr int kToolTargets[] = {kL08c, kL08, kL12c, kL12, kTrcC, kTrc};
// Each place makes the 4 x 4 dab cross an edge of the 9 x 8 tile: the first the left and bottom
// edges, the second the top, the third the right and the top.
constexpr struct { int x0, y0; } kToolPlaces[] = {{-2, -1}, {3, kH - 2}, {kW - 2, kH - 3}};

// The stroke of PreUndo, First, Middle and Last at one place; `rule` is made from the plane
// as PreUndo saw it.
void strokeAt(ToolWorld& w, Dab dab, int margin, const std::function<PixelRule(const PlaneBlock&)>& ruleOf,
              const std::string& what) {
  // The block is read before PreUndo with a margin as wide as the filter's reach, because pixels
  // at the dab's rim take neighbours from outside it.
  const PlaneBlock saved =
      w.read(dab.model, dab.fileX - margin, dab.fileY - margin, dab.width + 2 * margin, dab.height + 2 * margin);
  Dab pre = dab;
  pre.iteration = BufferApplyIteration_PreUndo;
  // PreUndo is called here without a brush; it must accept that and leave every model as it was.
  pre.buffer.clear();
  const Tiles before = w.tiles();
  ASSERT_EQ(w.apply(pre), S_OK) << what << " PreUndo: error " << lastError(w.repeater.Get());
  ASSERT_EQ(w.tiles(), before) << what << ": a PreUndo paints nothing";
  // The rule is made once for the whole stroke. First, Middle and Last thus share one saved block
  // while the pixel they change moves on from call to call.
  const PixelRule rule = ruleOf(saved);
  unsigned salt = 40;
  for (auto it : {BufferApplyIteration_First, BufferApplyIteration_Middle, BufferApplyIteration_Last}) {
    dab.iteration = it;
    dab.buffer = brushOf(dab.bufW, dab.bufH, salt++);
    expectEach(w, dab, rule, what + " iteration " + std::to_string(it));
  }
}

std::string named(const PlaneCase& p, int model, const std::string& mode) {
  return std::string(p.name) + " model " + std::to_string(model) + " " + mode;
}

// The rule is (k * c - S) / (k - 9), where S sums the 3 x 3 box of saved pixels, centre included.
// With c 100, eight neighbours of 90 and a full brush, intensity 0 gives k = 20 and 1180 / 11 =
// 107; intensity 100 gives k = 10 and 180. When the centre equals all its neighbours the value
// stays the same.
TEST(RepeaterToolModes, SharpenFiltersTheSavedBlockAtEachIntensity) {
  for (const PlaneCase& p : kPlanes)
    for (int model : kToolTargets)
      for (int s : {0, 50, 100, 250}) {
        ToolWorld w(p);
        const int bytes = bytesOf(model);
        for (const auto& pl : kToolPlaces) {
          Dab d = toolDab(model, BufferApplyMode_Sharpen, pl.x0, pl.y0, 3);
          d.para.param1 = s;
          const double clamped = std::min(s, 100);  // above 100 k would reach 9
          strokeAt(
              w, d, 1,
              [&](const PlaneBlock& saved) -> PixelRule {
                // The rule takes its own copy of the saved block; the dab and the intensity are
                // captured by reference and belong to the loop, which outlives the stroke.
                return [&, saved](int i, int j, unsigned v, int a) {
                  // A brush byte of 0 has to be handled apart: the formula would still give k = 20
                  // and sharpen the pixel.
                  if (!a) return v;
                  const double k = 20 - a * clamped / 2550;
                  return perChannel(v, bytes, [&](int ch, int c) {
                    double S = 0;
                    for (int u = -1; u <= 1; ++u)
                      for (int t = -1; t <= 1; ++t)
                        S += channelOf(saved.at(d.fileX + i + u, d.fileY + j + t), bytes, ch);
                    return truncClamp((k * c - S) / (k - 9), highOf(bytes));
                  });
                };
              },
              named(p, model, "sharpen " + std::to_string(s)));
        }
      }
}

// The box has side D = 2R + 3, so R = 0 already means 3 x 3. With a full brush and param1 at 60, N
// = 9 gives k = 10 - 5.4 = 4.6; a pixel of 100 among eight neighbours of 50 becomes (460 + 500) /
// 13.6, cut to 70.
TEST(RepeaterToolModes, SmudgeBlendsTowardTheBoxMeanOfTheSavedBlock) {
  for (const PlaneCase& p : kPlanes)
    for (int model : kToolTargets)
      for (int r : {0, 1, 5, 0x10001}) {  // the low 16 bits of param2 count
        ToolWorld w(p);
        // 0x10001 must behave like 1, which gives R = 1 and D = 5. The place is still chosen from
        // the full r, so the two cases are painted at different spots.
        const int bytes = bytesOf(model), R = r & 0xFFFF, D = 2 * R + 3;
        Dab d = toolDab(model, BufferApplyMode_Smudge, kToolPlaces[r % 3].x0, kToolPlaces[r % 3].y0, 5);
        d.para.param1 = 60;
        d.para.param2 = r;
        strokeAt(
            w, d, R + 1,
            [&](const PlaneBlock& saved) -> PixelRule {
              return [&, saved](int i, int j, unsigned v, int a) {
                if (!a) return v;
                // The factor k falls as the brush grows, giving the saved box more weight. At a =
                // 0 it would be N + 1 and still blend, hence the early return above.
                const double N = double(D) * D, k = N + 1 - a * 60.0 * N / 25500;
                return perChannel(v, bytes, [&](int ch, int c) {
                  double S = 0;
                  for (int u = -R - 1; u <= R + 1; ++u)
                    for (int t = -R - 1; t <= R + 1; ++t)
                      S += channelOf(saved.at(d.fileX + i + u, d.fileY + j + t), bytes, ch);
                  return truncClamp((k * c + S) / (k + N), highOf(bytes));
                });
              };
            },
            named(p, model, "smudge r " + std::to_string(r)));
      }
}

TEST(RepeaterToolModes, SpongePullsTowardMidGreyAndClonesBlendFromTheOffset) {
  for (const PlaneCase& p : kPlanes)
    for (int model : kToolTargets) {
      ToolWorld w(p);
      const int bytes = bytesOf(model);
      for (int alpha : {40, 200}) {
        Dab d = toolDab(model, BufferApplyMode_Sponge, -1, kH - 2, unsigned(alpha));
        d.para.alpha = static_cast<unsigned char>(alpha);
        // Alpha below 100 counts as 100, which makes the target t equal to c, so the run with 40
        // must change nothing. At 200 the distance from the middle doubles: c = 100 gives t = 128
        // - 56 = 72 for an 8-bit pixel.
        const int o = std::max(alpha, 100);
        expectEach(
            w, d,
            [&](int, int, unsigned v, int a) {
              if (!a) return v;
              return perChannel(v, bytes, [&](int, int c) {
                // Two-byte pixels use 2048 as their middle and whole-number division, the others
                // 128 and a fraction. The limits afterwards are needed, because a doubled distance
                // can leave the range at either end.
                const double t = bytes == 2 ? 2048 - (2048 - c) * o / 100 : 128 - (128 - c) * o / 100.0;
                return std::clamp(int(std::trunc(((255 - a) * c + a * t) / 255 + 0.5)), 0, highOf(bytes));
              });
            },
            named(p, model, "sponge alpha " + std::to_string(alpha)));
      }
      Dab c = toolDab(model, BufferApplyMode_Clone, kW - 2, 1, 9);
      // The source of a plane pixel lies at x - param1 and y - param2, here x - 3 and y + 6, which
      // is where the block below is read.
      c.para.param1 = 3;
      c.para.param2 = -kH + 2;  // the source across the repeat's edges
      strokeAt(
          w, c, 0,
          [&](const PlaneBlock&) -> PixelRule {
            // The source is read before the first painting call and kept. On the side-drop planes
            // it shares tile pixels with the dab in column 7, so a later iteration that read the
            // live model would pick up the stroke's own paint.
            const PlaneBlock from = w.read(model, c.fileX - 3, c.fileY + kH - 2, c.width, c.height);
            return [&, from](int i, int j, unsigned v, int a) {
              return blendToward(v, from.at(c.fileX - 3 + i, c.fileY + kH - 2 + j), a, c.para.alpha, bytes, false);
            };
          },
          named(p, model, "clone"));
    }
}

TEST(RepeaterToolModes, CloneOnATwoShadeScreenSetsEveryPixelItTouchesFull) {
  ToolWorld w(kPlanes[1]);
  Dab c = toolDab(kTwoShade, BufferApplyMode_Clone, 2, 3, 12);
  c.para.param1 = -2;
  c.para.param2 = 1;
  strokeAt(
      w, c, 0,
      [&](const PlaneBlock&) -> PixelRule {
        // The offsets -2 and 1 put the source at x + 2 and y - 1. The rule doesn't look for a zero
        // brush byte, so a pixel that isn't 0 becomes full there too.
        const PlaneBlock from = w.read(kTwoShade, c.fileX + 2, c.fileY - 1, c.width, c.height);
        return [&, from](int i, int j, unsigned v, int a) {
          return blendToward(v, from.at(c.fileX + 2 + i, c.fileY - 1 + j), a, c.para.alpha, 1, true);
        };
      },
      "two-shade clone");
}

// The alpha mask at the clone source restricts the caller's brush, in the caller's buffer,
// unless the quick mask is on; the quick mask attenuates a copy.
TEST(RepeaterToolModes, CloneUnderTheAlphaMaskAndTheQuickMask) {
  // The alpha mask another model, or the target itself read at its own column.
  struct Mask {
    // A model of -1 stands for no alpha mask here, and the offset is the clone's horizontal one
    // for that case.
    short model;
    int offsetX;
  };
  for (const PlaneCase& p : {kPlanes[1], kPlanes[2]})
    for (const Mask mask : {Mask{-1, 2}, Mask{kL08c, 2}, Mask{kL08, 0}})
      for (bool quick : {false, true}) {
        const bool alphaMask = mask.model >= 0;
        const int ox = mask.offsetX;
        const std::string what =
            std::string(p.name) + " alpha mask " + std::to_string(mask.model) + (quick ? " quick mask" : "");
        ToolWorld w(p);
        w.design->paint->alphaMask = mask.model;
        Dab c = toolDab(kL08, BufferApplyMode_Clone, kW - 2, kH - 2, 21);
        c.para.param1 = ox;
        c.para.param2 = -3;
        c.para.useQuickMask = quick ? 1 : 0;
        c.para.quickMaskFirstColumn = 0;
        c.para.quickMaskLastColumn = kW;
        const PlaneBlock from = w.read(kL08, c.fileX - ox, c.fileY + 3, c.width, c.height);
        // Both masks are taken from the state before the stroke. This matters when the alpha mask
        // is the painted model itself, whose values change during the call.
        const Tiles start = w.tiles();
        Dab pre = c;
        pre.iteration = BufferApplyIteration_PreUndo;
        ASSERT_EQ(w.apply(pre), S_OK);
        c.iteration = BufferApplyIteration_Single;
        std::vector<unsigned char> brush = c.buffer;
        // The alpha mask's value at the source of each block pixel: its tile column x - offset of
        // the pixel's tile place, row r + 3.
        for (int i = 0; i < c.width; ++i)
          for (int j = 0; j < c.height; ++j) {
            const TilePixel tp = planeToTile(w.plane, c.fileX + i, c.fileY + j);
            unsigned char& a = brush[std::size_t((c.bufX + i) * c.bufH + (c.bufY + j) % c.bufH)];
            if (alphaMask && !quick) {
              const unsigned g =
                  start.v[std::size_t(mask.model)][std::size_t(oPosMod(tp.x - ox, kW) * kH + oPosMod(tp.y + 3, kH))];
              // Integer steps again: a brush byte of 200 under a mask value of 100 loses 31000 /
              // 255 = 121 and leaves 79. A mask of 255 leaves the brush as it is, and 0 clears it.
              a = static_cast<unsigned char>(a - a * (255 - int(g)) / 255);
            }
          }
        const std::vector<unsigned char> restricted = brush;
        expectEach(
            w, c,
            [&](int i, int j, unsigned v, int) {
              const TilePixel tp = planeToTile(w.plane, c.fileX + i, c.fileY + j);
              // The brush byte handed to the rule is ignored, because the check reads it from the
              // buffer before the apply has restricted it. The restricted copy holds what the
              // blend must use.
              int a = restricted[std::size_t((c.bufX + i) * c.bufH + (c.bufY + j) % c.bufH)];
              if (quick) {
                const int q = int(start.v[kQuick][std::size_t(tp.x * kH + tp.y)]);
                // The quick mask uses the same reduction but on a local value. With it on,
                // restricted is still the caller's first brush, and the comparison below requires
                // the buffer to come back unchanged.
                a = a - a * (255 - q) / 255;
              }
              return blendToward(v, from.at(c.fileX - ox + i, c.fileY + 3 + j), a, c.para.alpha, 1, false);
            },
            what);
        // The caller's brush comes back as the restriction left it.
        for (int i = 0; i < c.width; ++i)
          for (int j = 0; j < c.height; ++j) {
            const std::size_t k = std::size_t((c.bufX + i) * c.bufH + (c.bufY + j) % c.bufH);
            EXPECT_EQ(c.buffer[k], restricted[k]) << what << " brush byte " << k;
          }
      }
}

TEST(RepeaterToolModes, BackToSavedRubsTwoStrokesAwayTowardTheSavedState) {
  for (const PlaneCase& p : kPlanes)
    for (int model : {kL08, kL12c, kTrc, kTwoShade}) {
      ToolWorld w(p);
      const int bytes = bytesOf(model);
      // Marks the present state of every model as the saved one. It has to come before the two
      // strokes, which give the mode something to rub away.
      for (int m = 0; m < kModels; ++m) w.design->nr(m)->save();
      const Tiles saved = w.tiles();
      for (unsigned salt : {61u, 62u}) {
        Dab stroke = toolDab(model, BufferApplyMode_BlendDensity, 1, kH - 3, salt);
        stroke.para.value = bytes == 2 ? 3500 : bytes == 4 ? 0x8020A0F0u : 230;
        ASSERT_EQ(w.apply(stroke), S_OK);
      }
      // Sits one pixel right of and above the strokes, so it covers pixels they painted and pixels
      // still equal to the saved state.
      Dab back = toolDab(model, BufferApplyMode_BackToSaved, 2, kH - 2, 63);
      const bool two = model == kTwoShade;
      expectEach(
          w, back,
          [&](int i, int j, unsigned v, int a) {
            const TilePixel tp = planeToTile(w.plane, back.fileX + i, back.fileY + j);
            const unsigned s = saved.v[std::size_t(model)][std::size_t(tp.x * kH + tp.y)];
            // On the two-shade screen the brush works as a switch: any byte above 0 counts as 255,
            // leaving alpha as the sole weight.
            return blendToward(v, s, two ? (a ? 255 : 0) : a, back.para.alpha, bytes, two);
          },
          named(p, model, "back to saved"));
    }
}

// The texture design: package 0's screen 1 (an 8-bit model) at twice the painted resolution.
struct Texture {
  ComPtr<PaintDesign> design = makeComObject<PaintDesign>(5, 7, 0, DropKind_Side);
  ComPtr<IRepeater> repeater;
  Texture() {
    // The texture design has resolution 4 against the factor of 2 used for the painted design, so
    // one painted pixel spans two texture pixels at scale 1.
    design->resolution->res = 4;
    EXPECT_EQ(createRepeater(design.Get(), DropKind_Side, repeater), S_OK);
  }
  // The texture bytes of the dab in its brush layout, read as the apply must read them.
  std::vector<unsigned char> of(const Dab& d, double scale) {
    // Needs a dab that has been through into, since it uses param4 from there. At scale 1 z is
    // 0.5, so a dab at column 6 starts at texture column 6 / 0.5 - 3 = 9. The bytes land in the
    // dab's own ring layout and can be indexed like its brush.
    const double z = scale * (2.0 / 4.0);
    std::vector<unsigned char> t(std::size_t(d.bufW * d.bufH));
    EXPECT_EQ(repeater->CopyBlockToBufferSubPixels(0, kL08c, d.fileX / z - d.para.param4, d.fileY / z - 2, t.data(),
                                                   d.bufW, d.bufH, d.bufX, d.bufY, d.width, d.height, z, z,
                                                   BufferMode_VertLines_OrgLB),
              S_OK);
    return t;
  }
  void into(Dab& d, double scale) {
    d.para.texturePattern = design.Get();
    d.para.textureRepeater = repeater.Get();
    // The scale travels as an integer in units of 1e-7, so 0.5 is stored as 5000000.
    d.para.scaleX = d.para.scaleY = int(std::lround(scale * 1e7));
    d.para.param4 = 3;
    // For the texture modes this pointer field carries a plain number. It is never followed, and
    // must match the 2 subtracted from the row in the read above.
    d.para.param5 = reinterpret_cast<const unsigned char*>(std::intptr_t{2});  // the start row
  }
};

unsigned embossed(unsigned v, int a, int T, int e, int p1, int p2, int bytes) {
  // With p1 at 90 the base is 114. In mode 0 an 8-bit pixel of 127 gives t = 114, so a texture
  // byte of 200, with threshold 55, makes it full and one of 100, with threshold 155, clears it.
  const int base = p1 * 255 / 200, threshold = 255 - T;
  if (bytes == 1) {
    if (e == 0) {
      const int t = std::clamp(int(std::trunc((int(v) - 127) * p2 * 0.01 + base)), 0, 255);
      return threshold < t ? 255 : 0;
    }
    const int c = threshold < a ? 255 : 0, f = v == 255 ? 255 : 0;
    // Mode 1 is the union of the old full pixels and the brush above the threshold, mode 2 their
    // overlap. A pixel that is neither 0 nor 255 counts as not full.
    return unsigned(e == 1 ? std::max(c, f) : std::min(c, f));
  }
  if (e == 0) {
    // P is the brightness in percent, weighted 59 for green, 11 for blue and 30 for red. Black
    // gives t = 219 and white 79 with the values used here, so dark pixels pass the threshold more
    // easily. Those that fail turn white, the others keep their colour.
    const double P = (59.0 * paint::byteOf(v, 1) + 11.0 * paint::byteOf(v, 0) + 30.0 * paint::byteOf(v, 2)) / 255;
    const int t = std::clamp(int(std::trunc((100 - P - 25) * p2 * 0.01 + base)), 0, 255);
    return threshold >= t ? 0x00FFFFFFu : v;
  }
  const bool c = threshold < a, full = paint::lum(v) == 0;
  return (e == 1 ? c || full : c && full) ? 0u : 0x00FFFFFFu;
}

// The effect modes' table, 1 .. 6 (0 is the blend toward full).
int effected(int e, int d, int T) {
  const int table[7] = {
      d, T ? std::min(T, d) : d, std::max(T, d), std::min(d + T, 255), std::max(d - T, 0), (d + T) / 2, d * T / 255};
  return table[e];
}

unsigned effectDrawn(unsigned v, int T, int e, int alpha, int bytes, bool twoShade) {
  if (bytes == 1) {
    if (e == 0) return twoShade ? (T ? 255u : v) : unsigned(paint::mix(int(v), 255, T * alpha / 255));
    const int out = effected(e, int(v), T);
    return twoShade && out ? 255u : unsigned(out);
  }
  // Colours are reduced to a grey Y and the effect works on 255 - Y, so that a larger number means
  // more ink as on the one-byte screens. The result is turned back and written to three bytes with
  // the top byte 0.
  const int Y = (30 * paint::byteOf(v, 2) + 59 * paint::byteOf(v, 1) + 11 * paint::byteOf(v, 0)) / 100;
  if (e == 0) return unsigned(255 - paint::mix(255 - Y, 255, T)) * 0x010101u;
  if (e == 1 && T == 0) return unsigned(Y) * 0x010101u;
  return unsigned(255 - effected(e, 255 - Y, T)) * 0x010101u;
}

TEST(RepeaterToolModes, EmbossAndEffectDrawThroughATextureAtTwoScales) {
  Texture texture;
  for (const PlaneCase& p : {kPlanes[0], kPlanes[2], kPlanes[3]})
    for (int model : {kL08, kTrcC, kTwoShade, kL12})
      for (double scale : {1.0, 0.5}) {
        // One world serves all seven modes, so each call paints on what the earlier ones left; the
        // check takes its starting state afresh every time.
        ToolWorld w(p);
        const int bytes = bytesOf(model);
        for (int e = 0; e <= 6; ++e) {
          const std::string what = named(p, model, "scale " + std::to_string(scale) + " mode " + std::to_string(e));
          Dab em = toolDab(model, BufferApplyMode_Emboss, kW - 3, -2, unsigned(70 + e));
          texture.into(em, scale);
          em.para.param1 = e;
          em.para.param2 = 90;
          em.para.param3 = 140;
          const std::vector<unsigned char> T = texture.of(em, scale);
          // Guards against a hollow pass: a texture of zeros would leave many modes without
          // effect.
          ASSERT_NE(std::count(T.begin(), T.end(), 0), std::ptrdiff_t(T.size())) << "a texture of nothing";
          const auto at = [&](const Dab& d, int i, int j) {
            return int(T[std::size_t((d.bufX + i) * d.bufH + (d.bufY + j) % d.bufH)]);
          };
          if (e <= 2)
            expectEach(
                w, em,
                [&](int i, int j, unsigned v, int a) {
                  if (!a || bytes == 2) return v;
                  return embossed(v, a, at(em, i, j), e, 90, 140, bytes);
                },
                "emboss " + what);
          for (int density : {100, 70}) {
            Dab ef = toolDab(model, BufferApplyMode_EffectDraw, 1, kH - 2, unsigned(80 + e));
            texture.into(ef, scale);
            ef.para.param1 = e;
            ef.para.param2 = density;
            ef.para.param3 = density == 100 ? 100 : 150;
            std::vector<unsigned char> U = texture.of(ef, scale);
            // Density 70 with param3 at 150 gives off = 178 - 255 = -77 and gain = 191, so a
            // texture byte of 100 becomes 150 - 77 = 73. At density 100 with param3 at 100 these
            // are 0 and 127, which would return the byte as it is.
            const int off = density * 255 / 100 - 255, gain = ef.para.param3 * 255 / 200;
            expectEach(
                w, ef,
                [&](int i, int j, unsigned v, int a) {
                  if (bytes == 2 || !a) return v;
                  int t = int(U[std::size_t((ef.bufX + i) * ef.bufH + (ef.bufY + j) % ef.bufH)]);
                  if (density != 100) t = std::clamp(t * gain / 127 + off, 0, 255);
                  return effectDrawn(v, t, e, ef.para.alpha, bytes, model == kTwoShade);
                },
                "effect draw density " + std::to_string(density) + " " + what);
          }
        }
      }
}

// Finger's oracle: the saved block dragged by whole-rectangle copies through the mask, one unit
// a step, each step from the block as the step before left it.
struct FingerCase {
  int dx, dy;
};

TEST(RepeaterToolModes, FingerDragsTheBlockKeepingProtectionAndTheQuickMask) {
  for (const PlaneCase& p : {kPlanes[0], kPlanes[1], kPlanes[2]})
    for (const FingerCase f : {FingerCase{3, 0}, FingerCase{-2, 5}, FingerCase{0, 0}})
      for (int model : {kL08, kL12, kTrc})
        for (bool guard : {false, true}) {
          const std::string what = named(p, model, "finger " + std::to_string(f.dx) + "," + std::to_string(f.dy)) +
                                   (guard ? " protected, quick mask" : "");
          ToolWorld w(p);
          const int bytes = bytesOf(model);
          Dab d = toolDab(model, BufferApplyMode_Finger, 2, kH - 3, 91);
          d.bufW = 8;
          d.bufH = 7;
          d.bufX = 1;
          d.bufY = 0;
          d.width = 5;
          d.height = 5;
          d.buffer.clear();
          // The mask is three places along a row by two rows, all full. Here a row of the plane is
          // a column of the buffer layout, hence two steps over columns and three over rows in the
          // copy below.
          const std::vector<unsigned char> mask(3 * 2, 255);
          d.para.alpha = 255;
          d.para.param1 = f.dx;
          d.para.param2 = f.dy;
          d.para.param3 = 3;
          d.para.param4 = 2;
          d.para.param5 = mask.data();
          if (guard) {
            d.para.useQuickMask = 1;
            d.para.quickMaskLastColumn = kW;
            d.para.protectionModel = kStates;
            w.design->screens->anything = 1;
            w.design->screens->shows[2] = 1;  // model kL08's screen
            w.design->screens->tables[2].assign(256, 0);
            // Marks every third value from 0 on. The final check expects pixels of that screen
            // with a marked value to hold, except those at 0, which still take the drag.
            for (int v = 0; v < 256; v += 3) w.design->screens->tables[2][std::size_t(v)] = 1;
          }
          const PlaneBlock A = w.read(model, d.fileX, d.fileY, d.width, d.height);
          const Tiles start = w.tiles();
          Dab pre = d;
          pre.iteration = BufferApplyIteration_PreUndo;
          ASSERT_EQ(w.apply(pre), S_OK) << what;
          // B: block column c, row r at B[c][r]; the rectangle moves inside the layout, its
          // plane row (block column) from bufX + 1, its place along the row from bufY + 1.
          std::vector<std::vector<unsigned>> B(std::size_t(d.bufW), std::vector<unsigned>(std::size_t(d.bufH), 0));
          for (int c = 0; c < d.width; ++c)
            for (int r = 0; r < d.height; ++r)
              B[std::size_t(d.bufX + c)][std::size_t(d.bufY + r)] = A.at(d.fileX + c, d.fileY + r);
          // The longer component sets the number of steps, so no step moves more than one cell on
          // either axis. For (-2, 5) there are five steps, and the column offsets run 0, -1, -1,
          // -2, -2.
          const int m = std::max(std::abs(f.dx), std::abs(f.dy));
          int px = 0, py = 0;
          // A negative displacement starts the rectangle further in by its own length, so that it
          // ends at the usual start instead of before the layout.
          const int ex = f.dx < 0 ? -f.dx : 0, ey = f.dy < 0 ? -f.dy : 0;
          for (int k = 1; k <= m; ++k) {
            const int sx = int(oRound(double(f.dx) / m * k)), sy = int(oRound(double(f.dy) / m * k));
            // In place, rows (block columns) and places along them in the order the
            // displacement's signs give: each pixel copied may be copied on within the step.
            const bool upward = f.dx < 0, leftward = f.dy < 0;
            for (int uu = 0; uu < 2; ++uu)
              for (int tt = 0; tt < 3; ++tt) {
                // The loop order follows the sign of the drag because source and target overlap in
                // the same array. Turning it round would change which pixels are read after they
                // were overwritten.
                const int u = upward ? 1 - uu : uu, t = leftward ? 2 - tt : tt;
                const int sc = d.bufX + px + 1 + ex + u, sr = d.bufY + py + 1 + ey + t;
                const int dc = d.bufX + sx + 1 + ex + u, dr = d.bufY + sy + 1 + ey + t;
                // Copies that would read or write past the layout are skipped. For the drag (-2,
                // 5) the last step still places t = 0 in row 6, but t = 1 and 2 fall outside the
                // seven rows.
                if (std::max(sc, dc) >= d.bufW || std::max(sr, dr) >= d.bufH) continue;
                // A colour takes blue, green and red; its alpha byte stays.
                unsigned& to = B[std::size_t(dc)][std::size_t(dr)];
                const unsigned from = B[std::size_t(sc)][std::size_t(sr)];
                to = bytes == 4 ? (from & 0x00FFFFFFu) | (to & 0xFF000000u) : from;
              }
            px = sx;
            py = sy;
          }
          Tiles want = start;
          for (int c = 0; c < d.width; ++c)
            for (int r = 0; r < d.height; ++r) {
              const TilePixel tp = planeToTile(w.plane, d.fileX + c, d.fileY + r);
              unsigned v = B[std::size_t(d.bufX + c)][std::size_t(d.bufY + r)];
              const unsigned a0 = A.at(d.fileX + c, d.fileY + r);
              if (guard) {
                const int q = int(start.v[kQuick][std::size_t(tp.x * kH + tp.y)]);
                // The quick mask blends between the block before the drag and its dragged form.
                // With a brush of 255 the weight is q itself: 0 keeps the old pixel and 255 takes
                // the new one.
                v = blendToward(a0, v, 255, q, bytes, false);
              }
              want.v[std::size_t(model)][std::size_t(tp.x * kH + tp.y)] = v;
            }
          d.iteration = BufferApplyIteration_Single;
          ASSERT_EQ(w.apply(d), S_OK) << what << ": error " << lastError(w.repeater.Get());
          const Tiles got = w.tiles();
          // Without a displacement there are no steps, and the call must succeed and leave all
          // models equal to the start, even with the full mask.
          if (f.dx == 0 && f.dy == 0) {
            EXPECT_EQ(got, start) << what;
            continue;
          }
          EXPECT_NE(got, start) << what << ": the drag moved nothing";
          for (std::int64_t x = 0; x < kW; ++x)
            for (std::int64_t y = 0; y < kH; ++y) {
              const std::size_t k = std::size_t(x * kH + y);
              const unsigned g = got.v[std::size_t(model)][k];
              unsigned wv = want.v[std::size_t(model)][k];
              // Protection of 8- and 12-bit targets: a pixel some model's table guards keeps its value.
              if (guard && bytes <= 2 && start.v[kL08][k] % 3 == 0 && start.v[kL08][k] != 0)
                wv = start.v[std::size_t(model)][k];
              EXPECT_EQ(g, wv) << what << " pixel (" << x << ", " << y << ")";
              if (g != wv) return;
            }
          for (int mm = 0; mm < kModels; ++mm) EXPECT_EQ(w.design->nr(mm)->lent.load(), 0) << what;
        }
}

// A painting call reads the scratch only as the stroke's PreUndo laid it out.
TEST(RepeaterToolModes, CallsTheScratchDoesNotFitAreRefusedWithNothingPainted) {
  // One repeater is used throughout, and each refusal depends on which PreUndo came before it, so
  // the order of these calls is the substance of the test.
  ToolWorld w(kPlanes[1]);
  const Tiles start = w.tiles();
  // Checks the return value, the error number and that no model changed. The comparison is with
  // the state at the very start, so the calls that succeed in between must not have painted
  // either.
  const auto refused = [&](Dab d, int error, const std::string& what) {
    EXPECT_EQ(w.apply(d), E_FAIL) << what;
    EXPECT_EQ(lastError(w.repeater.Get()), error) << what;
    EXPECT_EQ(w.tiles(), start) << what;
  };
  Dab sharpen = toolDab(kL08, BufferApplyMode_Sharpen, 1, 1, 5);
  refused(sharpen, 7, "sharpen without a PreUndo");
  Dab pre = sharpen;
  pre.iteration = BufferApplyIteration_PreUndo;
  ASSERT_EQ(w.apply(pre), S_OK);
  Dab moved = sharpen;
  // Origin, size, mode and clone offset must all match the PreUndo. Here a shift of one column is
  // enough for a refusal.
  moved.fileX += 1;
  refused(moved, 7, "sharpen of another origin");
  Dab smudge = toolDab(kL08, BufferApplyMode_Smudge, 1, 1, 5);
  refused(smudge, 7, "smudge after a sharpen's PreUndo");
  Dab wider = sharpen;
  wider.width = 3;
  refused(wider, 7, "sharpen of another size");
  Dab clone = toolDab(kL08, BufferApplyMode_Clone, 1, 1, 5);
  clone.para.param1 = 2;
  Dab clonePre = clone;
  clonePre.iteration = BufferApplyIteration_PreUndo;
  ASSERT_EQ(w.apply(clonePre), S_OK);
  Dab otherOffset = clone;
  otherOffset.para.param1 = 1;
  refused(otherOffset, 7, "clone from another offset");
  // BackToSaved takes the scratch over: the clone's saved block is gone.
  Dab back = toolDab(kL08, BufferApplyMode_BackToSaved, 1, 1, 5);
  ASSERT_EQ(w.apply(back), S_OK);
  refused(clone, 7, "clone after a back-to-saved call");
  Dab finger = toolDab(kL08, BufferApplyMode_Finger, 1, 1, 5);
  finger.para.param1 = 2;
  Dab fingerPre = finger;
  fingerPre.iteration = BufferApplyIteration_PreUndo;
  ASSERT_EQ(w.apply(fingerPre), S_OK);
  refused(finger, 7, "finger without its mask");
  // A displacement far past the layout: its steps end at the layout's longer side.
  const std::vector<unsigned char> mask(4, 255);
  // This comes after the last comparison with the start, because the call is accepted and may
  // paint.
  Dab far = toolDab(kL08, BufferApplyMode_Finger, 1, 1, 5);
  far.para.param1 = 2000000000;
  far.para.param2 = -7;
  far.para.param3 = far.para.param4 = 2;
  far.para.param5 = mask.data();
  Dab farPre = far;
  farPre.iteration = BufferApplyIteration_PreUndo;
  ASSERT_EQ(w.apply(farPre), S_OK);
  EXPECT_EQ(w.apply(far), S_OK) << "error " << lastError(w.repeater.Get());
  // A smudge box past what the machine can hold is memory that cannot be had.
  Dab huge = toolDab(kL08, BufferApplyMode_Smudge, 1, 1, 5);
  // R = 65535 asks for a margin of 65536 on every side, so a dab of one pixel needs a block of
  // 131073 x 131073, over 17 thousand million pixels. The expected error is 1, not the 7 of a call
  // that doesn't fit.
  huge.para.param2 = 0xFFFF;
  huge.iteration = BufferApplyIteration_PreUndo;
  huge.width = huge.height = 1;
  huge.bufW = huge.bufH = 1;
  huge.bufX = huge.bufY = 0;
  huge.buffer.assign(1, 255);
  EXPECT_EQ(w.apply(huge), E_FAIL);
  EXPECT_EQ(lastError(w.repeater.Get()), 1);
}

// A two-shade screen knows no filters: Sharpen, Smudge and Sponge change nothing there.
TEST(RepeaterToolModes, FiltersLeaveATwoShadeScreenAsItWas) {
  ToolWorld w(kPlanes[2]);
  const Tiles start = w.tiles();
  // Both the PreUndo and the painting call must report success, so a caller needs no special case
  // for these screens.
  for (auto mode : {BufferApplyMode_Sharpen, BufferApplyMode_Smudge, BufferApplyMode_Sponge})
    for (auto it : {BufferApplyIteration_PreUndo, BufferApplyIteration_Single}) {
      Dab d = toolDab(kTwoShade, mode, 1, 1, 5);
      d.iteration = it;
      EXPECT_EQ(w.apply(d), S_OK) << "mode " << mode << ": error " << lastError(w.repeater.Get());
    }
  EXPECT_EQ(w.tiles(), start);
}

TEST(RepeaterToolModes, ATextureThatCannotBeReadPaintsNothing) {
  ToolWorld w(kPlanes[0]);
  Texture texture;
  const Tiles start = w.tiles();
  // The case without a pattern has to come first: the 12-bit case swaps a model inside the shared
  // texture design and never puts it back.
  for (int screen : {0, 3}) {  // no model; a 12-bit model
    Dab d = toolDab(kL08, BufferApplyMode_EffectDraw, 1, 1, 5);
    texture.into(d, 1);
    d.para.param1 = 3;
    d.para.param2 = d.para.param3 = 100;
    if (screen == 0) d.para.texturePattern = nullptr;
    if (screen == 3) texture.design->paint->models[0] = texture.design->paint->models[3];
    EXPECT_EQ(w.apply(d), S_OK) << "screen " << screen;
    EXPECT_EQ(w.tiles(), start) << "screen " << screen;
  }
}

// The texture is read before the write side is taken: a texture that is the painted design
// itself does not wait for its own repeater.
TEST(RepeaterToolModes, ATextureThatIsThePaintedDesignDoesNotWaitOnItself) {
  ToolWorld w(kPlanes[0]);
  Dab d = toolDab(kL08, BufferApplyMode_EffectDraw, 1, 1, 5);
  // Design and repeater are both the world's own, so a lock held while the texture is being read
  // would block this single thread for good.
  d.para.texturePattern = w.design.Get();
  d.para.textureRepeater = w.repeater.Get();
  d.para.scaleX = d.para.scaleY = 10000000;
  // Effect 2 keeps the larger of texture and pixel, which is the rule below. The two 100s leave
  // the texture bytes as they are, and equal resolutions at scale 1 let the texture be read at the
  // dab's own origin.
  d.para.param1 = 2;
  d.para.param2 = d.para.param3 = 100;
  std::vector<unsigned char> T(std::size_t(d.bufW * d.bufH));
  ASSERT_EQ(w.repeater->CopyBlockToBufferSubPixels(0, kL08c, 1, 1, T.data(), d.bufW, d.bufH, d.bufX, d.bufY, d.width,
                                                   d.height, 1, 1, BufferMode_VertLines_OrgLB),
            S_OK);
  expectEach(
      w, d,
      [&](int i, int j, unsigned v, int a) {
        return a ? unsigned(std::max<int>(T[std::size_t((d.bufX + i) * d.bufH + (d.bufY + j) % d.bufH)], int(v))) : v;
      },
      "texture of the painted design");
}

// Two designs painting each other's textures at once: each texture is read before its
// painter's lock, so neither waits on the other (a watchdog ends a ring of waits).
TEST(RepeaterToolModes, TwoDesignsPaintingEachOthersTexturesNeverWaitInARing) {
  // The worlds are declared before the futures and so outlive them. The futures from std::async
  // wait for their threads when destroyed, which keeps the captured references valid.
  ToolWorld a(kPlanes[0]), b(kPlanes[1]);
  const auto painter = [](ToolWorld& target, ToolWorld& texture) {
    return std::async(std::launch::async, [&target, &texture] {
      for (int k = 0; k < 300; ++k) {
        Dab d = toolDab(kL08, BufferApplyMode_EffectDraw, k % kW, k % kH, unsigned(k));
        d.para.texturePattern = texture.design.Get();
        d.para.textureRepeater = texture.repeater.Get();
        d.para.scaleX = d.para.scaleY = 10000000;
        // Runs through effects 1 to 6, while the origin moves over the whole tile. A failed apply
        // ends its painter early and shows as false.
        d.para.param1 = 1 + k % 6;
        d.para.param2 = d.para.param3 = 100;
        if (target.apply(d) != S_OK) return false;
      }
      return true;
    });
  };
  auto one = painter(a, b), other = painter(b, a);
  ASSERT_EQ(one.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the painters wait on each other";
  ASSERT_EQ(other.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the painters wait on each other";
  EXPECT_TRUE(one.get());
  EXPECT_TRUE(other.get());
}

}  // namespace tool_modes_test

namespace tool_modes_netpbm {

// Sharpen at intensity 0 is the 3 x 3 kernel of 19 in the centre and -1 around, divided by
// its sum 11: pnmconvol of the tiled design, the dab cut from its middle tile.
TEST(RepeaterToolModesNetpbm, SharpenAtIntensityZeroIsPnmconvolOfTheTiledDesign) {
  // The dab is smaller than the tile in both directions, so none of its columns or rows meets a
  // repeat of itself.
  constexpr int kTileW = 7, kTileH = 5, kDabW = 5, kDabH = 4;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray tileBytes = runPipeline(QString("pgmnoise -randomseed=11 %1 %2").arg(kTileW).arg(kTileH));
  const std::vector<unsigned char> tile = pgmPixels(tileBytes, kTileW, kTileH);
  // An empty or short result from the command stops the test here, before a picture of the wrong
  // size is indexed.
  ASSERT_EQ(tile.size(), std::size_t(kTileW * kTileH));
  QFile f(dir.filePath("tile.pgm"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(tileBytes);
  f.close();
  // Tiling three by three puts real neighbours around the cut. The middle tile starts at (7, 5),
  // so a cut from (5, 3) matches a dab at (-2, -2), and the 3 x 3 kernel stays clear of the
  // picture's border.
  const std::vector<unsigned char> want =
      pgmPixels(runPipeline(QString("pnmtile %1 %2 '%3' | pnmconvol -matrix='-1,-1,-1;-1,19,-1;-1,-1,-1' -normalize | "
                                    "pamcut -left %4 -top %5 -width %6 -height %7")
                                .arg(3 * kTileW)
                                .arg(3 * kTileH)
                                .arg(dir.filePath("tile.pgm"))
                                .arg(kTileW - 2)
                                .arg(kTileH - 2)
                                .arg(kDabW)
                                .arg(kDabH)),
                kDabW, kDabH);
  ASSERT_EQ(want.size(), std::size_t(kDabW * kDabH)) << "netpbm gave no picture";
  for (int type : {1, 2}) {
    auto design = makeComObject<PaintDesign>(kTileW, kTileH, 0, DropKind_Side);
    PaintModel* model = design->nr(modelOfType(type));
    layTile(model, tile, kTileW, kTileH, type == 1);
    ComPtr<IRepeater> r;
    ASSERT_EQ(createRepeater(design.Get(), DropKind_Side, r), S_OK);
    // At intensity 0 the size of the brush byte has no effect as long as it isn't 0, so a full
    // brush filters every pixel of the dab with k = 20, which is 19 for the centre less 1 for each
    // neighbour.
    std::vector<unsigned char> brush(std::size_t(kDabW * kDabH), 255);
    _BufferApplyPara para;
    para.value = 255;
    para.param1 = 0;
    // PreUndo saves the block and Single filters from it, so both calls use the same origin, size
    // and mode.
    for (auto it : {BufferApplyIteration_PreUndo, BufferApplyIteration_Single})
      ASSERT_EQ(r->ApplyBlockFromBuffer(brush.data(), kDabW, kDabH, 0, 0, 0, unsigned(type - 1), -2, -2, kDabW, kDabH,
                                        BufferMode_VertLines_OrgLB, BufferApplyMode_Sharpen, &para, it),
                S_OK)
          << "error " << lastError(r.Get());
    for (int c = 0; c < kDabW; ++c)
      for (int y = 0; y < kDabH; ++y) {
        // The picture is stored row by row, while the model is asked by column and row of the
        // plane, both shifted by the dab's origin of -2.
        const int got = int(model->at(c - 2, y - 2)), expected = want[std::size_t(y * kDabW + c)];
        // One step of difference is allowed, since the quotient by 11 may be cut on one side and
        // rounded on the other.
        EXPECT_LE(std::abs(got - expected), 1) << "type " << type << " column " << c << " row " << y;
      }
  }
}

}  // namespace tool_modes_netpbm
