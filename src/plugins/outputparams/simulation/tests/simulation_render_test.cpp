// The simulation window's preview through the real pipeline, raster engine and design: the
// view with unapplied values shown is the view of a design whose screen stores them, pixel
// for pixel, and a view comes out the same whatever its tiles and threads, redraw after
// redraw, at zooms that put several dots in a pixel, one, or several pixels in a dot.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engines/rendering/tile_workers_p.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "plugins/outputparams/simulation/simulation_parameter.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "testsupport/error_record.h"
#include "testsupport/fake_app_itf.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/image_view_window.h"
#include "testsupport/published_observer.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace veyra::outputparams {
namespace simulation_render_test {
namespace test = veyra::test;
namespace {

constexpr int kViewW = 240, kViewH = 160, kViewX = 13, kViewY = 5;
// 2 pixels a millimetre under a printer of 10 dots a millimetre and a spot of 4 dots: 0.8
// view pixels a spot at zoom 1.
constexpr unsigned kDesignW = 96, kDesignH = 64;
const QString kPrinter = QStringLiteral("Weftorane Print to OXBRIN file");
// The screen the window edits: 256 shades of 8 bits, as the raster engine screens.
constexpr unsigned short kScreen = 1;
constexpr int kSpot = 4;

// A design with its screens simulated, noise included, shown in the simulation display mode,
// and the view's pipeline over it.
struct SimulatedDesign {
  explicit SimulatedDesign(const QString& path) : design(test::buildDesign(path, {kDesignW, kDesignH, false, 1})) {
    EXPECT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IScreenInfoHeader> header;
    EXPECT_EQ(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    char ok = 0;
    EXPECT_EQ(header->SetPrinterDriverName(kPrinter, 254, kSpot, &ok), S_OK);
    for (unsigned short s = 1; s <= 3; ++s) {
      EXPECT_EQ(info->SetSimulationStatus(s, 1), S_OK);
      EXPECT_EQ(info->SetRasterSimulationParameter(s, 1, 45, 20, RasterMode_CrossLine, 50, 30, 60), S_OK);
    }
    EXPECT_EQ(design->SetDisplayMode(DisplayMode_NormalSimulation, 0), S_OK);
    EXPECT_EQ(design->SetBlendOpacity(255, 0), S_OK);
    EXPECT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
    int at = 0;
    for (_ERenderType t : {RenderType_Start, RenderType_Blend, RenderType_GDI})
      EXPECT_EQ(pipeline->AddRendererToPipeline(t, at++), S_OK);
    _ModelPosition* models = nullptr;
    const unsigned short n =
        GetArrayForScreensOnInAllPackages(design.Get(), &models, 255, DisplayMode_NormalSimulation);
    EXPECT_EQ(pipeline->SetPattern(design.Get(), 0, n, models), S_OK) << test::errorText(pipeline.Get()).toStdString();
    delete[] models;
    EXPECT_EQ(pipeline->SetViewWnd(window.Get()), S_OK);
  }
  ~SimulatedDesign() {
    pipeline->RemoveAllRendererFromPipeline();
    pipeline = nullptr;
    design->Destroy();
  }
  // What the screen stores after an apply of these values, and the view told of it.
  void store(unsigned short s, _SimpleSimulationParameterStruct v) {
    EXPECT_EQ(
        info->SetRasterSimulationParameter(s, v.boSimStructure, v.dbSimRasterAngle, v.dbSimRasterLines,
                                           v.eSimRasterMode, v.dbSimRasterLevel, v.inSimRandomLow, v.inSimRandomHigh),
        S_OK);
    EXPECT_EQ(info->SetSimRasterGraph(s, int(v.graph.size()), v.graph.data()), S_OK);
    EXPECT_EQ(info->SetContourSimulationParameter(s, v.boSimContour, v.dbSimContourValue), S_OK);
    EXPECT_EQ(pipeline->UpdateForEvent(ObserverEvent_SimulationParameterChanged), S_OK);
  }
  // The view in blocks `columns` wide (the whole view: one block) on `threads` threads (0: all).
  QImage view(double zoom, int threads = 1, int columns = kViewW) {
    rendering::setTileWorkerLimit(threads);
    window->image.fill(0);
    const int repeatW = int(kDesignW * zoom), repeatH = int(kDesignH * zoom);
    for (int x = 0; x < kViewW; x += columns)
      EXPECT_EQ(pipeline->RenderAndDrawBlock(x, 0, std::min(columns, kViewW - x), kViewH, kViewX, kViewY, kViewW,
                                             kViewH, repeatW, repeatH, int(kDesignW), int(kDesignH), 0, zoom, zoom,
                                             RenderBufferType_RGB, 0),
                S_OK)
          << test::errorText(pipeline.Get()).toStdString();
    rendering::setTileWorkerLimit(0);
    return window->image.copy();
  }

  ComPtr<IPattern> design;
  ComPtr<IScreenInfo> info;
  ComPtr<IRenderPipeline> pipeline;
  ComPtr<test::ImageViewWindow> window = makeComObject<test::ImageViewWindow>(kViewW, kViewH);
};

int differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The zooms and the spots they put in a view pixel: 4 (two across), 1, 1/9, 1/400.
constexpr double kZooms[] = {0.5, 1.25, 4, 25};

class SimulationRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    DllSetVeyraAppItf(&app);
    printers->printer(printers->addPrinter(QString())).name = kPrinter;
    observer = std::make_unique<test::PublishedObserver>();
    texts = std::make_unique<test::PublishedRecorder>();
    shown = std::make_unique<SimulatedDesign>(dir.filePath(QStringLiteral("shown.ziz")));
  }
  void TearDown() override {
    if (component) component->ReleaseAllInterfaces();
    component = nullptr;
    shown.reset();
    observer.reset();
    texts.reset();
    DllSetVeyraAppItf(nullptr);
  }
  // The window over the shown design's screen, lending its values to the view, with values
  // that differ from the stored ones in every field the view uses, and the view told of them
  // as the window's timer tells it.
  CSimulationParameterDialog* editing() {
    component = makeComObject<CSimulationParameter>();
    EXPECT_EQ(component->SetPattern(shown->design.Get()), S_OK);
    EXPECT_EQ(component->SetRenderPipeline(shown->pipeline.Get()), S_OK);
    EXPECT_EQ(component->SetScreenNr(short(kScreen)), S_OK);
    EXPECT_EQ(component->ShowWindow(1, nullptr), S_OK);
    CSimulationParameterDialog* d = component->dialog();
    if (!d) return nullptr;
    // No process store is published here, so the window's set-up stops at its tree (an error
    // written down) before the show would load the screen's values: loaded as the show does.
    d->ReloadFromDesign();
    d->spotSizeList()->setCurrentIndex(kSpot - 1);
    d->spotSizeChosen();
    RasterSimulationValues v;
    v.mode = RasterMode_Circle;
    v.level = 40, v.size = 15, v.angle = 30, v.structure = 1, v.randomLow = 45, v.randomHigh = 90;
    d->rasterPage()->SetValues(v);
    std::vector<unsigned short> curve(256);
    for (int i = 0; i < 256; ++i) curve[std::size_t(i)] = static_cast<unsigned short>(4095 * std::pow(i / 255.0, 0.6));
    d->rasterPage()->LoadGraph(curve.data(), 256, 4095, nullptr, 0);
    d->contourPage()->SetValues(1, 1.0);
    EXPECT_EQ(shown->pipeline->UpdateForEvent(ObserverEvent_SimulationParameterChanged), S_OK);
    return d;
  }

  QTemporaryDir dir;
  ComPtr<test::FakePrinterMgr> printers = makeComObject<test::FakePrinterMgr>();
  test::FakeAppItf app{printers.Get()};
  std::unique_ptr<test::PublishedObserver> observer;
  std::unique_ptr<test::PublishedRecorder> texts;
  std::unique_ptr<SimulatedDesign> shown;
  ComPtr<CSimulationParameter> component;
};

TEST_F(SimulationRender, WithUnappliedValuesShownTheViewIsThatOfADesignWhoseScreenStoresThem) {
  std::vector<QImage> before;
  for (double zoom : kZooms) before.push_back(shown->view(zoom));
  CSimulationParameterDialog* d = editing();
  ASSERT_TRUE(d);
  ASSERT_EQ(d->selectedResolution(), 254);
  ASSERT_EQ(d->spotSizeFactor(), kSpot);
  SimulatedDesign stored(dir.filePath(QStringLiteral("stored.ziz")));
  stored.store(kScreen, d->CollectParameters());
  for (std::size_t i = 0; i < std::size(kZooms); ++i) {
    SCOPED_TRACE(testing::Message() << "zoom " << kZooms[i]);
    const QImage previewed = shown->view(kZooms[i]);
    EXPECT_GT(differing(previewed, before[i]), 100) << "the view shows the unapplied values";
    EXPECT_EQ(differing(previewed, stored.view(kZooms[i])), 0);
  }
}

// The stored values alone, then with the window's.
TEST_F(SimulationRender, AViewIsTheSameWhateverItsTilesAndThreadsAndRedrawAfterRedraw) {
  for (bool window : {false, true}) {
    if (window) {
      ASSERT_TRUE(editing());
    }
    for (double zoom : kZooms) {
      SCOPED_TRACE(testing::Message() << "window " << window << ", zoom " << zoom);
      const QImage one = shown->view(zoom);
      EXPECT_EQ(differing(one, shown->view(zoom)), 0) << "drawn again";
      EXPECT_EQ(differing(one, shown->view(zoom, 0)), 0) << "on every thread";
      EXPECT_EQ(differing(one, shown->view(zoom, 3, 37)), 0) << "in blocks 37 pixels wide on three threads";
      EXPECT_EQ(differing(one, shown->view(zoom, 1, 53)), 0) << "in blocks 53 pixels wide";
    }
  }
}

}  // namespace
}  // namespace simulation_render_test
}  // namespace veyra::outputparams
