// The colouring object on a real design: a madras tartan of netpbm's ppmpat, made a TIFF by
// pnmtotiff and imported by the program's own `veyra -c`, rendered by the real block renderer
// with the monitor on colord's sRGB. In actual size at zoom 1 the image is the picture itself
// (pamcut's region, within one level); in fit mode at a quarter it is exactly what the
// renderer gives for that region and zoom: the object resamples nothing of its own. On the
// tests' own design, whose third screen has no ink, the open areas are scanned only for
// blocks that are shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>

#include <cstdlib>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "qualmont_fixture.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::test {
namespace varitint_design_test {
namespace {

using namespace print::colouring_preview;

constexpr int kW = 120, kH = 80;

// The command's output; false when it failed.
bool shell(const QString& dir, const QString& command, QByteArray* out = nullptr) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
  if (out) *out = p.readAllStandardOutput();
  return true;
}

// The RGB bytes of a binary PPM of maxval 255.
QByteArray ppmPixels(const QByteArray& data, int w, int h) {
  const QByteArray head = "P6\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\n255\n";
  return data.startsWith(head) ? data.mid(head.size()) : QByteArray();
}

class VaritintDesign : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    initDisplayOnSrgb();
    root = freshDir(QStringLiteral("madras"));
    ASSERT_TRUE(shell(root, QStringLiteral("ppmpat -madras -randomseed=3 %1 %2 > madras.ppm && pnmtotiff "
                                           "madras.ppm > madras.tif")
                                .arg(kW)
                                .arg(kH)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
      const QString d = root + u'/' + QString::fromLatin1(var).toLower();
      QDir().mkpath(d);
      env.insert(QLatin1String(var), d);
    }
    QProcess veyra;
    veyra.setProcessEnvironment(env);
    veyra.setWorkingDirectory(root);
    veyra.start(QStringLiteral(VEYRA_BINARY), {QStringLiteral("--quiet"), QStringLiteral("-c"), root + "/madras.tif"});
    ASSERT_TRUE(veyra.waitForFinished(120000));
    ASSERT_EQ(veyra.exitCode(), 0) << veyra.readAllStandardError().toStdString();
    design = createInstance<IPattern>(CLSID_Pattern);
    ASSERT_TRUE(design);
    ASSERT_EQ(design->SetName(root + "/madras_tif.ziz"), S_OK);
    ASSERT_EQ(design->OpenFile(PatternAccess_Read), S_OK);
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    raw->GetResX(&designRes);
    canvas.fill(Qt::white);
    painter = std::make_unique<QPainter>(&canvas);
    dc = std::make_unique<CVeyraColorDC>(printer.Get(), painter.get(), VeyraColorDCMode_Default);
  }
  void TearDown() override {
    dc.reset();
    painter.reset();
    if (design) (void)design->Destroy();
    CCM_ReleaseAll();
  }
  std::unique_ptr<CPrintVaritintObj> object(int mode) {
    auto o = std::make_unique<CPrintVaritintObj>(0, design.Get(), nullptr);
    VaritintSettings s = o->GetSettings();
    s.imageMode = mode;
    s.fillWithRepeats = 0;
    o->SetSettings(s);
    CPageRect& r = o->GetPageRect();
    // The design's own resolution: one printer dot per design pixel.
    r.ResX = r.ResY = designRes * 25.4;
    r.Left = r.Top = 0;
    r.Right = r.Bottom = 200;
    o->SetPrinter(printer.Get());
    return o;
  }

  QString root;
  ComPtr<IPattern> design;
  double designRes = 0;
  ComPtr<FakePrinter> printer = makeComObject<FakePrinter>(QString(), false);
  QImage canvas{400, 300, QImage::Format_RGB32};
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<CVeyraColorDC> dc;
  CRenderProgress progress;
};

TEST_F(VaritintDesign, ActualSizeAtZoomOneIsThePictureItself) {
  printer->useICC = false;
  auto o = object(VaritintImage_ActualSize);
  o->Draw(dc.get(), 0, 0, 300, 200, 1.0, &progress);
  QByteArray cut;
  ASSERT_TRUE(shell(root, QStringLiteral("pamcut 0 0 %1 %2 madras.ppm").arg(kW).arg(kH), &cut));
  const QByteArray region = ppmPixels(cut, kW, kH);
  ASSERT_EQ(region.size(), 3 * kW * kH);
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QRgb p = canvas.pixel(x, y);
      const auto* want = reinterpret_cast<const unsigned char*>(region.constData()) + 3 * (y * kW + x);
      worst =
          std::max({worst, std::abs(qRed(p) - want[0]), std::abs(qGreen(p) - want[1]), std::abs(qBlue(p) - want[2])});
    }
  EXPECT_LE(worst, 1);
  EXPECT_EQ(canvas.pixel(kW, 0), 0xFFFFFFFFu);  // nothing beyond the picture
}

TEST_F(VaritintDesign, FitModeAtAQuarterIsTheRenderersOwnImage) {
  auto o = object(VaritintImage_Fit);
  o->Draw(dc.get(), 0, 0, 60, 200, 0.25, &progress);
  // The free width at a quarter: 60 pixels, the height by the design's ratio.
  const int w = 60, h = 60 * kH / kW;
  // What the renderer gives for the whole design at w / 120 (its buffers lowest row first).
  HRESULT hr = S_OK;
  ComPtr<IBlockRenderer> renderer = createInstance<IBlockRenderer>(CLSID_BlockRenderer, &hr);
  ASSERT_TRUE(renderer);
  _ModelPosition* models = nullptr;
  const unsigned short n = GetArrayForCurrentViewWithoutMask(design.Get(), &models);
  ASSERT_EQ(renderer->SetPattern(design.Get(), -1, n, models), S_OK);
  delete[] models;
  ComPtr<IRenderPipeline> pipeline;
  renderer->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf());
  pipeline->UpdateOverlayStruct(0, 0, nullptr);
  std::vector<unsigned int> buffer(std::size_t(w) * h);
  ASSERT_EQ(renderer->RenderBlockToBuffer(0, 0, buffer.data(), RenderBufferType_RGB, w, h, w, h, double(w) / kW,
                                          double(h) / kH, RenderUse_Printing),
            S_OK);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differing += (canvas.pixel(x, y) & 0xFFFFFF) != (buffer[std::size_t(h - 1 - y) * w + x] & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(canvas.pixel(w, 0), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.pixel(0, h), 0xFFFFFFFFu);
}

class VaritintBlocks : public PrintTest {
 protected:
  void SetUp() override {
    prepareDesignProcess();
    PrintTest::SetUp();
    initDisplayOnSrgb();
    printer->useICC = false;
    design = buildDesign(freshDir(QStringLiteral("blocks")) + "/B.ziz", DesignSpec{.width = 120, .height = 90});
    ASSERT_EQ(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
    canvas.fill(Qt::white);
    painter = std::make_unique<QPainter>(&canvas);
    dc = std::make_unique<CVeyraColorDC>(printer.Get(), painter.get(), VeyraColorDCMode_Default);
  }
  void TearDown() override {
    dc.reset();
    painter.reset();
    screens.Reset();
    if (design) (void)design->Destroy();
    CCM_ReleaseAll();
  }
  // The open areas the design holds for its screens.
  std::vector<double> stored() {
    ComPtr<IScreenInfoHeader> header;
    EXPECT_EQ(queryInterface(screens.Get(), header.ReleaseAndGetAddressOf()), S_OK);
    unsigned short n = 0;
    if (header) {
      EXPECT_EQ(header->GetNrOfScreens(0, &n), S_OK);
    }
    std::vector<double> open(n, -1);
    for (unsigned short s = 0; s < n; ++s) EXPECT_EQ(screens->GetMeshlow(s, &open[s]), S_OK);
    return open;
  }

  ComPtr<IPattern> design;
  ComPtr<IScreenInfo> screens;
  ComPtr<FakePrinter> printer = makeComObject<FakePrinter>(QString(), false);
  QImage canvas{1800, 1300, QImage::Format_RGB32};
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<CVeyraColorDC> dc;
  CRenderProgress progress;
};

TEST_F(VaritintBlocks, OpenAreasAreScannedOnlyForBlocksThatAreShown) {
  // 150 x 110 mm at 300 dpi: a column of four 295-dot blocks fits beside the image.
  CPrintVaritintObj o(0, design.Get(), nullptr);
  CPageRect& r = o.GetPageRect();
  r.ResX = r.ResY = 300;
  r.Left = r.Top = 0;
  r.Right = 150, r.Bottom = 110;
  o.SetPrinter(printer.Get());
  const std::vector<double> before = stored();
  ASSERT_FALSE(before.empty());
  // Nothing stored yet: every draw without blocks would scan the whole design.
  for (double open : before) ASSERT_EQ(open, 0.0);
  o.Draw(dc.get(), 0, 0, 1772, 1299, 1.0, &progress);
  EXPECT_EQ(stored(), before);
  for (const print::ColourEntry& e : o.GetColourBlocks()) {
    EXPECT_TRUE(e.openArea.isEmpty()) << e.screen.toStdString();
  }

  VaritintSettings s = o.GetSettings();
  s.showBlocks = 1;
  o.SetSettings(s);
  o.Draw(dc.get(), 0, 0, 1772, 1299, 1.0, &progress);
  ASSERT_EQ(o.GetSettings().showBlocks, 1);
  const std::vector<double> after = stored();
  EXPECT_GT(after[0], 0.0);
  EXPECT_NE(after, before);
  ASSERT_FALSE(o.GetColourBlocks().empty());
  EXPECT_EQ(o.GetColourBlocks()[0].openArea, QString::asprintf("%.2f %%", after[0]));
}

}  // namespace
}  // namespace varitint_design_test
}  // namespace veyra::test
