// The conversion against a PostgreSQL server of the test's own on a loopback port.
#include "db_fixture.h"
#include "services/database/db_conversion_p.h"
#include "testsupport/scratch_server.h"

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;
using veyra::test::ScratchServer;

namespace {

int count(DbSession& db, const QString& sql) { return asInt(db.scalar(sql, {}, QStringLiteral("n"))); }

TEST(PostgresConversionTest, ConvertsResumesAndRefusesLikeTheEmbeddedDatabase) {
  ScratchServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  ConversionEnv env = envFor(server.connection());
  DbSession db = sessionOn(server.connection());

  db.exec(
      QStringLiteral("CREATE TABLE versions (version_id INTEGER PRIMARY KEY, version_comments TEXT, "
                     "version_byscript BOOLEAN)"));
  db.exec(
      QStringLiteral("CREATE FUNCTION fail_once() RETURNS trigger AS $$ BEGIN "
                     "RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
  db.exec(
      QStringLiteral("CREATE TRIGGER fail_once BEFORE INSERT ON versions FOR EACH ROW "
                     "WHEN (NEW.version_id = 35034) EXECUTE FUNCTION fail_once()"));
  EXPECT_THROW(convertDatabase(env), CVeyraException);
  EXPECT_EQ(readDatabaseVersion(env), 35033);
  db.exec(QStringLiteral("DROP TRIGGER fail_once ON versions"));
  convertDatabase(env);
  EXPECT_EQ(readDatabaseVersion(env), 35039);

  const auto groups = db.query(QStringLiteral("SELECT list_maschinen_group_name AS g, COUNT(*) AS n FROM raster_list "
                                              "GROUP BY list_maschinen_group_name ORDER BY 1"),
                               {}, {QStringLiteral("g"), QStringLiteral("n")});
  QStringList seen;
  for (const Row& r : groups) seen << r[0].toString() + u'=' + r[1].toString();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("KAP713x=23"), QStringLiteral("ORIVANE=25"), QStringLiteral("finKAP=24"),
                               QStringLiteral("midKAP=18"), QStringLiteral("velKAP=3")}));
  EXPECT_EQ(count(db, QStringLiteral("SELECT MAX(maschinen_group_id) AS n FROM maschinen_group")), 12);
  EXPECT_EQ(count(db, QStringLiteral("SELECT MAX(power) AS n FROM flexo_curve_values")), 750);

  // Cascades.
  db.exec(QStringLiteral("INSERT INTO customers (customer_name) VALUES (?)"), {QStringLiteral("c")});
  db.exec(QStringLiteral(
              "INSERT INTO prod_processes (name, customer_id) VALUES (?, (SELECT MAX(customer_id) FROM customers))"),
          {QStringLiteral("p")});
  db.exec(QStringLiteral("DELETE FROM customers"));
  db.exec(QStringLiteral("DELETE FROM maschinen_group WHERE maschinen_group_name = ?"), {QStringLiteral("midKAP")});
  db.exec(QStringLiteral("DELETE FROM material_list"));
  EXPECT_EQ(count(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM prod_processes) + (SELECT COUNT(*) FROM "
                                     "material_speed_list) + (SELECT COUNT(*) FROM raster_list WHERE "
                                     "list_maschinen_group_name = 'midKAP') AS n")),
            0);

  db.exec(QStringLiteral("INSERT INTO versions VALUES (?, ?, ?)"), {35040, QStringLiteral("later"), true});
  try {
    convertDatabase(env);
    ADD_FAILURE() << "converted a newer database";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 6016);
  }
}

}  // namespace
