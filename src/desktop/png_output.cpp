/*
 * Encodes an image as PNG in memory, writes and syncs the bytes to a file in the target's folder,
 * and only then gives that file the target's name. The usual path uses an unnamed file and linkIn;
 * writeBeside takes over where such files are not supported. Failures end in a CVeyraException,
 * and the descriptor is closed by Fd on each way out.
 */
#include "desktop/png_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "desktop/error_numbers.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"

namespace veyra::desktop {

namespace {

// Reads errno for the message, so call it before anything else can change errno.
[[noreturn]] void fail(const QString& target, const char* what) {
  VEYRA_THROW_TEXT(err::OutputNotWritten,
                   QStringLiteral("%1: %2 (%3)")
                       .arg(target, QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno))));
}

QByteArray encode(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) VEYRA_THROW_TEXT(err::OutputNotWritten, writer.errorString());
  return bytes;
}

// Continues after short writes and retries interrupted ones. The fsync puts the data on disk
// before the caller makes the name visible.
void writeAll(int fd, const QByteArray& bytes, const QString& target) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(target, "write");
    done += n;
  }
  if (::fsync(fd) != 0) fail(target, "fsync");
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Links the unnamed file in under the target's name, replacing a file of that name.
void linkIn(int fd, const QByteArray& target, const QString& name) {
  // This entry is a symbolic link to the open file, hence AT_SYMLINK_FOLLOW below; without it
  // linkat would try to link the symbolic link itself.
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
  if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EEXIST) fail(name, "link");
  // linkat never replaces an existing name, but rename does, so the file is first linked under a
  // spare name. For "a.png" in process 42 the first try is "a.png.new42-0"; a taken name moves on
  // to the next number.
  for (int n = 0; n < 100; ++n) {
    const QByteArray aside = target + ".new" + QByteArray::number(::getpid()) + "-" + QByteArray::number(n);
    if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, aside.constData(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      fail(name, "link");
    }
    if (::rename(aside.constData(), target.constData()) == 0) return;
    const int saved = errno;
    ::unlink(aside.constData());
    // unlink may have overwritten the errno of the failed rename, which is the one to report.
    errno = saved;
    fail(name, "rename");
  }
  fail(name, "link");
}

// Where the folder cannot hold unnamed files: a named file beside the target, renamed over
// it once complete and removed on failure.
void writeBeside(const QByteArray& bytes, const QByteArray& target, const QString& name) {
  QByteArray pattern = target + ".XXXXXX";
  // mkstemp fills in the X characters in place, so from here on pattern holds the real temporary
  // name.
  Fd f{::mkstemp(pattern.data())};
  if (f.fd < 0) fail(name, "create");
  ScopeExit removeTemporary([&pattern] { ::unlink(pattern.constData()); });
  ::fchmod(f.fd, 0600);
  writeAll(f.fd, bytes, name);
  if (::rename(pattern.constData(), target.constData()) != 0) fail(name, "rename");
  removeTemporary.dismiss();
}

}  // namespace

void writePngAtomically(const QImage& image, const QString& target) {
  const QByteArray bytes = encode(image);
  const QByteArray path = QFile::encodeName(target);
  const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
  Fd f{::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)};
  if (f.fd < 0) {
    // These errors mean that unnamed files are not available here; others, such as a missing
    // folder or no permission, are reported at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(target, "create");
    writeBeside(bytes, path, target);
    return;
  }
  writeAll(f.fd, bytes, target);
  linkIn(f.fd, path, target);
}

}  // namespace veyra::desktop
