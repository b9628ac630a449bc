#include "file_beside_p.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "framework/veyra_exception.h"
#include "tagfile/error_numbers.h"

namespace veyra::pattern {

QString freePathBeside(const QString& target) {
  for (int n = 0;; ++n) {
    const QString p = QStringLiteral("%1.%2.%3.new").arg(target).arg(::getpid()).arg(n);
    if (!QFileInfo::exists(p)) return p;
  }
}

void removeStaleFilesBeside(const QString& target) {
  const QFileInfo info(target);
  const QRegularExpression own(
      QStringLiteral("^%1\\.(\\d{1,9})\\.\\d{1,9}\\.new$").arg(QRegularExpression::escape(info.fileName())));
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch()) continue;
    const pid_t pid = static_cast<pid_t>(m.captured(1).toLong());
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    QFile::remove(dir.filePath(name));
  }
}

namespace {

bool syncPath(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void syncToDisk(const QString& path) {
  if (!syncPath(path, O_RDONLY)) VEYRA_THROW_TEXT(veyra::tagfile::err::WriteFailed, path);
}

NewFileBeside::~NewFileBeside() {
  if (!keep && !path.isEmpty()) QFile::remove(path);
}

void replaceTarget(NewFileBeside& written, const QString& target) {
  syncToDisk(written.path);
  if (std::rename(QFile::encodeName(written.path).constData(), QFile::encodeName(target).constData()) != 0)
    VEYRA_THROW_TEXT(veyra::tagfile::err::RenameFailed, target);
  written.keep = true;
  // The rename itself stands on the disk once the folder is synced; a folder that cannot
  // be synced still holds the complete file.
  syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace veyra::pattern
