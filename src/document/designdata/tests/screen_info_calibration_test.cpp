// The production calibration of a screen, against calibrations in a real SQLite file.
#include <gtest/gtest.h>

#include <QProcess>

#include "document/designdata/error_numbers.h"
#include "document/designdata/production_calibration.h"
#include "screen_record_design.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "testsupport/temp_env.h"

using namespace veyra::designdata;

namespace {

// The pattern is one static design shared by the screens built here, and the sizes repeat its 200
// x 64 mm at 10 pixels per millimetre. The device number is what checkCalibration compares with
// the output device's.
ScreenSetup setup(int device) {
  ScreenSetup s;
  s.pattern = designdata_test::screenRecordDesign();
  s.design = {200.0, 64.0, 0.0, 0, 10.0, 10.0};
  s.deviceType = device;
  return s;
}

// Runs the sqlite3 command line tool, which must be installed where the process can find it. The
// function returns void because the ASSERT macros leave it with a plain return.
void sqlite3(const QString& file, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
}

// A calibration database with the columns the system database holds for production
// processes, made by the sqlite3 tool: customer "Acme" with "Fine" (a 255-value curve
// 10, 20, ...) and "Short" (a curve of 3 values).
class CalibrationDb : public ::testing::Test {
 protected:
  void SetUp() override {
    file = veyra::test::freshDir(QStringLiteral("calib")) + QStringLiteral("/calib.mdb");
    // The 'Fine' row is inserted by position, so a new or moved column needs its value at the same
    // place in that row. The 'Short' row names its columns and leaves the others null. The two
    // spline points are stored in descending x order on purpose: a later test expects them sorted.
    QString sql = QStringLiteral(
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, customer_name VARCHAR(50));"
        "CREATE TABLE prod_processes (id INTEGER PRIMARY KEY, name VARCHAR(255), customer_id INTEGER,"
        " screen_type INTEGER, output_device INTEGER, device_name VARCHAR(50), mesh INTEGER, hres REAL, vres REAL,"
        " approved BOOLEAN, output_use_parameter BOOLEAN, output_width REAL, output_height REAL,"
        " output_begin REAL, output_begin_y REAL, output_circum REAL, output_mode INTEGER, output_speed REAL,"
        " output_focus REAL, output_power REAL, output_depth REAL, output_pulse_lenght REAL,"
        " output_flexo_depth REAL, output_flexo_firststep REAL, output_flexo_plateau REAL,"
        " output_flexo_angle REAL, output_flexo_distort_x REAL, output_flexo_distort_y REAL,"
        " output_device_details_flags INTEGER, output_printmaterial VARCHAR(50), output_thickness REAL,"
        " output_engrave_mode REAL, output_printmedium INTEGER, preprocessing_mode INTEGER,"
        " raster_angle REAL, raster_size REAL, raster_mode INTEGER, raster_correction INTEGER,"
        " raster_level REAL, raster_formfactor REAL, raster_dotfilename VARCHAR(255), min_device REAL,"
        " max_device REAL, min_density REAL, max_density REAL, graph_max_value INTEGER,"
        " graph_preset_name VARCHAR(50));"
        "CREATE TABLE curve_values (id INTEGER, \"key\" INTEGER, val INTEGER);"
        "CREATE TABLE spline_values (id INTEGER, x_value INTEGER, y_value INTEGER);"
        "INSERT INTO customers VALUES (1, 'Acme'), (2, 'Other');"
        "INSERT INTO prod_processes VALUES (7, 'Fine', 1, 2, 1, 'Engraver', 120, 40, 41, 1, 1, 300, 500, 5, 6,"
        " 640, 1, 2.5, 150, 80, 0.03, 4.5, 1, 2, 3, 4, 105, 106, 48, 'Nickel', 0.2, 1, 2, 1,"
        " 45, 0.5, 5, 1, 30, 90, 'dot.bmp', 7, 93, 0, 100, 4095, 'Preset');"
        "INSERT INTO prod_processes (id, name, customer_id, output_device, preprocessing_mode, mesh,"
        " output_device_details_flags) VALUES (8, 'Short', 1, 1, 1, 60, 0);"
        "INSERT INTO spline_values VALUES (7, 10, 11), (7, 0, 1);"
        "INSERT INTO curve_values VALUES (8, 0, 100), (8, 1, 200), (8, 2, 300);");
    // Key k holds 10 * (k + 1): key 0 gives 10 and key 254, the last one, gives 2550.
    for (int k = 0; k < 255; ++k) sql += QStringLiteral("INSERT INTO curve_values VALUES (7, %1, %2);").arg(k).arg(10 * (k + 1));
    // One transaction around the whole script spares SQLite a separate commit for each of the 255
    // curve rows.
    sqlite3(file, QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;"));
    rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->SetConnection(QStringLiteral("Provider=SQLite;Data Source=\"%1\";User ID=;Password=;").arg(file)),
              S_OK);
    // The source is handed a plain pointer to the record set. Members are destroyed in reverse
    // order, so declaring rs before source keeps the record set alive longer.
    source = std::make_unique<DbCalibrationSource>(rs.Get());
    // The handler captures this fixture, so it must be taken out again before the fixture is gone;
    // TearDown puts the previous one back.
    previous = veyra::setPlatformLogHandler(
        [this](veyra::LogLevel, const char*, int, const QString& text) { log << text; });
  }
  void TearDown() override { veyra::setPlatformLogHandler(previous); }

  QString file;
  ComPtr<IVeyraDBRecSet> rs;
  std::unique_ptr<DbCalibrationSource> source;
  QStringList log;
  veyra::PlatformLogHandler previous;
};

// Answers fixed flags and counts the calls.
class FakeSource : public CalibrationSource {
 public:
  std::uint64_t flags = 0;
  // Counts validityFlags and interpolatedDepth only; output and raster answer empty values without
  // being counted.
  int calls = 0;
  bool exists = true;
  // The data of the latest validityFlags call, kept so that a test can see what the check passed
  // on.
  ScreenCalibrationData seen;
  double depth = 0.25;
  CalibrationOutput output(const QString&, const QString&) override { return {}; }
  CalibrationRaster raster(const QString&, const QString&) override { return {}; }
  std::uint64_t validityFlags(const ScreenCalibrationData& d) override {
    ++calls;
    seen = d;
    if (!exists) VEYRA_THROW(err::CalibrationNotFound);
    return flags;
  }
  double interpolatedDepth(const QString&, double, double, double, double) override {
    ++calls;
    return depth;
  }
};

}  // namespace

TEST_F(CalibrationDb, TakingOverACalibrationFillsTheScreenAndItsCurrentSet) {
  CScreenInfo s(setup(1), 1, 256, 0);
  // Both values are set beforehand to tell two outcomes apart: the mismatch name must be cleared,
  // while the speed must survive although the calibration holds 2.5.
  s.values().mismatchName = QStringLiteral("old");
  s.current()->values().speed = 3;
  takeOverCalibration(s, source.get(), QStringLiteral("Acme"), QStringLiteral("Fine"));
  const CScreenInfo::Values& v = s.values();
  EXPECT_EQ(v.productionName, QStringLiteral("Fine"));
  EXPECT_EQ(v.productionCustomer, QStringLiteral("Acme"));
  EXPECT_TRUE(v.mismatchName.isEmpty());
  EXPECT_EQ(v.ppApproved, 0);  // the calibration is approved
  EXPECT_EQ(v.mesh, 120u);
  EXPECT_EQ(v.screenType, ScreenType_Galvano);
  EXPECT_EQ(v.preProcessing, ProductionPreProcessing_Rasterize);
  const OutputParamValues& p = s.current()->values();
  EXPECT_EQ(p.outputable, 1);
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.startX, 5);
  EXPECT_EQ(p.height, 0);  // only for a non-endless device
  EXPECT_EQ(p.hres, 40);
  EXPECT_EQ(p.rasterAngle, 45);
  EXPECT_EQ(p.rasterMode, RasterMode_Circle);
  EXPECT_EQ(p.dotFile, QStringLiteral("dot.bmp"));
  EXPECT_EQ(p.minDot, 7.0f);
  // Shade 0 is not taken from the curve; key k goes to shade k + 1. So key 0 gives shade 1 the
  // value 10, and key 254 gives shade 255 the value 2550.
  EXPECT_EQ(p.graph[0], 0);
  EXPECT_EQ(p.graph[1], 10);
  EXPECT_EQ(p.graph[255], 2550);
  // Flags 48 = circumference and pulse length; speed, power and depth stay.
  EXPECT_EQ(p.circumference, 640);
  EXPECT_EQ(p.pulseLength, 4.5);
  EXPECT_EQ(p.speed, 3);
  // The row holds a depth of 0.03, which is not taken over because its bit is missing from the
  // flags.
  EXPECT_EQ(p.engravingDepth, 0.0f);
  EXPECT_EQ(p.printMedium, PrintMedium_SleeveOnPlate);
  EXPECT_EQ(p.medium, QStringLiteral("Nickel"));
  EXPECT_EQ(p.flexo[0], kOutputCommon.flexo[0]);  // rasterize only: the flexo values stay
  // A curve of 255 values fills the 256 shades completely, so no warning about its size is logged.
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(CalibrationDb, CurveIsCopiedOnlyAsFarAsItReaches) {
  const auto fine = source->raster(QStringLiteral("Acme"), QStringLiteral("Fine"));
  // Points come as x, y pairs in ascending x, although (10, 11) was inserted before (0, 1).
  EXPECT_EQ(fine.spline, (std::vector<std::uint16_t>{0, 1, 10, 11}));
  EXPECT_EQ(fine.maxCurveValue, 4095);
  // Each case gives the number of shades, the shade looked at and the value expected there. With
  // 4096 shades the curve is not stretched: shades 1 to 255 take keys 0 to 254, and the rest
  // repeat 2550. 'Short' ends at shade 3 with 300, which shade 255 repeats. Two shades are
  // special: shade 1 takes the end of the curve, not key 0.
  struct Case {
    const char* calibration;
    unsigned short shades;
    std::size_t at;
    std::uint16_t value;
  } cases[] = {
      {"Fine", 2, 1, 2550},      // curve entry 254
      {"Fine", 4096, 255, 2550}, // the last curve value...
      {"Fine", 4096, 4095, 2550},  // ...held to the end
      {"Short", 256, 3, 300},
      {"Short", 256, 255, 300},
      {"Short", 2, 1, 300},  // no entry 254: the curve's last one
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.calibration << " " << k.shades << " " << k.at);
    CScreenInfo s(setup(1), 1, k.shades, 0);
    // calibrateCurrentGraph looks the calibration up by the names stored in the screen, so they
    // are set directly, without a takeover.
    s.values().productionCustomer = QStringLiteral("Acme");
    s.values().productionName = QString::fromLatin1(k.calibration);
    calibrateCurrentGraph(s, source.get());
    // Holds for 'Short' as well: a curve with too few values still counts as found.
    EXPECT_EQ(s.values().ppStatus, PPStatus_Correct);
    EXPECT_EQ(s.current()->values().graph.size(), k.shades);
    EXPECT_EQ(s.current()->values().graph[k.at], k.value);
  }
  CScreenInfo s(setup(1), 1, 256, 0);
  takeOverCalibration(s, source.get(), QStringLiteral("Acme"), QStringLiteral("Short"));
  // The log gathers messages over the whole test, so exactly one entry also shows that the six
  // calibrateCurrentGraph calls above logged nothing, even for the short curve.
  EXPECT_EQ(log, QStringList{QStringLiteral("Warning: Wrong graph size in the calibration data bank !")});
}

TEST_F(CalibrationDb, MissingCalibrationGivesStatusNotFoundAndTheDefaultGraph) {
  CScreenInfo s(setup(1), 1, 256, 0);
  // A filler value that differs from the default graph, so 4095 at the last shade proves the graph
  // was replaced.
  s.current()->values().graph.assign(256, 9);
  s.values().productionCustomer = QStringLiteral("Other");  // "Fine" belongs to Acme
  s.values().productionName = QStringLiteral("Fine");
  calibrateCurrentGraph(s, source.get());
  EXPECT_EQ(s.values().ppStatus, PPStatus_NotFound);
  EXPECT_EQ(s.current()->values().graph[255], 4095);
  // Reset so that the NotFound below must come from checkCalibration and is not left over from the
  // call before.
  s.values().ppStatus = PPStatus_Correct;
  EXPECT_EQ(checkCalibration(s, source.get(), OutputDeviceInfo{1, false}, false), 0u);
  EXPECT_EQ(s.values().ppStatus, PPStatus_NotFound);
  // Stays 0 if nothing is thrown, which then fails the comparison at the end.
  int error = 0;
  try {
    // The quotes are part of the name. Read as SQL text, the condition would be true for existing
    // rows and a calibration would be found; the error shows that the name is compared as a plain
    // value.
    takeOverCalibration(s, source.get(), QStringLiteral("Acme"), QStringLiteral("Fine' OR '1'='1"));
  } catch (const CVeyraException& e) {
    error = e.errNumber();
  }
  EXPECT_EQ(error, err::CalibrationNotFound);
}

// The steps share one screen and one source, so the status is put back to Correct before a step
// that could otherwise pass on the result of an earlier one.
TEST(ScreenCalibrationCheck, StatusFollowsNameDeviceAndFlags) {
  FakeSource src;
  CScreenInfo s(setup(1), 2, 256, 0);
  // No production name: status 1 without asking the database.
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{1, false}, false), 0u);
  EXPECT_EQ(s.values().ppStatus, PPStatus_NotFound);
  EXPECT_EQ(src.calls, 0);

  s.values().productionName = QStringLiteral("Fine");
  s.values().ppStatus = PPStatus_Correct;
  // The screen is set up for device 1 and the output device is 0. A device mismatch is reported as
  // all 64 bits set, not as flags from the source.
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{0, false}, false), ~std::uint64_t(0));
  EXPECT_EQ(s.values().ppStatus, PPStatus_DeviceMismatch);
  EXPECT_EQ(checkCalibration(s, &src, std::nullopt, false), 0u);  // no module manager

  s.values().ppStatus = PPStatus_Correct;
  s.values().ppApproved = 0;
  src.flags = ~std::uint64_t(0);
  // The two 32-bit halves form one 64-bit mask of the bits that count; other bits from the source
  // are cut off before the result is returned or judged.
  const std::uint64_t mask = (std::uint64_t(kValidityMaskHigh) << 32) | kValidityMaskLow;
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{2, false}, false), mask);  // both: never status 3
  EXPECT_EQ(s.values().ppStatus, PPStatus_Correct);                             // only the load check sets 2
  EXPECT_TRUE(src.seen.approved);  // the inverse of the screen's flag
  // One value fewer than the screen's 256 shades, the length of a full stored curve.
  EXPECT_EQ(src.seen.graph.size(), 255u);
  // The last argument marks the check on loading. With the same flags as before, it now also sets
  // the status and records the calibration's name as the mismatch.
  checkCalibration(s, &src, OutputDeviceInfo{1, false}, true);
  EXPECT_EQ(s.values().ppStatus, PPStatus_DataMismatch);
  EXPECT_EQ(s.values().mismatchName, QStringLiteral("Fine"));

  src.flags = ~mask;  // only bits that do not count
  s.values().ppStatus = PPStatus_Correct;
  EXPECT_EQ(checkCalibration(s, &src, OutputDeviceInfo{1, false}, true), 0u);
  EXPECT_EQ(s.values().ppStatus, PPStatus_Correct);

  // Number 0 is the background, which the check leaves alone. Device 0 against 1, the missing
  // production name and the load check would each be able to change the status of another screen;
  // here the preset one stays and the result is 0.
  CScreenInfo background(setup(1), 0, 256, 0);
  background.values().ppStatus = PPStatus_DataMismatch;
  EXPECT_EQ(checkCalibration(background, &src, OutputDeviceInfo{0, false}, true), 0u);
  EXPECT_EQ(background.values().ppStatus, PPStatus_DataMismatch);

  // Without a pattern the screen has no parameter sets to compare. The production name is needed
  // to get that far, since a screen without one is answered with 0 before.
  ScreenSetup bare = setup(1);
  bare.pattern = nullptr;
  CScreenInfo noSets(bare, 1, 256, 0);
  noSets.values().productionName = QStringLiteral("Fine");
  EXPECT_THROW(checkCalibration(noSets, &src, OutputDeviceInfo{1, false}, false), CVeyraException);
}

// The three steps build on each other: a depth of 0, then a depth with the medium the set starts
// with, then the same depth on a sleeve. Only the last one asks the source.
TEST(ScreenCalibrationCheck, EngravingDepthIsDerivedOnlyForSleeves) {
  FakeSource src;
  CScreenInfo s(setup(1), 1, 256, 0);
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.0f);  // 0 stays, without asking
  EXPECT_EQ(src.calls, 0);
  s.current()->values().engravingDepth = 0.1f;
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.1f);  // a screen medium
  s.current()->setPrintMedium(PrintMedium_Sleeve);
  EXPECT_EQ(derivedEngravingDepth(s, &src), 0.25f);
  // The derived depth is also written back to the current set, replacing 0.1, so the call is not a
  // mere query. The fake's 0.25 is exact in both float and double, which allows comparing for
  // equality.
  EXPECT_EQ(s.current()->values().engravingDepth, 0.25f);
}
