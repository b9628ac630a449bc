#include "app/views/design_file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "app/views/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::views {

QString BackupNameOf(const QString& designPath, const QString& text) {
  const qsizetype slash = designPath.lastIndexOf(u'/');
  const qsizetype dot = designPath.lastIndexOf(u'.');
  const QString stem = dot > slash ? designPath.left(dot) : designPath;
  return stem + text + QStringLiteral(".ziz");
}

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool exists(const QString& path) {
  struct stat st {};
  return ::lstat(native(path).constData(), &st) == 0;
}

// A name beside `target` that no file has yet.
QString freeNameBeside(const QString& target) {
  for (int n = 0;; ++n) {
    const QString p = QStringLiteral("%1.%2.%3.tmp").arg(target).arg(::getpid()).arg(n);
    if (!exists(p)) return p;
  }
}

bool syncFd(const QString& path, int flags) {
  const int fd = ::open(native(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void syncFolderOf(const QString& path) {
  // A folder that cannot be synced still holds complete files.
  syncFd(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

// Copies `from` to the new file `to` and syncs it; false (and no `to`) on any failure.
bool copySynced(const QString& from, const QString& to) {
  QFile in(from), out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  bool ok = true;
  while (ok && !in.atEnd()) {
    const QByteArray block = in.read(1 << 20);
    ok = !block.isEmpty() || in.atEnd();
    ok = ok && out.write(block) == block.size();
  }
  ok = ok && in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
  out.close();
  ok = ok && out.error() == QFileDevice::NoError;
  if (!ok) QFile::remove(to);
  return ok;
}

// Renames `from` over `to`; false (errno set) when it fails.
bool renameOver(const QString& from, const QString& to) {
  return std::rename(native(from).constData(), native(to).constData()) == 0;
}

void keepBackup(const QString& design, const QString& backup) {
  const QString staged = freeNameBeside(backup);
  const bool linked = ::link(native(design).constData(), native(staged).constData()) == 0;
  if (!linked && !copySynced(design, staged)) VEYRA_THROW_TEXT(err::BackupFailed, backup);
  if (!renameOver(staged, backup)) {
    QFile::remove(staged);
    VEYRA_THROW_TEXT(err::BackupFailed, backup);
  }
  syncFolderOf(backup);
}

}  // namespace

void ReplaceDesignFileOnDisk(const QString& design, const QString& temporary, const QString& backup) {
  if (temporary.isEmpty() || !exists(temporary)) VEYRA_THROW_TEXT(err::NoResultFile, temporary);
  if (!backup.isEmpty() && exists(design)) keepBackup(design, backup);
  if (!syncFd(temporary, O_RDONLY)) VEYRA_THROW_TEXT(err::ReplaceFailed, temporary);
  if (!renameOver(temporary, design)) {
    if (errno != EXDEV) VEYRA_THROW_TEXT(err::ReplaceFailed, design);
    // Another file system: a synced copy in the design's folder takes the name.
    const QString staged = freeNameBeside(design);
    if (!copySynced(temporary, staged)) VEYRA_THROW_TEXT(err::ReplaceFailed, design);
    if (!renameOver(staged, design)) {
      QFile::remove(staged);
      VEYRA_THROW_TEXT(err::ReplaceFailed, design);
    }
    QFile::remove(temporary);
  }
  syncFolderOf(design);
}

}  // namespace veyra::views
