#pragma once
// A throw-away PostgreSQL 15 server of the test's own on a loopback port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace veyra::test {

inline const QString kPostgresBin = QStringLiteral("/usr/lib/postgresql/15/bin");

// A port the kernel hands out for the loopback address, released again for the server.
inline quint16 freeLoopbackPort() {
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
    if (!QFile::exists(kPostgresBin + QStringLiteral("/postgres"))) {
      *why = QStringLiteral("PostgreSQL 15 server binaries are not installed under ") + kPostgresBin;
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
    if (!run(kPostgresBin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8")}))
      return fail(why, QStringLiteral("initdb failed"));
    if (!control(QStringLiteral("start"))) return fail(why, QStringLiteral("the server did not start"));
    started_ = true;
    return true;
  }
  // pg_ctl's "start", "stop" or "restart" of the server, waited for; stop and restart fast,
  // ending every session at once as an administrator's nightly restart does.
  bool control(const QString& action) {
    QStringList args{QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-w")};
    if (action != QLatin1String("stop"))
      args << QStringLiteral("-o") << QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2").arg(port_).arg(dir_)
           << QStringLiteral("-l") << dir_ + QStringLiteral("/log");
    if (action != QLatin1String("start")) args << QStringLiteral("-m") << QStringLiteral("fast");
    return run(kPostgresBin + QStringLiteral("/pg_ctl"), args << action);
  }
  ~ScratchServer() {
    if (started_)
      run(kPostgresBin + QStringLiteral("/pg_ctl"),
          {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
           QStringLiteral("-w"), QStringLiteral("stop")});
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
  }
  QString connection(const QString& database = QStringLiteral("postgres")) const {
    return QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=%2;User ID=postgres;")
        .arg(port_)
        .arg(database);
  }
  // Runs one statement with psql in the database; the rows as psql prints them unaligned
  // ("a|b" per line), trimmed. ok is false when psql fails.
  QString psql(const QString& database, const QString& sql, bool* ok = nullptr) const {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/psql"),
            {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
             QStringLiteral("-p"), QString::number(port_), QStringLiteral("-U"), QStringLiteral("postgres"),
             QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    lastError_ = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  QString lastError() const { return lastError_; }

 private:
  bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
  }
  bool run(const QString& program, const QStringList& args, bool asServerUser = true) {
    QProcess p;
    if (asRoot_ && asServerUser)
      p.start(QStringLiteral("/usr/sbin/runuser"),
              QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
      p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QString dir_;
  mutable QString lastError_;
  quint16 port_ = 0;
  bool asRoot_ = false;
  bool started_ = false;
};

}  // namespace veyra::test
