#include "conversion_lock_p.h"

#include <fcntl.h>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "thread_connection_p.h"

namespace veyra::sysdb {
namespace {

// Advisory locks are per database; one key serves the conversion.
constexpr const char* kServerLockKey = "7310220035039";

bool setFileLock(int fd, int command) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int rc;
  do {
    rc = ::fcntl(fd, command, &lock);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void logWaiting() {
  VEYRA_LOG(veyra::LogLevel::Info,
            QStringLiteral("Info: Another program converts the system database; waiting until it is done."));
}

}  // namespace

QString conversionLockPath(const QString& databaseFile) { return databaseFile + QStringLiteral(".lock"); }

ConversionLock::ConversionLock(const ConnectionSpec& database) {
  if (database.engine == DBEngine_SQLite) lockFile(database.file);
  if (database.engine == DBEngine_PostgreSQL) lockServer(database);
}

// The lock file stays: removing it would let a process that opened it meanwhile lock a
// file that is no longer there. Open-file-description locks go with the process.
void ConversionLock::lockFile(const QString& databaseFile) {
  const QString path = conversionLockPath(databaseFile);
  file_.emplace(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  const int fd = file_->get();
  bool locked = fd >= 0 && setFileLock(fd, F_OFD_SETLK);
  if (!locked && fd >= 0 && (errno == EAGAIN || errno == EACCES)) {
    logWaiting();
    locked = setFileLock(fd, F_OFD_SETLKW);
  }
  if (locked) return;
  const int error = errno;
  file_.reset();
  VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: The system database is converted without a lock; %1: %2")
                                          .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Closing the connection ends the session and so lets the lock go.
void ConversionLock::lockServer(const ConnectionSpec& server) {
  server_.emplace(server);
  QSqlQuery query = server_->query();
  const QString key = QLatin1String(kServerLockKey);
  if (query.exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(key)) && query.next() && query.value(0).toBool())
    return;
  logWaiting();
  if (!query.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(key)))
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("The conversion lock of the database cannot be taken: %1").arg(query.lastError().text()));
}

}  // namespace veyra::sysdb
