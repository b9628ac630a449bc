/*
 * Saves a calibration through ICalibrator and reads it back in two parts. save() spreads a
 * Calibration over the long argument list; raster() and output() ask for one customer and name
 * pair and gather the out parameters in a Raster or an Output. CalibratorTest holds the calibrator
 * they work on, made once the SetUp of its base has succeeded. A test checks hr first and then
 * compares the fields it saved with those it read.
 */
#pragma once
// A calibration database on a system database of the current schema, a test's own (an
// SQLite file, or a server database on a server run), with the observer events it sends and
// the engine's own tool to look at it.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/observer_fetch.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/database_store_fixture.h"
#include "testsupport/error_record.h"
#include "testsupport/published_observer.h"
#include "testsupport/qstring_print.h"
#include "testsupport/service_fakes.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace veyra::calibration::test {

// One calibration as the save takes it; tests change the fields they look at.
struct Calibration {
  QString customer = QStringLiteral("Acme");
  QString name = QStringLiteral("Cotton 80");
  char readOnly = 0;
  QString description = QStringLiteral("rotary cotton");
  _EScreenType screenType = ScreenType_Lack;
  _ETypeOfOutputDevice device = TypeOfOutputDevice_Endless;
  QString deviceName = QStringLiteral("Engraver 2");
  unsigned short mesh = 155;
  float angle = 37.5f, size = 0.25f;
  _ERasterMode mode = RasterMode_Hexagon;
  _ERasterCorr corr = RasterCorr_Repeat;
  float level = 0.3f, formFactor = 1.7f;
  QString dotFile = QStringLiteral("dots.dat");
  float hres = 100.1f, vres = 50.2f;
  char approved = 1;
  unsigned char minDev = 3, maxDev = 97, minDen = 5, maxDen = 250;
  // The curve reaches 65535, the top of unsigned short, so a path through a signed 16-bit value
  // would not give it back.
  std::vector<unsigned short> curve = {0, 100, 4000, 65535};
  unsigned int curveMax = 4095;
  char useParameters = 1;
  // From here the plain measures run 1.5, 2.5, 3.5 up to 15.5 for beginY: all differ, so two
  // swapped arguments show up, and all are exact in a float, so they can be compared with ==.
  float width = 1.5f, height = 2.5f, begin = 3.5f;
  _EOutputMode outputMode = OutputMode_SpiralInvers;
  float speed = 4.5f, focus = 5.5f, power = 6.5f, depth = 7.5f, pulse = 8.5f;
  float flexoDepth = 9.5f, flexoFirst = 10.5f, flexoPlateau = 11.5f, flexoAngle = 12.5f;
  float distortX = 13.5f, distortY = 14.5f;
  // The top bit is set: the value is 2147483653, above the largest signed 32-bit integer, and read
  // as signed it would be negative.
  unsigned int flags = 0x80000005u;
  std::vector<unsigned short> splines = {1, 2, 30, 40};  // pairs
  QString preset = QStringLiteral("Soft");
  QString material = QStringLiteral("PET");
  float thickness = 0.8f;
  _EEngravingMode engraving = EngravingMode_Analog;
  float beginY = 15.5f, circum = 640.5f;
  _EPrintMedium medium = PrintMedium_SleeveOnPlate;
  _EProductionPreProcessing status = ProductionPreProcessing_DotGenerate;
};

// Takes k by value, so the calls to data() give writable pointers into a copy and the caller's
// Calibration stays as it was. The curve's length is passed in values but the splines' in pairs:
// {1, 2, 30, 40} goes out as 2, and an odd last value would be left out of the count.
inline HRESULT save(ICalibrator* c, Calibration k) {
  return c->SaveCalibration(k.customer, k.name, k.readOnly, k.description, k.screenType, k.device, k.deviceName, k.mesh,
                            k.angle, k.size, k.mode, k.corr, k.level, k.formFactor, k.dotFile, k.hres, k.vres,
                            k.approved, k.minDev, k.maxDev, k.minDen, k.maxDen, k.curve.data(),
                            static_cast<unsigned int>(k.curve.size()), k.curveMax, k.useParameters, k.width, k.height,
                            k.begin, k.outputMode, k.speed, k.focus, k.power, k.depth, k.pulse, k.flexoDepth,
                            k.flexoFirst, k.flexoPlateau, k.flexoAngle, k.distortX, k.distortY, k.flags,
                            k.splines.data(), static_cast<short>(k.splines.size() / 2), k.preset, k.material,
                            k.thickness, k.engraving, k.beginY, k.circum, k.medium, k.status);
}

// What the raster getter hands out, with its buffers owned.
struct Raster {
  // Starts as a failure, so a Raster that was never filled cannot pass for a successful read.
  HRESULT hr = E_FAIL;
  // The numbers start at -1 so that a field the getter left alone differs from a stored 0.
  float angle = -1, size = -1, level = -1, formFactor = -1;
  _ERasterMode mode{};
  _ERasterCorr corr{};
  QString dotFile, preset;
  unsigned char minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  std::vector<unsigned short> curve, splines;
  // Tell a null buffer from an empty one, which the vectors alone cannot do once the values are
  // copied.
  bool curveNull = true, splinesNull = true;
  unsigned int curveMax = 0;
};

inline Raster raster(ICalibrator* c, const QString& customer, const QString& name) {
  Raster r;
  unsigned short* curve = nullptr;
  unsigned short* splines = nullptr;
  unsigned int nCurve = 0, nSplines = 0;
  // The curve comes as buffer, then count; the splines come as count, then buffer.
  r.hr = c->GetRasterPropertiesOfCalibration(customer, name, &r.angle, &r.size, &r.mode, &r.corr, &r.level,
                                             &r.formFactor, &r.dotFile, &r.minDev, &r.maxDev, &r.minDen, &r.maxDen,
                                             &curve, &nCurve, &r.curveMax, &nSplines, &splines, &r.preset);
  r.curveNull = curve == nullptr;
  r.splinesNull = splines == nullptr;
  // A null buffer with count 0 gives an empty vector; a null buffer needs that count, since the
  // range is read unchecked.
  r.curve.assign(curve, curve + nCurve);
  // nSplines counts pairs, as in save(): 2 pairs are 4 values.
  r.splines.assign(splines, splines + 2 * nSplines);
  // The buffers belong to the caller and are freed after the copy; CoTaskMemFree accepts null.
  CoTaskMemFree(curve);
  CoTaskMemFree(splines);
  return r;
}

struct Output {
  HRESULT hr = E_FAIL;
  _EScreenType screenType{};
  _ETypeOfOutputDevice device{};
  QString deviceName, material;
  unsigned short mesh = 0;
  // Apart from thickness these start at 0, so an unwritten field looks like a stored 0 here and hr
  // has to be checked first.
  float hres = 0, vres = 0, width = 0, height = 0, begin = 0, beginY = 0, circum = 0, speed = 0, focus = 0, power = 0,
        depth = 0, pulse = 0, flexoDepth = 0, flexoFirst = 0, flexoPlateau = 0, flexoAngle = 0, distortX = 0,
        distortY = 0, thickness = -1;
  char approved = 0, useParameters = 0;
  _EOutputMode outputMode{};
  unsigned int flags = 0;
  _EEngravingMode engraving{};
  _EPrintMedium medium{};
  _EProductionPreProcessing status{};
};

inline Output output(ICalibrator* c, const QString& customer, const QString& name) {
  Output o;
  // beginY and circum follow begin here, whereas save() passes them near the end. The neighbours
  // are floats too, so the compiler would not notice a swap.
  o.hr = c->GetOutputPropertiesOfCalibration(
      customer, name, &o.screenType, &o.device, &o.deviceName, &o.mesh, &o.hres, &o.vres, &o.approved, &o.useParameters,
      &o.width, &o.height, &o.begin, &o.beginY, &o.circum, &o.outputMode, &o.speed, &o.focus, &o.power, &o.depth,
      &o.pulse, &o.flexoDepth, &o.flexoFirst, &o.flexoPlateau, &o.flexoAngle, &o.distortX, &o.distortY, &o.flags,
      &o.material, &o.thickness, &o.engraving, &o.medium, &o.status);
  return o;
}

using veyra::test::newestError;

class CalibratorTest : public veyra::test::DatabaseStoreTest {
 protected:
  CalibratorTest() : DatabaseStoreTest("calibration") {}
  void SetUp() override {
    DatabaseStoreTest::SetUp();
    // A skip or a fatal assertion in the base's SetUp returns from that function only; without
    // this test the calibrator would be created all the same.
    if (IsSkipped() || HasFatalFailure()) return;
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
  }
  void TearDown() override {
    // Released before the base tears down, so the calibrator does not outlive what the base set
    // up.
    calibrator = nullptr;
    DatabaseStoreTest::TearDown();
  }
  // A trigger that makes every statement fail that does event (e.g. "INSERT") on table to
  // a row for which condition (over NEW) holds.
  void refuse(const QString& event, const QString& table, const QString& condition) {
    // The two engines need different forms: PostgreSQL wants a function and the condition in
    // parentheses, SQLite takes the body inline. The names are fixed, so a second refuse() on the
    // same database fails. After a refusal SQLite undoes just the statement, while PostgreSQL also
    // rejects the rest of an open transaction.
    if (onServer())
      q(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'refused'; END $$ LANGUAGE plpgsql; CREATE TRIGGER refuse AFTER %1 ON %2 "
                       "FOR EACH ROW WHEN (%3) EXECUTE FUNCTION refuse()")
            .arg(event, table, condition));
    else
      q(QStringLiteral("CREATE TRIGGER refuse AFTER %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, "
                       "'refused'); END")
            .arg(event, table, condition));
  }
  // Asks for a calibrator beside the fixture's own. Nothing is asserted here, so the caller checks
  // the pointer.
  ComPtr<ICalibrator> another() { return createInstance<ICalibrator>(CLSID_Calibrator); }

  ComPtr<ICalibrator> calibrator;
};

}  // namespace veyra::calibration::test
