// The raster simulation around a recording engine: the scale that matches the view to the
// printer, the working buffer, the engine kept or made again, the random tables, and the
// way back to the tile.
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>

#include "blend_fixture.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/observer_events.h"
#include "testsupport/blend_raster_fake.h"

namespace veyra::test::blend {
namespace {

class BlendSimulation : public BlendTest {
 protected:
  static SceneSetup oneScreen() {
    SceneSetup s;
    s.mode = DisplayMode_NormalSimulation;
    s.screens = 1, s.maxGroup = 1, s.flats = false, s.bits = 8;
    s.pictures = 0, s.masks = 0, s.alphaMasks = 0;
    return s;
  }
  const std::uint8_t* tilePlane() const { return static_cast<const std::uint8_t*>(store->table()[1]); }
  RasterRecord raster;
  ScopedRecordingRaster registered{raster};
};

// The design has 4 pixels per millimetre and the printer 101.6 dots per inch: one dot per
// view pixel at zoom 1. Zoomed out a view pixel is the mean of its dots; zoomed in, each view
// pixel is screened at the place of its dot with its own density: a few calls of the pixels at
// one place within their dots, or, for large dots, one call on the tile's dots per density.
TEST_F(BlendSimulation, TheWorkingBufferFollowsTheFactorAndComesBackToTheTile) {
  struct Case {
    double zoom;
    int factor;  // k: a view pixel covers k dots; -k: a dot covers k view pixels
  };
  for (const Case c :
       {Case{1.0, 1}, Case{1.9, 1}, Case{3.2, -3}, Case{20.0, -20}, Case{0.25, 4}, Case{0.5, 2}, Case{0.125, 8}}) {
    SceneSetup setup = oneScreen();
    setup.zoom = c.zoom;
    setup.seed = 77;
    build(setup);
    raster = RasterRecord{};
    raster.atPrinterPositions = c.factor < 0;
    const std::vector<std::uint8_t> before = scene.planes8[1];
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
    const int W = setup.tileWidth, H = setup.tileHeight;
    const auto floorDiv = [](int v, int k) { return v >= 0 ? v / k : -((-v + k - 1) / k); };
    if (c.factor < 0) {
      const int k = -c.factor;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          ASSERT_EQ(tilePlane()[y * W + x], raster.halftone(floorDiv(setup.viewX + x, k), floorDiv(setup.viewY + y, k)))
              << x << "," << y;
      std::vector<std::uint8_t> densities = before, screened;
      for (const auto& s : raster.simulations) screened.insert(screened.end(), s.in.begin(), s.in.end());
      if (k <= 16) {
        EXPECT_EQ(raster.simulations.size(), std::size_t(k * k));
        std::sort(densities.begin(), densities.end());
        std::sort(screened.begin(), screened.end());
        EXPECT_EQ(screened, densities) << "every pixel once, with its own density";
      } else {
        std::sort(densities.begin(), densities.end());
        densities.erase(std::unique(densities.begin(), densities.end()), densities.end());
        ASSERT_EQ(raster.simulations.size(), densities.size()) << "one call per density";
        const auto& s = raster.simulations[0];
        EXPECT_EQ(s.startX, floorDiv(setup.viewX, k));
        EXPECT_EQ(s.width, floorDiv(setup.viewX + W - 1, k) - s.startX + 1);
        EXPECT_EQ(std::count(s.in.begin(), s.in.end(), densities[0]), std::ptrdiff_t(s.in.size()));
      }
      continue;
    }
    ASSERT_EQ(raster.simulations.size(), 1u);
    const auto& s = raster.simulations[0];
    if (c.factor == 1) {
      EXPECT_EQ(s.width, W);
      EXPECT_EQ(s.startX, setup.viewX);
      EXPECT_EQ(s.in, before);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(tilePlane()[y * W + x], raster.halftone(x, y));
    } else {
      const int k = c.factor;
      EXPECT_EQ(s.width, W * k);
      EXPECT_EQ(s.height, H * k);
      EXPECT_EQ(s.startX, setup.viewX * k);
      EXPECT_EQ(s.startY, setup.viewY * k);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) ASSERT_EQ(s.in[y * s.width + x], before[(y / k) * W + x / k]);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          int sum = 0;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) sum += raster.halftone(x * k + dx, y * k + dy);
          ASSERT_EQ(tilePlane()[y * W + x], sum / (k * k)) << x << "," << y;
        }
    }
    EXPECT_TRUE(s.graph);
  }
}

// Few densities under dots of 3 pixels: one call per density on the tile's dots screens
// fewer values than the nine phases.
TEST_F(BlendSimulation, ATileOfFewDensitiesUnderLargerDotsIsScreenedOnItsDotsOnce) {
  SceneSetup setup = oneScreen();
  setup.zoom = 3.2;
  build(setup);
  raster = RasterRecord{};
  raster.atPrinterPositions = true;
  const int W = setup.tileWidth, H = setup.tileHeight, k = 3;
  auto* plane = static_cast<std::uint8_t*>(store->table()[1]);
  for (int i = 0; i < W * H; ++i) plane[i] = i % W < W / 2 ? 40 : 200;
  ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
  ASSERT_EQ(raster.simulations.size(), 2u);
  const auto floorDiv = [](int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); };
  for (const auto& s : raster.simulations) {
    EXPECT_EQ(s.startX, floorDiv(setup.viewX, k));
    EXPECT_EQ(s.height, floorDiv(setup.viewY + H - 1, k) - s.startY + 1);
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_EQ(tilePlane()[y * W + x], raster.halftone(floorDiv(setup.viewX + x, k), floorDiv(setup.viewY + y, k)));
}

TEST_F(BlendSimulation, BeyondEightOrWithoutResolutionOrSpotSizeIsError6) {
  struct Case {
    const char* name;
    double zoom, dpi;
    int spot;
  };
  for (const Case c :
       {Case{"zoomed out too far", 0.1, 101.6, 1}, Case{"no resolution", 1, 0, 1}, Case{"no spot size", 1, 101.6, 0}}) {
    SceneSetup setup = oneScreen();
    setup.zoom = c.zoom;
    build(setup);
    design->screens->printerDpi = c.dpi;
    design->screens->spotSizeFactor = c.spot;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(render(setup), E_FAIL);
    EXPECT_EQ(stageError(stage.Get()), 6);
    EXPECT_TRUE(raster.simulations.empty());
  }
}

TEST_F(BlendSimulation, TheEngineIsKeptWhileItsParametersStayAndMadeAgainWhenTheyChange) {
  SceneSetup setup = oneScreen();
  build(setup);
  ASSERT_EQ(render(setup), S_OK);
  ASSERT_EQ(render(setup), S_OK);
  EXPECT_EQ(raster.creations, 1);
  ASSERT_EQ(raster.records.size(), 1u);
  const _Raster2ApplierCreateInfo& r = raster.records[0];
  EXPECT_DOUBLE_EQ(r.dbResX, 101.6 / 25.4);
  EXPECT_DOUBLE_EQ(r.dbSrcWidth, 100 / 4.0);
  EXPECT_DOUBLE_EQ(r.dbSrcHeight, 80 / 4.0);
  EXPECT_DOUBLE_EQ(r.dbRasterAngle, 45);
  EXPECT_EQ(r.eRasterMode, RasterMode_2Level);
  design->screens->simulation[1].angle = 30;
  ASSERT_EQ(render(setup), S_OK);
  EXPECT_EQ(raster.creations, 2);
  design->screens->simulation[1].low = 99;  // the tables change, not the engine
  ASSERT_EQ(render(setup), S_OK);
  EXPECT_EQ(raster.creations, 2);
  EXPECT_EQ(raster.simulations.size(), 4u);
  design->screens->simulation[1].status = 0;  // no halftone, the tile stays
  ASSERT_EQ(render(setup), S_OK);
  EXPECT_EQ(raster.simulations.size(), 4u);
}

TEST_F(BlendSimulation, RandomTablesFollowLowAndHighClampedToAByte) {
  struct Case {
    int low, high, lowUsed, highUsed;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{10, 20, 10, 20}, Case{255, 128, 255, 128}, Case{300, -5, 255, 0}}) {
    SceneSetup setup = oneScreen();
    build(setup);
    design->screens->simulation[1].low = c.low;
    design->screens->simulation[1].high = c.high;
    raster = RasterRecord{};
    ASSERT_EQ(render(setup), S_OK);
    ASSERT_EQ(raster.simulations.size(), 1u);
    const auto& s = raster.simulations[0];
    for (int i = 0; i < 4096; i += 117) {
      EXPECT_EQ(s.dark[i], i * (c.highUsed * 4095 / 255) / 4095) << i;
      EXPECT_EQ(s.light[i], (4095 - i) * (c.lowUsed * 4095 / 255) / 4095) << i;
    }
  }
}

// The simulation window's values for screen 1, and the threads that asked for them.
class Preview : public ComObject<Preview, IRasterSimulationPreprocessor> {
 public:
  double angle = 30;
  HRESULT GetPrinterDriverName(QString* name, double* dpi, int* spot) override {
    asked();
    *name = QStringLiteral("Preview");
    *dpi = 101.6, *spot = 1;
    return S_OK;
  }
  HRESULT GetRasterSimulationParameter(char* status, double* a, double* size, _ERasterMode* mode, double* level,
                                       int* low, int* high) override {
    asked();
    *status = 1, *a = angle, *size = 60, *mode = RasterMode_CrossLine, *level = 50, *low = 0, *high = 0;
    return S_OK;
  }
  HRESULT GetSimRasterGraph(int* size, unsigned short** graph) override {
    asked();
    *size = 0, *graph = nullptr;
    return S_OK;
  }
  HRESULT GetContourSimulationParameter(char* status, double* widening) override {
    asked();
    *status = 0, *widening = 0;
    return S_OK;
  }
  std::set<std::thread::id> threads() {
    std::lock_guard g(lock_);
    return threads_;
  }

 private:
  void asked() {
    std::lock_guard g(lock_);
    threads_.insert(std::this_thread::get_id());
  }
  std::mutex lock_;
  std::set<std::thread::id> threads_;
};

// The window's controls belong to the thread that shows it: tiles on other threads take the
// values as they were when the preview was installed, its screen set or the stage prepared.
TEST_F(BlendSimulation, TilesShowThePreviewsValuesReadWhereItWasInstalledNeverCallingItThemselves) {
  SceneSetup setup = oneScreen();
  build(setup);
  const ComPtr<Preview> preview = makeComObject<Preview>();
  ASSERT_EQ(stage->SetRasterSimulationPreprocessor(preview.Get()), S_OK);
  ASSERT_EQ(stage->SetRasterSimulationScreen(1), S_OK);
  const auto renderElsewhere = [&] {
    HRESULT hr = E_FAIL;
    std::thread([&] { hr = render(setup); }).join();
    return hr;
  };
  ASSERT_EQ(renderElsewhere(), S_OK) << stageError(stage.Get());
  EXPECT_EQ(preview->threads(), std::set{std::this_thread::get_id()});
  ASSERT_EQ(raster.records.size(), 1u);
  EXPECT_EQ(raster.records[0].dbRasterAngle, 30);
  EXPECT_EQ(raster.records[0].eRasterMode, RasterMode_CrossLine);
  ASSERT_EQ(raster.simulations.size(), 1u);
  EXPECT_EQ(raster.simulations[0].light, std::vector<unsigned short>(4096, 0)) << "the preview's random values";

  preview->angle = 20;
  ASSERT_EQ(renderElsewhere(), S_OK);
  EXPECT_EQ(raster.creations, 1) << "not yet told";
  ASSERT_EQ(stage->UpdateForEvent(ObserverEvent_SimulationParameterChanged), S_OK);
  ASSERT_EQ(renderElsewhere(), S_OK);
  ASSERT_EQ(raster.records.size(), 2u);
  EXPECT_EQ(raster.records[1].dbRasterAngle, 20);

  // Another screen previewed, then none: screen 1 shows what it stores.
  ASSERT_EQ(stage->SetRasterSimulationScreen(2), S_OK);
  ASSERT_EQ(renderElsewhere(), S_OK);
  ASSERT_EQ(raster.records.size(), 3u);
  EXPECT_EQ(raster.records[2].dbRasterAngle, 45);
  ASSERT_EQ(stage->SetRasterSimulationScreen(1), S_OK);
  ASSERT_EQ(stage->SetRasterSimulationPreprocessor(nullptr), S_OK);
  ASSERT_EQ(renderElsewhere(), S_OK);
  EXPECT_EQ(raster.records.back().dbRasterAngle, 45);
  EXPECT_EQ(preview->threads(), std::set{std::this_thread::get_id()});
}

// Without a raster engine registered the tile fails with the creation's record.
TEST_F(BlendTest, SimulationWithoutARasterEngineFailsTheTile) {
  SceneSetup setup;
  setup.mode = DisplayMode_NormalSimulation;
  setup.flats = false;
  build(setup);
  EXPECT_EQ(render(setup), E_FAIL);
}

}  // namespace
}  // namespace veyra::test::blend
