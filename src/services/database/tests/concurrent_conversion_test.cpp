// Two processes that convert one database at the same moment, on both engines: one of
// them converts, the other waits and finds the database current.
#include <QDateTime>
#include <memory>
#include <vector>

#include "db_fixture.h"
#include "testsupport/scratch_server.h"

namespace concurrent_conversion_test {

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;
using veyra::test::ScratchServer;

namespace {

// Starts the converting child processes together and expects each to succeed.
void convertTogether(const QString& connection, int processes = 2) {
  // All children get the same moment, 1.5 s ahead, so their differing start-up times are over
  // before any of them converts. A child that comes up later than that begins at once.
  const QString startAt = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
  std::vector<std::unique_ptr<QProcess>> children;
  for (int i = 0; i < processes; ++i) {
    // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
    children.push_back(std::make_unique<QProcess>());
    children.back()->start(QStringLiteral(SYSDB_CONVERSION_CHILD), {connection, startAt});
  }
  for (const auto& child : children) {
    // Each wait lasts at most three minutes. A failed ASSERT leaves only this function, so the
    // caller still goes on to its own checks.
    ASSERT_TRUE(child->waitForFinished(180000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().constData();
  }
}

// The database is converted exactly once: one row per step, no doubled default data.
void expectConvertedOnce(const QString& connection) {
  DbSession db = sessionOn(connection);
  const auto versions = db.query(QStringLiteral("SELECT COUNT(*) AS n, MAX(version_id) AS v FROM versions"), {},
                                 {QStringLiteral("n"), QStringLiteral("v")});
  ASSERT_EQ(versions.size(), 1u);
  // The count and the maximum belong together: a step recorded twice would raise the count and
  // leave the maximum at 35041.
  EXPECT_EQ(asInt(versions[0][0]), 42);
  EXPECT_EQ(asInt(versions[0][1]), 35041);
  QStringList groups;
  for (const Row& r : db.query(QStringLiteral("SELECT list_maschinen_group_name AS g, COUNT(*) AS n FROM raster_list "
                                              "GROUP BY list_maschinen_group_name ORDER BY 1"),
                               {}, {QStringLiteral("g"), QStringLiteral("n")}))
    groups << r[0].toString() + u'=' + r[1].toString();
  // The five lists make 93 rows. Default data inserted by both processes would show here as larger
  // counts, such as velKAP=6.
  EXPECT_EQ(groups,
            (QStringList{QStringLiteral("KAP713x=23"), QStringLiteral("ORIVANE=25"), QStringLiteral("finKAP=24"),
                         QStringLiteral("midKAP=18"), QStringLiteral("velKAP=3")}));
  // There is one group more than there are names in the raster lists, since a group may have no
  // list.
  EXPECT_EQ(asInt(db.scalar(QStringLiteral("SELECT COUNT(*) AS n FROM maschinen_group"), {}, QStringLiteral("n"))), 6);
}

TEST(ConcurrentConversionTest, TwoProcessesConvertOneEmbeddedDatabaseOnce) {
  const QString file = veyra::test::freshDir(QStringLiteral("concurrent")) + QStringLiteral("/Tallowmere.mdb");
  const QString connection = sqliteConnectionString(file);
  convertTogether(connection);
  expectConvertedOnce(connection);
  EXPECT_EQ(sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST(ConcurrentConversionTest, TwoWorkstationsConvertOneServerDatabaseOnce) {
  ScratchServer server;
  QString why;
  // Where no server can be started the test is skipped with the reason, not failed.
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  convertTogether(server.connection());
  expectConvertedOnce(server.connection());
}

}  // namespace

}  // namespace concurrent_conversion_test
