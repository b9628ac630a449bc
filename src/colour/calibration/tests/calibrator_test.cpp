// The calibration database on real SQLite files of the current schema.
#include <set>
#include <thread>

#include "services/service_registry/service_registry.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/system_database.h"

using namespace veyra::calibration::test;

namespace {

// The stored form of a text that was not given. The CMYK tests pass it for the colours that refer
// to no calibration.
QString blank() { return QStringLiteral(" "); }

// Follows one component through the registry: created by the shell, published, fetched, used and
// revoked. After the revocation a fetch must come back empty.
TEST_F(CalibratorTest, TheShellCreatesPublishesReleasesAndRevokesTheComponent) {
  ICalibrator* created = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Calibrator, nullptr, CLSCTX_INPROC_SERVER, iid_of<ICalibrator>(),
                             reinterpret_cast<void**>(&created)),
            S_OK);
  DllSetCalibrator(created);
  // Gives up the test's own reference. The registry has to hold one itself, or the fetch below
  // would return a destroyed object.
  created->Release();
  ComPtr<ICalibrator> fetched;
  DllGetCalibrator(fetched.ReleaseAndGetAddressOf());
  ASSERT_EQ(fetched.Get(), created);
  // Starts at 1 so that the 0 expected below proves the call wrote its answer.
  char exists = 1;
  EXPECT_EQ(fetched->CustomerExists(QStringLiteral("Nobody"), &exists), S_OK);
  EXPECT_EQ(exists, 0);
  fetched = nullptr;
  DllReleaseCalibrator();
  DllGetCalibrator(fetched.ReleaseAndGetAddressOf());
  EXPECT_FALSE(fetched);
}

// A bad connection must show up at the first method call, not at construction, and must leave the
// caller's outputs alone.
TEST_F(CalibratorTest, AnUnopenableDatabaseFailsTheFirstMethodWithTheRecordSetsRecord) {
  // SQLite can create a missing file but not missing folders, so opening this path fails on every
  // attempt.
  connect(veyra::test::sqliteConnection(veyra::test::freshDir(QStringLiteral("unopenable")) +
                                        QStringLiteral("/no/such/folder/x.mdb")));
  ComPtr<ICalibrator> c = another();
  ASSERT_TRUE(c);  // construction never touches the database
  // The entry "kept" and the count 7 are markers: they must still be there after the failing call.
  QStringList names{QStringLiteral("kept")};
  unsigned int count = 7;
  EXPECT_EQ(c->GetAllCustomers(&names, &count), E_FAIL);
  EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
  EXPECT_EQ(count, 7u);
  // The record is the record set's, not a generic one of the calibrator.
  ComPtr<IVeyraDBRecSet> probe = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  // Fails on the same connection without the calibrator, which yields the record to compare with.
  // Number, source file and text must all match the calibrator's record.
  EXPECT_EQ(probe->Open(QVariant(QStringLiteral("SELECT 1")), 3, 1, 1), E_FAIL);
  _QVComError expected, got;
  const int expectedNr = newestError(probe.Get(), &expected);
  EXPECT_EQ(newestError(c.Get(), &got), expectedNr);
  EXPECT_STREQ(got.szSourceFileName, expected.szSourceFileName);
  EXPECT_EQ(got.bstrLangIndependant, expected.bstrLangIndependant);
}

// Round trip of one calibration through the raster getter, the output getter and the getters for
// single values. A column written from or read into the wrong field shows up as a mismatch here.
TEST_F(CalibratorTest, ASavedCalibrationReadsBackFieldByField) {
  Calibration k;
  // Set away from 0 because 0 is also what the status getter gives for a calibration that does not
  // exist.
  k.readOnly = 1;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // Nobody added the customer beforehand: saving a calibration creates its customer and links the
  // row to it.
  EXPECT_EQ(q("SELECT COUNT(*) FROM customers WHERE customer_name = 'Acme'"), "1");
  EXPECT_EQ(q("SELECT c.customer_name FROM prod_processes p JOIN customers c ON p.customer_id = "
              "c.customer_id"),
            "Acme");
  // One event for the whole save, although it writes a customer, a calibration and its points.
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>{ObserverEvent_PCPChanged});

  const Raster r = raster(calibrator.Get(), k.customer, k.name);
  ASSERT_EQ(r.hr, S_OK);
  EXPECT_EQ(r.angle, k.angle);
  EXPECT_EQ(r.size, k.size);
  EXPECT_EQ(r.mode, k.mode);
  EXPECT_EQ(r.corr, k.corr);
  EXPECT_EQ(r.level, k.level);
  EXPECT_EQ(r.formFactor, k.formFactor);
  EXPECT_EQ(r.dotFile, k.dotFile);
  EXPECT_EQ(r.preset, k.preset);
  EXPECT_EQ((std::vector<int>{r.minDev, r.maxDev, r.minDen, r.maxDen}), (std::vector<int>{3, 97, 5, 250}));
  EXPECT_EQ(r.curve, k.curve);
  EXPECT_EQ(r.splines, k.splines);
  EXPECT_EQ(r.curveMax, k.curveMax);

  const Output o = output(calibrator.Get(), k.customer, k.name);
  ASSERT_EQ(o.hr, S_OK);
  EXPECT_EQ(o.screenType, k.screenType);
  EXPECT_EQ(o.device, k.device);
  EXPECT_EQ(o.deviceName, k.deviceName);
  EXPECT_EQ(o.mesh, k.mesh);
  // Exact float comparison is intended: each value has to come back from its column without
  // rounding.
  EXPECT_EQ((std::vector<float>{o.hres, o.vres, o.width, o.height, o.begin, o.beginY, o.circum, o.speed, o.focus,
                                o.power, o.depth, o.pulse, o.flexoDepth, o.flexoFirst, o.flexoPlateau, o.flexoAngle,
                                o.distortX, o.distortY, o.thickness}),
            (std::vector<float>{k.hres, k.vres, k.width, k.height, k.begin, k.beginY, k.circum, k.speed, k.focus,
                                k.power, k.depth, k.pulse, k.flexoDepth, k.flexoFirst, k.flexoPlateau, k.flexoAngle,
                                k.distortX, k.distortY, k.thickness}));
  EXPECT_EQ(o.approved, 1);
  EXPECT_EQ(o.useParameters, 1);
  EXPECT_EQ(o.outputMode, k.outputMode);
  EXPECT_EQ(o.flags, k.flags);
  EXPECT_EQ(o.material, k.material);
  EXPECT_EQ(o.engraving, k.engraving);
  EXPECT_EQ(o.medium, k.medium);
  EXPECT_EQ(o.status, k.status);

  QString description;
  EXPECT_EQ(calibrator->GetDescriptionOfCalibration(k.customer, k.name, &description), S_OK);
  EXPECT_EQ(description, k.description);
  float h = 0, v = 0;
  EXPECT_EQ(calibrator->GetRasterResOfCalibration(k.customer, k.name, &h, &v), S_OK);
  EXPECT_EQ(std::make_pair(h, v), std::make_pair(k.hres, k.vres));
  // Starts at 9, which is none of the answers this getter gives in these tests (0, 1 and 255).
  char isCmyk = 9;
  EXPECT_EQ(calibrator->GetCalibrationIsCMYK(k.customer, k.name, &isCmyk), S_OK);
  EXPECT_EQ(isCmyk, 0);
  long readOnly = 0;
  EXPECT_EQ(calibrator->GetCalibrationReadOnlyStatus(k.customer, k.name, &readOnly), S_OK);
  EXPECT_EQ(readOnly, 1);
}

// Two values in the output getter depend on more than their column. A stored Both is reported as
// Endless, and the thickness reads as 0 for the media Screen and Sleeve, while SleeveOnPlate and
// Other give 0.8. The first case covers both at once: Both with Screen comes back as Endless with
// 0.
TEST_F(CalibratorTest, DeviceKindAndThicknessFollowTheirReadingRules) {
  struct Case {
    _ETypeOfOutputDevice stored;
    _EPrintMedium medium;
    _ETypeOfOutputDevice reported;
    float thickness;
  } cases[] = {{TypeOfOutputDevice_Both, PrintMedium_Screen, TypeOfOutputDevice_Endless, 0.0f},
               {TypeOfOutputDevice_NoneEndless, PrintMedium_Sleeve, TypeOfOutputDevice_NoneEndless, 0.0f},
               {TypeOfOutputDevice_Endless, PrintMedium_SleeveOnPlate, TypeOfOutputDevice_Endless, 0.8f},
               {TypeOfOutputDevice_Endless, PrintMedium_Other, TypeOfOutputDevice_Endless, 0.8f}};
  for (const Case& c : cases) {
    Calibration k;
    k.device = c.stored;
    k.medium = c.medium;
    // The cases share one customer and one name, so each round overwrites the row of the round
    // before.
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    const Output o = output(calibrator.Get(), k.customer, k.name);
    EXPECT_EQ(o.device, c.reported) << c.medium;
    EXPECT_EQ(o.thickness, c.thickness) << c.medium;
    _ETypeOfOutputDevice type{};
    // This getter does not translate: for the first case it answers Both where the output getter
    // said Endless.
    EXPECT_EQ(calibrator->GetTypeOfOutputDeviceOfCalibration(k.customer, k.name, &type), S_OK);
    EXPECT_EQ(type, c.stored);
  }
}

// Keeps two kinds of missing text apart. An empty text is stored as one blank and read back as a
// null QString; a column that is NULL is read back as an empty QString that is not null.
TEST_F(CalibratorTest, EmptyTextsAreStoredAsOneBlankAndReadBackAsNull) {
  Calibration k;
  k.material = k.dotFile = k.preset = QStringLiteral("");
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  EXPECT_EQ(q("SELECT '[' || output_printmaterial || '|' || raster_dotfilename || '|' || "
              "graph_preset_name || ']' "
              "FROM prod_processes"),
            "[ | | ]");
  Output o = output(calibrator.Get(), k.customer, k.name);
  EXPECT_TRUE(o.material.isNull());
  Raster r = raster(calibrator.Get(), k.customer, k.name);
  EXPECT_TRUE(r.dotFile.isNull());
  EXPECT_TRUE(r.preset.isNull());

  // Written by SQL because saving an empty text stores a blank and so cannot produce these NULLs.
  q("UPDATE prod_processes SET output_printmaterial = NULL, raster_dotfilename = NULL, device_name "
    "= NULL");
  o = output(calibrator.Get(), k.customer, k.name);
  ASSERT_EQ(o.hr, S_OK);
  // isEmpty() is true for a null QString as well, so the second condition is what tells the two
  // results apart.
  EXPECT_TRUE(o.material.isEmpty() && !o.material.isNull());
  EXPECT_TRUE(o.deviceName.isEmpty() && !o.deviceName.isNull());
  r = raster(calibrator.Get(), k.customer, k.name);
  EXPECT_TRUE(r.dotFile.isEmpty() && !r.dotFile.isNull());
}

// Saves the same calibration with two points, then six, then none. Leftovers of a longer earlier
// curve would show when it shrinks, and rows that are merely updated would be too few when it
// grows.
TEST_F(CalibratorTest, ResavingStoresExactlyTheNewCurveAndSplinePoints) {
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  for (const std::vector<unsigned short>& points :
       {std::vector<unsigned short>{7, 8}, std::vector<unsigned short>{1, 2, 3, 4, 5, 6},
        std::vector<unsigned short>{}}) {
    k.curve = points;
    k.splines = points;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
    const Raster r = raster(calibrator.Get(), k.customer, k.name);
    EXPECT_EQ(r.curve, points);
    // Splines are stored in pairs, so an odd last value would be dropped: seven values give 7 / 2
    // * 2 = 6. The lengths used here, 2, 6 and 0, are even and come back whole.
    EXPECT_EQ(r.splines, std::vector<unsigned short>(points.begin(), points.begin() + points.size() / 2 * 2));
    EXPECT_EQ(r.curveNull, points.empty());
  }
  // The last round saved no points, so any row left over would belong to an earlier round. The
  // single calibration row shows that resaving updates instead of inserting.
  EXPECT_EQ(q("SELECT COUNT(*) FROM curve_values"), "0");
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "1");
}

// The curve id in open_raster_to_density also keys the spline points. Two calibrations without
// curve points still need different ids, or writing the splines of one would change those of the
// other.
TEST_F(CalibratorTest, CalibrationsWithoutCurvePointsKeepTheirSplinePointsApart) {
  Calibration a, b;
  a.curve.clear();
  b.curve.clear();
  b.name = QStringLiteral("Silk 120");
  b.splines = {9, 9};
  ASSERT_EQ(save(calibrator.Get(), a), S_OK);
  ASSERT_EQ(save(calibrator.Get(), b), S_OK);
  EXPECT_EQ(q("SELECT COUNT(DISTINCT open_raster_to_density) FROM prod_processes"), "2");
  unsigned int n = 0;
  unsigned short* pairs = nullptr;
  ASSERT_EQ(calibrator->GetSplineValues(a.customer, a.name, &n, &pairs), S_OK);
  // The count is in pairs and the array holds twice as many values: the call below passes 3 for
  // six numbers.
  EXPECT_EQ(std::vector<unsigned short>(pairs, pairs + 2 * n), a.splines);
  // The getter allocates the array and the caller has to free it with CoTaskMemFree.
  CoTaskMemFree(pairs);
  unsigned short replaced[] = {5, 6, 7, 8, 9, 10};
  ASSERT_EQ(calibrator->SetSplineValues(b.customer, b.name, 3, replaced), S_OK);
  // The check that matters: replacing b's splines must leave a's untouched.
  EXPECT_EQ(raster(calibrator.Get(), a.customer, a.name).splines, a.splines);
  EXPECT_EQ(raster(calibrator.Get(), b.customer, b.name).splines, std::vector<unsigned short>(replaced, replaced + 6));
}

// Covers rows in which several calibrations point to the same curve id. Setting splines on one
// must give it an id of its own first; overwriting in place would make Cotton 80 read 4, 4 as
// well.
TEST_F(CalibratorTest, SplinesSetOnASharedOlderCurveIdMoveToTheCalibrationsOwn) {
  ASSERT_EQ(save(calibrator.Get(), Calibration{}), S_OK);
  Calibration other;
  other.name = QStringLiteral("Other");
  ASSERT_EQ(save(calibrator.Get(), other), S_OK);
  // Builds the shared state by hand: both calibrations point to id -1, which has the single pair
  // 1, 1.
  q("UPDATE prod_processes SET open_raster_to_density = -1; DELETE FROM spline_values; "
    "INSERT INTO spline_values VALUES (-1, 1, 1)");
  unsigned short pairs[] = {4, 4};
  ASSERT_EQ(calibrator->SetSplineValues(other.customer, other.name, 1, pairs), S_OK);
  EXPECT_EQ(raster(calibrator.Get(), other.customer, other.name).splines, (std::vector<unsigned short>{4, 4}));
  EXPECT_EQ(raster(calibrator.Get(), other.customer, QStringLiteral("Cotton 80")).splines,
            (std::vector<unsigned short>{1, 1}));
}

// Points are placed by their key, not by the order or number of the rows, and a read must not keep
// points from the read before it.
TEST_F(CalibratorTest, CurveRowsAreReadByKeyWithGapsAsZeroAndNeverCarryOver) {
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // Leaves keys 0, 1 and 3 and a second row for key 0. The expected curve is 10 for key 0, 11 for
  // key 1 and 0 for the missing key 2. The 13 of key 3 lies beyond the three points, and the later
  // 99 does not replace the 10.
  q("DELETE FROM curve_values; INSERT INTO curve_values SELECT open_raster_to_density, 0, 10 FROM "
    "prod_processes; "
    "INSERT INTO curve_values SELECT open_raster_to_density, 1, 11 FROM prod_processes; "
    "INSERT INTO curve_values SELECT open_raster_to_density, 3, 13 FROM prod_processes; "
    "INSERT INTO curve_values SELECT open_raster_to_density, 0, 99 FROM prod_processes");
  EXPECT_EQ(raster(calibrator.Get(), k.customer, k.name).curve, (std::vector<unsigned short>{10, 11, 0}));
  // Read with the same calibrator right after a curve with points, so values carried over would
  // appear in this empty one.
  Calibration flat;
  flat.name = QStringLiteral("Flat");
  flat.curve.clear();
  ASSERT_EQ(save(calibrator.Get(), flat), S_OK);
  const Raster r = raster(calibrator.Get(), flat.customer, flat.name);
  EXPECT_TRUE(r.curve.empty());
  EXPECT_TRUE(r.curveNull);
}

// A save is one transaction: when one of its statements fails, customer, calibration and points
// all have to disappear, and observers hear nothing.
TEST_F(CalibratorTest, AFailingStatementRollsTheWholeSaveBackAndTellsNoOne) {
  // Refuses just the curve row with key 1, so the save breaks in the middle of its points instead
  // of at its first statement.
  refuse(QStringLiteral("INSERT"), QStringLiteral("curve_values"), QStringLiteral("NEW.\"key\" = 1"));
  Calibration k;
  k.customer = QStringLiteral("Fresh");
  EXPECT_EQ(save(calibrator.Get(), k), E_FAIL);
  // Customer, calibration and curve rows in one text, so a failure shows at once which part
  // survived the rollback.
  EXPECT_EQ(q("SELECT (SELECT COUNT(*) FROM customers WHERE customer_name = 'Fresh') || '/' || "
              "(SELECT COUNT(*) FROM prod_processes) || '/' || (SELECT COUNT(*) FROM curve_values)"),
            "0/0/0");
  // Observers may hear of a change after its commit, not before. An event here would make them
  // reload data that was rolled back.
  EXPECT_TRUE(observer->events.empty());
  EXPECT_GT(newestError(calibrator.Get()), 0);
}

// The server restarted since the last use (every session ended): the next read and the next
// write connect again and succeed without a word; a server that stays down is told in words,
// without the statement, and the first use after its start succeeds.
TEST_F(CalibratorTest, AServerRestartedSinceTheLastUseIsMetByConnectingAgain) {
  if (!onServer()) GTEST_SKIP() << "the embedded database has no server to restart";
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("restart")));
  EXPECT_EQ(raster(calibrator.Get(), k.customer, k.name).hr, S_OK) << "a read";
  ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("restart")));
  // A new value, so that the read after the second restart proves the write arrived and did not
  // just return S_OK.
  k.angle = 77;
  EXPECT_EQ(save(calibrator.Get(), k), S_OK) << "a write, whose transaction begins on the new connection";
  EXPECT_EQ(raster(calibrator.Get(), k.customer, k.name).angle, 77.0f);

  ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("stop")));
  // The result and its error record are taken while the server is down but checked after it has
  // been started again, so a failed check cannot leave it stopped for the tests that follow.
  const Raster down = raster(calibrator.Get(), k.customer, k.name);
  _QVComError record;
  const int number = newestError(calibrator.Get(), &record);
  ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("start")));
  EXPECT_EQ(down.hr, E_FAIL);
  EXPECT_EQ(number, 6017) << "a refused connection is the server's, not an unexpected error";
  EXPECT_FALSE(record.bstrLangIndependant.contains(QLatin1String("SELECT")))
      << record.bstrLangIndependant.toStdString();
  EXPECT_EQ(raster(calibrator.Get(), k.customer, k.name).hr, S_OK) << "the first use after the start";
}

// The methods do not agree on a missing calibration. Some fail with error 29, one leaves its
// outputs alone, and others answer S_OK with a value of their own. Callers may depend on each of
// these, so they are pinned one by one.
TEST_F(CalibratorTest, MissingCalibrationsAnswerByTheirOwnRules) {
  const QString c = QStringLiteral("Acme"), n = QStringLiteral("Missing");
  // The customer exists, so what the calls below miss is the calibration alone.
  ASSERT_EQ(calibrator->AddCustomer(c), S_OK);
  QString text;
  _ETypeOfOutputDevice type{};
  unsigned int count = 3;
  unsigned short* pairs = nullptr;
  const std::pair<const char*, std::function<HRESULT()>> failing[] = {
      {"raster", [&] { return raster(calibrator.Get(), c, n).hr; }},
      {"output", [&] { return output(calibrator.Get(), c, n).hr; }},
      {"type", [&] { return calibrator->GetTypeOfOutputDeviceOfCalibration(c, n, &type); }},
      {"description", [&] { return calibrator->GetDescriptionOfCalibration(c, n, &text); }},
      {"cmyk",
       [&] {
         return calibrator->GetCMYKPropertiesOfCalibration(c, n, &text, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr);
       }},
      {"set splines", [&] { return calibrator->SetSplineValues(c, n, 0, nullptr); }},
      {"get splines", [&] { return calibrator->GetSplineValues(c, n, &count, &pairs); }}};
  // Besides E_FAIL, each call has to leave record 29 with "Calibrator" as its source.
  for (const auto& [what, call] : failing) {
    EXPECT_EQ(call(), E_FAIL) << what;
    _QVComError record;
    EXPECT_EQ(newestError(calibrator.Get(), &record), 29) << what;
    EXPECT_STREQ(record.szSourceFileName, "Calibrator") << what;
  }
  // The resolution getter answers S_OK and writes nothing, so a caller has to set its own defaults
  // beforehand, as 42 and 43 here.
  float h = 42, v = 43;
  EXPECT_EQ(calibrator->GetRasterResOfCalibration(c, n, &h, &v), S_OK);
  EXPECT_EQ(std::make_pair(h, v), std::make_pair(42.0f, 43.0f));
  // Here the output is written: 5 becomes 0, the same answer as for a calibration that is not
  // read-only.
  long readOnly = 5;
  EXPECT_EQ(calibrator->GetCalibrationReadOnlyStatus(c, n, &readOnly), S_OK);
  EXPECT_EQ(readOnly, 0);
  char isCmyk = 0;
  EXPECT_EQ(calibrator->GetCalibrationIsCMYK(c, n, &isCmyk), S_OK);
  // Compared as unsigned because char is signed on some platforms: the same byte would read there
  // as -1 and elsewhere as 255.
  EXPECT_EQ(static_cast<unsigned char>(isCmyk), 255);
  // With the customer marked as default, an empty calibration name counts as CMYK, although no
  // such row exists.
  q("UPDATE customers SET customer_isdefault = 1");
  EXPECT_EQ(calibrator->GetCalibrationIsCMYK(c, QStringLiteral(""), &isCmyk), S_OK);
  EXPECT_EQ(isCmyk, 1);
  // Saving CMYK properties does not create a calibration. It answers S_OK and leaves the table
  // empty, which is why the list test saves a plain calibration under the name first.
  EXPECT_EQ(calibrator->SaveCMYKCalibration(c, n, 0, text, 1, blank(), blank(), blank(), blank(), blank(), blank(),
                                            blank(), blank()),
            S_OK);
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "0");
}

// A NULL in a column the getter needs fails the whole call with error 3 instead of being read as 0
// or as an empty text.
TEST_F(CalibratorTest, ANullColumnFailsTheGetterWithErrorThreeAndKeepsTheOutputs) {
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  q("UPDATE prod_processes SET raster_size = NULL, description = NULL");
  float angle = -7;
  Raster r = raster(calibrator.Get(), k.customer, k.name);
  EXPECT_EQ(r.hr, E_FAIL);
  // The angle column still has its value, yet the output was not filled: one NULL column keeps the
  // getter from writing the others too.
  EXPECT_EQ(r.angle, -1.0f);
  EXPECT_EQ(newestError(calibrator.Get()), 3);
  QString description = QStringLiteral("kept");
  EXPECT_EQ(calibrator->GetDescriptionOfCalibration(k.customer, k.name, &description), E_FAIL);
  EXPECT_EQ(description, "kept");
  EXPECT_EQ(newestError(calibrator.Get()), 3);
  (void)angle;
}

// Names have to be compared as plain text. The list holds a quote and the wildcards of both LIKE
// dialects, and "axb" is there because "a_b" would match it as a pattern.
TEST_F(CalibratorTest, NamesWithPatternCharactersSelectExactlyTheirRow) {
  const QString names[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                           QStringLiteral("a*"),     QStringLiteral("a?"),  QStringLiteral("axb")};
  for (const QString& name : names) {
    Calibration k;
    k.customer = name;
    k.name = name;
    // The description repeats the name, so the text read back tells which row was found.
    k.description = name;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK) << name.toStdString();
  }
  for (const QString& name : names) {
    QString description;
    EXPECT_EQ(calibrator->GetDescriptionOfCalibration(name, name, &description), S_OK);
    EXPECT_EQ(description, name);
    QStringList list;
    unsigned int n = 0;
    EXPECT_EQ(calibrator->GetAllCalibrationsOfCustomer(name, &list, &n), S_OK);
    EXPECT_EQ(list, QStringList{name});
  }
  // As a pattern "a%" would fit four of the saved names: a_b, a*, a? and axb. As a name it fits
  // none, and the id for not found is -1.
  int id = 0;
  EXPECT_EQ(calibrator->GetCalibrationId(QStringLiteral("a%"), QStringLiteral("a%"), &id), S_OK);
  EXPECT_EQ(id, -1);
}

// Each list getter has its own selection. The data holds a customer with one plain and one CMYK
// calibration and a customer with none.
TEST_F(CalibratorTest, ListsSortPlainAndCMYKCalibrationsAndNameEachCustomerOnce) {
  // An empty result must still clear the caller's list and set the count to 0, so both start with
  // something in them.
  QStringList list{QStringLiteral("stale")};
  unsigned int n = 9;
  EXPECT_EQ(calibrator->GetAllCustomers(&list, &n), S_OK);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(n, 0u);
  Calibration k;
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  k.name = QStringLiteral("Bundle");
  ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  // Turns the existing plain row "Bundle" into a CMYK calibration whose cyan refers to Acme's
  // "Cotton 80"; the remaining colours stay blank.
  ASSERT_EQ(calibrator->SaveCMYKCalibration(k.customer, k.name, 0, k.description, 1, QStringLiteral("Acme"),
                                            QStringLiteral("Cotton 80"), blank(), blank(), blank(), blank(), blank(),
                                            blank()),
            S_OK);
  ASSERT_EQ(calibrator->AddCustomer(QStringLiteral("Idle")), S_OK);
  // Acme has two calibrations but must be named once, and Idle, having none, appears in the first
  // list alone. In "all", the plain "Cotton 80" comes before the CMYK "Bundle", so the order is by
  // kind and not alphabetical.
  struct Case {
    const char* what;
    std::function<HRESULT(QStringList*, unsigned int*)> call;
    QStringList expected;
  } cases[] = {
      {"customers",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCustomers(l, c); },
       {"Acme", "Idle"}},
      {"with calibrations",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCustomersWithProdProcesses(l, c); },
       {"Acme"}},
      {"with cmyk",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCustomersWithCMYKCalibrations(l, c); },
       {"Acme"}},
      {"plain",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCalibrationsOfCustomer("Acme", l, c); },
       {"Cotton 80"}},
      {"all",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCalibrationsAndCMYKsOfCustomer("Acme", l, c); },
       {"Cotton 80", "Bundle"}},
      {"cmyk",
       [&](QStringList* l, unsigned int* c) { return calibrator->GetAllCMYKCalibrationsOfCustomer("Acme", l, c); },
       {"Bundle"}},
  };
  for (const Case& c : cases) {
    // List and count are reused from case to case, so a getter that appended would fail from the
    // second case on.
    EXPECT_EQ(c.call(&list, &n), S_OK) << c.what;
    EXPECT_EQ(list, c.expected) << c.what;
    EXPECT_EQ(n, static_cast<unsigned int>(c.expected.size())) << c.what;
  }
  QString cyan, cyanCalib, black;
  // Outputs the caller does not want may be null. A colour without a calibration comes back as the
  // stored blank, not as an empty text.
  EXPECT_EQ(calibrator->GetCMYKPropertiesOfCalibration(k.customer, k.name, nullptr, nullptr, &cyan, &cyanCalib, nullptr,
                                                       nullptr, nullptr, nullptr, &black, nullptr),
            S_OK);
  EXPECT_EQ(QStringList({cyan, cyanCalib, black}), QStringList({"Acme", "Cotton 80", " "}));
  EXPECT_EQ(calibrator->GetAllRasterModes(&list, &n), S_OK);
  EXPECT_EQ(n, static_cast<unsigned int>(q("SELECT COUNT(*) FROM raster_mode").toInt()));
  // A mode without a name fails the whole list with error 3; it is neither skipped nor shown as a
  // blank entry.
  q("UPDATE raster_mode SET name = NULL");
  EXPECT_EQ(calibrator->GetAllRasterModes(&list, &n), E_FAIL);
  EXPECT_EQ(newestError(calibrator.Get()), 3);
}

TEST_F(CalibratorTest, CustomersAreAddedOnceCountedRenamedAndDeletedWithTheirCurves) {
  EXPECT_EQ(calibrator->AddCustomer(QStringLiteral("Acme")), S_OK);
  EXPECT_EQ(calibrator->AddCustomer(QStringLiteral("Acme")), E_FAIL);
  // The refused duplicate returns E_FAIL, yet newestError gives 0, where the other failing calls
  // in these tests give a positive number. A caller has to look at the HRESULT.
  EXPECT_EQ(newestError(calibrator.Get()), 0);
  EXPECT_EQ(q("SELECT COUNT(*) FROM customers WHERE customer_name = 'Acme'"), "1");
  unsigned int sims = 9, prods = 9, prjs = 9;
  // An unknown customer is no error: the counts are written as zeros over the 9s.
  EXPECT_EQ(calibrator->GetNrOfRelatedRecordsForCustomer(QStringLiteral("Nobody"), &sims, &prods, &prjs), S_OK);
  EXPECT_EQ(std::vector<unsigned int>({sims, prods, prjs}), std::vector<unsigned int>({0, 0, 0}));

  Calibration mine, theirs;
  // Both customers have a calibration of the same name, so deleting by calibration name instead of
  // by customer would take this one along.
  theirs.customer = QStringLiteral("Other");
  ASSERT_EQ(save(calibrator.Get(), mine), S_OK);
  ASSERT_EQ(save(calibrator.Get(), theirs), S_OK);
  EXPECT_EQ(calibrator->GetNrOfRelatedRecordsForCustomer(QStringLiteral("Acme"), &sims, &prods, &prjs), S_OK);
  EXPECT_EQ(prods, 1u);
  q("INSERT INTO sim_processes (name, customer_id) SELECT 'sim', customer_id FROM customers WHERE "
    "customer_name = 'Acme'");
  EXPECT_EQ(calibrator->GetNrOfRelatedRecordsForCustomer(QStringLiteral("Acme"), &sims, &prods, &prjs), S_OK);
  EXPECT_EQ(sims, 1u);
  int id = 0;
  EXPECT_EQ(calibrator->GetCalibrationId(theirs.customer, theirs.name, &id), S_OK);
  ASSERT_GT(id, 0);
  QString customer = QStringLiteral("x"), name = QStringLiteral("y");
  // Only two calibrations exist, so an id 100 higher belongs to none. The call succeeds and leaves
  // both texts as they were.
  EXPECT_EQ(calibrator->GetCalibrationNamesFromID(id + 100, &customer, &name), S_OK);
  EXPECT_EQ(QStringList({customer, name}), QStringList({"x", "y"}));
  // A customer row without a name reads as one blank. The name is put back afterwards because the
  // raster read further down finds the calibration by it.
  q("UPDATE customers SET customer_name = NULL WHERE customer_name = 'Other'");
  EXPECT_EQ(calibrator->GetCalibrationNamesFromID(id, &customer, &name), S_OK);
  EXPECT_EQ(QStringList({customer, name}), QStringList({" ", "Cotton 80"}));
  q("UPDATE customers SET customer_name = 'Other' WHERE customer_name IS NULL");

  // Forgets the events of the two saves, so the two expected below are one for the rename and one
  // for the delete.
  observer->events.clear();
  EXPECT_EQ(calibrator->RenameCustomer(QStringLiteral("Acme"), QStringLiteral("Acme Ltd")), S_OK);
  EXPECT_EQ(calibrator->DeleteCustomer(QStringLiteral("Acme Ltd")), S_OK);
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>(2, ObserverEvent_PCPChanged));
  EXPECT_EQ(q("SELECT COUNT(*) FROM customers"), "1");
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "1");
  EXPECT_EQ(raster(calibrator.Get(), theirs.customer, theirs.name).curve, theirs.curve);
  // Looks for points whose calibration is gone. Deleting the customer has to remove them too, as
  // nothing would refer to them any more.
  EXPECT_EQ(q("SELECT COUNT(*) FROM curve_values c WHERE NOT EXISTS (SELECT 1 FROM prod_processes p "
              "WHERE p.open_raster_to_density = c.id)"),
            "0");
  long status = 0;
  EXPECT_EQ(calibrator->GetCustomerReadOnlyStatus(QStringLiteral("Acme Ltd"), &status), S_OK);
  // An unknown customer gives -1, whereas an unknown calibration gives 0 from its own read-only
  // getter.
  EXPECT_EQ(status, -1);
}

// The outputs start with values other than the expected ones, so a default that is not written is
// noticed.
TEST_F(CalibratorTest, DefaultsAreTheShippedRasterAndOutputProperties) {
  float angle = 1, size = 1, level = 1;
  _ERasterMode mode{};
  _ERasterCorr corr{};
  unsigned char minDev = 1, maxDev = 0, minDen = 1, maxDen = 0;
  unsigned short* curve = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(calibrator->GetDefaultRasterProperties(&angle, &size, &mode, &corr, &level, &minDev, &maxDev, &minDen,
                                                   &maxDen, &curve, &n),
            S_OK);
  ASSERT_EQ(n, 255u);
  // The last of the 255 points equals its index, as in a curve that changes nothing.
  EXPECT_EQ(curve[254], 254);
  EXPECT_EQ((std::vector<int>{minDev, maxDev, minDen, maxDen}), (std::vector<int>{0, 100, 0, 255}));
  CoTaskMemFree(curve);
  _EScreenType screen{};
  _ETypeOfOutputDevice device{};
  unsigned short mesh = 0;
  float h = 0, v = 0;
  char approved = 1;
  ASSERT_EQ(calibrator->GetDefaultOutputProperties(&screen, &device, &mesh, &h, &v, &approved), S_OK);
  EXPECT_EQ(mesh, 125);
  EXPECT_EQ(h, 1.0f);
}

// Two calibrators on two threads insert at the same time. Both use the names 0 to 199 under their
// own customer, so a key or curve id handed out twice would show as a count below 400.
TEST_F(CalibratorTest, TwoThreadsSavingTwoHundredCalibrationsEachGetTheirOwnKeys) {
  auto run = [this](QString customer) {
    ComPtr<ICalibrator> c = another();
    for (int i = 0; i < 200; ++i) {
      Calibration k;
      k.customer = customer;
      k.name = QString::number(i);
      k.curve = {static_cast<unsigned short>(i)};
      // ASSERT_EQ returns from the lambda alone: a failure ends this thread's loop, and the checks
      // after join() still run.
      ASSERT_EQ(save(c.Get(), k), S_OK);
    }
  };
  std::thread a(run, QStringLiteral("A")), b(run, QStringLiteral("B"));
  a.join();
  b.join();
  std::set<int> keys;
  for (const char* customer : {"A", "B"})
    for (int i = 0; i < 200; ++i) {
      int id = -1;
      ASSERT_EQ(calibrator->GetCalibrationId(customer, QString::number(i), &id), S_OK);
      keys.insert(id);
      QString c, n;
      ASSERT_EQ(calibrator->GetCalibrationNamesFromID(id, &c, &n), S_OK);
      // Takes the key back to its names, so a key that belongs to the other thread's row is
      // noticed even if the totals are right.
      EXPECT_EQ(c + n, customer + QString::number(i));
    }
  EXPECT_EQ(keys.size(), 400u);
  EXPECT_EQ(q("SELECT COUNT(DISTINCT open_raster_to_density) FROM prod_processes"), "400");
}

// Each thread writes, lists and reads through its own calibrator, so reads of one meet open
// transactions of another. A busy database must be waited for, not reported as a failure.
TEST_F(CalibratorTest, FourThreadsMixingReadsAndWritesNeverFindTheDatabaseLocked) {
  // Shared by the four threads and therefore atomic; it counts failures instead of stopping, so
  // the load stays up to the end.
  std::atomic<int> failures{0};
  auto run = [&](int t) {
    ComPtr<ICalibrator> c = another();
    for (int i = 0; i < 40; ++i) {
      Calibration k;
      k.customer = QStringLiteral("T%1").arg(t);
      // Five names per thread, each saved eight times in 40 rounds: inserts first, then updates.
      // Four threads with five names leave the 20 rows expected at the end.
      k.name = QString::number(i % 5);
      if (FAILED(save(c.Get(), k))) ++failures;
      QStringList list;
      unsigned int n = 0;
      if (FAILED(c->GetAllCalibrationsOfCustomer(k.customer, &list, &n))) ++failures;
      // Reads what this thread has just saved, so the row must be found whatever the other threads
      // are doing.
      if (raster(c.Get(), k.customer, k.name).hr != S_OK) ++failures;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(run, t);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "20");
}

}  // namespace
