// The raster measured under a shape cursor: the fit of dot grids of known pitch and angle,
// a dot raster written into the real design and measured through the real pipeline, and the
// window's overlay drawn over the cursor area and erased from the view it was drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <numbers>

#include "app/shell/childframes/design_window_view.h"
#include "app/shell/dialogs/raster_info.h"
#include "app/shell/dialogs/raster_info_dialog.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/interfaces/visualize.h"
#include "platform/class_table.h"
#include "testsupport/screen_fixture.h"
#include "testsupport/test_design.h"

namespace raster_info_test {

using namespace veyra;
using namespace veyra::app::shelldialogs;

namespace {

// A square grid of n × n dots of the pitch (mm), turned by the angle (degrees) about `at`.
std::vector<QPointF> grid(double pitch, double degrees, int n = 7, QPointF at = {5, 5}) {
  const double t = degrees * std::numbers::pi / 180;
  std::vector<QPointF> dots;
  for (int i = -n / 2; i <= n / 2; ++i)
    for (int j = -n / 2; j <= n / 2; ++j)
      dots.push_back(at + QPointF(i * pitch * std::cos(t) - j * pitch * std::sin(t),
                                  i * pitch * std::sin(t) + j * pitch * std::cos(t)));
  return dots;
}

TEST(RasterFit, GridsOfKnownPitchAndAngle) {
  const struct {
    double pitch, degrees;
    int n;
    double size, angle;
  } cases[] = {
      {0.5, 0, 7, 20.0, 0},     // the diagonals (14.14 rows, 45°) are too far off to count
      {2.0, 0, 7, 4.27, 0},     // here they are within 5 rows: all eight count, the angle stays
      {0.5, 30, 7, 20.0, 30},   // counter-clockwise from x
      {0.5, 120, 7, 20.0, 30},  // a square grid turned by 90° is the same grid
      {0.5, 0, 3, 0, 0},        // nine dots are too few
  };
  for (const auto& c : cases) {
    const RasterFit fit = fitRaster(grid(c.pitch, c.degrees, c.n), {5.1, 4.9}, 20);
    EXPECT_NEAR(fit.size, c.size, 0.005) << c.pitch << " mm at " << c.degrees << "°";
    EXPECT_NEAR(fit.angle, c.angle, 1e-6) << c.pitch << " mm at " << c.degrees << "°";
  }
}

TEST(RasterFit, ADotOnTheCentreDotsPlaceIsNoNeighbour) {
  std::vector<QPointF> dots = grid(0.5, 0);
  dots.push_back(dots[24]);  // the middle dot twice: a ring round it has the same centre
  const RasterFit fit = fitRaster(dots, {5, 5}, 20);
  EXPECT_NEAR(fit.size, 20.0, 0.005);
  EXPECT_TRUE(std::isfinite(fit.angle));
}

// Flat 30 % tints screened by the screening engine at 40 lines per centimetre: the measured
// angle within a degree (folded into a quarter turn), the ruling within half a line at 0° and
// 45°. At 15° the engine's dots lie 0.223 and 0.245 mm from their neighbours (its cell is
// fitted to whole pixels), so the nearest ones read 42.5 lines there.
TEST(RasterFit, HalftonesOfTheScreeningEngine) {
  constexpr double kRes = 40;  // pixels per millimetre: ten across a dot row
  const struct { double angle, sizeWithin; } cases[] = {{0, 0.5}, {15, 3.0}, {45, 0.5}};
  for (const auto& c : cases) {
    screening::test::Screen s =
        screening::test::makeScreen(screening::test::record(RasterMode_Circle, 40, c.angle, kRes, RasterCorr_None));
    ASSERT_TRUE(s.applier) << c.angle;
    std::vector<unsigned char> tint = screening::test::screenTint(s, 1229);
    ASSERT_GE(s.width, 64u);
    for (unsigned char& p : tint) p = p != 0;
    const RasterFit fit = measureDots(tint.data(), int(s.width), int(s.height), s.resX, s.resY);
    EXPECT_NEAR(fit.size, 40.0, c.sizeWithin) << c.angle << "°";
    const double off = std::abs(fit.angle - std::fmod(c.angle, 90.0));
    EXPECT_LE(std::min(off, 90 - off), 1.0) << c.angle << "° measured " << fit.angle;
  }
}

// An 8-bit screen written with 2 × 2 pixel dots every 4 pixels; the other models as built.
void writeDots(IPattern* design) {
  ComPtr<IImageModelContainer> c;
  ASSERT_EQ(design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  unsigned int w = 0, h = 0;
  c->GetShapeWidth(&w);
  c->GetShapeHeight(&h);
  ComPtr<IImageModel> m;
  ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), S_OK);
  int bytes = 0;
  m->GetBytesPerPixel(&bytes);
  ASSERT_EQ(bytes, 1) << "model 0 of the test design is an 8-bit screen";
  for (unsigned int x = 0; x < w; ++x) {
    ILineData* line = nullptr;
    ASSERT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
    line->Uncompress();
    for (unsigned int y = 0; y < h; ++y) line->SetPixel(y, x % 4 < 2 && y % 4 < 2 ? 255 : 0);
    line->Release();
    ASSERT_EQ(m->WriteLines(int(x), 1), S_OK);
  }
}

ComPtr<IArea> squareCursor(unsigned int side) {
  ComPtr<IVeyraCreate> make = createInstance<IVeyraCreate>(CLSID_Area);
  _AreaCreateInfo info{side, side, 1};
  EXPECT_EQ(make->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  ComPtr<IArea> area;
  make.As(area.ReleaseAndGetAddressOf());
  void* raw = nullptr;
  area->GetRawBufferPointer(&raw);
  std::fill_n(static_cast<unsigned char*>(raw), side * side, 255);
  area->ReleaseRawBuffer();
  return area;
}

// A view that records what the window asks of it.
struct RecordingView : IVeyraView {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SetVisualizeObjToRenderer(IVisualize* v) override { return overlay = v, S_OK; }
  HRESULT RemoveVisualizeObjFromRenderer(IVisualize* v) override {
    if (v == overlay) overlay = nullptr;
    return S_OK;
  }
  HRESULT ViewInvalidatePart(int x, int y, unsigned int w, unsigned int h) override {
    invalidated = QRect(x, y, int(w), int(h));
    return S_OK;
  }
  HRESULT ViewInvalidate() override { return ++redraws, S_OK; }
  IVisualize* overlay = nullptr;
  QRect invalidated;
  int redraws = 0;
};

class RasterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override {
    design = test::buildDesign(dir.filePath(QStringLiteral("r.ziz")), {.width = 48, .height = 32});
    writeDots(design.Get());
    view = std::make_unique<app::DesignView>(design.Get());
    view->resize(300, 200);
    ASSERT_EQ(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    raw->GetResX(&resX);
    raw->GetResY(&resY);
  }
  void TearDown() override {
    view.reset();
    pipeline.Reset();
    design->CloseFile(0);
    design->Destroy();
  }
  RasterReading measure(IArea* cursor, _ELengthUnit unit = LengthUnit_mm) {
    RasterQuery q;
    q.design = design.Get();
    q.pipeline = pipeline.Get();
    q.x = 24;
    q.y = 16;
    q.cursor = cursor;
    q.unit = unit;
    return readRaster(q);
  }
  QString screenName(unsigned short screen) {
    ComPtr<IScreenInfo> screens;
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    QString name;
    screens->GetName(screen, &name);
    return name;
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<app::DesignView> view;
  ComPtr<IRenderPipeline> pipeline;
  double resX = 0, resY = 0;
};

TEST_F(RasterTest, TheDotsUnderTheCursorGiveThePitchOfTheWrittenRaster) {
  ASSERT_EQ(resX, resY) << "the test design has square pixels";
  const ComPtr<IArea> cursor = squareCursor(24);
  const RasterReading mm = measure(cursor.Get());
  ASSERT_FALSE(mm.rows.empty());
  // Dots 4 pixels apart: at this resolution the diagonal neighbours lie within 5 rows per
  // centimetre of the nearest ones and count too.
  const double pitch = 10.0 / (4 / resX);
  ASSERT_LT(pitch - pitch / std::sqrt(2.0), 5.0);
  const double rows = (pitch + pitch / std::sqrt(2.0)) / 2;
  const auto rowOf = [&](const RasterReading& reading) {
    for (const RasterRow& r : reading.rows)
      if (r.name == screenName(1)) return r;
    return RasterRow{};
  };
  const RasterRow dots = rowOf(mm);
  EXPECT_EQ(dots.size, QString::asprintf("%3.2f ", rows));
  EXPECT_EQ(dots.angle, QString::asprintf("%3.2f ", 0.0));
  EXPECT_EQ(mm.cursorWidth, 24);
  const RasterReading inch = measure(cursor.Get(), LengthUnit_inch);
  EXPECT_EQ(rowOf(inch).size, QString::asprintf("%3.2f ", rows * 2.54));
  // The 12-bit screen of the test design is noise: one blob, too few dots.
  bool tooFew = false;
  for (const RasterRow& r : mm.rows) tooFew |= r.size == QStringLiteral("too few dots");
  EXPECT_TRUE(tooFew);
  // Without a shape cursor nothing is measured: the design's own values, here none.
  for (const RasterRow& r : measure(nullptr).rows) EXPECT_NE(r.size, dots.size);
}

TEST_F(RasterTest, TheOverlayIsDrawnOverTheCursorAreaAndErasedWhenThePositionMoves) {
  CRasterInfoDlg dialog(nullptr);
  RecordingView target;
  dialog.show();
  dialog.UpdateInfo(design.Get(), &target, pipeline.Get());
  EXPECT_EQ(target.overlay, dialog.overlay()) << "the window draws on the view it reads";
  // A measurement as the window keeps it, drawn at zoom 2 over a 200 × 100 view.
  const ComPtr<IArea> cursor = squareCursor(24);
  const_cast<RasterReading&>(dialog.reading()) = measure(cursor.Get());
  ASSERT_TRUE(dialog.reading().valid || !dialog.reading().rows.empty());
  RasterReading& m = const_cast<RasterReading&>(dialog.reading());
  m.valid = true;
  m.size = 10.0 / (4 / resX);
  m.angle = 0;
  dialog.SetPositionX(QStringLiteral("X"), 24);
  dialog.SetPositionY(QStringLiteral("Y"), 16);
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    ASSERT_EQ(dialog.overlay()->DrawEx(&p, 0, 0, 200, 100, 0, 0, 200, 100, 2.0, 2.0), S_OK);
  }
  // Horizontal lines 8 pixels apart (pitch 4 design pixels at zoom 2) through the centre
  // (48, 100 − 32 = 68), as long as the cursor area's diagonal.
  const auto inked = [&](int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); };
  EXPECT_TRUE(inked(48, 68));
  EXPECT_TRUE(inked(48, 60));
  EXPECT_TRUE(inked(48, 76));
  EXPECT_FALSE(inked(48, 64));
  dialog.SetPositionX(QStringLiteral("X"), 25);
  const double r = std::sqrt(0.25 * (48.0 * 48 + 48.0 * 48));
  EXPECT_EQ(target.invalidated, QRect(QPoint(int(48 - r), int(68 - r)), QPoint(int(48 + r), int(68 + r))));
  EXPECT_EQ(target.redraws, 1);
  dialog.hide();
  EXPECT_EQ(target.overlay, nullptr) << "a hidden window leaves the view";
}

}  // namespace

}  // namespace raster_info_test
