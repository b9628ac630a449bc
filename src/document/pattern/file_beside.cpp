#include "file_beside_p.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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

namespace {

// 1 to 9 ASCII digits.
bool fileBesideNumber(QStringView v) {
  return !v.isEmpty() && v.size() <= 9 &&
         std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The process that writes the new file `entry` beside the design file `design`
// ("<design>.<pid>.<n>.new"), 0 for any other name. Parsed by hand: a regular expression
// compiled on every open of a design cost more than the open's own reading of its folder.
pid_t writerOfFileBeside(const QString& entry, const QString& design) {
  constexpr qsizetype kSuffix = 4;  // ".new"
  if (entry.size() < design.size() + kSuffix + 4 || !entry.startsWith(design) || !entry.endsWith(u".new")) return 0;
  const QStringView middle = QStringView(entry).mid(design.size(), entry.size() - design.size() - kSuffix);
  if (!middle.startsWith(u'.')) return 0;
  const qsizetype dot = middle.indexOf(u'.', 1);
  if (dot < 0) return 0;
  const QStringView pid = middle.mid(1, dot - 1);
  if (!fileBesideNumber(pid) || !fileBesideNumber(middle.mid(dot + 1))) return 0;
  return static_cast<pid_t>(pid.toLong());
}

}  // namespace

void removeStaleFilesBeside(const QString& target) {
  const QFileInfo info(target);
  const QString design = info.fileName();
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
    const pid_t pid = writerOfFileBeside(name, design);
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
  syncFolder(target);
}

void syncFolder(const QString& path) { syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY); }

}  // namespace veyra::pattern
