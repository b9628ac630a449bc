#include "app/shell/startup/user_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "platform/registry.h"
#include "settings/default_paths.h"

namespace veyra::app {

namespace {

// The errno of making FOLDER with its parents, then a file in it; 0 when both could be made.
int writeFault(const QString& folder) {
  const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
  for (qsizetype end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    // An existing folder answers EEXIST also on a read-only file system.
    if (::mkdir(path.left(end).constData(), 0777) != 0 && errno != EEXIST) return errno;
  }
  const QByteArray probe = path + "/.write-check-" + QByteArray::number(::getpid());
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.constData());
  return 0;
}

}  // namespace

QStringList userWriteFolders() {
  return {QFileInfo(Registry::currentUser().filePath()).absolutePath(), settings::defaultTempDir(),
          settings::defaultDataDir()};
}

QString userFolderFault() {
  for (const QString& folder : userWriteFolders()) {
    if (const int fault = writeFault(folder))
      return QStringLiteral("The folder %1 cannot be written (%2).")
          .arg(QDir::cleanPath(folder), QString::fromLocal8Bit(std::strerror(fault)));
  }
  return {};
}

}  // namespace veyra::app
