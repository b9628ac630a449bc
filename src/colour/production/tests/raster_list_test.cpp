// The raster list database on both engines: the device filter, the raster check, writes that
// match doubles exactly, foreign machines, the sort and the XML file.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <optional>

#include "framework/interfaces/nelcourt.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "services/database/record_set.h"
#include "testsupport/error_record.h"
#include "testsupport/qstring_print.h"
#include "testsupport/system_database.h"
#include "testsupport/temp_env.h"

namespace {

using veyra::test::newestError;

// Each test gets a new database holding just the four rasters added in SetUp, and the expected
// counts in the tests are derived from those. A test that changes the fixture's rasters changes
// the basis of the others.
class RasterListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    // GTEST_SKIP returns from SetUp, so without a database no later line touches the empty
    // pointers.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("rasters"))), S_OK);
    // Empties the list so that the counts depend only on the rasters added below.
    q(QStringLiteral("DELETE FROM raster_list"));
    list = createInstance<INelcourt>(CLSID_Nelcourt);
    ASSERT_TRUE(list);
    // The groups must exist before their rasters are added, because the database refuses a raster
    // whose group it does not hold.
    ASSERT_EQ(list->AddForeignMachine(QStringLiteral("ROV51xx")), S_OK);  // a finite model
    // The apostrophe, ampersand and angle brackets in this name test SQL quoting and XML escaping
    // in one go.
    ASSERT_EQ(list->AddForeignMachine(QStringLiteral("O'Hara & <Co>")), S_OK);
    add(QStringLiteral("finKAP"), QStringLiteral("155"), 30, 21.45, 28.5, 28.5);
    // The resolution has nine decimals, more than the six the exported file carries; the import
    // test depends on that difference. Mode 7 is used by this raster alone, which lets a query
    // find it after its other values have changed.
    add(QStringLiteral("finKAP"), QStringLiteral("60.5"), 15, 13.758, 13.333333333, 28.46, 7);
    add(QStringLiteral("ROV51xx"), QStringLiteral("155"), 45, 20, 40, 40, 2);
    add(QStringLiteral("O'Hara & <Co>"), QStringLiteral("80"), 37.5, 18.456, 60, 60, 1, 3);
  }
  QString q(const QString& sql) { return db.query(sql); }
  static bool onServer() { return veyra::test::SystemDatabase::onServer(); }
  // The argument order differs from AddRasterDetails, which takes the form factor before the mode
  // and the mesh last. A failed ASSERT_EQ in here ends only this helper, and the calling test goes
  // on.
  void add(const QString& group, const QString& mesh, double angle, double lines, double resX, double resY,
           int mode = 2, int correction = 0, double formFactor = 100) {
    ASSERT_EQ(list->AddRasterDetails(group, QString(), angle, lines, resX, resY, formFactor, mode, correction, mesh),
              S_OK)
        << newestError(list.Get());
  }
  unsigned screens(const char* device) {
    // Starts at 99 so that a call which leaves the count unset is not mistaken for a correct 0.
    unsigned n = 99;
    EXPECT_EQ(list->GetNrOfScreens(QString::fromLatin1(device), &n), S_OK);
    return n;
  }
  // Without a screen, the rasters of all the device's screens are counted.
  unsigned rasters(const char* device, const QString& screen = QString()) {
    unsigned n = 99;
    EXPECT_EQ(list->GetNrOfRasters(QString::fromLatin1(device), screen, &n), S_OK);
    return n;
  }
  char check(const QString& device, const QString& screen, double angle, double lines, double resX, double resY,
             int mode, int correction, double formFactor = 100) {
    // 9 is neither of the two answers, so an output that was not written shows up as a failure.
    char valid = 9;
    EXPECT_EQ(list->CheckRaster(device, screen, angle, lines, resX, resY, formFactor, mode, correction, &valid), S_OK);
    return valid;
  }

  // Members are destroyed in reverse order, so both interface pointers are released before the
  // database they use.
  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<INelcourt> list;
};

TEST_F(RasterListTest, DevicesSelectTheirRastersAndKindsTheirGroups) {
  // Generic sees all four rasters but only three screens, because mesh 155 occurs under both
  // finKAP and ROV51xx. Endless and Finite count 3 and 2 of the same four, so at least one raster
  // belongs to both kinds. The lower-case finkap finds nothing: names match by exact case.
  struct Case {
    const char* device;
    unsigned screens, rasters;
  } cases[] = {{"finKAP", 2, 2}, {"ROV51xx", 1, 1}, {"Generic", 3, 4}, {"Endless", 3, 3},
               {"Finite", 2, 2}, {"finkap", 0, 0},  {"Nowhere", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(screens(c.device), c.screens) << c.device;
    EXPECT_EQ(rasters(c.device), c.rasters) << c.device;
  }
  EXPECT_EQ(rasters("Generic", QStringLiteral("155")), 2u);
  // Screens in order of first appearance under the sort (mesh ascending).
  QString screen;
  ASSERT_EQ(list->GetScreenDetails(QStringLiteral("Generic"), 0, &screen), S_OK);
  EXPECT_EQ(screen, QStringLiteral("60.5"));
  // Index 3 is one past the last of the three screens; the call still succeeds and signals the end
  // with a null string.
  ASSERT_EQ(list->GetScreenDetails(QStringLiteral("Generic"), 3, &screen), S_OK);
  EXPECT_TRUE(screen.isNull());
  double a = -1, l = -1, x = -1, y = -1, f = -1;
  int mode = -1, corr = -1;
  QString mesh, device;
  ASSERT_EQ(list->GetRasterDetails(QStringLiteral("Generic"), QStringLiteral("80"), 0, &a, &l, &x, &y, &f, &mode, &corr,
                                   &mesh, &device),
            S_OK);
  EXPECT_EQ(device, QStringLiteral("O'Hara & <Co>"));
  EXPECT_EQ(mesh, QStringLiteral("80"));
  EXPECT_EQ(corr, 3);
  // There is only one raster with mesh 80, so index 1 is past the end. The call succeeds and
  // empties the mesh, which is what a caller has to test, as the numbers keep their former values.
  ASSERT_EQ(list->GetRasterDetails(QStringLiteral("Generic"), QStringLiteral("80"), 1, &a, &l, &x, &y, &f, &mode, &corr,
                                   &mesh, &device),
            S_OK);
  EXPECT_EQ(mesh, QString());
  EXPECT_EQ(corr, 3);  // left as it was
}

TEST_F(RasterListTest, TheCheckTakesTolerancesOnlyWhereTheyAreGiven) {
  const QString finKAP = QStringLiteral("finKAP"), mesh = QStringLiteral("155");
  EXPECT_EQ(check(finKAP, mesh, 30, 21.45, 28.5, 28.5, 2, 0), 1);
  // The resolution may be off by less than 0.05: 28.549 against 28.5 passes, and 28.55 does not.
  // The angle has no such margin, as a difference of 0.000001 is refused.
  EXPECT_EQ(check(finKAP, mesh, 30, 21.45, 28.549, 28.5, 2, 0), 1);
  EXPECT_EQ(check(finKAP, mesh, 30, 21.45, 28.55, 28.5, 2, 0), 0);
  EXPECT_EQ(check(finKAP, mesh, 30.000001, 21.45, 28.5, 28.5, 2, 0), 0);
  // The stored correction is 0, yet 5 is accepted and 4 is not.
  EXPECT_EQ(check(finKAP, mesh, 30, 21.45, 28.5, 28.5, 2, 4), 0);
  EXPECT_EQ(check(finKAP, mesh, 30, 21.45, 28.5, 28.5, 2, 5), 1);
  // An empty screen is no wildcard here, unlike in GetNrOfRasters: the same values that pass with
  // mesh 155 are refused.
  EXPECT_EQ(check(finKAP, QString(), 30, 21.45, 28.5, 28.5, 2, 5), 0);
  EXPECT_EQ(check(QStringLiteral("Nowhere"), QString(), 0, 0, 0, 0, 0, 0), 1);  // 2-level: always
}

// Doubles as read match exactly on both engines; equal duplicates go together; a mesh is a
// C-locale number.
TEST_F(RasterListTest, WritesMatchTheValuesAsRead) {
  double a, l, x, y, f;
  int mode, corr;
  QString mesh, device;
  ASSERT_EQ(list->GetRasterDetails(QStringLiteral("finKAP"), QStringLiteral("60.5"), 0, &a, &l, &x, &y, &f, &mode,
                                   &corr, &mesh, &device),
            S_OK);
  // All nine decimals must come back, because the modification below finds its row by comparing
  // these very values.
  EXPECT_EQ(x, 13.333333333);
  // The old values come first and the new ones after them. Only the form factor (100 to 90), the
  // correction (0 to 1) and the mesh (60.5 to 61) change.
  ASSERT_EQ(list->ModifyRasterDetails(device, QString(), a, l, x, y, f, mode, corr, mesh, a, l, x, y, 90, mode, 1,
                                      QStringLiteral("61")),
            S_OK);
  // The two engines print the same numbers differently as text, so each has its own expected
  // string.
  EXPECT_EQ(q(QStringLiteral("SELECT list_mesh, list_form_factor, raster_corr FROM raster_list WHERE "
                             "list_mode_name = 7")),
            onServer() ? QStringLiteral("61|90|1") : QStringLiteral("61.0|90.0|1"));
  // Old values that match no row change nothing.
  EXPECT_EQ(list->ModifyRasterDetails(device, QString(), a, l, x, y, f, mode, corr, mesh, 1, 1, 1, 1, 1, 2, 0,
                                      QStringLiteral("1")),
            S_OK);
  // Repeats the fixture's ROV51xx raster exactly; equal rows are allowed, and the single delete
  // below removes both.
  add(QStringLiteral("ROV51xx"), QStringLiteral("155"), 45, 20, 40, 40, 2);
  EXPECT_EQ(rasters("ROV51xx"), 2u);
  ASSERT_EQ(
      list->DeleteRasterDetails(QStringLiteral("ROV51xx"), QString(), 45, 20, 40, 40, 100, 2, 0, QStringLiteral("155")),
      S_OK);
  EXPECT_EQ(rasters("ROV51xx"), 0u);
  // These are refused with E_INVALIDARG as arguments, whereas what the database itself refuses
  // comes back as E_FAIL. A decimal comma is not a number here.
  for (const char* bad : {"12a", "", "1,5"}) {
    EXPECT_EQ(
        list->AddRasterDetails(QStringLiteral("finKAP"), QString(), 1, 1, 1, 1, 100, 2, 0, QString::fromLatin1(bad)),
        E_INVALIDARG)
        << bad;
  }
  // The database refuses a group it does not hold and a name longer than its column.
  EXPECT_EQ(list->AddRasterDetails(QStringLiteral("Unknown"), QString(), 1, 1, 1, 1, 100, 2, 0, QStringLiteral("1")),
            E_FAIL);
  EXPECT_EQ(list->AddForeignMachine(QString(51, u'm')), E_FAIL);
  EXPECT_EQ(newestError(list.Get()), 3);
}

TEST_F(RasterListTest, ForeignMachinesAndTheSort) {
  QStringList names;
  unsigned n = 0;
  ASSERT_EQ(list->GetForeignMachines(&names, &n), S_OK);
  // The shipped KAP713x group is no own device either.
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("KAP713x"), QStringLiteral("O'Hara & <Co>"), QStringLiteral("ROV51xx")}));
  char exists = 0;
  ASSERT_EQ(list->ExistMachine(QStringLiteral("finKAP"), &exists), S_OK);
  EXPECT_EQ(exists, 1);
  // An own device can be deleted too; its rasters go with it.
  ASSERT_EQ(list->DeleteForeignMachine(QStringLiteral("finKAP")), S_OK);
  // Checked through the interface and then in the table, since rows left behind without their
  // group could be missed by the interface alone.
  EXPECT_EQ(rasters("finKAP"), 0u);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'finKAP'")),
            QStringLiteral("0"));
  // ROV51xx now has mesh 155 and 100 at angle 45 and mesh 90 at angle 60, so sorting by angle has
  // both a clear first and a tie to settle.
  add(QStringLiteral("ROV51xx"), QStringLiteral("100"), 45, 20, 40, 40, 2);
  add(QStringLiteral("ROV51xx"), QStringLiteral("90"), 60, 20, 40, 40, 2);
  ASSERT_EQ(list->SortList(NelcourtSort_Angle, 0), S_OK);
  QString screen;
  QStringList order;
  for (unsigned i = 0; i < 3; ++i) {
    ASSERT_EQ(list->GetScreenDetails(QStringLiteral("ROV51xx"), i, &screen), S_OK);
    order << screen;
  }
  EXPECT_EQ(order, (QStringList{"90", "155", "100"}));  // angle descending, ties mesh descending
  // A sort that is refused must leave the previous one in force, so mesh 90 is still first
  // afterwards.
  EXPECT_EQ(list->SortList(static_cast<_ENelcourtSort>(9), 1), E_INVALIDARG);
  ASSERT_EQ(list->GetScreenDetails(QStringLiteral("ROV51xx"), 0, &screen), S_OK);
  EXPECT_EQ(screen, QStringLiteral("90"));
}

// Standard output and standard error are joined, so comparing with an empty string also proves
// that the program printed no warnings.
QString run(const QString& program, const QStringList& args, int* rc = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (rc) *rc = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST_F(RasterListTest, TheFileCarriesTheListAndTheImportAddsWhatIsMissing) {
  // Differs from the fixture's ROV51xx raster in the angle, and has a form factor other than 100
  // to show what the file does not carry.
  add(QStringLiteral("ROV51xx"), QStringLiteral("155"), 50, 20, 40, 40, 2, 0, 70);
  const QString dir = veyra::test::freshDir(QStringLiteral("rasters"));
  const QString file = dir + QStringLiteral("/list.xml");
  ASSERT_EQ(list->ExportRasterList(file), S_OK) << newestError(list.Get());
  int rc = 1;
  EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &rc), QString());
  EXPECT_EQ(rc, 0);
  // A separate XML parser reads the file back, so an escaping mistake shared by the export and the
  // import would still be noticed. The meshes are in numeric order; sorted as text, 155 would come
  // before 60.5.
  EXPECT_EQ(run(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xml.etree.ElementTree as E
for d in E.parse(sys.argv[1]).getroot().findall('Device'):
    print(d.get('Name'), d.findtext('rasterlist_mesh'), d.findtext('rasterlist_angle'), d.findtext('rasterlist_resX'), d.findtext('rasterlist_correction'))
)"),
                                            file}),
            QStringLiteral("finKAP 60.5 15.000000 13.333333 0\nO'Hara & <Co> 80 37.500000 60.000000 3\n"
                           "ROV51xx 155 45.000000 40.000000 0\nROV51xx 155 50.000000 40.000000 0\n"
                           "finKAP 155 30.000000 28.500000 0\n"));
  // Only the raster of form factor 70 comes back, at 100; the resolution 13.333333 is another.
  const QString before = q(QStringLiteral("SELECT COUNT(*) FROM raster_list"));
  ASSERT_EQ(list->ImportRasterList(file), S_OK);
  // The list goes from five rows to seven: the other three rasters in the file match stored ones
  // and are not added again.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM raster_list")).toInt(), before.toInt() + 2);
  // Damage and versions.
  struct Case {
    // In turn: a file that breaks off inside an element, one without a version and one with
    // version 3605 instead of 3600. Each refuses the whole file with an error number of its own.
    QByteArray text;
    int error;
  } cases[] = {{"<RASTER><rasterlist_version>3600", 4164},
               {"<RASTER><Device Name='finKAP'/></RASTER>", 4136},
               {"<RASTER><rasterlist_version>3605</rasterlist_version></RASTER>", 4133}};
  for (const Case& c : cases) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
    f.close();
    EXPECT_EQ(list->ImportRasterList(file), E_FAIL);
    EXPECT_EQ(newestError(list.Get()), c.error) << c.text.toStdString();
  }
  // A device without a name is "Error", which no group is: refused alone, the rest imported;
  // the import answers S_FALSE and its report names the file and the device's line.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "<RASTER>\n<rasterlist_version>3600</rasterlist_version>\n<Device><rasterlist_mesh>1</rasterlist_mesh>"
      "</Device>\n<Device Name='ROV51xx'><rasterlist_mesh>200</rasterlist_mesh><rasterlist_mode>2"
      "</rasterlist_mode></Device></RASTER>");
  f.close();
  ASSERT_EQ(list->ImportRasterList(file), S_FALSE);
  // The device gave no resolution, and the row is stored with 0 for it.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM raster_list WHERE list_mesh = 200 AND list_v_res = 0")),
            QStringLiteral("1"));
  const QString report = veyra::test::errorText(list.Get());
  EXPECT_TRUE(report.contains(file + QStringLiteral(", line 3:"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("machine group \"Error\" does not exist"))) << report.toStdString();
  // A later device's line counts the lines of the devices before it and the blank ones between.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "<RASTER>\n<rasterlist_version>3600</rasterlist_version>\n<Device Name='ROV51xx'><rasterlist_mesh>200"
      "</rasterlist_mesh><rasterlist_mode>2</rasterlist_mode></Device>\n\n<Device><rasterlist_mesh>1"
      "</rasterlist_mesh></Device></RASTER>");
  f.close();
  ASSERT_EQ(list->ImportRasterList(file), S_FALSE);
  EXPECT_TRUE(veyra::test::errorText(list.Get()).contains(file + QStringLiteral(", line 5:")))
      << veyra::test::errorText(list.Get()).toStdString();
}

// A raster the engine refuses although its group and mode exist (here a rule of the test's)
// is rolled back alone and reported, in a write of its own and inside another one.
TEST_F(RasterListTest, ARasterTheEngineRefusesLeavesTheOthersImported) {
  // The same rule in each engine's own form, a check constraint or a trigger. The import cannot
  // foresee it, so the refusal arises only when the row is inserted.
  q(onServer() ? QStringLiteral("ALTER TABLE raster_list ADD CONSTRAINT refuse_999 CHECK (list_mesh <> 999)")
               : QStringLiteral("CREATE TRIGGER refuse_999 BEFORE INSERT ON raster_list WHEN NEW.list_mesh = 999 "
                                "BEGIN SELECT RAISE(ABORT, 'mesh 999 refused'); END"));
  const QString file = veyra::test::freshDir(QStringLiteral("refused")) + QStringLiteral("/list.xml");
  // The first round lets the import run in its own transaction, the second inside one that is
  // already open; both must end with the same rows.
  for (const bool joined : {false, true}) {
    q(QStringLiteral("DELETE FROM raster_list"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<RASTER><rasterlist_version>3600</rasterlist_version>");
    // Mesh 999 stands between good ones to show that the import goes on after a refusal, and the
    // second 201 must be recognised as already present.
    for (const char* mesh : {"201", "999", "202", "201"})
      f.write(QByteArray("<Device Name='ROV51xx'><rasterlist_mesh>") + mesh +
              "</rasterlist_mesh><rasterlist_mode>2</rasterlist_mode></Device>");
    // The raster with the unknown mode comes last so that its report is the newest one, which is
    // what the test reads.
    f.write(
        "<Device Name='ROV51xx'><rasterlist_mesh>203</rasterlist_mesh><rasterlist_mode>77</rasterlist_mode>"
        "</Device></RASTER>");
    f.close();
    {
      veyra::sysdb::stores::RecordSet rs;
      // Declared after the record set and so destroyed before it. In the first round it stays
      // empty and no outer transaction exists.
      std::optional<veyra::sysdb::stores::WriteTransaction> outer;
      if (joined) outer.emplace(rs);
      ASSERT_EQ(list->ImportRasterList(file), S_FALSE) << newestError(list.Get());
      // The unknown mode is the newest report.
      EXPECT_TRUE(veyra::test::errorText(list.Get()).contains(QStringLiteral("raster mode 77 does not exist")))
          << veyra::test::errorText(list.Get()).toStdString();
      // The outer transaction has to commit before the queries below, since the imported rows are
      // part of it.
      if (joined) outer->commit();
    }
    // Only 201, once, and 202 remain; 999 and 203 were refused. The cast makes both engines print
    // whole numbers, so one expected text serves for both.
    EXPECT_EQ(q(QStringLiteral("SELECT CAST(list_mesh AS INTEGER) FROM raster_list ORDER BY list_mesh")),
              QStringLiteral("201\n202"))
        << "joined " << joined;
    EXPECT_EQ(rasters("ROV51xx"), 2u);
  }
}

}  // namespace
