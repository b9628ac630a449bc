#include "funclib/design_utils/file_utils.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace {

// Creates path exclusively; the descriptor is closed at once.
bool createdExclusively(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

unsigned char DriveReadWrite(QString u_bstrPath) {
  const qsizetype slash = u_bstrPath.lastIndexOf(u'/');
  const QString dir = slash < 0 ? QString() : u_bstrPath.left(slash);
  QByteArray probe = QFile::encodeName(dir + QStringLiteral("/~.tmp"));
  if (!createdExclusively(probe)) {
    if (errno != EEXIST) return 0;
    // Someone's own "~.tmp" stands there: probe under a fresh name instead.
    probe = QFile::encodeName(dir + QStringLiteral("/~XXXXXX.tmp"));
    const int fd = ::mkostemps(probe.data(), 4, O_CLOEXEC);
    if (fd < 0) return 0;
    ::close(fd);
  }
  ::unlink(probe.constData());
  return 1;
}

unsigned char IsGUIDValid(GUID u_Guid) {
  if (u_Guid.Data1 != 0 || u_Guid.Data2 != 0 || u_Guid.Data3 != 0) return 1;
  for (const auto b : u_Guid.Data4)
    if (b != 0) return 1;
  return 0;
}
