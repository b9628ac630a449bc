/*
 * Splits bytes into valid UTF-8 sequences and keeps a locked table that pairs each substitute name
 * with the real bytes. reachableName fills the table: a path that is no text gets a folder handle,
 * an alias, or both. shownText, isNameAlias, folderOf and lastingName look names up in it to lead
 * back to the real file. The public functions that touch the table take its lock; the helpers that
 * receive the table or its list expect it held, since the mutex is not recursive.
 */
#include "byte_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace veyra::platform {
namespace {

// The length of the UTF-8 sequence at BYTES[i], 0 when none starts there.
int sequenceAt(const QByteArray& bytes, qsizetype i) {
  // A read past the end gives 0, which is below every continuation byte, so a sequence cut short
  // by the end counts as none.
  const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0; };
  const uchar lead = at(i);
  if (lead < 0x80) return 1;
  int length = 0;
  uchar low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (lead == 0xE0) low = 0xA0;  // no overlong forms, no surrogates, nothing past U+10FFFF
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (int k = 2; k < length; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return length;
}

bool isText(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size();) {
    const int n = sequenceAt(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A handle on a folder ("/proc/self/fd/N") or an alias of a file, and the bytes it stands for.
struct Stand {
  QString name;
  QByteArray real;
  QString folder;  // an alias's: the real folder as a name the program can write into
  bool alias = false;
};

// Entries are added and never removed, so a name once handed out keeps its meaning for the run.
// Adding one may move the others: a Stand pointer is good only while the lock is held.
struct Table {
  std::mutex lock;
  std::vector<Stand> stands;
  QByteArray home;  // the process's alias folder, made with the first alias
  int made = 0;
};

Table& table() {
  static Table* t = new Table;  // used up to the end of the process, never destroyed
  return *t;
}

// Every alias goes at the end; anything else a writer left in their folders stays.
void removeAliases() {
  Table& t = table();
  std::lock_guard g(t.lock);
  for (const Stand& s : t.stands) {
    if (!s.alias) continue;
    // rmdir takes only empty folders, hence the order: the link, its numbered folder, and the home
    // after all of them.
    const QByteArray link = QFile::encodeName(s.name);
    ::unlink(link.constData());
    ::rmdir(link.left(link.lastIndexOf('/')).constData());
  }
  if (!t.home.isEmpty()) ::rmdir(t.home.constData());
}

QByteArray aliasHome(Table& t) {
  if (!t.home.isEmpty()) return t.home;
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = QFile::encodeName(QDir::tempPath());
  ::mkdir(runtime.constData(), 0700);
  const QByteArray home = runtime + "/veyra-names-" + QByteArray::number(::getpid());
  if (::mkdir(home.constData(), 0700) != 0 && errno != EEXIST) return {};
  // Set only on success, so a failed attempt is tried again with the next alias, while the exit
  // handler is registered just once.
  t.home = home;
  std::atexit(removeAliases);
  return home;
}

QString folderName(Table& t, const QByteArray& folder) {
  if (isText(folder)) return QString::fromUtf8(folder);
  for (const Stand& s : t.stands)
    if (!s.alias && s.real == folder) return s.name;
  // O_PATH asks for no read permission on the folder. The descriptor stays open on purpose: the
  // name made from it works only as long as it does.
  const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
  t.stands.push_back({name, folder, {}, false});
  return name;
}

QString aliasOf(Table& t, const QByteArray& file, const QString& folder) {
  for (const Stand& s : t.stands)
    if (s.alias && s.real == file) return s.name;
  const QByteArray home = aliasHome(t);
  if (home.isEmpty()) return {};
  // Each alias gets a numbered folder of its own because different files can look alike:
  // "caf\351.png" and "caf\350.png" are both shown with U+FFFD after "caf". The number goes up
  // even when a later step fails, so it is not used twice.
  const QByteArray room = home + '/' + QByteArray::number(++t.made);
  if (::mkdir(room.constData(), 0700) != 0) return {};
  const QString name = QFile::decodeName(room) + u'/' + shownName(file.mid(file.lastIndexOf('/') + 1));
  // The target must be an absolute path, as reachableName makes it; a relative one would be
  // resolved from the alias's folder.
  if (::symlink(file.constData(), QFile::encodeName(name).constData()) != 0) {
    ::rmdir(room.constData());
    return {};
  }
  t.stands.push_back({name, file, folder, true});
  return name;
}

const Stand* standOf(const std::vector<Stand>& stands, const QString& path, QString* rest) {
  for (const Stand& s : stands) {
    // The match must end where the path ends or at a slash, so "/proc/self/fd/1" does not claim
    // "/proc/self/fd/12/a". The rest is then empty or begins with a slash.
    if (path == s.name || (path.startsWith(s.name) && path.at(s.name.size()) == u'/')) {
      if (rest) *rest = path.mid(s.name.size());
      return &s;
    }
  }
  return nullptr;
}

}  // namespace

QString shownName(const QByteArray& bytes) {
  QByteArray shown;
  for (qsizetype i = 0; i < bytes.size();) {
    const int n = sequenceAt(bytes, i);
    if (n > 0) {
      shown += bytes.mid(i, n);
      i += n;
    } else {
      // One mark for each bad byte, then a fresh start at the next: in "caf\351.png" the byte \351
      // opens a three-byte sequence, the dot cannot continue it, and so only \351 is replaced and
      // ".png" survives.
      shown += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
    }
  }
  return QString::fromUtf8(shown);
}

// A relative name is the working folder's, whose own name may be no text.
QString reachableName(const QByteArray& bytes) {
  // An absolute text name is returned without a look at the disk, so it need not exist; other
  // names must pass stat to get a substitute.
  if (isText(bytes) && bytes.startsWith('/')) return QString::fromUtf8(bytes);
  struct stat st {};
  if (bytes.isEmpty() || ::stat(bytes.constData(), &st) != 0) return shownName(bytes);
  QByteArray full = bytes;
  if (!full.startsWith('/')) {
    char* here = ::getcwd(nullptr, 0);
    if (!here) return shownName(bytes);
    full = QByteArray(here) + '/' + bytes;
    std::free(here);
  }
  // Both the name and the working folder are text here, so the relative name works as it was
  // given.
  if (isText(full)) return QString::fromUtf8(bytes);
  const qsizetype slash = full.lastIndexOf('/');
  const QByteArray folder = slash == 0 ? QByteArray("/") : full.left(slash);
  const QByteArray file = full.mid(slash + 1);
  Table& t = table();
  std::lock_guard g(t.lock);
  const QString there = folderName(t, folder);
  if (there.isEmpty()) return shownName(bytes);
  // With a text file name the folder's handle is enough: "/d\351/a.png" becomes
  // "/proc/self/fd/7/a.png" when the descriptor is 7. Otherwise the file gets an alias, which
  // remembers the folder's name for folderOf. The slash test covers a file directly below "/".
  const QString reached =
      isText(file) ? (there.endsWith(u'/') ? there : there + u'/') + QString::fromUtf8(file) : aliasOf(t, full, there);
  return reached.isEmpty() ? shownName(bytes) : reached;
}

QString fileAddressName(const QByteArray& address) {
  if (!address.left(5).toLower().startsWith("file:")) return {};
  QByteArray rest = address.mid(5);
  if (rest.startsWith("//")) {
    const qsizetype end = rest.indexOf('/', 2);
    const QByteArray host = rest.mid(2, end < 0 ? -1 : end - 2);
    if (!host.isEmpty() && host.toLower() != "localhost") return {};
    rest = end < 0 ? QByteArray() : rest.mid(end);
  }
  // Checked before decoding, so a bare "?" or "#" is refused while "%3F" and "%23" pass as part of
  // the name.
  if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#')) return {};
  return reachableName(QByteArray::fromPercentEncoding(rest));
}

QString argumentName(const QByteArray& argument) {
  const QString address = fileAddressName(argument);
  if (!address.isNull() && !isText(QByteArray::fromPercentEncoding(argument))) return address;
  return reachableName(argument);
}

QString shownText(const QString& text) {
  Table& t = table();
  std::lock_guard g(t.lock);
  QString shown = text;
  for (const Stand& s : t.stands) {
    // A whole name only: "/proc/self/fd/1" is no part of "/proc/self/fd/12".
    qsizetype at = 0;
    while ((at = shown.indexOf(s.name, at)) >= 0) {
      const qsizetype end = at + s.name.size();
      if (end < shown.size() && shown.at(end).isDigit()) {
        at = end;
        continue;
      }
      const QString real = shownName(s.real);
      shown.replace(at, s.name.size(), real);
      // The search goes on behind the inserted text, so a real name is not itself searched for the
      // same substitute.
      at += real.size();
    }
  }
  return shown;
}

bool isNameAlias(const QString& path) {
  Table& t = table();
  std::lock_guard g(t.lock);
  const Stand* s = standOf(t.stands, path, nullptr);
  return s && s->alias;
}

QString folderOf(const QString& path) {
  {
    Table& t = table();
    std::lock_guard g(t.lock);
    QString rest;
    const Stand* s = standOf(t.stands, path, &rest);
    // Only the alias itself has a stored folder. A path below it, or below a handle, keeps its
    // parent as written: "/proc/self/fd/7/a.png" gives "/proc/self/fd/7".
    if (s && s->alias && rest.isEmpty()) return s->folder;
  }
  return QFileInfo(path).absolutePath();
}

QString lastingName(const QString& path) {
  Table& t = table();
  std::lock_guard g(t.lock);
  QString rest;
  const Stand* s = standOf(t.stands, path, &rest);
  if (!s) return path;
  return QStringLiteral("file://") + QString::fromLatin1((s->real + rest.toUtf8()).toPercentEncoding("/"));
}

}  // namespace veyra::platform
