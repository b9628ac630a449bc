// The conversion against a PostgreSQL server of the test's own on a loopback port.
#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "db_fixture.h"
#include "services/database/db_conversion_p.h"

using namespace veyra::sysdb;
using namespace veyra::sysdb::test;

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin");

// A port the kernel hands out for the loopback address, released again for the server.
quint16 freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  quint16 port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// A throw-away server: initdb in a temporary folder, started with pg_ctl (as the
// postgres user when the test runs as root) and stopped when the object goes.
class ScratchServer {
 public:
  bool start(QString* why) {
    if (!QFile::exists(kBin + QStringLiteral("/postgres"))) {
      *why = QStringLiteral("PostgreSQL 15 server binaries are not installed under ") + kBin;
      return false;
    }
    char pattern[] = "/tmp/veyra-pg-XXXXXX";
    if (!mkdtemp(pattern)) return fail(why, QStringLiteral("no temporary folder"));
    dir_ = QString::fromLocal8Bit(pattern);
    asRoot_ = ::geteuid() == 0;
    if (asRoot_ && !run(QStringLiteral("/bin/chown"), {QStringLiteral("postgres:"), dir_}, false))
      return fail(why, QStringLiteral("cannot hand the folder to the postgres user"));
    port_ = freeLoopbackPort();
    if (!port_) return fail(why, QStringLiteral("no free port"));
    const QString data = dir_ + QStringLiteral("/data");
    if (!run(kBin + QStringLiteral("/initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                                                QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                                QStringLiteral("UTF8")}))
      return fail(why, QStringLiteral("initdb failed"));
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2").arg(port_).arg(dir_);
    if (!run(kBin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-o"), options,
                                                QStringLiteral("-l"), dir_ + QStringLiteral("/log"), QStringLiteral("-w"),
                                                QStringLiteral("start")}))
      return fail(why, QStringLiteral("the server did not start"));
    started_ = true;
    return true;
  }
  ~ScratchServer() {
    if (started_)
      run(kBin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-m"),
                                             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
  }
  QString connection() const {
    return QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=postgres;User ID=postgres;").arg(port_);
  }

 private:
  bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
  }
  bool run(const QString& program, const QStringList& args, bool asServerUser = true) {
    QProcess p;
    if (asRoot_ && asServerUser)
      p.start(QStringLiteral("/usr/sbin/runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                              QStringLiteral("--"), program} + args);
    else
      p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QString dir_;
  quint16 port_ = 0;
  bool asRoot_ = false;
  bool started_ = false;
};

int count(DbSession& db, const QString& sql) { return asInt(db.scalar(sql, {}, QStringLiteral("n"))); }

TEST(PostgresConversionTest, ConvertsResumesAndRefusesLikeTheEmbeddedDatabase) {
  ScratchServer server;
  QString why;
  if (!server.start(&why)) GTEST_SKIP() << why.toStdString();
  ConversionEnv env = envFor(server.connection());
  DbSession db = sessionOn(server.connection());

  db.exec(QStringLiteral("CREATE TABLE versions (version_id INTEGER PRIMARY KEY, version_comments TEXT, "
                         "version_byscript BOOLEAN)"));
  db.exec(QStringLiteral("CREATE FUNCTION fail_once() RETURNS trigger AS $$ BEGIN "
                         "RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
  db.exec(QStringLiteral("CREATE TRIGGER fail_once BEFORE INSERT ON versions FOR EACH ROW "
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
  db.exec(QStringLiteral("INSERT INTO prod_processes (name, customer_id) VALUES (?, (SELECT MAX(customer_id) FROM customers))"),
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
