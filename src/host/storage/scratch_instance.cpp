#include "host/storage/scratch_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <map>
#include <mutex>

#include "framework/veyra_exception.h"
#include "host/storage/error_numbers.h"
#include "host/storage/scratch_lock_p.h"

namespace veyra::storage {

namespace {

// The folder and held lock of this process in one configured folder. At a normal end an
// empty folder and its lock file are removed; a folder that still holds files keeps its
// lock file, so the next start cleans it up.
struct Instance {
  Instance(QString d, QString l, UniqueFd fd) : dir(std::move(d)), lockPath(std::move(l)), lock(std::move(fd)) {}
  Instance(Instance&&) = default;
  Instance& operator=(Instance&&) = delete;
  QString dir;
  QString lockPath;
  UniqueFd lock;

  ~Instance() {
    if (!lock.valid()) return;
    if (QDir().rmdir(dir)) ::unlink(QFile::encodeName(lockPath).constData());
  }
};

QString withSeparator(QString dir) {
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

Instance makeInstance(const QString& configured) {
  if (!QDir().mkpath(configured)) VEYRA_THROW_TEXT(err::ScratchInstanceFailed, configured);
  for (int attempt = 0; attempt < 16; ++attempt) {
    QByteArray pattern = QFile::encodeName(configured + QStringLiteral("%1%2-XXXXXX%3")
                                                            .arg(QLatin1String(kInstancePrefix))
                                                            .arg(::getpid())
                                                            .arg(QLatin1String(kLockSuffix)));
    UniqueFd fd(::mkostemps(pattern.data(), static_cast<int>(std::strlen(kLockSuffix)), O_CLOEXEC));
    if (!fd.valid()) break;
    const QString lockPath = QFile::decodeName(pattern);
    // A starting instance of another process may have taken the fresh lock file for a
    // dead one and removed it before we locked it: then it is not ours and we start again.
    if (!lockHeldFile(fd, lockPath)) continue;
    const QString dir = lockPath.chopped(static_cast<qsizetype>(std::strlen(kLockSuffix)));
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0) {
      ::unlink(pattern.constData());
      continue;
    }
    return Instance{dir + QLatin1Char('/'), lockPath, std::move(fd)};
  }
  VEYRA_THROW_TEXT(err::ScratchInstanceFailed, configured);
}

}  // namespace

QString instanceScratchDir(const QString& configuredDir) {
  static std::mutex lock;
  static std::map<QString, Instance> instances;
  const QString configured = withSeparator(configuredDir);
  std::lock_guard guard(lock);
  auto it = instances.find(configured);
  if (it == instances.end()) it = instances.emplace(configured, makeInstance(configured)).first;
  return it->second.dir;
}

}  // namespace veyra::storage
