#include "file_beside_p.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "framework/veyra_exception.h"
#include "tagfile/error_numbers.h"

namespace veyra::pattern {

QString freePathBeside(const QString& target) {
  for (int n = 0;; ++n) {
    const QString p = QStringLiteral("%1.%2.%3.new").arg(target).arg(::getpid()).arg(n);
    if (!QFileInfo::exists(p)) return p;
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
