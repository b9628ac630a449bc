// The record-set component on a real SQLite file.
#include <QFile>

#include "db_fixture.h"
#include "framework/qv_error.h"

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;

namespace {

// Gives each test a table t in a SQLite file, whatever its .mdb ending suggests, and one record
// set that both changes and reads it.
class RecSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = veyra::test::freshDir(QStringLiteral("recset")) + QStringLiteral("/r.mdb");
    rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a null
    // rs.
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->SetConnection(sqliteConnectionString(file)), S_OK);
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(50), v REAL, b BLOB)");
  }
  // A failed ASSERT here returns from exec only; the calling test carries on.
  void exec(const char* sql) { ASSERT_EQ(rs->Execute(QString::fromLatin1(sql), nullptr, 0), S_OK); }
  long eof() {
    // Starts at -1 so that an answer never written differs from both 0 and 1; being non-zero, it
    // also ends a loop on !eof().
    long e = -1;
    EXPECT_EQ(rs->IsEOF(&e), S_OK);
    return e;
  }
  QString file;
  ComPtr<IVeyraDBRecSet> rs;
};

TEST_F(RecSetTest, NamesAreComparedExactlyAsBoundValues) {
  // Quotes and wildcards of several pattern dialects. Matched with LIKE, a_b would find four rows
  // (a_b, a*b, a?b and axb) instead of one, and the quote in O'Brien would end a literal pasted
  // into the SQL.
  const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("50%"), QStringLiteral("a_b"),
                             QStringLiteral("a*b"),     QStringLiteral("a?b"), QStringLiteral("axb")};
  for (const QString& n : names) {
    rs->AddParameter(n);
    ASSERT_EQ(rs->Execute(QStringLiteral("INSERT INTO t (name) VALUES (?)"), nullptr, 0), S_OK);
  }
  for (const QString& n : names) {
    // Each run takes the value added just before it. Were an earlier one still queued, the single
    // placeholder would not get this name.
    rs->AddParameter(n);
    ASSERT_EQ(rs->Open(QStringLiteral("SELECT name FROM t WHERE name = ?"), 3, 1, 1), S_OK);
    long count = 0;
    rs->GetRecordCount(&count);
    EXPECT_EQ(count, 1) << n.toStdString();
    QVariant v;
    // The column was selected as name, so this also shows that field names match without regard to
    // case.
    rs->GetField(QStringLiteral("NAME"), &v);
    EXPECT_EQ(v.toString(), n);
    rs->Close();
  }
}

TEST_F(RecSetTest, ResultWalksForwardAndRewinds) {
  ASSERT_EQ(rs->Open(QStringLiteral("SELECT id FROM t"), 3, 3, 1), S_OK);
  // An empty result stands at its beginning and its end at once; bof starts at 0 so that the 1
  // must come from the call.
  long bof = 0;
  rs->IsBOF(&bof);
  EXPECT_EQ(eof(), 1);
  EXPECT_EQ(bof, 1);
  rs->Close();
  exec("INSERT INTO t (name) VALUES ('a')");
  exec("INSERT INTO t (name) VALUES ('b')");
  ASSERT_EQ(rs->Open(QStringLiteral("SELECT name, v FROM t ORDER BY id"), 3, 3, 1), S_OK);
  int n = 0;
  while (!eof()) {
    ++n;
    rs->MoveNext();
  }
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rs->MoveNext(), E_FAIL);  // past the end
  // Rewinding has to work even after the refused step past the end, and lands on row a again.
  rs->MoveFirst();
  QVariant name, value;
  rs->GetField(QStringLiteral("name"), &name);
  rs->GetField(QStringLiteral("v"), &value);
  EXPECT_EQ(name.toString(), QStringLiteral("a"));
  EXPECT_FALSE(value.isValid());  // NULL
}

TEST_F(RecSetTest, IdentityComesFromTheEngineForEveryRecordSetOfTheThread) {
  exec("INSERT INTO t (name) VALUES ('x')");
  exec("INSERT INTO t (name) VALUES ('x')");
  // This record set never gets a connection string. It still answers 2, the second number of the
  // AUTOINCREMENT column, because the identity belongs to the connection that the thread's record
  // sets share.
  ComPtr<IVeyraDBRecSet> fresh = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  long long id = 0;
  ASSERT_EQ(fresh->GetLastInsertIdentity(&id), S_OK);
  EXPECT_EQ(id, 2);
}

TEST_F(RecSetTest, BinaryValuesRoundTrip) {
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end. The 11 bytes are three binary ones, a space and the seven letters; 0xff is never valid
  // UTF-8, so a detour through text would show.
  const QByteArray bytes("\0\x01\xff profile", 11);
  rs->AddBinaryParameter(bytes.constData(), static_cast<unsigned>(bytes.size()));
  exec("INSERT INTO t (b) VALUES (?)");
  ASSERT_EQ(rs->Open(QStringLiteral("SELECT b FROM t"), 3, 1, 1), S_OK);
  QByteArray back;
  ASSERT_EQ(rs->GetBinaryField(QStringLiteral("b"), &back), S_OK);
  EXPECT_EQ(back, bytes);
}

TEST_F(RecSetTest, FailureLeavesTheEnginesMessageInTheErrorRecord) {
  EXPECT_EQ(rs->Open(QStringLiteral("SELECT * FROM missing_table"), 3, 1, 1), E_FAIL);
  ComPtr<IQVError> errors;
  // The error record is reached through another interface of the same object, so it is the failed
  // Open's own.
  ASSERT_EQ(rs.As(&errors), S_OK);
  _QVComError record;
  ASSERT_EQ(errors->GetAllInfo(&record), S_OK);
  EXPECT_EQ(record.inErrNumber, 3);
  EXPECT_TRUE(record.bstrLangIndependant.contains(QStringLiteral("missing_table")));
  // Starts at 0, so the 1 shows that a failed Open leaves the record set at its end and a loop
  // over its rows does not start.
  long e = 0;
  rs->IsEOF(&e);
  EXPECT_EQ(e, 1);
}

TEST_F(RecSetTest, TransactionsRollBackAndForeignKeysCascade) {
  exec("CREATE TABLE child (pid INTEGER, FOREIGN KEY (pid) REFERENCES t (id) ON DELETE CASCADE)");
  exec("INSERT INTO t (name) VALUES ('p')");
  exec("INSERT INTO child (pid) VALUES (1)");
  // No row of t has id 99. SQLite refuses this only on a connection that has foreign keys switched
  // on.
  EXPECT_EQ(rs->Execute(QStringLiteral("INSERT INTO child (pid) VALUES (99)"), nullptr, 0), E_FAIL);
  ASSERT_EQ(rs->BeginTrans(), S_OK);
  exec("DELETE FROM t");
  ASSERT_EQ(rs->RollbackTrans(), S_OK);
  // The command-line tool reads the file over a connection of its own and so sees committed data
  // only: the rollback kept the child row, and the delete after it, outside a transaction, removes
  // it by cascade.
  EXPECT_EQ(sqlite3(file, QStringLiteral("SELECT COUNT(*) FROM child")), QStringLiteral("1"));
  exec("DELETE FROM t");
  EXPECT_EQ(sqlite3(file, QStringLiteral("SELECT COUNT(*) FROM child")), QStringLiteral("0"));
}

// A statement run again with other values is kept prepared between its runs: each run
// stores its own values, a refused run leaves the next one working, and neither a change of
// the table nor a transaction's end meets a statement still held.
TEST_F(RecSetTest, AStatementRunAgainStoresEachRunsValues) {
  const QString insert = QStringLiteral("INSERT INTO t (name, v) VALUES (?, ?)");
  // Adds the values in the order of the placeholders and runs the very same SQL text each time,
  // which is what lets a prepared statement be used again.
  auto run = [&](const QVariant& name, const QVariant& v) {
    rs->AddParameter(name);
    rs->AddParameter(v);
    return rs->Execute(insert, nullptr, 0);
  };
  ASSERT_EQ(rs->BeginTrans(), S_OK);
  ASSERT_EQ(run(QStringLiteral("a"), 1.5), S_OK);
  ASSERT_EQ(run(QStringLiteral("b"), 2.5), S_OK);
  ASSERT_EQ(rs->CommitTrans(), S_OK);
  // Refuses one value of the reused statement, so that a run fails between two good ones.
  exec("CREATE TRIGGER refuse_c BEFORE INSERT ON t WHEN NEW.name = 'c' BEGIN SELECT RAISE(ABORT, 'no c'); END");
  EXPECT_EQ(run(QStringLiteral("c"), 3.5), E_FAIL);
  ASSERT_EQ(run(QStringLiteral("d"), 4.5), S_OK);
  // Changes the table under the prepared insert. Rows stored before and after it read 7 in w,
  // since the insert never names that column.
  exec("ALTER TABLE t ADD COLUMN w REAL DEFAULT 7");
  ASSERT_EQ(run(QStringLiteral("e"), 5.5), S_OK);
  ASSERT_EQ(rs->Open(QStringLiteral("SELECT name, v, w FROM t ORDER BY id"), 3, 1, 1), S_OK);
  QStringList rows;
  for (; !eof(); rs->MoveNext()) {
    QVariant name, v, w;
    // By place as well as by name.
    ASSERT_EQ(rs->GetField(QVariant(0), &name), S_OK);
    ASSERT_EQ(rs->GetField(QVariant(1), &v), S_OK);
    ASSERT_EQ(rs->GetField(QStringLiteral("W"), &w), S_OK);
    rows << QStringLiteral("%1 %2 %3").arg(name.toString()).arg(v.toDouble()).arg(w.toDouble());
  }
  // The refused c is missing, and d holds its own values rather than those left over from c.
  EXPECT_EQ(rows, (QStringList{"a 1.5 7", "b 2.5 7", "d 4.5 7", "e 5.5 7"}));
  // Back on a row, so that the two failures below come from the place asked for and not from
  // standing at the end. The places run from 0 to 2.
  rs->MoveFirst();
  QVariant beyond;
  EXPECT_EQ(rs->GetField(QVariant(3), &beyond), E_FAIL);
  EXPECT_EQ(rs->GetField(QVariant(-1), &beyond), E_FAIL);
}

TEST_F(RecSetTest, CompactionWritesAVerifiedCopyAndLeavesTheSource) {
  exec("INSERT INTO t (name) VALUES ('kept')");
  const QString copy = file + QStringLiteral(".copy");
  // The target already exists and is no database at all, so compaction has to replace it rather
  // than write into it.
  QFile stale(copy);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("an older copy");
  stale.close();
  ASSERT_EQ(rs->CompactDatabase(sqliteConnectionString(file), sqliteConnectionString(copy)), S_OK);
  EXPECT_EQ(sqlite3(copy, QStringLiteral("SELECT name FROM t")), QStringLiteral("kept"));
  EXPECT_EQ(sqlite3(file, QStringLiteral("SELECT name FROM t")), QStringLiteral("kept"));
  // A missing source must fail; SQLite by default would create an empty file on opening it.
  EXPECT_EQ(rs->CompactDatabase(sqliteConnectionString(file + QStringLiteral(".none")), sqliteConnectionString(copy)),
            E_FAIL);
}

// A connection string and the parts expected from it. Parts that the string does not name are
// expected empty, and the port as 5432 even for SQLite.
struct ConnectionCase {
  const char* text;
  _EDBEngine engine;
  const char* file;
  const char* host;
  int port;
  const char* database;
  const char* user;
};

TEST(ConnectionStringTest, ParsesBothEngines) {
  // In the second case quotes let the path hold a semicolon, and each doubled quote inside stands
  // for one, giving /a;b/x "y".mdb. Keys and provider names are matched in either case.
  const ConnectionCase cases[] = {
      {"Provider=SQLite;Data Source=/d/Tallowmere.mdb;User ID=;Password=;", DBEngine_SQLite, "/d/Tallowmere.mdb", "",
       5432, "", ""},
      {"provider=sqlite;data source=\"/a;b/x \"\"y\"\".mdb\";", DBEngine_SQLite, "/a;b/x \"y\".mdb", "", 5432, "", ""},
      {"Provider=PostgreSQL;Host=db1;Port=6543;Database=prod;User ID=shop;", DBEngine_PostgreSQL, "", "db1", 6543,
       "prod", "shop"},
  };
  for (const ConnectionCase& c : cases) {
    const ConnectionSpec s = parseConnectionString(QString::fromLatin1(c.text));
    EXPECT_EQ(s.engine, c.engine) << c.text;
    EXPECT_EQ(s.file, QString::fromLatin1(c.file));
    EXPECT_EQ(s.host, QString::fromLatin1(c.host));
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.database, QString::fromLatin1(c.database));
    EXPECT_EQ(s.user, QString::fromLatin1(c.user));
    // Formatting must quote such a path again, or parsing it back would cut it at the semicolon.
    EXPECT_EQ(parseConnectionString(formatConnectionString(s)).file, s.file);
  }
  // In turn: an unknown provider, no file, a quote left open, and a port above 65535.
  for (const char* bad : {"Provider=Jet;Data Source=x;", "Provider=SQLite;", "Provider=SQLite;Data Source=\"x",
                          "Provider=PostgreSQL;Database=d;Port=99999;"})
    EXPECT_THROW(parseConnectionString(QString::fromLatin1(bad)), CVeyraException) << bad;
}

TEST(ConnectionStringTest, EmbeddedStringKeepsItsFourKeys) {
  EXPECT_EQ(sqliteConnectionString(QStringLiteral("/data/Tallowmere.mdb")),
            QStringLiteral("Provider=SQLite;Data Source=/data/Tallowmere.mdb;User ID=;Password=;"));
}

}  // namespace

#include "services/database/db_location.h"

namespace {

TEST(DBLocationTest, PathAndConnectionStringOfTheDataFolder) {
  // The folder may end in a slash or not. An empty one gives the bare file name, since a slash put
  // in front would point at the root.
  EXPECT_EQ(veyra::sysdb::databaseFilePath(QStringLiteral("/d/im")), QStringLiteral("/d/im/Tallowmere.mdb"));
  EXPECT_EQ(veyra::sysdb::databaseFilePath(QStringLiteral("/d/im/")), QStringLiteral("/d/im/Tallowmere.mdb"));
  EXPECT_EQ(veyra::sysdb::databaseFilePath(QString()), QStringLiteral("Tallowmere.mdb"));
  EXPECT_TRUE(DllGetDBConnectionString().isEmpty());  // no settings store published
}

}  // namespace
