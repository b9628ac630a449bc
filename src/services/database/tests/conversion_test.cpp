// The conversion of real SQLite files, checked with the sqlite3 tool.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "db_fixture.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/module_mgr.h"
#include "platform/com_object.h"
#include "services/database/compaction_step_p.h"
#include "services/database/conversion_steps_p.h"
#include "services/database/db_conversion_p.h"
#include "services/database/shipped_tables_p.h"
#include "services/service_registry/service_registry.h"

namespace conversion_test {

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;

namespace {

// It must not be 0, which errorOf() returns for a conversion that succeeds.
constexpr int kRequestFailure = 4;  // any number of the caller's own

class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = veyra::test::freshDir(QStringLiteral("conversion"));
    file = dir + QStringLiteral("/Tallowmere.mdb");
    // The conversion looks for its data files in the same folder as the database, so a test offers
    // it a file, such as defaultCMYK.xml, by creating it in dir.
    env = envFor(sqliteConnectionString(file), dir);
    // The fixture and env share the two fakes: a test can change their answers after SetUp() and
    // read the calls they recorded after a conversion.
    env.messages = messages;
    env.outputDevices = devices;
  }
  // Reads go through the sqlite3 tool on a connection of its own, so they see what is committed to
  // the file and do not depend on the code under test.
  QString q(const char* sql) { return sqlite3(file, QString::fromLatin1(sql)); }
  // The whole file is compared, so a write shows even if it leaves all rows with the same values.
  QByteArray bytes() {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // Returns the failure's number, or 0 if the conversion succeeds. Exceptions of other types pass
  // through and fail the test.
  int errorOf(const ConversionEnv& e) {
    try {
      convertDatabase(e);
    } catch (const CVeyraException& ex) {
      return ex.errNumber();
    }
    return 0;
  }

  QString dir, file;
  ConversionEnv env;
  std::shared_ptr<FakeMessages> messages = std::make_shared<FakeMessages>();
  std::shared_ptr<FakeOutputDevices> devices = std::make_shared<FakeOutputDevices>();
};

TEST_F(ConversionTest, EmptyFileReachesTheProgramVersionWithTheDefaultRasterListsUnasked) {
  convertDatabase(env);
  EXPECT_EQ(messages->calls, QStringList());  // a first start has nothing to convert
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35041"));
  // One row for each step, so an empty file goes through all the steps instead of getting the
  // final tables at once.
  EXPECT_EQ(q("SELECT COUNT(*) FROM versions"), QStringLiteral("42"));
  EXPECT_EQ(q("SELECT list_maschinen_group_name || '=' || COUNT(*) FROM raster_list "
              "GROUP BY list_maschinen_group_name ORDER BY 1"),
            QStringLiteral("KAP713x=23\nORIVANE=25\nfinKAP=24\nmidKAP=18\nvelKAP=3"));
  // Joining NULL with || makes the whole text NULL, so IFNULL turns a missing flag into a visible
  // 'n'.
  EXPECT_EQ(q("SELECT maschinen_group_id || ' ' || maschinen_group_name || ' ' || IFNULL(is_vorndev, 'n') "
              "FROM maschinen_group ORDER BY maschinen_group_id"),
            QStringLiteral("7 KAP713x 0\n8 midKAP 1\n9 ORIVANE 1\n10 ORVO 1\n11 finKAP 1\n12 velKAP 1"));
  EXPECT_EQ(q("SELECT id || ' ' || name FROM raster_mode WHERE id IN (1, 2, 6, 7, 8, 9, 10) ORDER BY id"),
            QStringLiteral("1 CrossLine\n2 Magenta/ChessBoard\n6 Cross-Symetric\n7 User Defined\n8 Round-Chess\n"
                           "9 Hexagon(Round)\n10 Circle(Equal)"));
  EXPECT_EQ(q("SELECT COUNT(*), MIN(power), MAX(power) FROM flexo_curve_values"), QStringLiteral("256|0|750"));
  EXPECT_EQ(q("SELECT group_concat(power) FROM flexo_substrat_samples"),
            QStringLiteral("10,20,30,40,50,60,70,80,90,100"));
  EXPECT_EQ(q("SELECT material_name || ' ' || material_default_thickness || ' ' || circum_fact FROM material_list"),
            QStringLiteral("Default material 0.0 1.0"));
  // 23 + 25 + 24 + 18 + 3 = 93, so this covers each row of the five lists counted above.
  EXPECT_EQ(q("SELECT COUNT(*) FROM raster_list WHERE list_form_factor = 100 AND raster_corr = 0"),
            QStringLiteral("93"));
  EXPECT_EQ(q("PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(q("PRAGMA foreign_key_check"), QString());
  EXPECT_FALSE(QFile::exists(compactionCopyPath(file)));
  // Columns that came and went.
  const QString pp = q("SELECT group_concat(name) FROM pragma_table_info('prod_processes')");
  // contains() looks for a substring of the joined column names, so a longer name that includes
  // one of these would match too.
  for (const char* gone : {"output_flexo_details_use_parameter", "output_device_details_use_parameter"})
    EXPECT_FALSE(pp.contains(QLatin1String(gone))) << gone;
  for (const char* there : {"output_device_details_flags", "preprocessing_mode", "customer_id", "cmyk_profile_blob",
                            "output_depth", "output_printmedium"})
    EXPECT_TRUE(pp.contains(QLatin1String(there))) << there;
}

TEST_F(ConversionTest, FinalCompactionShowsTheWaitCursorAndRestoresItWhenItFails) {
  // The replacement below calls the former function through this copy; calling
  // env.connectionString there would call itself without end.
  const auto plain = env.connectionString;
  int requestsUnderWaitCursor = 0;
  env.connectionString = [&] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // The counter rises only while the wait cursor shows, because && stops at the first false
    // operand. The first such request throws and later ones pass, so the second conversion below
    // can finish with the same function in place.
    if (cursor && cursor->shape() == Qt::WaitCursor && ++requestsUnderWaitCursor == 1) VEYRA_THROW(kRequestFailure);
    return plain();
  };
  EXPECT_EQ(errorOf(env), kRequestFailure);
  // No override cursor may be left on the application's stack, even though the exception left the
  // compaction halfway.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The steps up to 35034 are recorded before the failure, and the next call carries on from
  // there.
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35034")) << "only the last compaction waits";
  EXPECT_EQ(errorOf(env), 0);
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35041"));
  EXPECT_EQ(q("PRAGMA integrity_check"), QStringLiteral("ok"));
}

TEST_F(ConversionTest, CascadingDeletesFollowEveryForeignKey) {
  convertDatabase(env);
  // SQLite enforces foreign keys per connection and the tool may start with them off, so the
  // script switches them on before anything else. Its rows form chains: colour set 3 has colour 4,
  // which a sequence uses, and material 1 has curve 77, which has samples and graph values.
  // Deleting only the first parent has to clear the whole chain.
  const QString script = QStringLiteral(
      "PRAGMA foreign_keys = ON;"
      "INSERT INTO customers (customer_id, customer_name) VALUES (5, 'c');"
      "INSERT INTO prod_processes (name, customer_id) VALUES ('p', 5);"
      "INSERT INTO sim_processes (name, customer_id) VALUES ('s', 5);"
      "INSERT INTO colorsets (colorset_id, colorset_name) VALUES (3, 'set');"
      "INSERT INTO colors (color_id, color_set) VALUES (4, 3);"
      "INSERT INTO colorsequences VALUES (3, 4, 0);"
      "INSERT INTO material_speed_list (material_id, material_curve_id) VALUES (1, 77);"
      "INSERT INTO material_sample_distribution VALUES (77, 0, 1);"
      "INSERT INTO material_graph_values VALUES (77, '0,');"
      "UPDATE maschinen_group SET maschinen_group_name = 'KAP' WHERE maschinen_group_name = 'KAP713x';"
      "SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'KAP';"
      "DELETE FROM customers; DELETE FROM colorsets; DELETE FROM material_list; DELETE FROM flexo_substrat_list;"
      "DELETE FROM maschinen_group WHERE maschinen_group_name = 'midKAP';"
      "SELECT (SELECT COUNT(*) FROM prod_processes) + (SELECT COUNT(*) FROM sim_processes) +"
      " (SELECT COUNT(*) FROM colors) + (SELECT COUNT(*) FROM colorsequences) +"
      " (SELECT COUNT(*) FROM material_speed_list) + (SELECT COUNT(*) FROM material_sample_distribution) +"
      " (SELECT COUNT(*) FROM material_graph_values) + (SELECT COUNT(*) FROM flexo_curve_values) +"
      " (SELECT COUNT(*) FROM flexo_substrat_samples) +"
      " (SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'midKAP');");
  // The 23 rows are those of KAP713x, which followed the renaming of their group to KAP. The
  // second number adds up counts, none of which can be negative, so 0 means that each of them is
  // 0.
  EXPECT_EQ(sqlite3(file, script), QStringLiteral("23\n0"));
  // An unknown raster mode is refused.
  DbSession db = sessionOn(sqliteConnectionString(file));
  // The group ORIVANE still exists at this point, so its key is not what refuses the row.
  EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO raster_list (list_mode_name, list_maschinen_group_name) "
                                      "VALUES (?, ?)"),
                       {99, QStringLiteral("ORIVANE")}),
               CVeyraException);
}

// A cascade or a look-up by a foreign key finds its rows through an index leading with the
// key's column, in a new database and in one of the previous version, whose tables and
// columns stay as they were.
TEST_F(ConversionTest, EveryForeignKeyLeadsAnIndexAndTheTablesStayAsTheyWere) {
  // Lists, as table.column, each foreign key whose first column (seq 0) is not the first column
  // (seqno 0) of any index. A column that alone is an INTEGER primary key is left out: it is
  // SQLite's row id, which is searched directly without an index.
  const char* unindexed =
      "SELECT m.name || '.' || f.\"from\" FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
      "WHERE m.type = 'table' AND f.seq = 0 AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.name) l, "
      "pragma_index_info(l.name) i WHERE i.seqno = 0 AND i.name = f.\"from\") AND NOT EXISTS (SELECT 1 FROM "
      "pragma_table_info(m.name) t WHERE t.pk = 1 AND t.name = f.\"from\" AND t.type = 'INTEGER' AND "
      "(SELECT COUNT(*) FROM pragma_table_info(m.name) WHERE pk > 0) = 1) ORDER BY 1";
  // Joins table, name and type of every column into one text, so that a single comparison shows a
  // column added, dropped or given another type.
  const char* columns =
      "SELECT group_concat(m.name || '.' || c.name || ' ' || c.type, ',') FROM sqlite_master m, "
      "pragma_table_info(m.name) c WHERE m.type = 'table'";
  convertDatabase(env);
  EXPECT_EQ(q(unindexed), QString());
  const QString tables = q(columns);

  // Takes the database back to 35040: the row of the last step goes, and so do the indexes with
  // its prefix. The inner query runs first and writes the script for the outer call, "DROP INDEX
  // a; DROP INDEX b" for two indexes a and b.
  sqlite3(file, QStringLiteral("DELETE FROM versions WHERE version_id = 35041; ") +
                    q("SELECT group_concat('DROP INDEX ' || name, '; ') FROM sqlite_master WHERE type = 'index' "
                      "AND name LIKE 'IX_%'"));
  // Without this check the second half could pass on a database that had nothing left to index.
  ASSERT_NE(q(unindexed), QString());
  ASSERT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35040"));
  convertDatabase(env);
  EXPECT_EQ(q(unindexed), QString());
  EXPECT_EQ(q(columns), tables);
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35041"));
  // The name is IX_, the table and the column, here colors and color_set. The count also shows
  // that the key got its index under this name.
  EXPECT_EQ(q("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_colors_color_set'"),
            QStringLiteral("1"));
  EXPECT_EQ(q("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = "
              "'IX_colorsequences_colorsequence_color'"),
            QStringLiteral("1"));
}

TEST_F(ConversionTest, CurrentDatabaseAsksNothingAndOnlySynchronisesDefaultData) {
  convertDatabase(env);
  // Forgets what the first conversion recorded, so that the check below speaks of the second one
  // alone.
  messages->calls.clear();
  devices->names = {QStringLiteral("Generic"), QStringLiteral("Endless"), QStringLiteral("Finite"),
                    QStringLiteral("KAP713x"), QStringLiteral("ORIVANE"), QStringLiteral("NEWDEV")};
  const QString before = q("SELECT COUNT(*) FROM versions");
  convertDatabase(env);
  EXPECT_TRUE(messages->calls.isEmpty());
  EXPECT_EQ(q("SELECT COUNT(*) FROM versions"), before);
  // The count covers both conversions so far: the devices are asked for again even when no step is
  // left to run.
  EXPECT_EQ(devices->selectedRequests, 2);
  // NEWDEV gets a group of its own, and KAP713x, which the steps leave at 0, now has 1. Generic is
  // among the names offered but gets no group.
  EXPECT_EQ(q("SELECT maschinen_group_name || is_vorndev FROM maschinen_group WHERE maschinen_group_name IN "
              "('KAP713x', 'ORIVANE', 'NEWDEV', 'Generic') ORDER BY 1"),
            QStringLiteral("KAP713x1\nNEWDEV1\nORIVANE1"));
  // The second conversion has already written the new devices. With the same names a third must
  // write nothing at all, so the file stays the same byte for byte.
  const QByteArray synced = bytes();
  convertDatabase(env);
  EXPECT_EQ(bytes(), synced);
}

TEST_F(ConversionTest, DefaultCalibrationsAreImportedOnlyWhenMissing) {
  auto calibrator = std::make_shared<FakeCalibrator>();
  calibrator->customers = {QStringLiteral("defaultCMYK"), QStringLiteral("other")};
  calibrator->calibrations = {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y")};
  // M is there already and must not be imported again; C and Y are missing.
  calibrator->existing = {QStringLiteral("defaultCMYK/M")};
  env.calibrator = calibrator;
  convertDatabase(env);  // no defaultCMYK.xml yet
  EXPECT_TRUE(calibrator->imported.isEmpty());
  EXPECT_EQ(calibrator->materials, QList<int>{1});
  QFile xml(dir + QStringLiteral("/defaultCMYK.xml"));
  // Creating the file is enough; nothing is written into it.
  ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
  xml.close();
  // The database is at the program's version by now, so this import does not depend on a step
  // being due.
  convertDatabase(env);
  // Only the missing calibrations of defaultCMYK appear: M is skipped, and so is the customer
  // "other".
  EXPECT_EQ(calibrator->imported, (QStringList{QStringLiteral("defaultCMYK/C>C"), QStringLiteral("defaultCMYK/Y>Y")}));
}

// The book does not ship (a supplier's licensed data): without its file the conversion goes
// on; a file that is there is imported; one that cannot be read ends the conversion.
TEST_F(ConversionTest, ShippedColourBookWithoutItsFileIsLeftOut) {
  auto books = std::make_shared<FakeColourBooks>();
  env.colourBooks = books;
  EXPECT_EQ(errorOf(env), 0);
  EXPECT_TRUE(books->calls.isEmpty());
  EXPECT_FALSE(messages->calls.contains(QStringLiteral("info 58")));
  // The step that deals with the book is 35026, so a higher version shows that the conversion went
  // past it instead of stopping there.
  EXPECT_GT(q("SELECT MAX(version_id) FROM versions").toInt(), 35026);
}

TEST_F(ConversionTest, ShippedColourBookIsImported) {
  auto books = std::make_shared<FakeColourBooks>();
  env.colourBooks = books;
  QFile xml(dir + QStringLiteral("/Pantone FH TC.xml"));
  ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
  xml.close();
  EXPECT_EQ(errorOf(env), 0);
  ASSERT_EQ(sqlite3(file, QStringLiteral("INSERT INTO colorsets (colorset_name) VALUES ('PANTONE FH TC')")), QString());
  // The order counts: an earlier book of this name is deleted before the file is imported, so the
  // two do not mix.
  EXPECT_EQ(books->calls,
            (QStringList{QStringLiteral("delete PANTONE FH TC"),
                         QStringLiteral("import %1/Pantone FH TC.xml PANTONE FH TC PANTONE FH TC").arg(dir)}));
  EXPECT_TRUE(messages->calls.contains(QStringLiteral("info 58")));
}

TEST_F(ConversionTest, ShippedColourBookThatCannotBeReadEndsTheConversion) {
  auto books = std::make_shared<FakeColourBooks>();
  env.colourBooks = books;
  // A folder of this name passes a test for existence but cannot be opened for reading, which also
  // works when the tests run as root.
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("Pantone FH TC.xml")));  // there, but no file to read
  EXPECT_EQ(errorOf(env), 2);
  EXPECT_EQ(messages->calls.last(), QStringLiteral("question 62 %1/Pantone FH TC.xml 0").arg(dir));
  // Step 35026 failed and is not recorded, so the next start tries it again.
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35025"));
  EXPECT_TRUE(books->calls.isEmpty());
  ASSERT_TRUE(QDir(dir).rmdir(QStringLiteral("Pantone FH TC.xml")));
  // The second start finds the colour set in its table but no file to import. The step still runs
  // to its end, and the set has the property 1 afterwards.
  ASSERT_EQ(sqlite3(file, QStringLiteral("INSERT INTO colorsets (colorset_name) VALUES ('PANTONE FH TC')")), QString());
  EXPECT_EQ(errorOf(env), 0);
  EXPECT_EQ(q("SELECT colorset_properties FROM colorsets"), QStringLiteral("1"));
}

TEST_F(ConversionTest, ProjectIdentificationsBecomeTextKeepingNumbersAsTheirDecimalText) {
  convertDatabase(env);
  // Shows the declared type and the column's place in the primary key, so losing the key while
  // changing the type would be noticed.
  const char* column = "SELECT type || ' ' || pk FROM pragma_table_info('prjs') WHERE name = 'prj_id'";
  EXPECT_EQ(q(column), QStringLiteral("VARCHAR(38) 1")) << "a new database's table";
  {
    // The block ends this session before the conversion opens the file and rebuilds the table.
    DbSession db = sessionOn(sqliteConnectionString(file));
    makeCountedProjects(db);
  }
  // SQLite keeps a row here for each AUTOINCREMENT table that has had rows, so this proves that
  // prj_id is a counter before the conversion.
  EXPECT_EQ(q("SELECT COUNT(*) FROM sqlite_sequence WHERE name = 'prjs'"), QStringLiteral("1"));
  convertDatabase(env);
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35041"));
  EXPECT_EQ(q(column), QStringLiteral("VARCHAR(38) 1"));
  // typeof() tells the text '17' from the number 17, which would look the same when printed.
  EXPECT_EQ(q("SELECT typeof(prj_id) || ' ' || prj_id || ' ' || prj_name || ' ' || prj_customer FROM prjs "
              "ORDER BY prj_name"),
            QStringLiteral("text 1 Spring 1\ntext 17 Summer 1"));
  // A text key has no counter, so the counter's row must go along with the old table.
  EXPECT_EQ(q("SELECT COUNT(*) FROM sqlite_sequence WHERE name = 'prjs'"), QStringLiteral("0"));
  DbSession db = sessionOn(sqliteConnectionString(file));
  expectProjectsTakeIdentifications(db);
  // 36 characters and two braces make 38, exactly the width of the column.
  EXPECT_EQ(q("SELECT prj_id FROM prjs WHERE prj_name = 'Autumn'"),
            QStringLiteral("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"));
  EXPECT_EQ(q("PRAGMA integrity_check"), QStringLiteral("ok"));
}

TEST_F(ConversionTest, NewerDatabaseIsRefusedUntouched) {
  DbSession db = sessionOn(sqliteConnectionString(file));
  createVersionsTable(db);
  // 35042 is one above the program's version, the smallest number that has to be refused.
  db.exec(QStringLiteral("INSERT INTO versions VALUES (?, ?, ?)"), {35042, QStringLiteral("later"), true});
  const QByteArray before = bytes();
  try {
    convertDatabase(env);
    // FAIL() records the failure and returns from the test; it throws nothing, so the handler
    // below does not catch it.
    FAIL() << "converted a newer database";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 6016);
    EXPECT_STREQ(e.sourceFile(), "DBConversion");
  }
  // The refusal comes before any question to the user.
  EXPECT_TRUE(messages->calls.isEmpty());
  EXPECT_EQ(bytes(), before);
}

// A database of a program from before the versions table.
TEST_F(ConversionTest, DeclinedQuestionOfAnOldDatabaseChangesNothing) {
  // A table without a versions table marks an old database; a file with no tables counts as a
  // first start and is converted unasked.
  q("CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, customer_name TEXT)");
  const QByteArray before = bytes();
  // Declining ends the conversion with error 2, before the first write to the file.
  messages->answer = IDNO;
  EXPECT_EQ(errorOf(env), 2);
  EXPECT_EQ(messages->calls, QStringList{QStringLiteral("ask 42")});
  EXPECT_EQ(bytes(), before);
  // This clears only the pointer in env; the fixture keeps its own.
  env.messages.reset();  // no text manager: no question
  EXPECT_EQ(errorOf(env), 0);
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35041"));
}

TEST_F(ConversionTest, FailedStepIsRolledBackAndFinishedByTheNextStart) {
  DbSession db = sessionOn(sqliteConnectionString(file));
  createVersionsTable(db);
  // The version row of 35034 fails after the step has inserted its raster rows.
  db.exec(
      QStringLiteral("CREATE TRIGGER fail_once BEFORE INSERT ON versions WHEN NEW.version_id = 35034 "
                     "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  EXPECT_EQ(errorOf(env), 3);
  EXPECT_EQ(q("SELECT MAX(version_id) FROM versions"), QStringLiteral("35033"));
  // These 3 rows come from earlier steps. Any more would mean that the inserts of 35034 had
  // outlived its rollback.
  EXPECT_EQ(q("SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'finKAP'"), QStringLiteral("3"));
  db.exec(QStringLiteral("DROP TRIGGER fail_once"));
  EXPECT_EQ(errorOf(env), 0);
  EXPECT_EQ(q("SELECT COUNT(*) FROM raster_list WHERE list_maschinen_group_name = 'finKAP'"), QStringLiteral("24"));
  // As many distinct rows as rows in all, 24, so repeating the step has doubled none of them.
  EXPECT_EQ(q("SELECT COUNT(*) FROM (SELECT DISTINCT list_mesh, list_lines_per_cm, list_angle, list_h_res, "
              "list_v_res, list_mode_name FROM raster_list WHERE list_maschinen_group_name = 'finKAP')"),
            QStringLiteral("24"));
  EXPECT_EQ(q("PRAGMA integrity_check"), QStringLiteral("ok"));
}

TEST_F(ConversionTest, ProcessesKeepTheirFirstCustomerAndOrphansGo) {
  DbSession db = sessionOn(sqliteConnectionString(file));
  createVersionsTable(db);
  createShippedTables(db);
  db.exec(QStringLiteral("INSERT INTO customers (customer_id, customer_name) VALUES (1, 'a'), (2, 'defaultCMYK')"));
  db.exec(
      QStringLiteral("INSERT INTO prod_processes (id, name, description) VALUES (1, 'linked', NULL), "
                     "(2, 'unlinked', NULL), (3, 'orphan', NULL), (4, 'LinearForCalibLacquer', 'kept')"));
  // Each pair is customer, then process. Process 1 has customers 2 and 1 and keeps 1, although the
  // link to 2 was inserted first. Process 3 refers to customer 9, who does not exist, and process
  // 2 has no link, so both go.
  db.exec(QStringLiteral("INSERT INTO customer_prod_process VALUES (2, 1), (1, 1), (9, 3), (1, 4)"));
  db.exec(QStringLiteral("INSERT INTO sim_processes (name) VALUES ('old')"));
  convertDatabase(env);
  // quote() keeps NULL apart from a blank text. Process 4 alone gets a raster mode and a vres, and
  // its power is 100.0 like that of process 1.
  EXPECT_EQ(q("SELECT id, customer_id, quote(device_name), quote(raster_mode), quote(vres), output_power "
              "FROM prod_processes ORDER BY id"),
            QStringLiteral("1|1|' '|NULL|NULL|100.0\n4|1|' '|2|13.333|100.0"));
  EXPECT_EQ(q("SELECT customer_isdefault FROM customers ORDER BY customer_id"), QStringLiteral("0\n1"));
  EXPECT_EQ(q("PRAGMA foreign_key_check"), QString());
  // New rows take the declared defaults.
  EXPECT_EQ(sqlite3(file, QStringLiteral("INSERT INTO prod_processes (name, customer_id) VALUES ('n', 1);"
                                         "SELECT device_name || ' ' || output_power || ' ' || approved || ' ' || "
                                         "quote(description) FROM prod_processes WHERE name = 'n'")),
            QStringLiteral("Generic 0.0 0 ''"));
}

// A module manager with the three substitutes and two devices of its own.
class CDevicesModuleMgr : public ComObject<CDevicesModuleMgr, IModuleMgr> {
 public:
  QStringList names{QStringLiteral("Generic"), QStringLiteral("Endless"), QStringLiteral("Finite"),
                    QStringLiteral("KAP713x"), QStringLiteral("LASER9")};
  int cadRequests = 0;
  HRESULT GetNrOfCAMDevices(int* n) override {
    *n = static_cast<int>(names.size());
    return S_OK;
  }
  HRESULT GetCAMDeviceName(int i, QString* name) override {
    *name = names.at(i);
    return S_OK;
  }
  HRESULT GetCAMDeviceForCAD(ICAMDeviceForCAD** device) override {
    // Succeeds but hands out no device, so the caller has to cope with null after S_OK.
    ++cadRequests;
    *device = nullptr;
    return S_OK;
  }
};

TEST_F(ConversionTest, ThePublishedModuleManagerGivesTheMachineGroupsOfItsOutputDevices) {
  const ComPtr<CDevicesModuleMgr> mgr = makeComObject<CDevicesModuleMgr>();
  DllSetModuleMgr(mgr.Get());
  // The environment is built while the manager is published and used only after its release, so
  // its device source has to go on working without the published pointer.
  const ConversionEnv system = systemConversionEnv();
  DllReleaseModuleMgr();
  ASSERT_TRUE(system.outputDevices);
  // Only the device source is taken over; the connection stays that of the test's own file.
  env.outputDevices = system.outputDevices;
  convertDatabase(env);
  EXPECT_EQ(mgr->cadRequests, 1);
  // LASER9 is no default group, so its row can only come from the manager's list. Generic, one of
  // the substitutes, gets none.
  EXPECT_EQ(q("SELECT maschinen_group_name || is_vorndev FROM maschinen_group WHERE maschinen_group_name IN "
              "('KAP713x', 'LASER9', 'Generic') ORDER BY 1"),
            QStringLiteral("KAP713x1\nLASER91"));
  EXPECT_FALSE(systemConversionEnv().outputDevices);  // nothing published
}

}  // namespace

}  // namespace conversion_test
