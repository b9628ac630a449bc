#include "design_file_write.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>

#include "framework/destroy_pattern.h"
#include "framework/interfaces/pattern.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace {

constexpr int kMostTries = 1000;

// 1 to 9 ASCII digits.
bool number(QStringView v) {
  return !v.isEmpty() && v.size() <= 9 &&
         std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The process of a side file or companion named entry, 0 for any other name.
pid_t importerOf(QStringView entry) {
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

void removeWithCompanions(const QString& path) {
  for (const char* suffix : {"", ".tmp", ".tag"}) QFile::remove(path + QLatin1String(suffix));
}

// The folders this user's side files were made in, one a line: a start cleans those a killed
// writer left there, also outside the design folder.
QString sideFolderRecord() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Weftorane/import-folders.txt");
}

// The record's folders changed by change under the record's lock; nothing when it cannot be
// had (the side files then wait for the next import into their folder).
void changeSideFolders(const std::function<void(QStringList&)>& change) {
  const QString record = sideFolderRecord();
  if (!QDir().mkpath(QFileInfo(record).absolutePath())) return;
  QLockFile lock(record + QStringLiteral(".lock"));
  if (!lock.tryLock(5000)) return;
  QFile file(record);
  QStringList folders;
  if (file.open(QIODevice::ReadOnly)) folders = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  file.close();
  const QStringList before = folders;
  change(folders);
  if (folders == before) return;
  QSaveFile out(record);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(folders.isEmpty() ? QByteArray() : (folders.join(u'\n') + u'\n').toUtf8());
  out.commit();
}

bool holdsSideFiles(const QString& folder) {
  return !QDir(folder).entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden, QDir::NoSort).isEmpty();
}

}  // namespace

QString CreateImportSideFile(const QString& target) {
  const QString folder = QFileInfo(target).absolutePath();
  changeSideFolders([&](QStringList& folders) {
    if (!folders.contains(folder)) folders.append(folder);
  });
  for (int n = 0; n < kMostTries; ++n) {
    const QString path = QStringLiteral("%1.import-%2-%3.ziz").arg(target).arg(::getpid()).arg(n);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

void RemoveStaleImportFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  for (const QString& name : dir.entryList({QStringLiteral("*.import-*")}, QDir::Files | QDir::Hidden, QDir::NoSort)) {
    const pid_t pid = importerOf(name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to judge
    QFile::remove(dir.filePath(name));
  }
}

void RemoveRecordedStaleImportFiles() {
  changeSideFolders([](QStringList& folders) {
    folders.removeIf([](const QString& folder) {
      RemoveStaleImportFiles(folder);
      return !holdsSideFiles(folder);
    });
  });
}

void WriteDesignFile(const QString& u_strTarget, const std::function<void(IPattern* design)>& u_Fill) {
  RemoveStaleImportFiles(QFileInfo(u_strTarget).absolutePath());
  // Written once, under a name of its own: the save completes it there and renames it onto
  // the target, so a killed writer never leaves a partial design under the target's name.
  const QString written = CreateImportSideFile(u_strTarget);
  if (written.isEmpty()) VEYRA_THROW_TEXT(CVeyraException::Unexpected, u_strTarget);
  // The side file goes on every path: renamed onto the target by a good save, or left unfinished.
  const veyra::ScopeExit sideFileGone([&] { removeWithCompanions(written); });
  ComPtr<IPattern> design;
  VEYRA_CHECK(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_REQUIRE_IN(design);
  try {
    VEYRA_CHECK(design->SetName(written), design.Get());
    VEYRA_CHECK(design->SetWriteDirectlyIntoFile(1), design.Get());
    u_Fill(design.Get());
    VEYRA_CHECK(design->SetModifiedFlag(true), design.Get());
    // Saved first, then closed: a close alone is no proof that anything was written.
    VEYRA_CHECK(design->SaveFile(u_strTarget), design.Get());
    VEYRA_CHECK(design->CloseFile(0), design.Get());
  } catch (...) {
    veyra::CloseAndDestroyPattern(design, std::current_exception());  // throws the failure on
  }
  veyra::DestroyPattern(design);
}
