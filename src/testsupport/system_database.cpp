// The current-schema databases of the tests: converted once per process into a template,
// copied for each test.
#include "testsupport/system_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <memory>

#include "services/database/connection_string_p.h"
#include "testsupport/current_schema.h"
#include "testsupport/scratch_server.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

namespace {

const QString kTemplate = QStringLiteral("veyra_current");

// The process's server, stopped when the test program ends (before Qt goes).
class ServerRun : public ::testing::Environment {
 public:
  // Registered on first demand, so a run on SQLite never starts a server. The work is done in
  // ready() and not in an environment SetUp(), as the first call can come from a test already
  // running.
  static ServerRun& get() {
    static ServerRun* run = [] {
      auto* r = new ServerRun;
      ::testing::AddGlobalTestEnvironment(r);  // gtest owns it
      return r;
    }();
    return *run;
  }
  // The first call does the work and later ones return its result. A failed start is not tried
  // again: each later test gets the same reason at once.
  bool ready(QString* why) {
    if (!tried_) {
      tried_ = true;
      server_ = std::make_unique<ScratchServer>();
      ok_ = server_->start(&why_);
      if (ok_) {
        bool created = false;
        server_->psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(kTemplate), &created);
        if (created) convertToCurrentSchema(server_->connection(kTemplate));
        // The conversion's sessions must go before the template can be copied.
        server_->psql(QStringLiteral("postgres"),
                      QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                          .arg(kTemplate));
        ok_ = created;
        if (!ok_) why_ = QStringLiteral("cannot create the template database: ") + server_->lastError();
      }
    }
    if (!ok_ && why) *why = why_;
    return ok_;
  }
  // Valid only between the first ready() and TearDown(); outside that the pointer is null.
  ScratchServer& server() { return *server_; }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<ScratchServer> server_;
  bool tried_ = false, ok_ = false;
  QString why_;
};

// The conversion runs on the first call only; after that the path alone is returned, and callers
// copy the file instead of opening it.
QString embeddedTemplate() {
  static const QString file = [] {
    const QString f = freshDir(QStringLiteral("system_database_template")) + QStringLiteral("/Tallowmere.mdb");
    convertToCurrentSchema(veyra::sysdb::sqliteConnectionString(f));
    return f;
  }();
  return file;
}

}  // namespace

QString sqliteConnection(const QString& file) { return veyra::sysdb::sqliteConnectionString(file); }

bool SystemDatabase::onServer() { return qEnvironmentVariable("VEYRA_TEST_DB_ENGINE") == QLatin1String("postgresql"); }

// SQLite needs no preparation. On the server the first call also starts it and builds the
// template.
bool SystemDatabase::available(QString* why) { return !onServer() || ServerRun::get().ready(why); }

// False on SQLite without touching any server, because the conditions are tested from left to
// right.
bool SystemDatabase::controlServer(const QString& action) {
  return onServer() && ServerRun::get().ready(nullptr) && ServerRun::get().server().control(action);
}

QString SystemDatabase::createEmbedded(const QString& name) {
  // Makes query() read the file even when the run as a whole uses the server.
  embedded_ = true;
  file_ = freshDir(name) + QStringLiteral("/Tallowmere.mdb");
  EXPECT_TRUE(QFile::copy(embeddedTemplate(), file_));
  connection_ = veyra::sysdb::sqliteConnectionString(file_);
  return connection_;
}

QString SystemDatabase::create(const QString& name) {
  if (!onServer()) {
    file_ = freshDir(name) + QStringLiteral("/Tallowmere.mdb");
    EXPECT_TRUE(QFile::copy(embeddedTemplate(), file_));
    connection_ = veyra::sysdb::sqliteConnectionString(file_);
    return connection_;
  }
  // Counts through the whole process, giving test_1, test_2 and so on, so databases on the shared
  // server never collide whatever name the test passes.
  static int serial = 0;
  QString why;
  EXPECT_TRUE(ServerRun::get().ready(&why)) << why.toStdString();
  database_ = QStringLiteral("test_%1").arg(++serial);
  bool ok = false;
  // Sent from the postgres database, because PostgreSQL refuses to copy a template while another
  // session is connected to it.
  ServerRun::get().server().psql(QStringLiteral("postgres"),
                                 QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database_, kTemplate), &ok);
  EXPECT_TRUE(ok) << ServerRun::get().server().lastError().toStdString();
  connection_ = ServerRun::get().server().connection(database_);
  return connection_;
}

QString SystemDatabase::query(const QString& sql) const {
  if (onServer() && !embedded_) {
    bool ok = false;
    const QString out = ServerRun::get().server().psql(database_, sql, &ok);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << ServerRun::get().server().lastError().toStdString();
    return out;
  }
  // The command-line tool is a separate process with its own connection, so it sees only what the
  // code under test has committed.
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file_, sql});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << sql.toStdString() << ": " << p.readAllStandardError().constData();
  // Trimming removes the tool's final line feed, so a single value compares directly; blanks at
  // either end of the output go too.
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace veyra::test
