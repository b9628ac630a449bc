/*
 * Brings a test process to the point where the settings store and the calibrator run on a database
 * of the test's own, and leaves the module manager as a further step. SetUpTestSuite names the
 * plug-in directory for the whole suite; SetUp names the database, obtains the settings and only
 * then starts the calibrator. A test that needs an output device calls startModules, and one that
 * needs data passes a StoredCalibration to store. TearDown drops the interface pointers first and
 * stops the services after that.
 */
#pragma once
// A process after the start-up steps of the calibration database and the module manager:
// the calibrator on a system database of the test's own, and the module manager with the
// output devices of the calibration tests.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/shell/startup/service_startup.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/system_database.h"

namespace veyra::shelltest {

// A calibration as the tests store it: one curve of 255 points, no output details.
struct StoredCalibration {
  QString customer = QStringLiteral("Acme");
  QString name = QStringLiteral("Fine");
  _EScreenType screenType = ScreenType_Lack;
  _ETypeOfOutputDevice device = TypeOfOutputDevice_NoneEndless;
  unsigned short mesh = 155;
  _ERasterMode rasterMode = RasterMode_Circle;
  float angle = 45, size = 0.5f, hres = 40, vres = 41;
  char approved = 1, useParameters = 1;
  float width = 300, height = 500, begin = 5, beginY = 6, circumference = 640;
  float speed = 2.5f, power = 80, depth = 0.03f, pulse = 4.5f;
  unsigned int detailsFlags = 0;
  QString material = QStringLiteral("Nickel");
  _EEngravingMode engraving = EngravingMode_Digital;
  _EPrintMedium medium = PrintMedium_Screen;
  _EProductionPreProcessing preProcessing = ProductionPreProcessing_None;
  std::vector<unsigned short> curve = std::vector<unsigned short>(255);
  float flexo[6] = {1, 2, 3, 4, 105, 106};

  StoredCalibration() {
    // Entry k holds 10 * (k + 1), so the curve climbs from 10 to 2550 and stays below the 4095
    // that store passes with it. As no two entries are equal, a shifted or shortened curve shows
    // in a comparison.
    for (int k = 0; k < 255; ++k) curve[k] = static_cast<unsigned short>(10 * (k + 1));
  }
};

// Takes its own copy, so a caller can pass a changed temporary. The curve's length comes from the
// vector; arguments with no field in StoredCalibration are the same for each call.
inline HRESULT store(ICalibrator* c, StoredCalibration k) {
  unsigned short spline[4] = {0, 1, 10, 11};
  return c->SaveCalibration(
      k.customer, k.name, 0, QStringLiteral("test"), k.screenType, k.device, QStringLiteral("Engraver"), k.mesh,
      k.angle, k.size, k.rasterMode, RasterCorr_None, 30, 90, QStringLiteral("dot.bmp"), k.hres, k.vres, k.approved, 7,
      93, 0, 100, k.curve.data(), static_cast<unsigned int>(k.curve.size()), 4095, k.useParameters, k.width, k.height,
      k.begin, OutputMode_SpiralInvers, k.speed, 150, k.power, k.depth, k.pulse, k.flexo[0], k.flexo[1], k.flexo[2],
      k.flexo[3], k.flexo[4], k.flexo[5], k.detailsFlags, spline, 2, QStringLiteral("Preset"), k.material, 0.2f,
      k.engraving, k.beginY, k.circumference, k.medium, k.preProcessing);
}

class StartedServices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(CALIBRATION_TEST_DEVICE_DIR)); }
  void SetUp() override {
    QString why;
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    qputenv("VEYRA_DB_CONNECTION", db.create(QStringLiteral("startup")).toUtf8());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    // The handler captures this, so it has to be replaced again before the fixture is destroyed.
    previous = setPlatformLogHandler([this](LogLevel, const char*, int, const QString& text) { log << text; });
    connection = app::startCalibrator();
    ASSERT_TRUE(connection) << log.join(QLatin1Char('\n')).toStdString();
    DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
    ASSERT_TRUE(calibrator);
  }
  void TearDown() override {
    calibrator = nullptr;
    modules = nullptr;
    // TearDown also runs after a skip or a failed assertion in SetUp; connection is null if the
    // calibrator was not reached.
    if (connection) app::stopServices(connection.Get());
    setPlatformLogHandler(previous);
    qunsetenv("VEYRA_DB_CONNECTION");
  }
  // The module manager as start-up leaves it, with the named output device selected.
  void startModules(const QString& device) {
    modules = app::startModuleMgr();
    // A failed assertion leaves just this function; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(modules);
    ASSERT_EQ(modules->SelectCAMDevice(device), S_OK);
  }

  // Declared first and so destroyed last: the interface pointers below are released while the
  // database object still exists.
  veyra::test::SystemDatabase db;
  ComPtr<IGeneralSettings> settings;
  QStringList log;
  PlatformLogHandler previous = nullptr;
  ComPtr<IVeyraDBRecSet> connection;
  ComPtr<ICalibrator> calibrator;
  ComPtr<IModuleMgr> modules;
};

}  // namespace veyra::shelltest
