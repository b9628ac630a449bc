// A view's tiles on several threads: the view a design of several screens shows through the
// real pipeline [Start, Blend, Screen] is the one a single thread renders, byte for byte, at
// zooms in and out, with the background structure's texture too; no two tiles at work at once share tile buffers; and a
// stage that keeps a tile in itself (the quick mask's place) keeps the render on one thread; a block drawn tile by tile
// shows as the block drawn whole.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "blend_fixture.h"
#include "engines/rendering/concurrent_tiles_p.h"
#include "engines/rendering/tests/render_fixture.h"
#include "engines/rendering/tile_workers_p.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/view_wnd.h"
#include "testsupport/blend_oracle.h"
#include "testsupport/blend_raster_fake.h"
#include "testsupport/blend_render_design.h"
#include "testsupport/error_record.h"
#include "testsupport/image_view_window.h"
#include "testsupport/render_stage_fakes.h"

namespace veyra::test::blend {
namespace {

using veyra::rendering::setTileWorkerLimit;

constexpr int kViewW = 700, kViewH = 420, kRepeatW = 301, kRepeatH = 203;

unsigned concurrentScreenValue(int, std::int64_t x, std::int64_t y) {
  const unsigned flat = static_cast<unsigned>(((x / 13) * 7 + (y / 17) * 3) % 6 * 40);
  return (x * y) % 29 < 5 ? static_cast<unsigned>((x ^ y) & 0xFF) : flat;
}

// Eight screens, compressed and expanded, each with its colour and opacity, over the ground,
// with a side drop; optionally a quick mask after them.
class ScreensDesign : public BlendRenderDesign {
 public:
  explicit ScreensDesign(bool quickMask, double drop = 37)
      : BlendRenderDesign(kRepeatW, kRepeatH, drop, DropKind_Side, concurrentScreenValue) {
    groundColour = makeComObject<BlendColour>(0xF0E0D0u, 90, 95, 100);
    pictures = 0;
    masks = quickMask ? 1 : 0;
    layers.clear();
    for (int i = 0; i < 8; ++i) {
      layers.push_back(RenderLayer{static_cast<unsigned short>(i % 2),
                                   i % 2 ? PixmapType_L08Expanded : PixmapType_L08Compressed, 256});
      colours.push_back(makeComObject<BlendColour>(0x1F3050u * static_cast<unsigned>(i + 1), 30, 40, 50));
    }
    if (quickMask) layers.push_back(RenderLayer{1, PixmapType_L08Expanded, 256});
  }
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    const HRESULT hr = BlendRenderDesign::GetOverlayStructForCurrentColorway(entire, screen, picture, mask, s, o);
    _structOverlayCalc* e = *s;
    e[0].shAlphaMask = -1;
    for (int i = 0; i < *entire; ++i) {
      e[i].usModelOpacity = i == 0 ? groundOpacity : i % 3 ? 190 : 255;
      e[i].usScreenNr = static_cast<unsigned short>(i);
      e[i].usRepeat = 1;
      if (i > 0 && i <= 8) {
        e[i].pIBaseColor = colours[static_cast<std::size_t>(i - 1)].Get();
        e[i].pIBaseColor->AddRef();
      }
    }
    return hr;
  }
  HRESULT GetMarkColor(unsigned int* c) override { return *c = 0x80FF00FFu, S_OK; }
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* m) override {
    return *m = QuickMaskDisplayMode_Contour, S_OK;
  }
  std::vector<ComPtr<IBaseColor>> colours;
  unsigned short groundOpacity = 255;
};

// A stage between the start and the blend stage that renders tiles concurrently and finds
// out whether two tiles at work at once were handed the same tile buffers.
struct SharingRecord {
  std::mutex lock;
  std::set<void**> atWork;
  int mostAtWork = 0, shared = 0, renders = 0;
  std::pair<int, int> failAt{-1000000, -1000000};  // the tile (posx, posy) that fails
};

class SharingProbe : public ComObject<SharingProbe, IInnerRenderer>, public veyra::rendering::ConcurrentTiles {
 public:
  explicit SharingProbe(StageRecord&) {}
  static SharingRecord& record() {
    static SharingRecord r;
    return r;
  }
  bool rendersTilesConcurrently() const override { return true; }
  // Only the buffers and the tile's place matter here.
  HRESULT Render(void** BlendBuffers, int, void*, int posx, int posy, int, int, int, int, int, int, int, int, int, int,
                 int, int, unsigned int, double, double, int) override {
    SharingRecord& r = record();
    {
      std::lock_guard g(r.lock);
      if (!r.atWork.insert(BlendBuffers).second) ++r.shared;
      r.mostAtWork = std::max(r.mostAtWork, static_cast<int>(r.atWork.size()));
      ++r.renders;
    }
    // Long enough for the other threads to take their tiles meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::lock_guard g(r.lock);
    r.atWork.erase(BlendBuffers);
    return std::pair{posx, posy} == r.failAt ? E_FAIL : S_OK;
  }
  HRESULT Transform(int*, int*, int, int, int, int, int, int, unsigned int, double, double, char) override {
    return S_OK;
  }
  HRESULT ReleaseAll() override { return S_OK; }
  HRESULT SetUse(_ERenderUse) override { return S_OK; }
  HRESULT GetType(_ERenderType* t) override { return *t = RenderType_Texture, S_OK; }
  HRESULT TileBufferSizeChanged(int, int) override { return S_OK; }
  HRESULT TransformEx(int*, int*, int*, int*, int, int, int, int, int, int, unsigned int, double, double) override {
    return S_OK;
  }
  HRESULT SetPattern(IPattern*, short, unsigned short, _ModelPosition*) override { return S_OK; }
  HRESULT SetPatternAndUseSpecialRepeater(IPattern*, short, unsigned short, _ModelPosition*, _EDropKind) override {
    return S_OK;
  }
  HRESULT UpdateOverlayStruct(short, unsigned short, _ModelPosition*) override { return S_OK; }
  HRESULT UpdateBlendOpacity() override { return S_OK; }
  HRESULT UpdateMarkColor() override { return S_OK; }
  HRESULT UpdateDisplayMode() override { return S_OK; }
  HRESULT UpdateForEvent(_EObserverEvent) override { return S_OK; }
};

class ViewTilesConcurrent : public ::testing::Test {
 protected:
  void SetUp() override {
    previousProbe_ = settings::setDisplayProbe(&rendering::screen1280);
    CCM_ReleaseAll();
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kFreeMonitorProfile);
    CCM_Initialize(d);
    published.settings->tileWidth = 96;
    published.settings->tileHeight = 80;
  }
  void TearDown() override {
    setTileWorkerLimit(0);
    design->end();
    CCM_ReleaseAll();
    settings::setDisplayProbe(previousProbe_);
  }
  // [Start, Blend, Screen], with the texture stage (or the probe in its place) before the
  // blend stage, or the texture stage after it.
  enum class Texture { None, ProbeBefore, After };
  ComPtr<IRenderPipeline> pipeline(bool probe = false) {
    return pipeline(probe ? Texture::ProbeBefore : Texture::None);
  }
  ComPtr<IRenderPipeline> pipeline(Texture texture) {
    ComPtr<IRenderPipeline> p;
    EXPECT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, p.ReleaseAndGetAddressOf()), S_OK);
    int at = 0;
    EXPECT_EQ(p->AddRendererToPipeline(RenderType_Start, at++), S_OK);
    if (texture == Texture::ProbeBefore) {
      EXPECT_EQ(p->AddRendererToPipeline(RenderType_Texture, at++), S_OK);
    }
    EXPECT_EQ(p->AddRendererToPipeline(RenderType_Blend, at++), S_OK);
    if (texture == Texture::After) {
      EXPECT_EQ(p->AddRendererToPipeline(RenderType_Texture, at++), S_OK);
    }
    EXPECT_EQ(p->AddRendererToPipeline(RenderType_GDI, at++), S_OK);
    EXPECT_EQ(p->SetPattern(design.Get(), -1, 0, nullptr), S_OK) << veyra::test::errorText(p.Get()).toStdString();
    EXPECT_EQ(p->SetViewWnd(window.Get()), S_OK);
    return p;
  }
  // The view from (viewX, viewY) on `workers` threads (0: the pool's), as the window shows it.
  QImage render(IRenderPipeline* p, int workers, int viewX, int viewY, double zoom, HRESULT expected = S_OK) {
    setTileWorkerLimit(workers);
    window->image.fill(0);
    const int repeatW = static_cast<int>(kRepeatW * zoom), repeatH = static_cast<int>(kRepeatH * zoom);
    const auto call = expected == S_OK ? &IRenderPipeline::RenderAndDrawBlock : &IRenderPipeline::RenderBlock;
    EXPECT_EQ((p->*call)(0, 0, kViewW, kViewH, viewX, viewY, kViewW, kViewH, repeatW, repeatH, kRepeatW, kRepeatH, 0,
                         zoom, zoom, RenderBufferType_RGB, 0),
              expected)
        << rendering::lastError(p);
    return window->image.copy();
  }
  static std::size_t differing(const QImage& a, const QImage& b) {
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }

  PublishedBlendSettings published;
  ComPtr<ScreensDesign> design = makeComObject<ScreensDesign>(false);
  ComPtr<veyra::test::ImageViewWindow> window = makeComObject<veyra::test::ImageViewWindow>(kViewW, kViewH);

 private:
  settings::DisplayProbe previousProbe_ = nullptr;
};

TEST_F(ViewTilesConcurrent, TheViewOnSeveralThreadsIsTheViewOfOneByteForByte) {
  ComPtr<IRenderPipeline> p = pipeline();
  for (auto [vx, vy, zoom] : {std::tuple{0, 0, 1.0}, std::tuple{-23, 41, 1.0}, std::tuple{5, 3, 0.25},
                              std::tuple{17, -9, 0.25}, std::tuple{11, 7, 3.0}}) {
    SCOPED_TRACE(testing::Message() << "view " << vx << "," << vy << " zoom " << zoom);
    const QImage one = render(p.Get(), 1, vx, vy, zoom);
    EXPECT_GT(std::set<QRgb>(reinterpret_cast<const QRgb*>(one.constBits()),
                             reinterpret_cast<const QRgb*>(one.constBits()) + one.width() * one.height())
                  .size(),
              50u)
        << "the screens are there";
    for (int workers : {2, 3, 0}) {
      SCOPED_TRACE(testing::Message() << workers << " threads");
      EXPECT_EQ(differing(one, render(p.Get(), workers, vx, vy, zoom)), 0u);
    }
  }
  // A new pipeline renders at once on several threads what the first one showed.
  ComPtr<IRenderPipeline> fresh = pipeline();
  EXPECT_EQ(differing(render(p.Get(), 1, 3, 4, 1.0), render(fresh.Get(), 0, 3, 4, 1.0)), 0u);
}

// The normal simulation display mode on several threads: each tile its own raster engine,
// scale and tables; screens halftoned, others widened by contour simulation through the
// framed read, at zooms that scale the simulation up, not at all and down.
TEST_F(ViewTilesConcurrent, TheSimulationWithContoursOnSeveralThreadsIsTheViewOfOne) {
  RasterRecord raster;
  raster.atPrinterPositions = true;
  const ScopedRecordingRaster registered{raster};
  design->displayMode = DisplayMode_NormalSimulation;
  for (unsigned short i = 1; i <= 8; ++i) {
    design->screens->simulation[i].status = i % 3 == 0 ? 1 : 0;
    design->screens->simulation[i].low = 10 + i;
    if (i % 3 != 0 && i % 2 == 0) design->screens->contourWidening[i] = 0.5 * i;  // 2 to 8 pixels
  }
  ComPtr<IRenderPipeline> p = pipeline();
  for (auto [vx, vy, zoom] : {std::tuple{-23, 41, 1.0}, std::tuple{5, 3, 0.25}, std::tuple{11, 7, 3.0}}) {
    SCOPED_TRACE(testing::Message() << "view " << vx << "," << vy << " zoom " << zoom);
    const QImage one = render(p.Get(), 1, vx, vy, zoom);
    EXPECT_EQ(differing(one, render(p.Get(), 0, vx, vy, zoom)), 0u);
  }
  EXPECT_GT(raster.simulations.size(), 0u) << "screens are halftoned";
}

// On several threads the configured tiles are split into narrower ones, with narrower buffers;
// the view is still the one a single thread renders with the configured tiles, at zooms that
// snap tiles to design pixels and for blocks of any width (each asks for other buffers).
TEST_F(ViewTilesConcurrent, NarrowerTilesOnThreadsShowTheViewOfOneThread) {
  published.settings->tileWidth = 256;
  published.settings->tileHeight = kViewH;
  ComPtr<IRenderPipeline> p = pipeline();
  ComPtr<IEndRenderer> end;
  ASSERT_EQ(p->GetEndRenderer(end.ReleaseAndGetAddressOf()), S_OK);
  // The window after the block, and after the whole view bitmap drawn again: the tiles the
  // threads took into it, with what a tile snapped back to its design pixel shows beside the
  // block. Each block goes into a new bitmap.
  const auto block = [&](int workers, int x, int width, int vx, int vy, double zoom) {
    setTileWorkerLimit(workers);
    EXPECT_EQ(end->DestroyDIB(0), S_OK);
    window->image.fill(0);
    const int repeatW = static_cast<int>(kRepeatW * zoom), repeatH = static_cast<int>(kRepeatH * zoom);
    EXPECT_EQ(p->RenderAndDrawBlock(x, 0, width, kViewH, vx, vy, kViewW, kViewH, repeatW, repeatH, kRepeatW, kRepeatH,
                                    0, zoom, zoom, RenderBufferType_RGB, 0),
              S_OK)
        << rendering::lastError(p.Get());
    const QImage shown = window->image.copy();
    window->image.fill(0);
    EXPECT_EQ(p->DrawBlock(0, 0, kViewW, kViewH, vx, vy, kViewW, kViewH, kRepeatW, kRepeatH, zoom, zoom, 0), S_OK);
    return std::pair{shown, window->image.copy()};
  };
  for (auto [x, width, vx, vy, zoom] :
       {std::tuple{0, kViewW, 0, 0, 1.0}, std::tuple{0, kViewW, 17, -9, 0.25}, std::tuple{0, kViewW, 11, 7, 3.0},
        std::tuple{0, kViewW, -5, 2, 1.7}, std::tuple{0, 300, 3, 4, 1.0}, std::tuple{50, 300, 11, 7, 3.0},
        std::tuple{31, 129, -5, 2, 1.7}, std::tuple{0, kViewW, 3, 4, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "block " << x << " + " << width << ", view " << vx << "," << vy << " zoom "
                                    << zoom);
    const auto [one, oneBitmap] = block(1, x, width, vx, vy, zoom);
    for (int workers : {2, 3, 0}) {
      SCOPED_TRACE(testing::Message() << workers << " threads");
      const auto [pool, poolBitmap] = block(workers, x, width, vx, vy, zoom);
      EXPECT_EQ(differing(one, pool), 0u);
      EXPECT_EQ(differing(oneBitmap, poolBitmap), 0u);
    }
  }
  p->RemoveAllRendererFromPipeline();
}

// Drawn over the window image at a fixed place of the window.
class WindowMark : public ComObject<WindowMark, IVisualize> {
 public:
  HRESULT Draw() override { return S_OK; }
  HRESULT DrawEx(QPainter* dc, int, int, unsigned int, unsigned int, int, int, int, int, double, double) override {
    ++draws;
    dc->fillRect(QRect(100, 100, 5, 5), QColor(0xFF, 0x00, 0xFF));
    return S_OK;
  }
  HRESULT IsDrawRepeated(char* repeated) override { return *repeated = 0, S_OK; }
  HRESULT UseExtended(char* extended) override { return *extended = 1, S_OK; }
  HRESULT SetDrawRepeated(char) override { return S_OK; }
  int draws = 0;
};

// Tiles from several threads are blitted one by one as they reach the window: the window
// still shows the block alone, with the drawings over it once, as one thread shows it.
TEST_F(ViewTilesConcurrent, ABlockDrawnTileByTileShowsAsOneThreadShowsIt) {
  ComPtr<IRenderPipeline> p = pipeline();
  ComPtr<IEndRenderer> end;
  ASSERT_EQ(p->GetEndRenderer(end.ReleaseAndGetAddressOf()), S_OK);
  auto mark = makeComObject<WindowMark>();
  ASSERT_EQ(end->AddVisualizeObject(mark.Get()), S_OK);
  const auto block = [&](int workers, double zoom) {
    setTileWorkerLimit(workers);
    window->image.fill(0);
    const int repeatW = static_cast<int>(kRepeatW * zoom), repeatH = static_cast<int>(kRepeatH * zoom);
    EXPECT_EQ(p->RenderAndDrawBlock(50, 30, 400, 300, 7, 5, kViewW, kViewH, repeatW, repeatH, kRepeatW, kRepeatH, 0,
                                    zoom, zoom, RenderBufferType_RGB, 0),
              S_OK)
        << rendering::lastError(p.Get());
    return window->image.copy();
  };
  for (double zoom : {1.0, 3.0}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    mark->draws = 0;
    const QImage one = block(1, zoom);
    EXPECT_EQ(mark->draws, 1);
    const QImage pool = block(0, zoom);
    EXPECT_EQ(mark->draws, 2) << "the drawings once over the whole block";
    EXPECT_EQ(differing(one, pool), 0u);
    EXPECT_EQ(pool.pixel(102, 102), 0xFFFF00FFu) << "drawn over the tiles";
    // The block covers window columns 50 to 449 and rows 90 to 389 (from the top).
    EXPECT_NE(pool.pixel(50, 389), 0xFF000000u);
    EXPECT_NE(pool.pixel(449, 90), 0xFF000000u);
    for (auto [x, y] : {std::pair{49, 200}, std::pair{450, 200}, std::pair{200, 89}, std::pair{200, 390}})
      EXPECT_EQ(pool.pixel(x, y), 0xFF000000u) << x << "," << y << " lies outside the block";
  }
  EXPECT_EQ(end->RemoveVisualizeObject(mark.Get()), S_OK);
  p->RemoveAllRendererFromPipeline();
}

TEST_F(ViewTilesConcurrent, NoTwoTilesAtWorkShareTileBuffers) {
  SharingRecord& r = SharingProbe::record();
  {
    std::lock_guard g(r.lock);
    r.mostAtWork = r.shared = r.renders = 0;
  }
  StageRecord unused;
  ScopedStageClass<SharingProbe> texture{CLSID_TextureRenderer, unused};
  ComPtr<IRenderPipeline> p = pipeline(true);
  const QImage one = render(p.Get(), 1, 0, 0, 1.0);
  EXPECT_EQ(r.mostAtWork, 1);
  const QImage four = render(p.Get(), 4, 0, 0, 1.0);
  EXPECT_EQ(r.shared, 0);
  EXPECT_GT(r.mostAtWork, 1) << "the tiles ran on several threads";
  EXPECT_LE(r.mostAtWork, 4);
  EXPECT_EQ(differing(one, four), 0u);
  p->RemoveAllRendererFromPipeline();
}

TEST_F(ViewTilesConcurrent, AFailingTileEndsTheViewWhereOneThreadEndsIt) {
  SharingRecord& r = SharingProbe::record();
  StageRecord unused;
  ScopedStageClass<SharingProbe> texture{CLSID_TextureRenderer, unused};
  ComPtr<IRenderPipeline> p = pipeline(true);
  ComPtr<IEndRenderer> end;
  ASSERT_EQ(p->GetEndRenderer(end.ReleaseAndGetAddressOf()), S_OK);
  const auto failAt = [&](std::pair<int, int> at) {
    std::lock_guard g(r.lock);
    r.failAt = at;
  };
  constexpr std::pair kNowhere{-1000000, -1000000};
  // Into a new view bitmap each time, made where another view's bitmap was (so memory a new
  // bitmap does not clear would show that view); beside the window, the bitmap drawn whole.
  const auto view = [&](int workers, std::pair<int, int> failing) {
    failAt(kNowhere);
    EXPECT_EQ(end->DestroyDIB(0), S_OK);
    render(p.Get(), 1, 37, 11, 1.0);
    EXPECT_EQ(end->DestroyDIB(0), S_OK);
    failAt(failing);
    const QImage shown = render(p.Get(), workers, 0, 0, 1.0, failing == kNowhere ? S_OK : E_FAIL);
    failAt(kNowhere);
    window->image.fill(0);
    EXPECT_EQ(p->DrawBlock(0, 0, kViewW, kViewH, 0, 0, kViewW, kViewH, kRepeatW, kRepeatH, 1.0, 1.0, 0), S_OK);
    return std::pair{shown, window->image.copy()};
  };
  const auto [whole, wholeBitmap] = view(1, kNowhere);
  // A tile inside the view: the tiles of earlier columns are shown.
  const std::pair inside{96 * 3, 80 * 2};
  // RenderBlock shows each tile as it comes: the window holds what came before the failure.
  const auto [one, oneBitmap] = view(1, inside);
  const int firstError = rendering::lastError(p.Get());
  const auto [four, fourBitmap] = view(4, inside);
  EXPECT_EQ(rendering::lastError(p.Get()), firstError);
  EXPECT_EQ(differing(one, four), 0u);
  EXPECT_NE(one.pixel(5, kViewH - 5), 0xFF000000u) << "the first tile is shown";
  EXPECT_EQ(one.pixel(kViewW - 5, kViewH - 5), 0xFF000000u) << "the last column is not";
  // The bitmap holds what one thread left there, or tiles the threads had taken into it
  // already: nothing a new bitmap held before its tiles came.
  EXPECT_GT(differing(oneBitmap, wholeBitmap), 0u) << "one thread left tiles out";
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      ASSERT_TRUE(fourBitmap.pixel(x, y) == oneBitmap.pixel(x, y) || fourBitmap.pixel(x, y) == wholeBitmap.pixel(x, y))
          << x << "," << y;
  p->RemoveAllRendererFromPipeline();
}

// A texture level for each design pixel by its column and row modulo 7: the repeat (301 x 203)
// and its drop (42) keep both, so the level of a view pixel is known without folding it.
unsigned textureValue(int, std::int64_t x, std::int64_t y) {
  static constexpr unsigned kLevels[7] = {0, 255, 40, 128, 200, 7, 90};
  const auto m = [](std::int64_t v) { return static_cast<int>(((v % 7) + 7) % 7); };
  return (kLevels[m(x)] + 31u * static_cast<unsigned>(m(y))) & 0xFF;
}

// The real start stage fetches the background structure into the ground's buffer, and the
// texture stage after the blend stage darkens each pixel by it: the view equals the view
// without the texture stage moved toward black by texture x ground opacity / 255, on one
// thread and on several alike.
TEST_F(ViewTilesConcurrent, TheBackgroundStructureDarkensTheViewByItsFormulaOnThreadsAsOnOne) {
  design->end();
  design = makeComObject<ScreensDesign>(false, 42);
  design->addBackground(kRepeatW, kRepeatH, 42, textureValue);
  design->renderHeader->bkgShown = 1;
  design->groundOpacity = 170;
  const bool packed = veyra::pixel_maths::IsMMX();
  ComPtr<IRenderPipeline> plain = pipeline(Texture::None), textured = pipeline(Texture::After);
  // Zoomed in, the structure's rows are sampled by rounding (the scaler's sub-pixel read) where
  // the models' are cut: the threads are checked there against one thread only.
  for (auto [vx, vy, zoom] : {std::tuple{0, 0, 1.0}, std::tuple{23, 41, 1.0}, std::tuple{-17, 9, 1.0},
                              std::tuple{11, 7, 2.0}, std::tuple{5, 3, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "view " << vx << "," << vy << " zoom " << zoom);
    const QImage one = render(textured.Get(), 1, vx, vy, zoom);
    for (int workers : {3, 0}) EXPECT_EQ(differing(one, render(textured.Get(), workers, vx, vy, zoom)), 0u) << workers;
    if (zoom != 1.0) continue;
    const QImage blended = render(plain.Get(), 1, vx, vy, zoom);
    // The design column of each window column and the design row of each window row, as the
    // view finds them.
    std::vector<int> columns(kViewW), rows(kViewH);
    for (int w = 0; w < std::max(kViewW, kViewH); ++w) {
      int x = std::min(w, kViewW - 1), y = std::min(w, kViewH - 1);
      ASSERT_EQ(textured->TransformScreenToFile(&x, &y, vx, vy, kViewW, kViewH, kRepeatW, kRepeatH, 0, zoom, zoom, 0),
                S_OK);
      if (w < kViewW) columns[static_cast<std::size_t>(w)] = x;
      if (w < kViewH) rows[static_cast<std::size_t>(w)] = y;
    }
    std::size_t wrong = 0, darkened = 0;
    for (int wy = 0; wy < kViewH; ++wy)
      for (int wx = 0; wx < kViewW; ++wx) {
        const unsigned texture =
            textureValue(1, columns[static_cast<std::size_t>(wx)], rows[static_cast<std::size_t>(wy)]);
        const int alpha = alphaOf(packed, design->groundOpacity, static_cast<int>(texture));
        const std::uint32_t expected = mixTrc(packed, blended.pixel(wx, wy) & 0xFFFFFFu, 0, alpha);
        wrong += (one.pixel(wx, wy) & 0xFFFFFFu) != expected;
        darkened += expected != (blended.pixel(wx, wy) & 0xFFFFFFu);
      }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(darkened, std::size_t{kViewW} * kViewH / 2) << "the structure shows";
  }
  plain->RemoveAllRendererFromPipeline();
  textured->RemoveAllRendererFromPipeline();
}

TEST_F(ViewTilesConcurrent, AQuickMaskKeepsTheRenderOnOneThread) {
  design->end();  // the fixture's design gives way to one with a quick mask
  design = makeComObject<ScreensDesign>(true);
  SharingRecord& r = SharingProbe::record();
  {
    std::lock_guard g(r.lock);
    r.mostAtWork = r.shared = r.renders = 0;
  }
  StageRecord unused;
  ScopedStageClass<SharingProbe> texture{CLSID_TextureRenderer, unused};
  ComPtr<IRenderPipeline> p = pipeline(true);
  const QImage all = render(p.Get(), 0, 0, 0, 1.0);
  EXPECT_GT(r.renders, 1);
  EXPECT_EQ(r.mostAtWork, 1);
  p->RemoveAllRendererFromPipeline();
}

}  // namespace
}  // namespace veyra::test::blend
