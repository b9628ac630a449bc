// The colour-information jobs that rewrite pixels, run by the real host on real designs with
// one and with four sub-threads: every line is compared with a model of the job's formula
// computed here from the pixels read before, and undo and redo give back the design byte for
// byte.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>
#include <vector>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/output_param_records.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_app_itf.h"
#include "framework/plugin_end.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/plugin_registrar.h"
#include "plugins/base/plugin_services.h"
#include "replay_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/model_pixels.h"
#include "testsupport/plugins/test_vector_obj.h"
#include "testsupport/qstring_print.h"
#include "vector_objects.h"

namespace veyra::colorinfo::test {
namespace {

// Pixel k of line x at x × L + k, as values of 8 or 12 bits.
using Pixels = std::vector<int>;
using veyra::test::modelPixels;

ComPtr<IImageModel> modelAt(IPattern* d, unsigned short package, short index) {
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(package, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> m;
  if (c && index >= 0) c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(index));
  return m;
}

short screenModel(IPattern* d, unsigned short screen) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  short m = -1;
  info->GetImageModelPosition(screen, 0, &m);
  return m;
}

// The current view's colours as the fill sees them (0xFFFFFFFF none): pixel k of line x at
// x × L + k.
std::vector<unsigned int> renderedView(IPattern* d, unsigned int W, unsigned int L) {
  ComPtr<IBlockRenderer> renderer;
  EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), S_OK);
  if (!renderer) return {};
  _ModelPosition* list = nullptr;
  const unsigned short n = GetArrayForCurrentViewWithoutMask(d, &list);
  EXPECT_EQ(renderer->SetPattern(d, -1, n, list), S_OK);
  delete[] list;
  std::vector<unsigned int> rows(std::size_t{W} * L, 0xFFFFFFFFu), out(rows.size());
  EXPECT_EQ(renderer->RenderBlockToBuffer(0, 0, rows.data(), RenderBufferType_RGB, W, L, W, L, 1.0, 1.0,
                                          RenderUse_MagicSelections),
            S_OK);
  for (unsigned int x = 0; x < W; ++x)
    for (unsigned int k = 0; k < L; ++k) out[std::size_t(x) * L + k] = rows[std::size_t(k) * W + x];
  return out;
}

struct Sources {
  Pixels screen[3];  // screens 1 and 2 of package 0 (index 0 unused)
  bool wide[3] = {};
  std::vector<unsigned int> rendered;
};

// The quick mask as the oracle keeps it, and the step that changes it.
using Oracle = std::function<void(Pixels& mask, const Sources& s)>;

struct Step {
  QByteArray bytes;
  Oracle oracle;
  // A job recorded from what the design shows (bytes empty).
  std::function<QByteArray(const Sources& s)> recorded = {};
};

QByteArray fromScreen(unsigned short screen, int mode, bool flat, int package = -1) {
  Bytes b;
  b.i32(45).u64(21).u16(static_cast<unsigned>(package) & 0xFFFF).u16(screen).i32(mode).u8(flat ? 1 : 0);
  return b.bytes() + trailerBytes(JobTrailer{});
}

// The source pixel as the quick mask takes it: 8 bits, or two levels.
int narrowed(const Sources& s, unsigned short screen, std::size_t i, bool flat) {
  const int v = s.screen[screen][i];
  if (flat) return v != 0 ? 255 : 0;
  return s.wide[screen] ? v >> 4 : v;
}

Step replace(unsigned short screen, bool flat) {
  return {fromScreen(screen, 0, flat), [=](Pixels& m, const Sources& s) {
            for (std::size_t i = 0; i < m.size(); ++i) m[i] = narrowed(s, screen, i, flat);
          }};
}

// Towards 255 (add) or 0 (subtract) by the source as alpha: d + (v - d) × a / 255, truncated;
// flat from an 8-bit source: v wherever the source is not 0.
Step blend(unsigned short screen, int mode, bool flat) {
  return {fromScreen(screen, mode, flat), [=](Pixels& m, const Sources& s) {
            const int v = mode == 1 ? 255 : 0;
            for (std::size_t i = 0; i < m.size(); ++i) {
              if (flat && !s.wide[screen]) {
                if (s.screen[screen][i] != 0) m[i] = v;
                continue;
              }
              const int a = narrowed(s, screen, i, flat);
              m[i] = m[i] + (v - m[i]) * a / 255;
            }
          }};
}

Step invert() {
  return {job(47), [](Pixels& m, const Sources&) {
            for (int& p : m) p = 255 - p;
          }};
}

// Job 44 with a hard polygon (points in design pixels): mode 0 sets the inside to 255 and the
// outside to 0, 1 the inside to 255, 2 the inside to 0, 3 the outside to 0.
Step polygon(int mode, std::vector<std::array<int, 2>> points, unsigned int L) {
  Bytes b;
  b.i32(44).u64(44 + 8 * points.size()).i32(mode).i32(0).i32(0).f64(2.0).f64(2.0).u32(unsigned(points.size()));
  for (const auto& p : points) b.i32(p[0]);
  for (const auto& p : points) b.i32(p[1]);
  return {b.bytes() + trailerBytes(JobTrailer{}), [=](Pixels& m, const Sources&) {
            const ComPtr<ICoordPolygon> shape = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
            const ComPtr<ICoordPair> pair = createInstance<ICoordPair>(CLSID_CoordPair);
            shape->SetRes(2.0, 2.0);
            pair->SetRes(2.0, 2.0);
            for (const auto& p : points) {
              pair->SetFP(p[0], p[1]);
              shape->AddPoint(pair.Get());
            }
            for (std::size_t i = 0; i < m.size(); ++i) {
              pair->SetFP(int(i / L), int(i % L));
              char in = 0;
              shape->IsPointInside(pair.Get(), &in);
              if (mode == 0) m[i] = in ? 255 : 0;
              if (mode == 1 && in) m[i] = 255;
              if (mode == 2 && in) m[i] = 0;
              if (mode == 3 && !in) m[i] = 0;
            }
          }};
}

QByteArray fillJob(int mode, bool inFile, unsigned int colour, unsigned int tolerance, int seedX, int seedY) {
  Bytes b;
  b.i32(46).u64(33).i32(mode).u8(inFile ? 1 : 0).u32(colour).u32(tolerance).i32(seedX).i32(seedY);
  return b.bytes() + trailerBytes(JobTrailer{});
}

// The squared distance of two colours' bytes within (p / 100)² × 3 × 127².
bool near(unsigned int a, unsigned int b, unsigned int tolerance) {
  if (a == 0xFFFFFFFFu || b == 0xFFFFFFFFu) return false;
  long d = 0;
  for (int ch = 0; ch < 3; ++ch) {
    const long u = (a >> (8 * ch)) & 0xFF, v = (b >> (8 * ch)) & 0xFF;
    d += (u - v) * (u - v);
  }
  const double t = tolerance * 0.01;
  return d <= static_cast<long>(t * t * 48387.0);
}

// Job 46 on the filled pixels: mode 0 sets them to 255 and the others to 0, 1 sets them to
// 255, 2 to 0, 3 keeps 255 where they meet the mask and sets 0 everywhere else.
void fillInto(Pixels& m, const std::vector<char>& in, int mode) {
  const auto filled = std::ranges::count(in, 1);
  EXPECT_GT(filled, 0);  // the fixture fills some pixels and leaves others
  EXPECT_LT(std::size_t(filled), in.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (mode == 0) m[i] = in[i] ? 255 : 0;
    if (mode == 1 && in[i]) m[i] = 255;
    if (mode == 2 && in[i]) m[i] = 0;
    if (mode == 3) m[i] = in[i] && m[i] ? 255 : 0;
  }
}

// Every pixel near the colour of pixel (x, y) of the view.
Step colourSelection(int mode, unsigned int x, unsigned int y, unsigned int tolerance, unsigned int L) {
  const auto colour = [=](const Sources& s) { return s.rendered[std::size_t(x) * L + y]; };
  return {{},
          [=](Pixels& m, const Sources& s) {
            std::vector<char> in(m.size());
            for (std::size_t i = 0; i < m.size(); ++i) in[i] = near(s.rendered[i], colour(s), tolerance);
            fillInto(m, in, mode);
          },
          [=](const Sources& s) { return fillJob(mode, false, colour(s), tolerance, 0, 0); }};
}

// The area of the seed's colour connected to it through 4-neighbours, across the borders of
// the repeat (the test design has no drop).
Step connectedFill(int mode, int seedX, int seedY, unsigned int tolerance, unsigned int W, unsigned int L) {
  return {fillJob(mode, true, 0, tolerance, seedX, seedY), [=](Pixels& m, const Sources& s) {
            const auto at = [&](int x, int y) { return std::size_t(x) * L + std::size_t(y); };
            const unsigned int seed = s.rendered[at(seedX, seedY)];
            std::vector<char> in(m.size());
            std::vector<std::array<int, 2>> todo{{seedX, seedY}};
            in[at(seedX, seedY)] = 1;
            while (!todo.empty()) {
              const auto [x, y] = todo.back();
              todo.pop_back();
              for (const auto& [dx, dy] : {std::array{1, 0}, std::array{-1, 0}, std::array{0, 1}, std::array{0, -1}}) {
                const int nx = (x + dx + int(W)) % int(W), ny = (y + dy + int(L)) % int(L);
                if (in[at(nx, ny)] || !near(s.rendered[at(nx, ny)], seed, tolerance)) continue;
                in[at(nx, ny)] = 1;
                todo.push_back({nx, ny});
              }
            }
            fillInto(m, in, mode);
          }};
}

Step clear() {
  return {job(44, [](Bytes& b) { b.u64(20).i32(4).i32(0); }),
          [](Pixels& m, const Sources&) { std::fill(m.begin(), m.end(), 0); }};
}

// The quick mask framed: a contour pixel (an object pixel with a background 4-neighbour)
// spreads its value over the disc of radius d (distances rounded), a background pixel with an
// object 4-neighbour clears the disc when the frame shrinks. The test design does not repeat:
// around it the repeater shows the quick mask as 255.
Step softFrame(int signedDistance, unsigned int W, unsigned int L) {
  return {job(58, [=](Bytes& b) { b.i32(signedDistance); }), [=](Pixels& m, const Sources&) {
            const int d = std::abs(signedDistance), w = int(W), h = int(L);
            const auto at = [&](const Pixels& p, int x, int y) -> int {
              return x < 0 || y < 0 || x >= w || y >= h ? 255 : p[std::size_t(x) * L + std::size_t(y)];
            };
            const Pixels in = m;
            for (int x = -d - 1; x < w + d + 1; ++x)
              for (int y = -d - 1; y < h + d + 1; ++y) {
                const int v = at(in, x, y);
                const bool objectNext = at(in, x - 1, y) || at(in, x + 1, y) || at(in, x, y - 1) || at(in, x, y + 1);
                const bool backgroundNext =
                    !at(in, x - 1, y) || !at(in, x + 1, y) || !at(in, x, y - 1) || !at(in, x, y + 1);
                const bool centre = signedDistance > 0 ? v != 0 && backgroundNext : v == 0 && objectNext;
                if (!centre) continue;
                for (int i = -d; i <= d; ++i)
                  for (int j = -d; j <= d; ++j) {
                    if (std::lround(std::sqrt(double(i * i + j * j))) > d) continue;
                    if (x + i < 0 || y + j < 0 || x + i >= w || y + j >= h) continue;
                    int& out = m[std::size_t(x + i) * L + std::size_t(y + j)];
                    out = signedDistance > 0 ? std::max(out, v) : 0;
                  }
              }
          }};
}

struct PixelCase {
  const char* name;
  bool minimal;
  std::vector<Step> steps;
  unsigned int blockLines = 0;  // lines of a block of the soft frame; 0 as the buffer allows
};

std::ostream& operator<<(std::ostream& o, const PixelCase& c) { return o << c.name; }

class PixelJob : public ColorInfoReplay, public ::testing::WithParamInterface<std::tuple<PixelCase, unsigned int>> {
 protected:
  unsigned int W = 48, L = 32;
  Pixels quickMask() {
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
    ComPtr<IImageModel> m;
    short index = -1;
    c->GetQuickMask(m.ReleaseAndGetAddressOf(), &index);
    return m ? modelPixels(m.Get(), W, L) : Pixels(std::size_t{W} * L, 0);
  }
};

TEST_P(PixelJob, EveryLineFollowsTheFormulaAndUndoAndRedoGiveBackTheDesign) {
  const auto& [c, threads] = GetParam();
  open(c.minimal);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(threads);
  colorInfo->setBlockLines(c.blockLines);
  Sources sources;
  for (unsigned short s = 1; s <= (c.minimal ? 1 : 2); ++s) {
    const ComPtr<IImageModel> m = modelAt(design.Get(), 0, screenModel(design.Get(), s));
    ASSERT_TRUE(m) << "screen " << s;
    int bytes = 0;
    m->GetBytesPerPixel(&bytes);
    sources.wide[s] = bytes == 2;
    sources.screen[s] = modelPixels(m.Get(), W, L);
  }
  sources.rendered = renderedView(design.Get(), W, L);
  Pixels expected = quickMask();
  DesignSnapshot before, after;
  unsigned int id = kNoCmdID;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    before = records();
    id = run(c.steps[i].recorded ? c.steps[i].recorded(sources) : c.steps[i].bytes);
    ASSERT_NE(id, kNoCmdID) << "step " << i << ": "
                            << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    c.steps[i].oracle(expected, sources);
    ASSERT_EQ(quickMask(), expected) << "step " << i;
  }
  after = records();
  expectUndoRedo(id, before, after);
  EXPECT_EQ(quickMask(), expected);
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    QuickMask, PixelJob,
    ::testing::Combine(
        ::testing::Values(
            PixelCase{"ReplaceFromTheOnlyScreen", true, {replace(1, false)}},
            PixelCase{"ReplaceTwoLevelFromTwelveBits", false, {replace(2, true)}},
            PixelCase{"AddTwelveBitsToEightBits", false, {replace(1, false), blend(2, 1, false)}},
            PixelCase{"SubtractFlatFromTwelveBits", false, {replace(1, false), blend(2, 2, true)}},
            PixelCase{"AddFlat", false, {replace(2, false), blend(1, 1, true)}},
            PixelCase{"SubtractFromANewQuickMask", false, {blend(1, 2, false)}},
            PixelCase{"Invert", false, {replace(1, false), invert()}},
            PixelCase{"InvertTwiceGivesItBack", true, {replace(1, false), invert(), invert()}},
            PixelCase{"Clear", false, {replace(2, false), clear()}},
            PixelCase{"GrowInOneBlock", false, {replace(1, false), softFrame(2, 48, 32)}},
            PixelCase{"ShrinkInOneBlock", false, {replace(2, false), softFrame(-1, 48, 32)}},
            // 48 lines in blocks of 5 (rounded up to whole bands a sub-thread).
            PixelCase{"GrowInBlocksThatDoNotDivideTheDesign", false, {replace(1, false), softFrame(3, 48, 32)}, 5},
            PixelCase{"ShrinkInOneLineBlocks", true, {replace(1, true), softFrame(-2, 48, 32)}, 1},
            PixelCase{"PolygonReplacesANewQuickMask", false, {polygon(0, {{{3, 2}, {20, 29}, {41, 5}}}, 32)}},
            PixelCase{"PolygonsAddSubtractAndIntersect",
                      false,
                      {replace(1, false), polygon(1, {{{30, 1}, {46, 20}, {35, 30}}}, 32),
                       polygon(2, {{{2, 2}, {12, 2}, {12, 30}, {2, 30}}}, 32),
                       polygon(3, {{{0, 0}, {40, 3}, {25, 31}}}, 32)}},
            PixelCase{"ColourSelectionReplaces", false, {colourSelection(0, 5, 5, 20, 32)}},
            PixelCase{"ColourSelectionInBlocksAddsSubtractsAndIntersects",
                      false,
                      {replace(1, false), colourSelection(1, 40, 3, 15, 32), colourSelection(2, 5, 5, 10, 32),
                       colourSelection(3, 20, 20, 30, 32)},
                      5},
            PixelCase{"ConnectedFillReplaces", false, {connectedFill(0, 5, 5, 20, 48, 32)}},
            PixelCase{"ConnectedFillInBlocksAddsSubtractsAndIntersects",
                      true,
                      {replace(1, false), connectedFill(1, 40, 3, 15, 48, 32), connectedFill(2, 5, 5, 10, 48, 32),
                       connectedFill(3, 20, 20, 30, 48, 32)},
                      7}),
        ::testing::Values(1u, 4u)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)) + "Threads";
    });

class DuplicatedScreen : public ColorInfoReplay, public ::testing::WithParamInterface<unsigned int> {
 protected:
  ComPtr<IImageModel> lastScreenModel() {
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    info->GetNumberOfScreens(0, &n);
    return modelAt(design.Get(), 0, screenModel(design.Get(), n - 1));
  }
};

// The copy of a screen has the source's lines, pixel for pixel, with either number of threads,
// of the 8-bit and of the 12-bit screen.
TEST_P(DuplicatedScreen, CarriesTheSourceLines) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(GetParam());
  for (const unsigned short screen : {1, 2}) {
    const Pixels source = modelPixels(modelAt(design.Get(), 0, screenModel(design.Get(), screen)).Get(), 48, 32);
    const DesignSnapshot before = records();
    const unsigned int id = run(job(33, [=](Bytes& b) { b.u16(0).u16(screen).i16(-1); }));
    ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    const ComPtr<IImageModel> copy = lastScreenModel();
    ASSERT_TRUE(copy);
    EXPECT_EQ(modelPixels(copy.Get(), 48, 32), source) << "screen " << screen;
    const DesignSnapshot after = records();
    expectUndoRedo(id, before, after);
  }
}

// With the general setting to compress new models, the copy of a screen is compressed (the run
// asks for its memory to be reorganised line by line). Its lines are the source's (compressed
// first by job 20), and undo and redo give back each side byte for byte.
TEST_P(DuplicatedScreen, OfACompressedScreenIsCompressedWithTheSourceLines) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  ASSERT_TRUE(settings);
  char used = 0;
  ASSERT_EQ(settings->GetUseCompression(&used), S_OK);
  ASSERT_EQ(settings->SetUseCompression(1), S_OK);
  const std::shared_ptr<void> restore(nullptr, [&](void*) { settings->SetUseCompression(used); });
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(GetParam());
  const auto formOf = [](IImageModel* m) {
    _EPixmapType type = PixmapType_None;
    m->GetPixmapType(&type);
    return type;
  };
  ASSERT_NE(run(job(20, [](Bytes& b) { b.u16(0).u16(1).u8(1).u16(0); })), kNoCmdID);
  const ComPtr<IImageModel> from = modelAt(design.Get(), 0, screenModel(design.Get(), 1));
  ASSERT_TRUE(from);
  const _EPixmapType type = formOf(from.Get());
  ASSERT_TRUE(type == PixmapType_L08Compressed || type == PixmapType_L12Compressed);
  const Pixels source = modelPixels(from.Get(), 48, 32);
  const DesignSnapshot before = records();
  const unsigned int id = run(job(33, [](Bytes& b) { b.u16(0).u16(1).i16(-1); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const ComPtr<IImageModel> copy = lastScreenModel();
  ASSERT_TRUE(copy);
  EXPECT_EQ(formOf(copy.Get()), type);
  EXPECT_EQ(modelPixels(copy.Get(), 48, 32), source);
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

INSTANTIATE_TEST_SUITE_P(Threads, DuplicatedScreen, ::testing::Values(1u, 4u));

unsigned short shadesOf(IPattern* d, unsigned short screen) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  info->GetNrOfShades(screen, &n);
  return n;
}

// A screen of 256 shades made two-level: every shade above 0 becomes full, the screen has two
// shades; a 12-bit screen in the list is left as it is, and given 256 shades again the lines
// stay two-level. Undo and redo give back each step byte for byte.
TEST_F(ColorInfoReplay, ScreensOf256ShadesBecomeTwoLevelAndBack) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  const ComPtr<IImageModel> eight = modelAt(design.Get(), 0, screenModel(design.Get(), 1));
  const ComPtr<IImageModel> twelve = modelAt(design.Get(), 0, screenModel(design.Get(), 2));
  ASSERT_TRUE(eight && twelve);
  Pixels expected = modelPixels(eight.Get(), 48, 32);
  for (int& p : expected) p = p != 0 ? 255 : 0;
  const Pixels wide = modelPixels(twelve.Get(), 48, 32);
  const unsigned short wideShades = shadesOf(design.Get(), 2);

  const DesignSnapshot before = records();
  const unsigned int id = run(job(36, [](Bytes& b) { b.u16(0).u16(256).i32(2).i32(1).i32(2); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(modelPixels(eight.Get(), 48, 32), expected);
  EXPECT_EQ(shadesOf(design.Get(), 1), 2);
  EXPECT_EQ(modelPixels(twelve.Get(), 48, 32), wide);
  EXPECT_EQ(shadesOf(design.Get(), 2), wideShades);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  EXPECT_EQ(shadesOf(design.Get(), 1), 256);
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());

  const unsigned int back = run(job(35, [](Bytes& b) { b.u16(0).u16(1).u16(2); }));
  ASSERT_NE(back, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(shadesOf(design.Get(), 1), 256);
  EXPECT_EQ(modelPixels(eight.Get(), 48, 32), expected);
  undo(back);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
}

// Job 35 names one screen: one of another shade count than recorded, or screen 0, refuses the
// job before anything changes.
TEST_F(ColorInfoReplay, AConversionOfAScreenWithOtherShadesIsRefused) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(35, [](Bytes& b) { b.u16(0).u16(1).u16(2); })), kNoCmdID);
  EXPECT_EQ(run(job(35, [](Bytes& b) { b.u16(0).u16(0).u16(256); })), kNoCmdID);
  EXPECT_EQ(run(job(35, [](Bytes& b) { b.u16(0).u16(9).u16(256); })), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  EXPECT_EQ(done, 0u);
}

// The raw bytes of every line of a model.
QByteArray bytesOf(IImageModel* model, unsigned int W) {
  QByteArray out;
  for (unsigned int x = 0; x < W; ++x) {
    ComPtr<ILineData> line;
    EXPECT_EQ(model->ReadLines(static_cast<int>(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    if (!line) return {};
    line->Uncompress();
    unsigned int pixels = 0;
    short bytes = 0;
    line->GetUncompressedSize(&pixels);
    line->GetBytesPerPixel(&bytes);
    void* data = nullptr;
    line->GetLine(&data);
    out.append(static_cast<const char*>(data), static_cast<qsizetype>(pixels) * bytes);
    model->DiscardLines(static_cast<int>(x), 1);
  }
  return out;
}

// Alpha 0, 255 and 100 in turn along the lines and across them.
int alphaAt(std::size_t i) { return std::array{0, 255, 100}[i % 3]; }

// Package 0's alpha mask, given the pattern of alphaAt.
ComPtr<IImageModel> addAlphaMask(IPattern* d, unsigned int W, unsigned int L) {
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  EXPECT_EQ(info->AddMask(ModelType_AlphaMask, 0, 0, 0), S_OK);
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> mask;
  short index = -1;
  EXPECT_EQ(c->GetAlphaMask(mask.ReleaseAndGetAddressOf(), &index), S_OK);
  if (!mask) return mask;
  for (unsigned int x = 0; x < W; ++x) {
    ComPtr<ILineData> line;
    EXPECT_EQ(mask->ReadLines(static_cast<int>(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < L; ++k) static_cast<unsigned char*>(data)[k] = alphaAt(x + k);
    line = nullptr;
    EXPECT_EQ(mask->WriteLines(static_cast<int>(x), 1), S_OK);
  }
  return mask;
}

// A secondary package's alpha mask of w lines of h pixels, given the pattern of alphaAt in the
// package's own coordinates.
void writeAlphaIntoPackage(IImageModel* mask, unsigned int w, unsigned int h) {
  for (unsigned int x = 0; x < w; ++x) {
    ComPtr<ILineData> line;
    ASSERT_EQ(mask->ReadLinesFromSecondaryPackages(int(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < h; ++k) static_cast<unsigned char*>(data)[k] = alphaAt(x + k);
    line = nullptr;
    ASSERT_EQ(mask->WriteLinesIntoSecondaryPackages(int(x), 1), S_OK);
  }
}

// Job 45 from screen 1 with a package named: the quick mask takes the screen's pixels and is 0
// wherever that package's alpha mask, read at the design's lines, is 0 (package 0's own mask,
// or package 1's of 20 x 16 pixels at (4, 2), whose alpha outside its shape the oracle reads
// as the design gives it). Undo and redo give back each side byte for byte.
TEST_F(ColorInfoReplay, AScreenGoesIntoTheQuickMaskCutByAPackagesAlphaMask) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  ASSERT_TRUE(addAlphaMask(design.Get(), W, L));
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IImageModelContainer> c1;
  design->GetImageModelContainer(1, c1.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> mask1;
  short index = -1;
  c1->GetAlphaMask(mask1.ReleaseAndGetAddressOf(), &index);
  if (index < 0) {
    ASSERT_EQ(info->AddMask(ModelType_AlphaMask, 0, 1, 0), S_OK);
  }
  ASSERT_EQ(c1->GetAlphaMask(mask1.ReleaseAndGetAddressOf(), &index), S_OK);
  ASSERT_TRUE(mask1);
  writeAlphaIntoPackage(mask1.Get(), 20, 16);
  ASSERT_FALSE(HasFatalFailure());
  const ComPtr<IImageModel> source = modelAt(design.Get(), 0, screenModel(design.Get(), 1));
  ASSERT_TRUE(source);
  int bytes = 0;
  source->GetBytesPerPixel(&bytes);
  Pixels screen = modelPixels(source.Get(), W, L);
  if (bytes == 2)
    for (int& v : screen) v >>= 4;
  ComPtr<IImageModel> mask0;
  ComPtr<IImageModelContainer> c0;
  design->GetImageModelContainer(0, c0.ReleaseAndGetAddressOf());
  ASSERT_EQ(c0->GetAlphaMask(mask0.ReleaseAndGetAddressOf(), &index), S_OK);
  const Pixels alpha[2] = {modelPixels(mask0.Get(), W, L), modelPixels(mask1.Get(), W, L)};
  for (unsigned int x = 0; x < 20; ++x)
    for (unsigned int k = 0; k < 16; ++k) ASSERT_EQ(alpha[1][std::size_t(x + 4) * L + k + 2], alphaAt(x + k));
  for (const int package : {0, 1}) {
    SCOPED_TRACE(package);
    const DesignSnapshot before = records();
    const unsigned int id = run(fromScreen(1, 0, false, package));
    ASSERT_NE(id, kNoCmdID);
    ComPtr<IImageModel> quick;
    c0->GetQuickMask(quick.ReleaseAndGetAddressOf(), &index);
    ASSERT_TRUE(quick);
    const Pixels got = modelPixels(quick.Get(), W, L);
    ASSERT_EQ(got.size(), screen.size());
    std::size_t cut = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const int want = alpha[package][i] == 0 ? 0 : screen[i];
      cut += alpha[package][i] == 0 && screen[i] != 0;
      ASSERT_EQ(got[i], want) << "pixel " << i;
    }
    EXPECT_GT(cut, 0u) << "the alpha mask cuts some of the screen's pixels";
    const DesignSnapshot after = records();
    expectUndoRedo(id, before, after);
  }
}

unsigned int groundTrc(IPattern* d) {
  ComPtr<IColorInfo> info;
  d->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short current = 0;
  info->GetCurrentColorway(&current);
  ComPtr<IColorwayHeader> header;
  info->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
  ComPtr<IColorwayColor> colours;
  EXPECT_EQ(header.As(&colours), S_OK);
  ComPtr<IBaseColor> ground;
  colours->GetColor(0, ground.ReleaseAndGetAddressOf());
  unsigned int trc = 0;
  EXPECT_EQ(ground->GetTrcColor(&trc), S_OK);
  return trc;
}

// The ground colour brought in through package 0's alpha mask: every screen and the picture of
// the package; where the alpha is 0 a grey value becomes 0 and a colour the ground colour, where
// it is 255 the pixel stays, between them a grey value is scaled by it. The mask is removed;
// undo and redo give back each side byte for byte. A package without an alpha mask refuses.
TEST_F(ColorInfoReplay, TheGroundColourComesInThroughTheAlphaMaskOfTheFirstPackage) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  EXPECT_EQ(run(job(39)), kNoCmdID);
  ASSERT_TRUE(addAlphaMask(design.Get(), W, L));
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  struct Model {
    unsigned short position;
    int bytes;
    QByteArray lines;
  };
  std::vector<Model> models;
  unsigned short count = 0;
  c->GetNrOfModels(&count);
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    c->GetImageModel(model.ReleaseAndGetAddressOf(), m);
    _EModelType type = ModelType_Mask;
    model->GetModelType(&type);
    char isVirtual = 0;
    design->IsVirtualModel(0, m, &isVirtual);
    if (isVirtual || (type != ModelType_Screen && type != ModelType_Picture)) continue;
    int bytes = 0;
    model->GetBytesPerPixel(&bytes);
    models.push_back({m, bytes, bytesOf(model.Get(), W)});
  }
  ASSERT_EQ(models.size(), 3u);  // the 8-bit and the 12-bit screen, the picture
  const unsigned int ground = groundTrc(design.Get());

  const DesignSnapshot before = records();
  const unsigned int id = run(job(39));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  ComPtr<IImageModel> mask;
  short index = -1;
  c->GetAlphaMask(mask.ReleaseAndGetAddressOf(), &index);
  EXPECT_EQ(index, -1);
  for (const Model& m : models) {
    ComPtr<IImageModel> model;
    c->GetImageModel(model.ReleaseAndGetAddressOf(), m.position);
    const QByteArray now = bytesOf(model.Get(), W);
    ASSERT_EQ(now.size(), m.lines.size()) << "model " << m.position;
    ASSERT_EQ(now.size(), qsizetype{W} * L * m.bytes) << "model " << m.position;
    for (std::size_t i = 0; i < std::size_t{W} * L; ++i) {
      const int a = alphaAt(i / L + i % L);
      if (m.bytes == 4) {
        unsigned int was = 0, is = 0;
        std::memcpy(&was, m.lines.constData() + 4 * i, 4);
        std::memcpy(&is, now.constData() + 4 * i, 4);
        if (a == 0) {
          ASSERT_EQ(is & 0xFFFFFF, ground & 0xFFFFFF) << "pixel " << i;
        } else if (a == 255) {
          ASSERT_EQ(is, was) << "pixel " << i;
        }
        continue;
      }
      int was = 0, is = 0;
      std::memcpy(&was, m.lines.constData() + m.bytes * i, m.bytes);
      std::memcpy(&is, now.constData() + m.bytes * i, m.bytes);
      ASSERT_LE(std::abs(is - was * a / 255), 1) << "model " << m.position << " pixel " << i << " alpha " << a;
    }
  }
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  c->GetAlphaMask(mask.ReleaseAndGetAddressOf(), &index);
  EXPECT_GE(index, 0);
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
}

// A value table of 256 entries, not monotonic.
std::vector<unsigned short> valueTable() {
  std::vector<unsigned short> t(256);
  for (unsigned int i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned short>((i * 7 + 30) % 256);
  return t;
}

QByteArray valueTableJob(int code, unsigned short screen, short model, const std::vector<unsigned short>& table) {
  return job(code, [&](Bytes& b) {
    b.u16(0).u16(screen).u16(static_cast<unsigned>(model)).u16(static_cast<unsigned>(table.size()));
    for (const unsigned short v : table) b.u16(v);
  });
}

// A pixel of the given bits through the table: 8 bits the entry of the nearest sample of the
// table's curve; 12 bits the curve between its two samples (from 0 below the first level,
// entry 0 standing for empty pixels alone), rescaled from 0-255 to 0-4095.
int throughTable(const std::vector<unsigned short>& t, int v, bool wide) {
  if (!wide) {
    const double k = std::min(std::trunc(double(t.size()) * v / 256 + 0.5), double(t.size()) - 1);
    return t[std::size_t(k)];
  }
  const auto at = [&](double y) { return static_cast<int>(std::lround(y * 4095 / 255)); };
  if (v == 0) return at(t[0]);
  const double x = double(v) * double(t.size() - 1) / 4095;
  const auto k = static_cast<std::size_t>(x);
  const double low = k == 0 ? 0 : t[k], high = t[std::min(k + 1, t.size() - 1)];
  return at(low + (high - low) * (x - double(k)));
}

// The 8-bit and the 12-bit screen mapped through a value table (job 32), with the other screen
// left; undo and redo give back each side byte for byte.
TEST_F(ColorInfoReplay, AValueTableMapsTheLinesOfOneScreenOfThePackage) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  const std::vector<unsigned short> table = valueTable();
  for (const unsigned short screen : {1, 2}) {
    const short model = screenModel(design.Get(), screen);
    const ComPtr<IImageModel> mapped = modelAt(design.Get(), 0, model);
    const ComPtr<IImageModel> other = modelAt(design.Get(), 0, screenModel(design.Get(), 3 - screen));
    ASSERT_TRUE(mapped && other);
    Pixels expected = modelPixels(mapped.Get(), 48, 32);
    for (int& v : expected) v = throughTable(table, v, screen == 2);
    const Pixels left = modelPixels(other.Get(), 48, 32);
    const DesignSnapshot before = records();
    const unsigned int id = run(valueTableJob(32, screen, model, table));
    ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    EXPECT_EQ(modelPixels(mapped.Get(), 48, 32), expected) << "screen " << screen;
    EXPECT_EQ(modelPixels(other.Get(), 48, 32), left) << "screen " << screen;
    const DesignSnapshot after = records();
    expectUndoRedo(id, before, after);
  }
  EXPECT_EQ(std::ranges::count(warnings(), 64), 0);  // no damaged line
}

// Job 48 maps the screen's vector object values of the package as well. A table without
// values, or a model beyond the package's, refuses the job before anything is stored. The test
// objects keep neither their models nor their colours through the tag storage that the undo of
// vector objects goes through, so undo and redo are compared without them.
TEST_F(ColorInfoReplay, AValueTableMapsTheScreensVectorObjectValuesToo) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const short model = screenModel(design.Get(), 2);  // the test objects use this model
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IVectorObj> object;
  ASSERT_EQ(list->GetObject(0, object.ReleaseAndGetAddressOf()), S_OK);
  unsigned short models[] = {static_cast<unsigned short>(model), 7};
  unsigned int types[] = {0, 0}, values[] = {40, 40};
  ASSERT_EQ(object->SetSelectedModels(1, models), S_OK);
  ASSERT_EQ(object->SetFillColor(2, models, types, values), S_OK);
  const auto fill = [&] {
    unsigned short n = 0, *m = nullptr;
    unsigned int *t = nullptr, *v = nullptr;
    object->GetFillColor(&n, &m, &t, &v);
    std::vector<unsigned int> out(v, v + n);
    CoTaskMemFree(m);
    CoTaskMemFree(t);
    CoTaskMemFree(v);
    return out;
  };
  ASSERT_EQ(fill(), (std::vector<unsigned int>{40, 40}));
  const std::vector<unsigned short> table = valueTable();

  const DesignSnapshot before = records();
  EXPECT_EQ(run(valueTableJob(48, 2, model, {})), kNoCmdID);
  EXPECT_EQ(run(valueTableJob(48, 2, 99, table)), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  const unsigned int id = run(valueTableJob(48, 2, model, table));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(fill(), (std::vector<unsigned int>{table[40], 40}));  // only the entry of this model
  const auto withoutObjects = [](QStringList differences) {
    differences.removeIf([](const QString& d) { return d.startsWith(QStringLiteral("vector object")); });
    return differences;
  };
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(withoutObjects(veyra::test::snapshotDifferences(before, records())), QStringList());
  redo(id);
  EXPECT_EQ(withoutObjects(veyra::test::snapshotDifferences(after, records())), QStringList());
}

// The vector tools' box, made from their plug-in.
const CLSID kVectorBoxClass = GUID::parse("{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}");

// The colour entries of an object and their models, fill and stroke.
struct ObjectColours {
  std::vector<unsigned short> models;
  std::vector<unsigned int> values;
  bool operator==(const ObjectColours&) const = default;
};

std::ostream& operator<<(std::ostream& o, const ObjectColours& c) {
  for (std::size_t i = 0; i < c.values.size(); ++i) o << c.models[i] << ":" << c.values[i] << " ";
  return o;
}

ObjectColours coloursOf(IVectorObjList* list, unsigned int index) {
  ComPtr<IVectorObj> o;
  EXPECT_EQ(list->GetObject(index, o.ReleaseAndGetAddressOf()), S_OK);
  ObjectColours c;
  for (const bool fill : {true, false}) {
    unsigned short n = 0, *m = nullptr;
    unsigned int *t = nullptr, *v = nullptr;
    EXPECT_EQ(fill ? o->GetFillColor(&n, &m, &t, &v) : o->GetStrokeColor(&n, &m, &t, &v), S_OK);
    c.models.insert(c.models.end(), m, m + n);
    c.values.insert(c.values.end(), v, v + n);
    CoTaskMemFree(m);
    CoTaskMemFree(t);
    CoTaskMemFree(v);
  }
  return c;
}

// A real vector object (a box of the vector tools, whose record keeps its colours) on the
// mapped screen's model: job 48 maps its fill and stroke values of that model, undo gives
// them back and redo maps them again.
TEST_F(ColorInfoReplay, AValueTableJobsObjectColoursComeBackWithUndoAndGoAgainWithRedo) {
  PluginRegistrar::instance().scan(QStringLiteral(TINTWISE_SHAPES_PLUGIN_DIR));
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const short model = screenModel(design.Get(), 2);
  ComPtr<IPlugInModule> made;
  ASSERT_EQ(CoCreateInstance(kVectorBoxClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                             reinterpret_cast<void**>(made.ReleaseAndGetAddressOf())),
            S_OK);
  CFinalDestroyPtr<IPlugInModule> box(std::move(made));
  ComPtr<IVectorObj> v;
  ASSERT_EQ(queryInterface(box.Get(), &v), S_OK);
  const double x[] = {2, 20, 20, 2}, y[] = {2, 2, 12, 12};
  ASSERT_EQ(v->SetVectorPolygon(x, y, 4), S_OK);
  unsigned short models[] = {static_cast<unsigned short>(model), 7};
  unsigned int types[] = {0, 0}, fills[] = {40, 40}, strokes[] = {90, 90};
  ASSERT_EQ(v->SetFillColor(2, models, types, fills), S_OK);
  ASSERT_EQ(v->SetStrokeColor(2, models, types, strokes), S_OK);
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(list->AppendObject(v.Get()), S_OK) << veyra::test::errorText(list.Get()).toStdString();
  unsigned int n = 0;
  ASSERT_EQ(list->GetNrOfObjects(&n), S_OK);
  const unsigned int at = n - 1;
  const ObjectColours was = coloursOf(list.Get(), at);
  ASSERT_EQ(was.values, (std::vector<unsigned int>{40, 40, 90, 90}));
  const std::vector<unsigned short> table = valueTable();
  const ObjectColours mapped{was.models, {table[40], 40, table[90], 90}};

  const unsigned int id = run(valueTableJob(48, 2, model, table));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(coloursOf(list.Get(), at), mapped);
  undo(id);
  EXPECT_EQ(coloursOf(list.Get(), at), was);
  redo(id);
  EXPECT_EQ(coloursOf(list.Get(), at), mapped);
  undo(id);
  EXPECT_EQ(coloursOf(list.Get(), at), was);
}

// A feathered polygon added across the corner of the repeat changes only its framed bounds,
// folded into the design, which are what undo keeps; undo and redo give each side back byte for
// byte. Mask modes that are not built refuse their job before anything changes.
// The start record lives on the starter's stack: what the starter writes into it after the
// start returns changes nothing of the job that runs (an inverted new quick mask covers all).
TEST_F(ColorInfoReplay, ARecordChangedAfterTheStartLeavesTheJobAsStarted) {
  constexpr unsigned int W = 48, L = 32;
  open(true);
  ASSERT_FALSE(HasFatalFailure());
  ColorInfoStartRecord start;
  start.kind = 2;  // invert the quick mask
  const int id = colorInfo->StartCmd(nullptr, CmdMode_Background, &start);
  start = ColorInfoStartRecord{};
  start.mode = 4;  // would clear it
  ASSERT_NE(id, -1);
  waitFor([&] { return !cmdMgr->IsJobRunning(static_cast<unsigned int>(id)); });
  drain();
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> mask;
  short index = -1;
  c->GetQuickMask(mask.ReleaseAndGetAddressOf(), &index);
  ASSERT_TRUE(mask);
  EXPECT_EQ(modelPixels(mask.Get(), W, L), Pixels(std::size_t{W} * L, 255));
}

TEST_F(ColorInfoReplay, AFeatheredPolygonChangesItsFramedBoundsAndUnknownModesAreRefused) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(run(fromScreen(1, 0, false)), kNoCmdID);
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> mask;
  short index = -1;
  c->GetQuickMask(mask.ReleaseAndGetAddressOf(), &index);
  ASSERT_TRUE(mask);
  const Pixels was = modelPixels(mask.Get(), W, L);
  const DesignSnapshot before = records();
  const auto soft = [](int mode, int distance) {
    const std::array<std::array<int, 2>, 3> points{{{40, 26}, {52, 30}, {44, 36}}};
    Bytes b;
    b.i32(44).u64(44 + 8 * points.size()).i32(mode).i32(distance).i32(0).f64(2.0).f64(2.0).u32(3);
    for (const auto& p : points) b.i32(p[0]);
    for (const auto& p : points) b.i32(p[1]);
    return b.bytes() + trailerBytes(JobTrailer{});
  };
  EXPECT_EQ(run(soft(5, 3)), kNoCmdID);
  EXPECT_EQ(run(soft(1, -1)), kNoCmdID);
  EXPECT_EQ(run(fillJob(4, false, 0, 10, 0, 0)), kNoCmdID);
  EXPECT_EQ(run(fillJob(-1, true, 0, 10, 0, 0)), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());

  const unsigned int id = run(soft(1, 3));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const Pixels now = modelPixels(mask.Get(), W, L);
  ASSERT_EQ(now.size(), was.size());
  // The points' box framed by 4: x 36 to 56 (folded: 36 to 47 and 0 to 8), y 22 to 40 (22 to
  // 31 and 0 to 8).
  const auto framed = [](int v, int from, int to, int size) { return (v >= from && v <= to) || v + size <= to; };
  int changed = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const int x = int(i / L), y = int(i % L);
    if (now[i] != was[i]) ++changed;
    if (!framed(x, 36, 56, W) || !framed(y, 22, 40, L)) {
      ASSERT_EQ(now[i], was[i]) << "x " << x << " y " << y;
    }
  }
  EXPECT_GT(changed, 0);
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

// The model-compress records the design's observers hear: package, model type, form, screen.
class CompressEvents : public ComObject<CompressEvents, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent reason, unsigned char* data, int size) override {
    if (reason != ObserverEvent_ModelCompress || !data || size != 9) return S_OK;
    std::uint16_t package = 0, screen = 0;
    std::int32_t type = 0;
    std::memcpy(&package, data, 2);
    std::memcpy(&type, data + 2, 4);
    std::memcpy(&screen, data + 7, 2);
    seen.push_back({package, type, data[6], screen});
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<std::array<int, 4>> seen;
};

// A model of a screen in a package, or the package's picture (screen -1).
struct FormedModel {
  unsigned short package;
  int screen;
};

struct CompressCase {
  const char* name;
  QByteArray bytes;  // or recorded by the command's recorder
  std::function<void(CColorInfoJobRecorder&)> record;
  std::vector<FormedModel> models;
  bool compressed;  // the form the models take
};

std::ostream& operator<<(std::ostream& o, const CompressCase& c) { return o << c.name; }

class CompressJob : public ColorInfoReplay,
                    public ::testing::WithParamInterface<std::tuple<CompressCase, unsigned int>> {
 protected:
  ComPtr<IImageModel> model(const FormedModel& f) {
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(f.package, c.ReleaseAndGetAddressOf());
    short position = -1;
    if (f.screen < 0) {
      c->GetPicturePosition(&position);
    } else {
      ComPtr<IScreenInfo> info;
      design->GetScreenInfo(info.ReleaseAndGetAddressOf());
      info->GetImageModelPosition(static_cast<unsigned short>(f.screen), f.package, &position);
    }
    return modelAt(design.Get(), f.package, position);
  }
  bool isCompressed(IImageModel* m) {
    _EPixmapType type = PixmapType_None;
    m->GetPixmapType(&type);
    return type == PixmapType_L08Compressed || type == PixmapType_L12Compressed || type == PixmapType_TrCCompressed;
  }
};

// The models take the job's form with the same pixels; the design's observers hear of each
// model, and undo and redo give back each side byte for byte.
TEST_P(CompressJob, ModelsTakeTheNewFormWithTheirPixels) {
  const auto& [c, threads] = GetParam();
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(threads);
  std::vector<QByteArray> pixels;
  for (const FormedModel& f : c.models) {
    const ComPtr<IImageModel> m = model(f);
    ASSERT_TRUE(m) << "package " << f.package << " screen " << f.screen;
    ASSERT_NE(isCompressed(m.Get()), c.compressed) << "package " << f.package << " screen " << f.screen;
    pixels.push_back(bytesOf(m.Get(), 48));
  }
  const DesignSnapshot before = records();
  const ComPtr<CompressEvents> events = makeComObject<CompressEvents>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(design.As(&observing), S_OK);
  ASSERT_EQ(observing->AddObserver(events.Get()), S_OK);
  if (c.record) c.record(colorInfo->recorder());
  const unsigned int id = c.record ? runRecorded() : run(c.bytes);
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  for (std::size_t i = 0; i < c.models.size(); ++i) {
    const ComPtr<IImageModel> m = model(c.models[i]);
    EXPECT_EQ(isCompressed(m.Get()), c.compressed) << "model " << i;
    EXPECT_EQ(bytesOf(m.Get(), 48), pixels[i]) << "model " << i;
    // Once when the replay changes its form, once after its lines.
    const std::array<int, 4> record{c.models[i].package, c.models[i].screen < 0 ? 2 : 0, c.compressed ? 1 : 0,
                                    std::max(c.models[i].screen, 0)};
    EXPECT_EQ(std::ranges::count(events->seen, record), 2) << "model " << i;
  }
  EXPECT_EQ(events->seen.size(), 2 * c.models.size());
  observing->RemoveObserver(events.Get());
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  for (std::size_t i = 0; i < c.models.size(); ++i) EXPECT_NE(isCompressed(model(c.models[i]).Get()), c.compressed);
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompressJob,
    ::testing::
        Combine(
            ::testing::Values(
                CompressCase{"TwelveBitScreenCompressed",
                             job(20, [](Bytes& b) { b.u16(0).u16(2).u8(1).u16(0); }),
                             {},
                             {{0, 2}},
                             true},
                CompressCase{"ScreenOfTheSecondPackageExpanded",
                             job(20, [](Bytes& b) { b.u16(1).u16(3).u8(0).u16(0); }),
                             {},
                             {{1, 3}},
                             false},
                CompressCase{"ListedScreensExpanded",
                             job(21, [](Bytes& b) { b.u16(0).u8(0).i32(2).i32(1).i32(0).i32(3).i32(0); }),
                             {},
                             {{0, 1}, {1, 3}},
                             false},
                CompressCase{"PictureExpanded", job(22, [](Bytes& b) { b.u16(0).u8(0).u16(0); }), {}, {{0, -1}}, false},
                CompressCase{
                    "ScreenRecolouredRenamedAndCompressed",
                    {},
                    [](CColorInfoJobRecorder& r) {
                      const ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
                      colour->SetRGBColor(0x102030);
                      r.RecordJob29(0x111, 0, 2, colour.Get(), QStringLiteral("Renamed"), 1, 0, 0, 0, 50);
                    },
                    {{0, 2}},
                    true},
                CompressCase{"PictureRenamedAndExpanded",
                             job(30, [](Bytes& b) { b.u32(0x11).u16(0).text(QStringLiteral("Picture")).u8(0).u16(0); }),
                             {},
                             {{0, -1}},
                             false}),
            ::testing::Values(1u, 4u)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)) + "Threads";
    });

// A compress job naming a screen or package the design does not have, or screen 0 of a design
// without a background structure, changes nothing; job 29 without its pass only renames.
TEST_F(ColorInfoReplay, CompressJobsRefuseWhatTheDesignDoesNotHave) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(20, [](Bytes& b) { b.u16(0).u16(0).u8(0).u16(0); })), kNoCmdID);
  EXPECT_EQ(run(job(20, [](Bytes& b) { b.u16(0).u16(99).u8(0).u16(0); })), kNoCmdID);
  EXPECT_EQ(run(job(21, [](Bytes& b) { b.u16(0).u8(0).i32(-1); })), kNoCmdID);
  EXPECT_EQ(run(job(21, [](Bytes& b) { b.u16(0).u8(0).i32(1).i32(99).i32(0); })), kNoCmdID);
  EXPECT_EQ(run(job(22, [](Bytes& b) { b.u16(9).u8(0).u16(0); })), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());

  const DesignSnapshot pixels = veyra::test::snapshotPixels(design.Get());
  const ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
  colorInfo->recorder().RecordJob29(0x10, 0, 1, colour.Get(), QStringLiteral("Renamed"), 0, 0, 0, 0, 0);
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  ComPtr<IScreenInfo> info;
  design->GetScreenInfo(info.ReleaseAndGetAddressOf());
  QString name;
  info->GetName(1, &name);
  EXPECT_EQ(name, QStringLiteral("Renamed"));
  const DesignSnapshot after = records();
  EXPECT_EQ(veyra::test::snapshotDifferences(pixels, veyra::test::snapshotPixels(design.Get())), QStringList());
  expectUndoRedo(id, before, after);
}

// The view as job 40 renders it: rows of design pixels, pixel (x, y) at y × W + x.
std::vector<unsigned int> viewRows(IPattern* d, unsigned int W, unsigned int L) {
  ComPtr<IBlockRenderer> renderer;
  EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), S_OK);
  if (!renderer) return {};
  _ModelPosition* list = nullptr;
  const unsigned short n = GetArrayForCurrentViewWithoutMask(d, &list);
  EXPECT_EQ(renderer->SetPattern(d, -1, n, list), S_OK);
  delete[] list;
  ComPtr<IRenderPipeline> pipeline;
  renderer->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf());
  if (pipeline) pipeline->UpdateBlendOpacity();
  std::vector<unsigned int> rows(std::size_t{W} * L, 0xFFFFFFFFu);
  EXPECT_EQ(renderer->RenderBlockToBuffer(0, 0, rows.data(), RenderBufferType_RGB, W, L, W, L, 1.0, 1.0,
                                          RenderUse_WithoutAnnotations),
            S_OK);
  return rows;
}

struct PictureLines {
  unsigned int offsetX = 0, offsetY = 0, width = 0, height = 0;
  std::vector<unsigned int> pixels;  // pixel k of line x at x × height + k
};

PictureLines pictureOf(IPattern* d, unsigned short p) {
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(p, c.ReleaseAndGetAddressOf());
  PictureLines out;
  c->GetShapeOffsetX(&out.offsetX);
  c->GetShapeOffsetY(&out.offsetY);
  c->GetShapeWidth(&out.width);
  c->GetShapeHeight(&out.height);
  short position = -1;
  c->GetPicturePosition(&position);
  const ComPtr<IImageModel> m = modelAt(d, p, position);
  if (!m) return out;
  for (unsigned int x = 0; x < out.width; ++x) {
    ComPtr<ILineData> line;
    const HRESULT hr = p == 0 ? m->ReadLines(int(x), 1, line.ReleaseAndGetAddressOf())
                              : m->ReadLinesFromSecondaryPackages(int(x), 1, line.ReleaseAndGetAddressOf());
    EXPECT_EQ(hr, S_OK);
    if (!line) return out;
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    const auto* v = static_cast<const unsigned int*>(data);
    out.pixels.insert(out.pixels.end(), v, v + out.height);
    p == 0 ? m->DiscardLines(int(x), 1) : m->DiscardLinesFromSecondaryPackages(int(x), 1);
  }
  return out;
}

class RenderedView : public ColorInfoReplay, public ::testing::WithParamInterface<std::tuple<int, unsigned int>> {};

// Job 40: every pixel of the package's picture is the view's pixel at its place in the design
// (the shape of a second package taken from where it lies, folded into the repeat), rendered
// before the job; blocks of 5 lines with 1 and 4 sub-threads; undo and redo give back each side
// byte for byte. A package without a picture gets one; a package the design does not have is
// refused.
TEST_P(RenderedView, FillsThePackagesPicture) {
  constexpr unsigned int W = 48, L = 32;
  const auto& [which, threads] = GetParam();
  const bool compressed = which == 2;
  const int p = compressed ? 1 : std::abs(which);
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(threads);
  colorInfo->setBlockLines(5);
  if (which < 0) {
    ASSERT_NE(run(job(15, [&](Bytes& b) { b.u16(static_cast<unsigned>(p)); })), kNoCmdID);
  }
  if (compressed) {
    ASSERT_NE(run(job(22, [&](Bytes& b) { b.u16(static_cast<unsigned>(p)).u8(1).u16(0); })), kNoCmdID);
  }
  const PictureLines was = pictureOf(design.Get(), static_cast<unsigned short>(p));
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(40, [](Bytes& b) { b.u16(9).u16(0); })), kNoCmdID);
  const std::vector<unsigned int> view = viewRows(design.Get(), W, L);
  const unsigned int id = run(job(40, [&](Bytes& b) { b.u16(static_cast<unsigned>(p)).u16(0); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const PictureLines picture = pictureOf(design.Get(), static_cast<unsigned short>(p));
  ASSERT_EQ(picture.pixels.size(), std::size_t{picture.width} * picture.height);
  for (unsigned int x = 0; x < picture.width; ++x)
    for (unsigned int k = 0; k < picture.height; ++k) {
      const std::size_t at = std::size_t((k + picture.offsetY) % L) * W + (x + picture.offsetX) % W;
      ASSERT_EQ(picture.pixels[std::size_t(x) * picture.height + k], view[at]) << "line " << x << " pixel " << k;
    }
  EXPECT_NE(picture.pixels, was.pixels);
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

// Package 0, package 1, package 1 without its picture (-1), package 1 with its picture stored
// compressed (2).
INSTANTIATE_TEST_SUITE_P(Packages, RenderedView,
                         ::testing::Combine(::testing::Values(0, 1, -1, 2), ::testing::Values(1u, 4u)));

// Every line of a model of package p in its own lines and pixels (4 bytes a pixel as they are).
std::vector<unsigned int> packageLines(IImageModel* m, unsigned short p, unsigned int lines, unsigned int length) {
  std::vector<unsigned int> out;
  int bytes = 0;
  m->GetBytesPerPixel(&bytes);
  for (unsigned int x = 0; x < lines; ++x) {
    ComPtr<ILineData> line;
    const HRESULT hr = p == 0 ? m->ReadLines(int(x), 1, line.ReleaseAndGetAddressOf())
                              : m->ReadLinesFromSecondaryPackages(int(x), 1, line.ReleaseAndGetAddressOf());
    EXPECT_EQ(hr, S_OK);
    if (!line) return {};
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < length; ++k) {
      unsigned int v = 0;
      std::memcpy(&v, static_cast<const char*>(data) + std::size_t(k) * bytes, std::size_t(bytes));
      out.push_back(v);
    }
    p == 0 ? m->DiscardLines(int(x), 1) : m->DiscardLinesFromSecondaryPackages(int(x), 1);
  }
  return out;
}

// Job 16 merges the second package (20 x 16 pixels at 4, 2) into package 0 through its alpha
// mask (0, 255 and 100 in turn): where the mask is 0 package 0 keeps its pixels, where it is
// 255 it takes the package's, between them each value lies between the two; outside the shape
// nothing changes, and the package goes. Undo and redo give back each side byte for byte, with
// 1 and 4 sub-threads. The first package is not merged.
class MergedPackage : public ColorInfoReplay, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(MergedPackage, GoesIntoTheFirstThroughItsAlphaMask) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(GetParam());
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IImageModelContainer> c0, c1;
  design->GetImageModelContainer(0, c0.ReleaseAndGetAddressOf());
  design->GetImageModelContainer(1, c1.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> mask;
  short index = -1;
  c1->GetAlphaMask(mask.ReleaseAndGetAddressOf(), &index);
  if (index < 0) {
    ASSERT_EQ(info->AddMask(ModelType_AlphaMask, 0, 1, 0), S_OK);
  }
  unsigned int ox = 0, oy = 0, w = 0, h = 0;
  c1->GetShapeOffsetX(&ox);
  c1->GetShapeOffsetY(&oy);
  c1->GetShapeWidth(&w);
  c1->GetShapeHeight(&h);
  ASSERT_EQ((std::array{ox, oy, w, h}), (std::array{4u, 2u, 20u, 16u}));
  ASSERT_EQ(c1->GetAlphaMask(mask.ReleaseAndGetAddressOf(), &index), S_OK);
  ASSERT_TRUE(mask);
  writeAlphaIntoPackage(mask.Get(), w, h);
  ASSERT_FALSE(HasFailure());
  // The package's picture and screens, and the package-0 models they go into.
  struct Pair {
    ComPtr<IImageModel> from, into;
  };
  std::vector<Pair> pairs;
  short picture0 = -1, picture1 = -1;
  c0->GetPicturePosition(&picture0);
  c1->GetPicturePosition(&picture1);
  ASSERT_GE(picture0, 0);
  ASSERT_GE(picture1, 0);
  pairs.push_back({modelAt(design.Get(), 1, picture1), modelAt(design.Get(), 0, picture0)});
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  short into3 = -1, from3 = -1;
  screens->GetImageModelPosition(3, 0, &into3);
  screens->GetImageModelPosition(3, 1, &from3);
  char virtual3 = 1;
  design->IsVirtualModel(0, static_cast<unsigned short>(into3), &virtual3);
  if (into3 >= 0 && from3 >= 0 && !virtual3)
    pairs.push_back({modelAt(design.Get(), 1, from3), modelAt(design.Get(), 0, into3)});
  std::vector<std::vector<unsigned int>> was, from;
  for (const Pair& pair : pairs) {
    ASSERT_TRUE(pair.from && pair.into);
    was.push_back(packageLines(pair.into.Get(), 0, W, L));
    from.push_back(packageLines(pair.from.Get(), 1, w, h));
  }
  // The package's objects end with it.
  for (Pair& pair : pairs) pair.from = nullptr;
  mask = nullptr;
  c1 = nullptr;
  EXPECT_EQ(run(job(16, [](Bytes& b) { b.u16(0); })), kNoCmdID);
  const DesignSnapshot before = records();
  const unsigned int id = run(job(16, [](Bytes& b) { b.u16(1); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  unsigned short packages = 0;
  design->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 1);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    int bytes = 0;
    pairs[i].into->GetBytesPerPixel(&bytes);
    const std::vector<unsigned int> now = packageLines(pairs[i].into.Get(), 0, W, L);
    ASSERT_EQ(now.size(), was[i].size());
    for (unsigned int x = 0; x < W; ++x)
      for (unsigned int y = 0; y < L; ++y) {
        const std::size_t at = std::size_t(x) * L + y;
        const bool inside = x >= ox && x < ox + w && y >= oy && y < oy + h;
        const int a = inside ? alphaAt((x - ox) + (y - oy)) : 0;
        const unsigned int source = inside ? from[i][std::size_t(x - ox) * h + (y - oy)] : 0;
        if (a == 0) {
          ASSERT_EQ(now[at], was[i][at]) << "model " << i << " x " << x << " y " << y;
        } else {
          // Between the two (the blend rounds), and at a full mask near the package's: the
          // package's opacity in per cent scales the mask.
          for (int ch = 0; ch < (bytes == 4 ? 3 : 1); ++ch) {
            const unsigned int bits = bytes == 4 ? 0xFFu : 0xFFFFu;
            const int v = int((now[at] >> (8 * ch)) & bits), p = int((was[i][at] >> (8 * ch)) & bits),
                      q = int((source >> (8 * ch)) & bits);
            ASSERT_GE(v + 1, std::min(p, q)) << "model " << i << " x " << x << " y " << y;
            ASSERT_LE(v, std::max(p, q) + 1) << "model " << i << " x " << x << " y " << y;
            if (a == 255 && (q != 0 || bytes == 4)) {
              ASSERT_LE(std::abs(v - q), std::abs(q - p) / 32 + 1) << "model " << i << " x " << x << " y " << y;
            }
          }
        }
      }
  }
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

INSTANTIATE_TEST_SUITE_P(Threads, MergedPackage, ::testing::Values(1u, 4u));

class NarrowDesign : public ColorInfoReplay,
                     public ::testing::WithParamInterface<std::pair<unsigned int, unsigned int>> {};

// The block jobs on designs of one line and of one pixel a line, in blocks of one line with four
// sub-threads: each job is done and undone byte for byte.
TEST_P(NarrowDesign, BlockJobsRunOnIt) {
  open(true, GetParam().first, GetParam().second);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  colorInfo->setBlockLines(1);
  const QByteArray jobs[] = {fillJob(0, false, 0xA0C0E0, 30, 0, 0), fillJob(1, true, 0, 30, 0, 0),
                             job(40, [](Bytes& b) { b.u16(0).u16(0); }), job(58, [](Bytes& b) { b.i32(1); })};
  for (std::size_t i = 0; i < std::size(jobs); ++i) {
    const DesignSnapshot before = records();
    const unsigned int id = run(jobs[i]);
    ASSERT_NE(id, kNoCmdID) << "job " << i << ": "
                            << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    const DesignSnapshot after = records();
    undo(id);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList()) << "job " << i;
    redo(id);
    EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList()) << "job " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowDesign, ::testing::Values(std::pair{1u, 32u}, std::pair{48u, 1u}));

// An object drawn into one model over a rectangle of design pixels, with its value there.
struct DrawnObject {
  short model = -1;
  int x = 0, y = 0, w = 0, h = 0;
  unsigned int value = 0;
  bool covers(unsigned int px, unsigned int py) const {
    return int(px) >= x && int(px) < x + w && int(py) >= y && int(py) < y + h;
  }
};

class FlattenedObjects : public ColorInfoReplay, public ::testing::WithParamInterface<unsigned int> {};

// Job 56 flattens the vector objects of package 0 into the models they use: one object into the
// 12-bit screen, the other into the picture, each as the renderer draws it into that model's
// plane (its rectangle); every other pixel keeps its value, and the package's objects go. Blocks
// of 5 lines with 1 and 4 sub-threads; undo puts the objects back and gives back the design
// byte for byte, redo the job's result. A package the design does not have is refused.
TEST_P(FlattenedObjects, GoIntoTheModelsTheyUse) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(GetParam());
  colorInfo->setBlockLines(5);
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  unsigned int objects = 0;
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  ASSERT_EQ(objects, 2u);
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  short picture = -1;
  ASSERT_EQ(c->GetPicturePosition(&picture), S_OK);
  short wide = -1;  // the 12-bit screen's model
  for (const unsigned short s : {1, 2}) {
    int bytes = 0;
    if (const ComPtr<IImageModel> m = modelAt(design.Get(), 0, screenModel(design.Get(), s)))
      if (SUCCEEDED(m->GetBytesPerPixel(&bytes)) && bytes == 2) wide = screenModel(design.Get(), s);
  }
  const DrawnObject drawn[] = {{wide, 5, 3, 10, 7, 0x0ABC}, {picture, 30, 20, 6, 9, 0x00445566}};
  std::vector<unsigned int> was[2];
  for (unsigned int i = 0; i < 2; ++i) {
    const ComPtr<ITestVectorObj> t = testObject(list.Get(), i);
    ASSERT_TRUE(t);
    ASSERT_GE(drawn[i].model, 0);
    const ComPtr<IImageModel> m = modelAt(design.Get(), 0, drawn[i].model);
    int bytes = 0;
    ASSERT_EQ(m->GetBytesPerPixel(&bytes), S_OK);
    ASSERT_EQ(bytes, i == 0 ? 2 : 4);
    unsigned short models[] = {static_cast<unsigned short>(drawn[i].model)};
    ComPtr<IVectorObj> o;
    ASSERT_EQ(t.As(&o), S_OK);
    ASSERT_EQ(o->SetSelectedModels(1, models), S_OK);
    t->SetShape(drawn[i].x, drawn[i].y, drawn[i].w, drawn[i].h, 0x102030);
    t->SetPlaneValue(drawn[i].value, bytes);
    was[i] = packageLines(m.Get(), 0, W, L);
  }
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(56, [](Bytes& b) { b.u16(9); })), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());

  const unsigned int id = run(job(56, [](Bytes& b) { b.u16(0); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  for (unsigned int i = 0; i < 2; ++i) {
    const std::vector<unsigned int> now = packageLines(modelAt(design.Get(), 0, drawn[i].model).Get(), 0, W, L);
    ASSERT_EQ(now.size(), was[i].size());
    for (unsigned int x = 0; x < W; ++x)
      for (unsigned int k = 0; k < L; ++k) {
        const std::size_t at = std::size_t(x) * L + k;
        ASSERT_EQ(now[at], drawn[i].covers(x, k) ? drawn[i].value : was[i][at])
            << "model " << drawn[i].model << " line " << x << " pixel " << k;
      }
  }
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  EXPECT_EQ(objects, 0u);
  const DesignSnapshot after = records();
  undo(id);
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  EXPECT_EQ(objects, 2u);
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  undo(id);
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(SubThreads, FlattenedObjects, ::testing::Values(1u, 4u));

// A test object of the package appended to the list, lying in one model; set up first, since
// the list keeps a copy.
// Job 56 on the second package (20 x 16 pixels at 4, 2): its object goes into the package's
// picture where it lies in the design, taken from the package's own lines; the objects of
// package 0 stay. Undo and redo give back each side.
TEST_F(ColorInfoReplay, FlattenedObjectsOfASecondPackageLieAtItsShape) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IImageModelContainer> c1;
  ASSERT_EQ(design->GetImageModelContainer(1, c1.ReleaseAndGetAddressOf()), S_OK);
  short picture = -1;
  ASSERT_EQ(c1->GetPicturePosition(&picture), S_OK);
  ASSERT_GE(picture, 0);
  const DrawnObject drawn{picture, 8, 5, 6, 7, 0x00ABCDEF};
  appendObject(list.Get(), 7, 1, picture, [&](ITestVectorObj* t, IVectorObj*) {
    t->SetShape(drawn.x, drawn.y, drawn.w, drawn.h, 0x102030);
    t->SetPlaneValue(drawn.value, 4);
  });
  ASSERT_FALSE(HasFatalFailure());
  constexpr unsigned int ox = 4, oy = 2, w = 20, h = 16;
  const std::vector<unsigned int> was = packageLines(modelAt(design.Get(), 1, picture).Get(), 1, w, h);
  const DesignSnapshot before = records();
  const unsigned int id = run(job(56, [](Bytes& b) { b.u16(1); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const std::vector<unsigned int> now = packageLines(modelAt(design.Get(), 1, picture).Get(), 1, w, h);
  ASSERT_EQ(now.size(), was.size());
  for (unsigned int x = 0; x < w; ++x)
    for (unsigned int k = 0; k < h; ++k) {
      const std::size_t at = std::size_t(x) * h + k;
      ASSERT_EQ(now[at], drawn.covers(x + ox, k + oy) ? drawn.value : was[at]) << "line " << x << " pixel " << k;
    }
  unsigned int objects = 0;
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  EXPECT_EQ(objects, 2u);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
}

// Job 56 with an object in a virtual screen of package 0: the screen gets its bitmap and the
// object's plane, empty elsewhere. Undo makes it virtual again and gives back the design, redo
// the job's result.
TEST_F(ColorInfoReplay, FlattenedObjectsGiveAVirtualScreenItsLines) {
  constexpr unsigned int W = 48, L = 32;
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  const ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
  colour->SetRGBColor(0x208040);
  ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, 0, 1, 0, -1, 1, 0,
                                                CompressMode_Expanded, CMYKProperty_None, 1),
            S_OK);
  unsigned short screens = 0;
  info->GetNumberOfScreens(0, &screens);
  const short model = screenModel(design.Get(), static_cast<unsigned short>(screens - 1));
  ASSERT_GE(model, 0);
  const auto isVirtual = [&] {
    char v = 0;
    EXPECT_EQ(design->IsVirtualModel(0, static_cast<unsigned short>(model), &v), S_OK);
    return v != 0;
  };
  ASSERT_TRUE(isVirtual());
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  const DrawnObject drawn{model, 12, 6, 9, 5, 0x80};
  appendObject(list.Get(), 5, 0, model, [&](ITestVectorObj* t, IVectorObj*) {
    t->SetShape(drawn.x, drawn.y, drawn.w, drawn.h, 0x102030);
    t->SetPlaneValue(drawn.value, 1);
  });
  ASSERT_FALSE(HasFatalFailure());
  const DesignSnapshot before = records();
  const unsigned int id = run(job(56, [](Bytes& b) { b.u16(0); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_FALSE(isVirtual());
  const std::vector<unsigned int> now = packageLines(modelAt(design.Get(), 0, model).Get(), 0, W, L);
  ASSERT_EQ(now.size(), std::size_t{W} * L);
  for (unsigned int x = 0; x < W; ++x)
    for (unsigned int k = 0; k < L; ++k)
      ASSERT_EQ(now[std::size_t(x) * L + k], drawn.covers(x, k) ? drawn.value : 0u) << "line " << x << " pixel " << k;
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_TRUE(isVirtual());
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
  redo(id);
  EXPECT_FALSE(isVirtual());
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
}

// Job 55 changes the CMYK profile of a design with a four-colour screen (screen 1 as cyan,
// separated for a first profile); undo gives back the first profile and the design byte for
// byte, redo the second. A file that is not a profile is refused with the design unchanged.
// Job 3 removing that screen drops the profile, and its undo gives it back.
TEST_F(ColorInfoReplay, TheCmykProfileIsSetAndTakenBack) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(design->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(profile);
  const QString first = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc"),
                second = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  ASSERT_EQ(profile->SetCMYKProfile(first), S_OK);
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(screens->SetCMYKProperty(1, CMYKProperty_Cyan, 1, 0), S_OK);
  const auto cmykFile = [&] {
    QString name;
    profile->GetCMYKProfileFileName(&name);
    return name;
  };
  const QString was = cmykFile();
  ASSERT_FALSE(was.isEmpty());
  const DesignSnapshot before = records();
  ASSERT_EQ(cmykFile(), was) << "the design keeps its profile when it is saved";
  colorInfo->recorder().RecordJob55(path + QStringLiteral(".not-a-profile"));
  EXPECT_EQ(runRecorded(), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  colorInfo->recorder().RecordJob55(second);
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const QString set = cmykFile();
  EXPECT_NE(set, was);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(cmykFile(), was);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  redo(id);
  EXPECT_EQ(cmykFile(), set);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  // Job 3 removing the only four-colour screen drops the CMYK profile; undo gives it back.
  const unsigned int removed = run(job(3, [](Bytes& b) { b.u16(0).u16(1); }));
  ASSERT_NE(removed, kNoCmdID);
  EXPECT_EQ(cmykFile(), QString());
  const DesignSnapshot without = records();
  undo(removed);
  EXPECT_EQ(cmykFile(), set);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  redo(removed);
  EXPECT_EQ(cmykFile(), QString());
  EXPECT_EQ(veyra::test::snapshotDifferences(without, records()), QStringList());
}

// Job 52 sets a screen's simulation parameters as recorded, job 53 those of every screen with a
// model in the package; undo and redo give back each side byte for byte.
TEST_F(ColorInfoReplay, SimulationParametersAreSetOnAScreenAndOnAPackagesScreens) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  _SimpleSimulationParameterStruct sim;
  sim.graph = {0, 1000, 4095};
  sim.splinePoints = {0, 0, 4095, 4095};
  sim.eSimRasterGraphMode = RasterGraphMode_Normal;
  sim.eSimRasterMode = RasterMode_2Level;
  sim.dbSimRasterLevel = 0.5;
  sim.dbSimRasterLines = 60;
  sim.dbSimRasterAngle = 45;
  sim.boSimStructure = 1;
  sim.inSimRandomLow = 3;
  sim.inSimRandomHigh = 9;
  sim.boSimContour = 1;
  sim.dbSimContourValue = 0.75;
  const auto check = [&](unsigned short s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    char on = 0;
    EXPECT_EQ(info->GetSimulationStatus(s, &on), S_OK);
    EXPECT_EQ(on, 1);
    QString customer, name;
    EXPECT_EQ(info->GetSimulationName(s, &customer, &name), S_OK);
    EXPECT_EQ(customer, QStringLiteral("Proofs"));
    EXPECT_EQ(name, QStringLiteral("Cotton"));
    char raster = 0, contour = 0;
    double angle = 0, size = 0, level = 0, widening = 0;
    _ERasterMode mode{};
    int low = 0, high = 0;
    EXPECT_EQ(info->GetRasterSimulationParameter(s, &raster, &angle, &size, &mode, &level, &low, &high), S_OK);
    // 0.5 % is held as the level of its nearest code: 1 of 255, or 20 of 4095.
    unsigned short shades = 0;
    EXPECT_EQ(info->GetNrOfShades(s, &shades), S_OK);
    const double held = shades > 256 ? 20 * 100.0 / 4095 : 100.0 / 255;
    EXPECT_EQ((std::tuple{int(raster), angle, size, int(mode), level, low, high}),
              (std::tuple{1, 45.0, 60.0, int(RasterMode_2Level), held, 3, 9}));
    EXPECT_EQ(info->GetContourSimulationParameter(s, &contour, &widening), S_OK);
    EXPECT_EQ(contour, 1);
    EXPECT_EQ(widening, 0.75);
  };
  for (const bool package : {false, true}) {
    SCOPED_TRACE(package);
    const DesignSnapshot before = records();
    if (package)
      colorInfo->recorder().RecordJob53(1, QStringLiteral("Proofs"), QStringLiteral("Cotton"), QStringLiteral("Inkjet"),
                                        360, 2, sim);
    else
      colorInfo->recorder().RecordJob52(2, QStringLiteral("Proofs"), QStringLiteral("Cotton"), QStringLiteral("Inkjet"),
                                        360, 2, sim);
    const unsigned int id = runRecorded();
    ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
    if (package) {
      ComPtr<IColorInfo> colours;
      design->GetColorInfo(colours.ReleaseAndGetAddressOf());
      unsigned short n = 0;
      colours->GetNumberOfScreens(0, &n);
      unsigned int checked = 0;
      for (unsigned short s = 1; s < n; ++s) {
        short m = -1;
        ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
        info->GetImageModelPosition(s, 1, &m);
        if (m < 0) continue;
        check(s);
        ++checked;
      }
      EXPECT_GT(checked, 0u);
    } else {
      check(2);
    }
    const DesignSnapshot after = records();
    expectUndoRedo(id, before, after);
  }
}

// A stroke colour of one model: the model and the value.
std::pair<unsigned short, unsigned int> strokeOf(IVectorObj* o) {
  unsigned short n = 0, *m = nullptr;
  unsigned int *t = nullptr, *v = nullptr;
  EXPECT_EQ(o->GetStrokeColor(&n, &m, &t, &v), S_OK);
  std::pair<unsigned short, unsigned int> out{0xFFFF, 0};
  if (n == 1 && m && v) out = {m[0], v[0]};
  CoTaskMemFree(m);
  CoTaskMemFree(t);
  CoTaskMemFree(v);
  return out;
}

// Job 16 with a vector object in the merged package: it joins package 0's objects after them,
// its colour going to package 0's picture, which took the package's picture, at that picture's
// opacity. Undo puts it back into its package at its place, redo moves it again, each side byte
// for byte.
TEST_F(ColorInfoReplay, AMergedPackagesVectorObjectsJoinTheFirstPackage) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  short picture0 = -1, picture1 = -1;
  ComPtr<IImageModelContainer> c0, c1;
  design->GetImageModelContainer(0, c0.ReleaseAndGetAddressOf());
  design->GetImageModelContainer(1, c1.ReleaseAndGetAddressOf());
  c0->GetPicturePosition(&picture0);
  c1->GetPicturePosition(&picture1);
  ASSERT_GE(picture0, 0);
  ASSERT_GE(picture1, 0);
  ASSERT_EQ(modelAt(design.Get(), 1, picture1)->SetModelOpacity(60), S_OK);
  appendObject(list.Get(), 99, 1, picture1, [&](ITestVectorObj*, IVectorObj* o) {
    unsigned short models[] = {static_cast<unsigned short>(picture1)};
    unsigned int types[] = {0}, values[] = {80};
    ASSERT_EQ(o->SetStrokeColor(1, models, types, values), S_OK);
  });
  ASSERT_FALSE(HasFatalFailure());
  unsigned int objects = 0;
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  ASSERT_EQ(objects, 3u);
  const auto packageOf = [&](unsigned int i) {
    ComPtr<IVectorObj> o;
    list->GetObject(i, o.ReleaseAndGetAddressOf());
    unsigned short p = 0xFFFF;
    if (o) o->GetPackageNr(&p);
    return p;
  };
  ASSERT_EQ(packageOf(2), 1);
  const DesignSnapshot before = records();
  const unsigned int id = run(job(16, [](Bytes& b) { b.u16(1); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  ASSERT_EQ(list->GetNrOfObjects(&objects), S_OK);
  ASSERT_EQ(objects, 3u);
  ComPtr<IVectorObj> moved;
  ASSERT_EQ(list->GetObject(2, moved.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(testObject(list.Get(), 2)->GetLabel(), 99u);
  EXPECT_EQ(packageOf(2), 0);
  EXPECT_EQ(strokeOf(moved.Get()),
            (std::pair<unsigned short, unsigned int>{static_cast<unsigned short>(picture0), 48}));
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(packageOf(2), 1);
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
  redo(id);
  EXPECT_EQ(packageOf(2), 0);
  EXPECT_EQ(differencesOfObjects(after, records()), QStringList());
}

// Merging a third package while the second holds objects: the merged package's objects lie
// after the second's in the list and move up behind package 0's (the list's move records, kept
// for the undo); undo plays the move back, redo again. Undo and redo give back each side's
// objects and pixels.
TEST_F(ColorInfoReplay, AMergedPackagesObjectsMovePastAnotherPackagesObjects) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Third"), QStringLiteral("Third picture"), 10, 4, 12, 8,
                                           0xFFFFFF, 0, CompressMode_Expanded),
            S_OK);
  unsigned short packages = 0;
  ASSERT_EQ(design->GetNrOfPackages(&packages), S_OK);
  ASSERT_EQ(packages, 3);
  ComPtr<IVectorObjList> list;
  ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
  short pictures[3] = {-1, -1, -1};
  for (unsigned short p = 1; p < 3; ++p) {
    ComPtr<IImageModelContainer> c;
    design->GetImageModelContainer(p, c.ReleaseAndGetAddressOf());
    c->GetPicturePosition(&pictures[p]);
    ASSERT_GE(pictures[p], 0) << "package " << p;
  }
  appendObject(list.Get(), 98, 1, pictures[1]);
  appendObject(list.Get(), 99, 2, pictures[2]);
  ASSERT_FALSE(HasFatalFailure());
  using Order = std::vector<std::array<unsigned int, 2>>;
  const auto order = [&] {
    unsigned int n = 0;
    list->GetNrOfObjects(&n);
    Order out;
    for (unsigned int i = 0; i < n; ++i) {
      ComPtr<IVectorObj> o;
      list->GetObject(i, o.ReleaseAndGetAddressOf());
      unsigned short p = 0xFFFF;
      if (o) o->GetPackageNr(&p);
      out.push_back({testObject(list.Get(), i)->GetLabel(), p});
    }
    return out;
  };
  const Order was = order();
  ASSERT_EQ(was.size(), 4u);
  ASSERT_EQ(was[2], (std::array<unsigned int, 2>{98, 1}));
  ASSERT_EQ(was[3], (std::array<unsigned int, 2>{99, 2}));
  const DesignSnapshot before = records();
  const unsigned int id = run(job(16, [](Bytes& b) { b.u16(2); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  const Order merged{was[0], was[1], {99, 0}, {98, 1}};
  EXPECT_EQ(order(), merged);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(order(), was);
  EXPECT_EQ(differencesOfObjects(before, records()), QStringList());
  redo(id);
  EXPECT_EQ(order(), merged);
  EXPECT_EQ(differencesOfObjects(after, records()), QStringList());
}

// The quick mask manager keeps the extent of the quick mask until it hears that the content
// changed: after a job made it, cleared it and inverted it, its answer follows each time.
TEST_F(ColorInfoReplay, TheQuickMaskManagerHearsOfEveryChangeOfTheMask) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IQuickMaskMgr> manager;
  ASSERT_EQ(design->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(manager);
  const ComPtr<ICoordPair> c1 = createInstance<ICoordPair>(CLSID_CoordPair),
                           c2 = createInstance<ICoordPair>(CLSID_CoordPair);
  const auto extent = [&] {
    _EUpdateMode mode = UpdateMode_All;
    EXPECT_EQ(manager->GetUpdateRect(c1.Get(), c2.Get(), &mode), S_OK);
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    if (mode == UpdateMode_Rect) {
      c1->GetFP(&x1, &y1);
      c2->GetFP(&x2, &y2);
    }
    return std::array{int(mode), x1, y1, x2, y2};
  };
  ASSERT_NE(run(fromScreen(1, 0, false)), kNoCmdID);
  ASSERT_EQ(extent()[0], UpdateMode_Rect);                          // screen 1 is not empty
  ASSERT_NE(run(job(58, [](Bytes& b) { b.i32(-40); })), kNoCmdID);  // its empty pixels clear it all
  EXPECT_EQ(extent()[0], UpdateMode_None);
  ASSERT_NE(run(invert().bytes), kNoCmdID);
  EXPECT_EQ(extent(), (std::array{int(UpdateMode_Rect), 0, 0, 47, 31}));
  ASSERT_NE(run(clear().bytes), kNoCmdID);
  EXPECT_EQ(extent()[0], UpdateMode_None);
}

// Stopped through its progress while its lines are written, a block job leaves the design as
// it was and no command to undo; the next job runs.
TEST_F(ColorInfoReplay, ASoftFrameStoppedMidwayLeavesTheDesignAsItWas) {
  open(false, 2400, 1200);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->setSubThreads(4);
  ASSERT_NE(run(fromScreen(1, 0, false)), kNoCmdID);
  const DesignSnapshot before = records();
  unsigned int done = 0;
  cmds->GetNrOfDoneEntries(&done);
  CBinFileArchiver& a = colorInfo->recorder().archive();
  const QByteArray frame = job(58, [](Bytes& b) { b.i32(6); });
  a.Seek(0, 0);
  a.SetLength(0);
  a.SaveBuffer(frame.constData(), static_cast<UINT>(frame.size()));
  const unsigned int id = colorInfo->RunRecordedJob(nullptr, CmdMode_Background);
  ASSERT_NE(id, kNoCmdID);
  ASSERT_EQ(plugin::progressManager()->StopRunning(id), S_OK);
  // The run gives back what it had written before it ends: longer than a run of the small
  // designs when the build is instrumented.
  const auto ended = [&] { return std::ranges::count(view->endedJobs(), id) != 0 && !cmdMgr->IsJobRunning(id); };
  QElapsedTimer waited;
  waited.start();
  while (!ended() && waited.elapsed() < 240000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(ended()) << "the stopped run did not end";
  drain();
  unsigned int after = 0;
  cmds->GetNrOfDoneEntries(&after);
  if (after != done) GTEST_SKIP() << "the frame ended before it was stopped";
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  EXPECT_NE(run(invert().bytes), kNoCmdID);
}

// The application's open documents for job 57: one other design under its name.
class OpenDesigns : public ComObject<OpenDesigns, IVeyraAppItf> {
 public:
  QString name;
  ComPtr<IPattern> other;
  HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* n) override {
    *n = other ? 1 : 0;
    return S_OK;
  }
  HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int i, IPattern** out) override {
    *out = i == 0 && other ? ComPtr<IPattern>(other).Detach() : nullptr;
    return S_OK;
  }
  HRESULT OpenOrGetPatternFromDocOrList(const QString& path, _EPatternAccess, _ELoadModelMode,
                                        IPattern** out) override {
    return GetPatternOfOpenDocs(path, out);
  }
  HRESULT OpenOrGetAdditionalPattern(const QString& path, _EPatternAccess, _ELoadModelMode, IPattern** out) override {
    *out = other && path == name ? ComPtr<IPattern>(other).Detach() : nullptr;
    return *out ? S_OK : E_FAIL;
  }
  HRESULT ReleaseHiddenPattern(IPattern*, char* removed) override {
    *removed = 0;
    return S_OK;
  }
  HRESULT GetPatternOfOpenDocs(const QString& path, IPattern** out) override {
    *out = other && path == name ? ComPtr<IPattern>(other).Detach() : nullptr;
    return S_OK;
  }
};

OpenDesigns* g_openDesigns = nullptr;

// This design and another open one of 40 x 24 pixels, at its resolution or at twice it (then
// covering 10 x 6 mm, 20 x 12 pixels here); source holds the other's screen 1.
class ImportFixture : public ColorInfoReplay {
 protected:
  static constexpr unsigned int W = 48, L = 32, w = 40, h = 24;
  void TearDown() override {
    ClassTable::instance().unregisterClass(CLSID_VeyraAppItf);
    g_openDesigns = nullptr;
    if (apps) {
      apps->other = nullptr;
      apps = nullptr;
    }
    source.clear();
    if (other) other->Destroy();
    other = nullptr;
    ColorInfoReplay::TearDown();
  }
  void openBoth(unsigned int threads, bool resampled) {
    open(false);
    ASSERT_FALSE(HasFatalFailure());
    colorInfo->setSubThreads(threads);
    otherPath = veyra::test::freshDir(QStringLiteral("colorinfo-other")) + QStringLiteral("/O.ziz");
    other = reopened(veyra::test::buildDesign(otherPath, {w, h, false, 2}), otherPath);
    ASSERT_TRUE(other);
    if (resampled) {
      ComPtr<IRawData> raw;
      ASSERT_EQ(other->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
      double res = 0;
      raw->GetResX(&res);
      ASSERT_EQ(res, 2.0);
      ASSERT_EQ(raw->SetResX(4), S_OK);
      ASSERT_EQ(raw->SetResY(4), S_OK);
      ASSERT_EQ(raw->SetWidthmm(10, 0), S_OK);
      ASSERT_EQ(raw->SetHeightmm(6, 0), S_OK);
      unsigned int pixels = 0, lines = 0;
      raw->GetWidthPixel(&pixels);
      raw->GetHeightPixel(&lines);
      ASSERT_EQ((std::array{pixels, lines}), (std::array{w, h}));
    }
    apps = makeComObject<OpenDesigns>();
    other->GetName(&apps->name);
    apps->other = other;
    g_openDesigns = apps.Get();
    ClassTable::instance().registerClass({CLSID_VeyraAppItf,
                                          QStringLiteral("TintwiseTest.App.1"),
                                          {},
                                          {},
                                          [](REFIID riid, void** ppv) {
                                            if (!ppv) return E_POINTER;
                                            *ppv = nullptr;
                                            return g_openDesigns ? g_openDesigns->QueryInterface(riid, ppv)
                                                                 : CLASS_E_CLASSNOTAVAILABLE;
                                          },
                                          {}});
    source = modelPixels(modelAt(other.Get(), 0, screenModel(other.Get(), 1)).Get(), w, h);
    ASSERT_EQ(source.size(), std::size_t{w} * h);
    ASSERT_NE(std::ranges::count(source, 0), std::ptrdiff_t(source.size())) << "the source screen has pixels";
  }
  // The other design opened as the command's file 1 (job 49's background structure).
  void openAsFileOne() {
    const auto host = colorInfo->connectionPoint<IHostAccess>().sinks();
    ASSERT_FALSE(host.empty());
    _CmdHandle fileOne{colorInfo->ownHandle().uiCmdID, 1};
    ComPtr<IPattern> opened;
    ASSERT_EQ(static_cast<IHostAccess*>(host.front().Get())
                  ->OpenAdditionalSrcPattern(&fileOne, apps->name, opened.ReleaseAndGetAddressOf()),
              S_OK);
    ASSERT_EQ(opened.Get(), other.Get());
  }
  // Both designs with the sub-threads, the other one made this design's background structure
  // by job 49 (expanded, full opacity); this design's container header.
  ComPtr<IImageModelContainerHeader> withStructure(unsigned int threads) {
    ComPtr<IImageModelContainerHeader> header;
    openBoth(threads, false);
    if (HasFatalFailure()) return header;
    openAsFileOne();
    if (HasFatalFailure()) return header;
    EXPECT_NE(run(job(49, [&](Bytes& b) { b.u16(1).u8(0).u16(100).u32(w); })), kNoCmdID);
    EXPECT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
    return header;
  }
  // The lines of this design's last screen.
  Pixels imported() {
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    unsigned short n = 0;
    info->GetNumberOfScreens(0, &n);
    const ComPtr<IImageModel> model = modelAt(design.Get(), 0, screenModel(design.Get(), n - 1));
    return model ? modelPixels(model.Get(), W, L) : Pixels{};
  }
  QString otherPath;
  ComPtr<OpenDesigns> apps;
  ComPtr<IPattern> other;
  Pixels source;
};

class ImportedScreen : public ImportFixture, public ::testing::WithParamInterface<std::tuple<unsigned int, bool>> {};

// Job 57 imports screen 1 of the other open design as a new screen of package 0: over the
// smaller size its lines are the source's pixel for pixel at the same resolution, and at twice
// it every second line scaled to half its length; beyond it the new screen stays empty. Undo
// and redo give back each side byte for byte, with 1 and 4 sub-threads. A design that is not
// open, screen 0, and a package or screen the design does not have are refused with the design
// unchanged.
TEST_P(ImportedScreen, CarriesTheOtherDesignsLines) {
  const bool resampled = std::get<1>(GetParam());
  openBoth(std::get<0>(GetParam()), resampled);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short screens = 0;
  info->GetNumberOfScreens(0, &screens);
  const DesignSnapshot before = records();
  // Refused: the design not open, screen 0, a screen and a package it does not have.
  const auto refused = [&](const QString& path, unsigned short package, unsigned short screen) {
    return job(57, [&](Bytes& b) { b.text(path).u16(package).u16(screen).i16(-1); });
  };
  EXPECT_EQ(run(refused(otherPath + QStringLiteral(".not-open"), 0, 1)), kNoCmdID);
  EXPECT_EQ(run(refused(apps->name, 0, 0)), kNoCmdID);
  EXPECT_EQ(run(refused(apps->name, 0, 99)), kNoCmdID);
  EXPECT_EQ(run(refused(apps->name, 9, 1)), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  unsigned short now = 0;
  info->GetNumberOfScreens(0, &now);
  ASSERT_EQ(now, screens + 1);
  const Pixels lines = imported();
  ASSERT_EQ(lines.size(), std::size_t{W} * L);
  const unsigned int covered = resampled ? w / 2 : w, coveredLength = resampled ? h / 2 : h;
  for (unsigned int x = 0; x < W; ++x)
    for (unsigned int k = 0; k < L; ++k) {
      const int v = lines[std::size_t(x) * L + k];
      if (x >= covered || k >= coveredLength) {
        ASSERT_EQ(v, 0) << "x " << x << " k " << k;
      } else if (!resampled) {
        ASSERT_EQ(v, source[std::size_t(x) * h + k]) << "x " << x << " k " << k;
      } else {
        // Source line 2x, between the pixels about 2k.
        const auto at = [&](unsigned int i) { return source[std::size_t(2 * x) * h + std::min(i, h - 1)]; };
        const int low = std::min({at(2 * k), at(2 * k + 1), at(k ? 2 * k - 1 : 0)}),
                  high = std::max({at(2 * k), at(2 * k + 1), at(k ? 2 * k - 1 : 0)});
        ASSERT_GE(v, low) << "x " << x << " k " << k;
        ASSERT_LE(v, high) << "x " << x << " k " << k;
      }
    }
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

// The imported screen takes the source screen's production customer, name and device kind, its
// output parameters and, with the simulation on, its simulation name and contour simulation.
TEST_F(ImportFixture, TheImportedScreenTakesTheSourcesSettings) {
  openBoth(1, false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IScreenInfo> from, to;
  ASSERT_EQ(other->GetScreenInfo(from.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->GetScreenInfo(to.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(from->SetProductionNameAndDevice(1, TypeOfOutputDevice_Endless, QStringLiteral("Mill"),
                                             QStringLiteral("Rotary 3")),
            S_OK);
  ASSERT_EQ(from->SetOutputCircumference(1, 640.5), S_OK);
  ASSERT_EQ(from->SetSimulationStatus(1, 1), S_OK);
  ASSERT_EQ(from->SetSimulationName(1, QStringLiteral("Proofs"), QStringLiteral("Cotton")), S_OK);
  ASSERT_EQ(from->SetContourSimulationParameter(1, 1, 0.25), S_OK);
  colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
  ASSERT_NE(runRecorded(), kNoCmdID)
      << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short n = 0;
  info->GetNumberOfScreens(0, &n);
  const auto t = static_cast<unsigned short>(n - 1);
  QString customer, name;
  EXPECT_EQ(to->GetProductionName(t, &customer, &name), S_OK);
  EXPECT_EQ(customer, QStringLiteral("Mill"));
  EXPECT_EQ(name, QStringLiteral("Rotary 3"));
  _ETypeOfOutputDevice kind = TypeOfOutputDevice_NoneEndless;
  EXPECT_EQ(to->GetTypeOfDevice(t, &kind), S_OK);
  EXPECT_EQ(kind, TypeOfOutputDevice_Endless);
  double circumference = 0;
  EXPECT_EQ(to->GetOutputCircumference(t, &circumference), S_OK);
  EXPECT_EQ(circumference, 640.5);
  char simulated = 0, contour = 0;
  double widening = 0;
  EXPECT_EQ(to->GetSimulationStatus(t, &simulated), S_OK);
  EXPECT_EQ(simulated, 1);
  EXPECT_EQ(to->GetSimulationName(t, &customer, &name), S_OK);
  EXPECT_EQ(customer, QStringLiteral("Proofs"));
  EXPECT_EQ(name, QStringLiteral("Cotton"));
  EXPECT_EQ(to->GetContourSimulationParameter(t, &contour, &widening), S_OK);
  EXPECT_EQ(contour, 1);
  EXPECT_EQ(widening, 0.25);
}

// Job 49 makes the other design (opened as the command's file 1) the background structure: a
// last package of its size whose one 8-bit screen holds the recorded screen's lines, at the
// recorded opacity. Undo gives back the design without it byte for byte, redo the design with
// it; a second run, compressed, replaces it, and its undo gives the first back. More lines than the other
// design has are refused with the design unchanged. With 4 sub-threads.
TEST_F(ImportFixture, TheBackgroundStructureHoldsTheOtherDesignsScreen) {
  openBoth(4, false);
  ASSERT_FALSE(HasFatalFailure());
  openAsFileOne();
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  short bkg = -1;
  header->GetPackageNrForBkgStructure(&bkg);
  ASSERT_LT(bkg, 0);
  const DesignSnapshot before = records();
  const auto structure = [&](unsigned int lines) {
    return job(49, [&](Bytes& b) { b.u16(1).u8(0).u16(70).u32(lines); });
  };
  EXPECT_EQ(run(structure(w + 1)), kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  const unsigned int id = run(structure(w));
  ASSERT_NE(id, kNoCmdID);
  header->GetPackageNrForBkgStructure(&bkg);
  ASSERT_GE(bkg, 1);
  const ComPtr<IImageModel> model = modelAt(design.Get(), static_cast<unsigned short>(bkg), 0);
  ASSERT_TRUE(model);
  EXPECT_EQ(modelPixels(model.Get(), w, h), source);
  unsigned short opacity = 0;
  EXPECT_EQ(model->GetModelOpacity(&opacity), S_OK);
  EXPECT_EQ(opacity, 70);
  const DesignSnapshot after = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  header->GetPackageNrForBkgStructure(&bkg);
  EXPECT_LT(bkg, 0);
  redo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  // A second run, compressed, replaces the structure; its undo gives back the first one.
  const unsigned int again = run(job(49, [&](Bytes& b) { b.u16(1).u8(1).u16(40).u32(w); }));
  ASSERT_NE(again, kNoCmdID);
  header->GetPackageNrForBkgStructure(&bkg);
  ASSERT_GE(bkg, 1);
  const ComPtr<IImageModel> compressed = modelAt(design.Get(), static_cast<unsigned short>(bkg), 0);
  ASSERT_TRUE(compressed);
  EXPECT_EQ(compressed->GetModelOpacity(&opacity), S_OK);
  EXPECT_EQ(opacity, 40);
  EXPECT_EQ(modelPixels(compressed.Get(), w, h), source);
  const DesignSnapshot replaced = records();
  expectUndoRedo(again, after, replaced);
}

// Jobs 20 and 29 (bit 0x100) on screen 0 compress and expand the background structure's screen
// in its package, which keeps its pixels; the design's observers hear of it (package, screen
// model, form, screen 0) when the replay finds it and after its lines. Undo and redo give back
// each side byte for byte. With 1 and 4 sub-threads.
class BackgroundStructure : public ImportFixture, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(BackgroundStructure, IsCompressedAndExpanded) {
  const ComPtr<IImageModelContainerHeader> header = withStructure(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  short bkg = -1;
  header->GetPackageNrForBkgStructure(&bkg);
  ASSERT_GE(bkg, 1);
  const auto structure = [&] { return modelAt(design.Get(), static_cast<unsigned short>(bkg), 0); };
  const auto form = [&] {
    _EPixmapType type = PixmapType_None;
    structure()->GetPixmapType(&type);
    return type;
  };
  ASSERT_EQ(form(), PixmapType_L08Expanded);
  const ComPtr<CompressEvents> events = makeComObject<CompressEvents>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(design.As(&observing), S_OK);
  ASSERT_EQ(observing->AddObserver(events.Get()), S_OK);
  const auto formed = [&](const std::function<unsigned int()>& runJob, _EPixmapType type) {
    events->seen.clear();
    const DesignSnapshot before = records();
    const unsigned int id = runJob();
    EXPECT_NE(id, kNoCmdID);
    EXPECT_EQ(form(), type);
    EXPECT_EQ(modelPixels(structure().Get(), w, h), source);
    const std::array<int, 4> record{bkg, 0, type == PixmapType_L08Compressed ? 1 : 0, 0};
    EXPECT_EQ(events->seen, (std::vector{record, record}));
    const DesignSnapshot after = records();
    undo(id);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
    EXPECT_NE(form(), type);
    redo(id);
    EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
    EXPECT_EQ(form(), type);
  };
  formed([&] { return run(job(20, [](Bytes& b) { b.u16(0).u16(0).u8(1).u16(0); })); }, PixmapType_L08Compressed);
  formed(
      [&] {
        const ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
        colorInfo->recorder().RecordJob29(0x100, 0, 0, colour.Get(), QString(), 0, 0, 0, 0, 0);
        return runRecorded();
      },
      PixmapType_L08Expanded);
  observing->RemoveObserver(events.Get());
}

// Job 50 removes the background structure, undo brings it back with its lines, redo removes it
// again; job 51 unloads and loads its model, which keeps its lines. Each byte for byte.
TEST_F(ImportFixture, TheBackgroundStructureGoesAndComesBack) {
  const ComPtr<IImageModelContainerHeader> header = withStructure(1);
  ASSERT_FALSE(HasFatalFailure());
  const auto structure = [&] {
    short bkg = -1;
    header->GetPackageNrForBkgStructure(&bkg);
    return bkg;
  };
  ASSERT_GE(structure(), 1);
  const auto roundTrip = [&](unsigned int id, const DesignSnapshot& before) {
    const DesignSnapshot after = records();
    expectUndoRedo(id, before, after);
  };
  DesignSnapshot before = records();
  colorInfo->recorder().RecordJob51(false);
  unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID);
  roundTrip(id, before);
  before = records();
  colorInfo->recorder().RecordJob51(true);
  id = runRecorded();
  ASSERT_NE(id, kNoCmdID);
  EXPECT_EQ(modelPixels(modelAt(design.Get(), static_cast<unsigned short>(structure()), 0).Get(), w, h), source);
  roundTrip(id, before);
  before = records();
  colorInfo->recorder().RecordJob50();
  id = runRecorded();
  ASSERT_NE(id, kNoCmdID);
  EXPECT_LT(structure(), 0);
  const DesignSnapshot removed = records();
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  ASSERT_GE(structure(), 1);
  EXPECT_EQ(modelPixels(modelAt(design.Get(), static_cast<unsigned short>(structure()), 0).Get(), w, h), source);
  redo(id);
  EXPECT_LT(structure(), 0);
  EXPECT_EQ(veyra::test::snapshotDifferences(removed, records()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Threads, BackgroundStructure, ::testing::Values(1u, 4u),
                         [](const auto& info) { return std::to_string(info.param) + "Threads"; });

// Job 43 adds a colorway of the other open design to this one under the recorded name; undo
// and redo give back each side byte for byte. A design that is not open is refused with the
// design unchanged.
TEST_F(ImportFixture, AColorwayOfTheOtherDesignComesIn) {
  openBoth(1, false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short ways = 0;
  ASSERT_EQ(info->GetNumberOfColorways(&ways), S_OK);
  const DesignSnapshot before = records();
  EXPECT_EQ(run(job(43,
                    [&](Bytes& b) {
                      b.text(QStringLiteral("Imported")).text(otherPath + QStringLiteral(".not-open")).u16(0);
                    })),
            kNoCmdID);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  colorInfo->recorder().RecordJob43(other.Get(), QStringLiteral("Imported"), 1);
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  unsigned short now = 0;
  ASSERT_EQ(info->GetNumberOfColorways(&now), S_OK);
  EXPECT_EQ(now, ways + 1);
  const DesignSnapshot after = records();
  expectUndoRedo(id, before, after);
}

INSTANTIATE_TEST_SUITE_P(Threads, ImportedScreen, ::testing::Combine(::testing::Values(1u, 4u), ::testing::Bool()),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "Threads" +
                                  (std::get<1>(info.param) ? "Resampled" : "");
                         });

// What the other design's views hear of its lock.
class LockEvents : public ComObject<LockEvents, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char* data, int size) override {
    if (event != ObserverEvent_PatternLockChanged || !data || size != 8) return S_OK;
    int cmdId = 0;
    std::memcpy(&cmdId, data + 4, 4);
    std::lock_guard g(m);
    heard.emplace_back(data[0], cmdId);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<std::pair<char, int>> events() {
    std::lock_guard g(m);
    return heard;
  }
  std::mutex m;
  std::vector<std::pair<char, int>> heard;
};

ULONG referencesOf(IUnknown* o) {
  o->AddRef();
  return o->Release();
}

// The run's end lets go of the design it imported from, whose views hear that the import no
// longer uses it; a lock of a command of that design is not ended by the import.
TEST_F(ImportFixture, TheRunLetsGoOfTheDesignItImportedFrom) {
  openBoth(1, false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<LockEvents> events = makeComObject<LockEvents>();
  ComPtr<IObserving> observing;
  ASSERT_EQ(other.As(&observing), S_OK);
  ASSERT_EQ(observing->AddObserver(events.Get()), S_OK);
  const ULONG references = referencesOf(other.Get());
  colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
  ASSERT_NE(runRecorded(), kNoCmdID);
  EXPECT_EQ(events->events(), (std::vector<std::pair<char, int>>{{0, -2}}));
  EXPECT_EQ(referencesOf(other.Get()), references);

  ComPtr<IPatternCmds> otherCmds;
  ASSERT_EQ(other.As(&otherCmds), S_OK);
  constexpr unsigned int kOwnCommand = 777;
  ASSERT_EQ(otherCmds->LockByCmd(kOwnCommand), S_OK);
  colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
  ASSERT_NE(runRecorded(), kNoCmdID);
  EXPECT_EQ(events->events(), (std::vector<std::pair<char, int>>{{0, -2}, {1, int(kOwnCommand)}}));
  EXPECT_EQ(otherCmds->TerminateLocking(kOwnCommand), S_OK);
  EXPECT_EQ(observing->RemoveObserver(events.Get()), S_OK);
}

// The other design's quick mask (full over the first 8 pixels of each line, empty beyond) cuts
// the imported lines when the user agrees to question 66, and leaves them whole when not; a
// design without a quick mask asks nothing. Undo gives back the design byte for byte.
TEST_F(ImportFixture, TheOtherDesignsQuickMaskCutsTheScreenWhenTheUserAgrees) {
  openBoth(4, false);
  ASSERT_FALSE(HasFatalFailure());
  colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
  const unsigned int plain = runRecorded();
  ASSERT_NE(plain, kNoCmdID);
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("question")), std::vector<int>{});
  undo(plain);
  ComPtr<IColorInfo> otherInfo;
  other->GetColorInfo(otherInfo.ReleaseAndGetAddressOf());
  ASSERT_EQ(otherInfo->AddMask(ModelType_QuickMask, 0, -1, 0), S_OK);
  ComPtr<IImageModelContainer> c;
  other->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> quick;
  short index = -1;
  ASSERT_EQ(c->GetQuickMask(quick.ReleaseAndGetAddressOf(), &index), S_OK);
  ASSERT_TRUE(quick);
  for (unsigned int x = 0; x < w; ++x) {
    ComPtr<ILineData> line;
    ASSERT_EQ(quick->ReadLines(int(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < h; ++k) static_cast<unsigned char*>(data)[k] = k < 8 ? 255 : 0;
    line = nullptr;
    ASSERT_EQ(quick->WriteLines(int(x), 1), S_OK);
  }
  for (const int answer : {IDNO, IDYES}) {
    const DesignSnapshot before = records();
    texts->texts->answers = {answer};
    colorInfo->recorder().RecordJob57(other.Get(), 0, 1, -1);
    const unsigned int id = runRecorded();
    ASSERT_NE(id, kNoCmdID);
    const Pixels lines = imported();
    ASSERT_EQ(lines.size(), std::size_t{W} * L);
    for (unsigned int x = 0; x < w; ++x)
      for (unsigned int k = 0; k < h; ++k)
        ASSERT_EQ(lines[std::size_t(x) * L + k], answer == IDNO || k < 8 ? source[std::size_t(x) * h + k] : 0)
            << "answer " << answer << " x " << x << " k " << k;
    undo(id);
    EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
  }
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("question")), (std::vector<int>{66, 66}));
}

// A screen of the other design's second package comes in as that package's lines in the design's
// place (its shape's lines, the model's fill colour around them), cut by the package's alpha mask
// (full and empty in turn).
TEST_F(ImportFixture, AScreenOfAnotherPackageComesInAtItsPlace) {
  openBoth(4, false);
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IScreenInfo> screens;
  other->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  short model = -1;
  screens->GetImageModelPosition(3, 1, &model);
  char isVirtual = 1;
  if (model >= 0) other->IsVirtualModel(1, static_cast<unsigned short>(model), &isVirtual);
  ASSERT_TRUE(model >= 0 && !isVirtual) << "screen 3 has lines in package 1";
  ComPtr<IImageModelContainer> c;
  other->GetImageModelContainer(1, c.ReleaseAndGetAddressOf());
  // The package's alpha mask, full and empty in turn over its shape.
  ComPtr<IImageModel> alpha;
  short index = -1;
  ASSERT_EQ(c->GetAlphaMask(alpha.ReleaseAndGetAddressOf(), &index), S_OK);
  ASSERT_TRUE(alpha);
  unsigned int shapeWidth = 0, shapeHeight = 0;
  c->GetShapeWidth(&shapeWidth);
  c->GetShapeHeight(&shapeHeight);
  for (unsigned int x = 0; x < shapeWidth; ++x) {
    ComPtr<ILineData> line;
    ASSERT_EQ(alpha->ReadLinesFromSecondaryPackages(int(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < shapeHeight; ++k) static_cast<unsigned char*>(data)[k] = (x + k) % 2 ? 255 : 0;
    line = nullptr;
    ASSERT_EQ(alpha->WriteLinesIntoSecondaryPackages(int(x), 1), S_OK);
  }
  const Pixels mask = modelPixels(alpha.Get(), w, h);
  const Pixels from = modelPixels(modelAt(other.Get(), 1, model).Get(), w, h);
  ASSERT_EQ(from.size(), std::size_t{w} * h);
  ASSERT_EQ(mask.size(), from.size());
  std::size_t cut = 0;
  for (std::size_t i = 0; i < from.size(); ++i) cut += mask[i] == 0 && from[i] != 0 ? 1 : 0;
  ASSERT_GT(cut, 0u) << "the mask cuts pixels of the screen";
  alpha = nullptr;
  const DesignSnapshot before = records();
  colorInfo->recorder().RecordJob57(other.Get(), 1, 3, -1);
  const unsigned int id = runRecorded();
  ASSERT_NE(id, kNoCmdID);
  const Pixels lines = imported();
  ASSERT_EQ(lines.size(), std::size_t{W} * L);
  for (unsigned int x = 0; x < w; ++x)
    for (unsigned int k = 0; k < h; ++k) {
      const std::size_t at = std::size_t(x) * h + k;
      const int v = lines[std::size_t(x) * L + k];
      if (mask[at] == 255 || mask[at] == 0) {
        ASSERT_EQ(v, mask[at] ? from[at] : 0) << "x " << x << " k " << k;
      } else {
        ASSERT_LE(v, from[at]) << "x " << x << " k " << k;
      }
    }
  undo(id);
  EXPECT_EQ(veyra::test::snapshotDifferences(before, records()), QStringList());
}

}  // namespace
}  // namespace veyra::colorinfo::test
