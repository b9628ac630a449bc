// The conversion against a PostgreSQL server of the test's own on a loopback port.
#include "db_fixture.h"
#include "services/database/db_conversion_p.h"
#include "testsupport/scratch_server.h"

namespace pg_conversion_test {

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;
using veyra::test::ScratchServer;

namespace {

// Reads the one value from a column called n, so each query passed here has to alias its result AS
// n.
int count(DbSession& db, const QString& sql) { return asInt(db.scalar(sql, {}, QStringLiteral("n"))); }

// Takes one server database through a conversion that breaks midway, the run that resumes it, the
// cascades of the finished schema and the refusal of a newer version. The steps build on each
// other, so their order matters.
TEST(PostgresConversionTest, ConvertsResumesAndRefusesLikeTheEmbeddedDatabase) {
  ScratchServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  ConversionEnv env = envFor(server.connection());
  DbSession db = sessionOn(server.connection());

  // The table is made by hand because the trigger below needs it before the first conversion runs.
  db.exec(
      QStringLiteral("CREATE TABLE versions (version_id INTEGER PRIMARY KEY, version_comments TEXT, "
                     "version_byscript BOOLEAN)"));
  db.exec(
      QStringLiteral("CREATE FUNCTION fail_once() RETURNS trigger AS $$ BEGIN "
                     "RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
  // Only the row for 35034 trips the trigger, so the versions up to 35033 are recorded and the
  // failure lands at a known step.
  db.exec(
      QStringLiteral("CREATE TRIGGER fail_once BEFORE INSERT ON versions FOR EACH ROW "
                     "WHEN (NEW.version_id = 35034) EXECUTE FUNCTION fail_once()"));
  EXPECT_THROW(convertDatabase(env), CVeyraException);
  // The steps before the broken one have to survive its failure; a conversion rolled back as a
  // whole would not read 35033 here.
  EXPECT_EQ(readDatabaseVersion(env), 35033);
  db.exec(QStringLiteral("DROP TRIGGER fail_once ON versions"));
  convertDatabase(env);
  EXPECT_EQ(readDatabaseVersion(env), 35041);

  // The expected order puts capitals before small letters, which is byte order; a linguistic
  // collation would sort finKAP ahead of KAP713x. The counts would also show rows that the resumed
  // run stored twice.
  const auto groups = db.query(QStringLiteral("SELECT list_maschinen_group_name AS g, COUNT(*) AS n FROM raster_list "
                                              "GROUP BY list_maschinen_group_name ORDER BY 1"),
                               {}, {QStringLiteral("g"), QStringLiteral("n")});
  QStringList seen;
  for (const Row& r : groups) seen << r[0].toString() + u'=' + r[1].toString();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("KAP713x=23"), QStringLiteral("ORIVANE=25"), QStringLiteral("finKAP=24"),
                               QStringLiteral("midKAP=18"), QStringLiteral("velKAP=3")}));
  // This is the highest id, not the number of groups.
  EXPECT_EQ(count(db, QStringLiteral("SELECT MAX(maschinen_group_id) AS n FROM maschinen_group")), 12);
  EXPECT_EQ(count(db, QStringLiteral("SELECT MAX(power) AS n FROM flexo_curve_values")), 750);

  // Every foreign key leads an index, the colour book's two by their names.
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM pg_constraint c WHERE c.contype = 'f' AND NOT EXISTS "
                                     "(SELECT 1 FROM pg_index x WHERE x.indrelid = c.conrelid AND "
                                     "x.indkey[0] = c.conkey[1])")),
            0);
  // In the query above indkey counts from 0 and conkey from 1, so both name the first column. That
  // query accepts an index of whatever name, hence the lookup by name here.
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS n FROM pg_indexes WHERE indexname IN "
                                     "('ix_colors_color_set', 'ix_colorsequences_colorsequence_color')")),
            2);

  // Cascades.
  db.exec(QStringLiteral("INSERT INTO customers (customer_name) VALUES (?)"), {QStringLiteral("c")});
  // The engine numbers the customer itself, so the process finds its parent through the highest
  // id.
  db.exec(QStringLiteral(
              "INSERT INTO prod_processes (name, customer_id) VALUES (?, (SELECT MAX(customer_id) FROM customers))"),
          {QStringLiteral("p")});
  db.exec(QStringLiteral("DELETE FROM customers"));
  db.exec(QStringLiteral("DELETE FROM maschinen_group WHERE maschinen_group_name = ?"), {QStringLiteral("midKAP")});
  db.exec(QStringLiteral("DELETE FROM material_list"));
  // Counts cannot be negative, so a sum of 0 proves that all three tables lost their dependent
  // rows, among them the 18 midKAP rasters seen earlier.
  EXPECT_EQ(count(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM prod_processes) + (SELECT COUNT(*) FROM "
                                     "material_speed_list) + (SELECT COUNT(*) FROM raster_list WHERE "
                                     "list_maschinen_group_name = 'midKAP') AS n")),
            0);

  // One above the 35041 that the conversion reaches. This comes last, since the database counts as
  // newer from here on.
  db.exec(QStringLiteral("INSERT INTO versions VALUES (?, ?, ?)"), {35042, QStringLiteral("later"), true});
  try {
    // A plain try block instead of EXPECT_THROW, because the error number has to be looked at too.
    convertDatabase(env);
    ADD_FAILURE() << "converted a newer database";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 6016);
  }
}

TEST(PostgresConversionTest, ProjectIdentificationsBecomeTextKeepingNumbersAsTheirDecimalText) {
  ScratchServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  const ConversionEnv env = envFor(server.connection());
  convertDatabase(env);
  // concat_ws skips nulls: an integer column has no character length and reads "integer YES",
  // while the text column reads "character varying 38 NO". The braced identification of the
  // fixture is exactly 38 characters long.
  const QString column = QStringLiteral(
      "SELECT concat_ws(' ', data_type, character_maximum_length, is_identity) FROM information_schema.columns "
      "WHERE table_name = 'prjs' AND column_name = 'prj_id'");
  const QString postgres = QStringLiteral("postgres");
  EXPECT_EQ(server.psql(postgres, column), QStringLiteral("character varying 38 NO")) << "a new database's table";
  {
    DbSession db = sessionOn(server.connection());
    makeCountedProjects(db);
  }
  // Proves that the old integer table is really in place; without this the check after the
  // conversion could pass with nothing converted.
  EXPECT_EQ(server.psql(postgres, column), QStringLiteral("integer YES"));
  convertDatabase(env);
  EXPECT_EQ(readDatabaseVersion(env), 35041);
  EXPECT_EQ(server.psql(postgres, column), QStringLiteral("character varying 38 NO"));
  // Spring got 1 from the counter and Summer its 17 by hand; both must come back as the same
  // digits in text.
  EXPECT_EQ(server.psql(postgres, QStringLiteral("SELECT pg_typeof(prj_id) || ' ' || prj_id || ' ' || prj_name || ' ' "
                                                 "|| prj_customer FROM prjs ORDER BY prj_name")),
            QStringLiteral("character varying 1 Spring 1\ncharacter varying 17 Summer 1"));
  DbSession db = sessionOn(server.connection());
  expectProjectsTakeIdentifications(db);
  EXPECT_EQ(server.psql(postgres, QStringLiteral("SELECT prj_id FROM prjs WHERE prj_name = 'Autumn'")),
            QStringLiteral("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"));
}

}  // namespace

}  // namespace pg_conversion_test
