// A grey Ravelin document imported with production calibrations of a real calibration
// database (an SQLite system database of the test's own): the screen takes the calibration's
// screening and output, and the grey values are re-mapped through the inverted raster graph,
// each checked against the formulas worked out here.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "plugins/import/readers/pattern_proxy_p.h"
#include "plugins/import/readers/ravelin_reader.h"
#include "reader_harness.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace ravelin_calibration_test {

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

// The position of value t in the graph c, by the scan from the top: the exact position, else
// the interpolation between the two neighbours around t, else the nearer end's position.
unsigned positionOf(const std::vector<unsigned short>& c, int t) {
  for (int p = 255; p >= 0; --p) {
    if (c[std::size_t(p)] == t) return unsigned(p);
    if (c[std::size_t(p)] < t && p < 255) {
      const double below = t - c[std::size_t(p)], above = std::abs(c[std::size_t(p) + 1] - t);
      return unsigned(std::lround((p * above + (p + 1) * below) / (below + above)));
    }
  }
  const int lo = *std::min_element(c.begin(), c.end()), hi = *std::max_element(c.begin(), c.end());
  if (lo - t > t - hi) return unsigned(std::min_element(c.begin(), c.end()) - c.begin());
  return unsigned(c.rend() - std::max_element(c.rbegin(), c.rend()) - 1);
}

TEST(RavelinGraphInversion, ExactValuesNeighboursAndBothEnds) {
  std::vector<unsigned short> c(256);
  for (int p = 0; p < 256; ++p) c[std::size_t(p)] = std::uint16_t(100 + 10 * p);  // 100 .. 2650
  c[200] = c[201] = 2100;  // a flat piece: the scan from the top finds its highest position
  const std::vector<std::uint16_t> inverted = invertRasterGraph(std::span<const std::uint16_t, 256>(c.data(), 256));
  ASSERT_EQ(inverted.size(), 4096u);
  EXPECT_EQ(inverted[110], 1);
  EXPECT_EQ(inverted[2100], 201);
  EXPECT_EQ(inverted[114], 1);     // 0.4 of the way to 2
  EXPECT_EQ(inverted[115], 2);     // half way, away from zero
  EXPECT_EQ(inverted[50], 0);      // below the lowest value: its position
  EXPECT_EQ(inverted[4095], 255);  // above the highest: its position
  for (int t = 0; t < 4096; t += 7) ASSERT_EQ(inverted[std::size_t(t)], positionOf(c, t)) << t;
}

class RavelinCalibration : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    dir = veyra::test::freshDir(QStringLiteral("calibrated"));
    publishSettings(dir);
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("ravelin"))), S_OK);
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    DllSetCalibrator(calibrator.Get());
    previous = veyra::setPlatformLogHandler([this](veyra::LogLevel, const char*, int, const QString& t) { log << t; });
  }
  void TearDown() override {
    veyra::setPlatformLogHandler(previous);
    DllReleaseCalibrator();
  }
  // An endless rasterising calibration "Acme" / name whose curve holds that many values
  // 16, 32, ...; it takes over its mode, speed, pulse length and circumference.
  HRESULT store(const QString& name, std::size_t values) {
    std::vector<unsigned short> curve(values);
    for (std::size_t i = 0; i < values; ++i) curve[i] = std::uint16_t(16 * (i + 1));
    unsigned short spline[2] = {0, 0};
    const float angle = 37.5f, size = 0.25f, level = 0.3f, hres = 100, vres = 50;
    const float output[] = {1.5f, 2.5f, 3.5f};                 // width, height, begin
    const float engraving[] = {4.5f, 5.5f, 6.5f, 7.5f, 8.5f};  // speed, focus, power, depth, pulse
    const float flexo[] = {9, 10, 11, 12, 13, 14};
    return calibrator->SaveCalibration(
        QStringLiteral("Acme"), name, 0, QString(), ScreenType_Lack, TypeOfOutputDevice_Endless, QStringLiteral("E"),
        155, angle, size, RasterMode_Hexagon, RasterCorr_Repeat, level, 1, QString(), hres, vres, 1, 3, 97, 5, 250,
        curve.data(), unsigned(values), 4095, 1, output[0], output[1], output[2], OutputMode_SpiralInvers, engraving[0],
        engraving[1], engraving[2], engraving[3], engraving[4], flexo[0], flexo[1], flexo[2], flexo[3], flexo[4],
        flexo[5], 1 | 2 | 16 | 32, spline, 1, QString(), QStringLiteral("PET"), 0.8f, EngravingMode_Analog, 15.5f,
        640.5f, PrintMedium_Screen, ProductionPreProcessing_Rasterize);
  }
  // A 2 x 128 document of the grey values 0, 2, ... 254 with a raster record of that graph.
  QString document(const RasterSpec& r) {
    DocSpec d;
    d.width = 2;
    d.height = 128;
    d.flags = CRavelinHeader::ColourTableRead;  // the second part of the header, no table
    d.rasterIndicator = 2;
    d.raster = rasterBytes(r);
    for (int i = 0; i < 256; ++i) d.lines.append(char(i * 2 % 256));
    QFile f(dir + QStringLiteral("/c.grt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ravelinDocument(d));
    return f.fileName();
  }
  void import(ReaderRun& run, const QString& name, const RasterSpec& r) {
    run.filter = makeComObject<CImportFilter>();
    _structImportParameters record;
    record.bstrFileName = document(r);
    record.bstrCustomerName = QStringLiteral("Acme");
    record.bstrCalibrationName = name;
    ASSERT_EQ(run.filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), S_OK);
    run.reader = run.filter.As<IImportFilter>();
    ASSERT_EQ(run.reader->ReadImportHeader(), S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    run.height = 128;
    run.design = veyra::test::buildDesign(dir + QStringLiteral("/%1.vey").arg(name),
                                          {.width = 2, .height = 128, .minimal = true});
    ASSERT_EQ(run.filter.As<IImportFilterVeyra>()->SetPattern(run.design.Get()), S_OK);
    ASSERT_EQ(run.reader->PreImportLines(), S_OK) << veyra::test::errorText(run.filter.Get()).toStdString();
    proxy = makeComObject<CPatternProxy>();
    ASSERT_EQ(proxy->SetData(run.design.Get()), S_OK);
  }
  std::vector<unsigned short> graph() {
    unsigned short* values = nullptr;
    int n = 0;
    EXPECT_EQ(proxy->GetRasterGraph(1, &values, &n), S_OK);
    std::vector<unsigned short> out(values, values + n);
    CoTaskMemFree(values);
    return out;
  }
  // Grey value v through the record's graph at v x 100 / 255 percent and the screen's graph.
  static unsigned calibrated(const RasterSpec& r, const std::vector<unsigned short>& screen, unsigned v) {
    const auto at = [&](int k) { return std::round(r.graph[std::size_t(std::min(k, 99))] * 4095.0 / 255.0); };
    if (v == 255) return positionOf(screen, 0) & 0xFF;
    const double x = v * 100.0 / 255, f = x - int(x);
    return positionOf(screen, int((1 - f) * at(int(x)) + f * at(int(x) + 1))) & 0xFF;
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<ICalibrator> calibrator;
  ComPtr<IPatternProxy> proxy;
  QStringList log;
  veyra::PlatformLogHandler previous;
  QString dir;
};

TEST_F(RavelinCalibration, TheCalibrationsCurveBecomesTheGraphAndRemapsTheGreys) {
  ASSERT_EQ(store(QStringLiteral("Full"), 255), S_OK);
  RasterSpec r;
  for (int i = 0; i <= 100; ++i) r.graph[std::size_t(i)] = std::uint16_t(255 - i * 2);
  ReaderRun run;
  import(run, QStringLiteral("Full"), r);
  const std::vector<unsigned short> g = graph();
  ASSERT_EQ(g.size(), 256u);
  EXPECT_EQ(g[0], 0);
  for (int i = 1; i < 256; ++i) ASSERT_EQ(g[std::size_t(i)], 16 * i) << i;
  EXPECT_TRUE(log.filter(QStringLiteral("Wrong graph size")).isEmpty());
  for (unsigned x = 0; x < 2; ++x) {
    const std::vector<std::uint32_t> l = run.line(x, 1, 1);
    for (unsigned y = 0; y < 128; ++y) {
      const unsigned v = (x * 128 + y) * 2 % 256;
      ASSERT_EQ(l[y], calibrated(r, g, v)) << x << "," << y;
    }
  }
  double v = 0;
  proxy->GetRasterAngle(1, &v);
  EXPECT_FLOAT_EQ(float(v), 37.5f);
  proxy->GetOutputSpeed(1, &v);
  EXPECT_FLOAT_EQ(float(v), 4.5f);
  QString customer, name;
  proxy->GetProductionProcess(&customer, &name, 1);
  EXPECT_EQ(customer, QStringLiteral("Acme"));
  EXPECT_EQ(name, QStringLiteral("Full"));
  _ETypeOfOutputDevice device{};
  proxy->GetTypeOfDevice(1, &device);
  EXPECT_EQ(device, TypeOfOutputDevice_Endless);
}

TEST_F(RavelinCalibration, AShortCurveIsLoggedAndKeepsTheDocumentsGraph) {
  ASSERT_EQ(store(QStringLiteral("Short"), 100), S_OK);
  RasterSpec r;
  for (int i = 0; i <= 100; ++i) r.graph[std::size_t(i)] = std::uint16_t(i * 255 / 100);
  ReaderRun run;
  import(run, QStringLiteral("Short"), r);
  EXPECT_EQ(log.filter(QStringLiteral("Warning: Wrong graph size in the calibration data base !")).size(), 1)
      << log.join(u'\n').toStdString();
  const std::vector<unsigned short> g = graph();
  ASSERT_EQ(g.size(), 256u);
  EXPECT_EQ(g[1], std::uint16_t(std::round(252 * 4095.0 / 255.0))) << "the raster record's graph";
  const std::vector<std::uint32_t> l = run.line(0, 1, 1);
  for (unsigned y = 0; y < 128; ++y) ASSERT_EQ(l[y], calibrated(r, g, y * 2)) << y;
}

}  // namespace

}  // namespace ravelin_calibration_test
