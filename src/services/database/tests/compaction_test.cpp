// Compaction of the system database in place on SQLite and on a PostgreSQL server of the
// test's own: deleted rows give their room back, the rows stay, the database is never missing,
// and a compaction that cannot finish leaves the file and a working connection.
#include <QDir>
#include <QFileInfo>

#include "db_fixture.h"
#include "services/database/compaction_step_p.h"
#include "testsupport/scratch_server.h"

namespace compaction_test {

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;
using veyra::test::ScratchServer;

namespace {

int rows(DbSession& db) {
  return asInt(db.scalar(QStringLiteral("SELECT COUNT(*) AS n FROM t"), {}, QStringLiteral("n")));
}

// A table of 2000 rows of 1 KB (in one transaction), all but every tenth deleted again.
void fillAndThin(IVeyraDBRecSet* recSet) {
  DbSession db(ComPtr<IVeyraDBRecSet>{recSet});
  db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT)"));
  const QString body(1000, u'x');
  ASSERT_EQ(recSet->BeginTrans(), S_OK);
  for (int i = 0; i < 2000; ++i) db.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {i, body});
  ASSERT_EQ(recSet->CommitTrans(), S_OK);
  db.exec(QStringLiteral("DELETE FROM t WHERE id % 10 <> 0"));
}

TEST(Compaction, ASqliteDatabaseShrinksKeepsItsRowsAndStaysWhole) {
  const QString dir = veyra::test::freshDir(QStringLiteral("compaction"));
  const QString file = dir + QStringLiteral("/Veyra.db");
  const QString connection = sqliteConnectionString(file);
  const ComPtr<IVeyraDBRecSet> shared = createRecSet(connection);
  fillAndThin(shared.Get());
  const qint64 before = QFileInfo(file).size();
  compactSystemDatabase(shared.Get(), envFor(connection));
  EXPECT_LT(QFileInfo(file).size(), before / 3);
  EXPECT_EQ(sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
  EXPECT_EQ(sqlite3(file, QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("200"));
  DbSession again(shared);
  EXPECT_EQ(rows(again), 200) << "the caller's connection works after";
  EXPECT_FALSE(QFileInfo::exists(compactionCopyPath(file)));
}

// The compacted copy cannot be written (a folder holds its name: root writes into read-only
// folders, so this stands in for one).
TEST(Compaction, ACopyThatCannotBeWrittenLeavesTheFileAndAWorkingConnection) {
  const QString dir = veyra::test::freshDir(QStringLiteral("compaction"));
  const QString file = dir + QStringLiteral("/Veyra.db");
  const QString connection = sqliteConnectionString(file);
  const ComPtr<IVeyraDBRecSet> shared = createRecSet(connection);
  fillAndThin(shared.Get());
  const qint64 before = QFileInfo(file).size();
  ASSERT_TRUE(QDir().mkpath(compactionCopyPath(file) + QStringLiteral("/in_the_way")));
  EXPECT_THROW(compactSystemDatabase(shared.Get(), envFor(connection)), CVeyraException);
  EXPECT_EQ(QFileInfo(file).size(), before);
  DbSession again(shared);
  EXPECT_EQ(rows(again), 200);
}

TEST(Compaction, OnAServerTheRowsStayAndTheCallSucceeds) {
  ScratchServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  const ComPtr<IVeyraDBRecSet> shared = createRecSet(server.connection());
  fillAndThin(shared.Get());
  compactSystemDatabase(shared.Get(), envFor(server.connection()));
  DbSession again(shared);
  EXPECT_EQ(rows(again), 200);
}

}  // namespace

}  // namespace compaction_test
