/*
 * Decides by flock whether a lock file's owner still runs, for both taking a fresh lock and
 * testing an old one. The lock goes with the descriptor, so closing it in UniqueFd's destructor
 * gives it up.
 */
#include "host/storage/scratch_lock_p.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace veyra::storage {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

bool lockHeldFile(const UniqueFd& fd, const QString& path) {
  if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  struct stat held {
  }, named{};
  if (::fstat(fd.get(), &held) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0) return false;
  // Compared after locking: a path removed and made again names another inode, and that lock would
  // guard nothing.
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

UniqueFd lockIfStale(const QString& lockPath) {
  UniqueFd fd(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
  if (!lockHeldFile(fd, lockPath)) return UniqueFd();
  return fd;
}

}  // namespace veyra::storage
