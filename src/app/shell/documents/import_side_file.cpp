/*
 * Creates and clears away the files that imports write beside their targets. The two functions
 * share no state but the file name: createImportSideFile puts the process number into it, and
 * removeStaleImportFiles reads it back through importerOf to see whether that process still
 * exists.
 */
#include "app/shell/documents/import_side_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace veyra::app {
namespace {

constexpr int kMostTries = 1000;

// 1 to 9 ASCII digits.
bool number(QStringView v) {
  // Nine digits at most keep the later conversion to a process number from overflowing.
  return !v.isEmpty() && v.size() <= 9 &&
         std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The process of a side file or companion named entry, 0 for any other name.
pid_t importerOf(QStringView entry) {
  // a.ziz.import-123-0.ziz.tmp loses ".tmp" and ".ziz", leaving "123-0" after the mark, hence
  // process 123.
  for (QStringView companion : {u".tmp", u".tag"})
    if (entry.endsWith(companion)) entry.chop(companion.size());
  if (!entry.endsWith(u".ziz")) return 0;
  entry.chop(4);
  const qsizetype mark = entry.lastIndexOf(u".import-");
  if (mark <= 0) return 0;
  const QStringView numbers = entry.mid(mark + 8);
  const qsizetype dash = numbers.indexOf(u'-');
  if (dash < 0 || !number(numbers.left(dash)) || !number(numbers.mid(dash + 1))) return 0;
  return static_cast<pid_t>(numbers.left(dash).toLong());
}

}  // namespace

QString createImportSideFile(const QString& target) {
  for (int n = 0; n < kMostTries; ++n) {
    const QString path = QStringLiteral("%1.import-%2-%3.ziz").arg(target).arg(::getpid()).arg(n);
    // O_EXCL claims the name in one step; a taken name moves on to the next n, while another error
    // gives up.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

void removeStaleImportFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  for (const QString& name : dir.entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden, QDir::NoSort)) {
    const pid_t pid = importerOf(name);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 delivers nothing and just tests for existence.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to judge
    QFile::remove(dir.filePath(name));
  }
}

}  // namespace veyra::app
