#include "settings/default_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

#include "settings/profile_file_p.h"

namespace veyra::settings {
namespace {

std::mutex overrideLock;
QString& overrideDir() {
  static QString dir;
  return dir;
}

QString userFolder(QStandardPaths::StandardLocation location) {
  return withTrailingSeparator(QStandardPaths::writableLocation(location)) + QStringLiteral("Weftorane/");
}

}  // namespace

QString plainJoin(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  if (first.endsWith(QLatin1Char('/'))) return first + second;
  return first + QLatin1Char('/') + second;
}

QString pathAppend(const QString& first, const QString& second) {
  if (first.endsWith(QLatin1Char('/')) || first.endsWith(QLatin1Char('\\'))) return first + second;
  return first + QLatin1Char('/') + second;
}

QString withTrailingSeparator(const QString& text) {
  return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QString defaultDataDir() { return userFolder(QStandardPaths::GenericDataLocation); }

QString defaultTempDir() { return userFolder(QStandardPaths::GenericCacheLocation); }

QString colorDir() { return QStringLiteral("/usr/share/color/icc/"); }

QString builtInPatternDir() { return defaultDataDir() + QStringLiteral("Pattern/"); }

QString applicationDir() {
  {
    std::lock_guard lock(overrideLock);
    if (!overrideDir().isEmpty()) return overrideDir();
  }
  const QString program = QCoreApplication::instance()
                              ? QCoreApplication::applicationDirPath()
                              : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
  // An installation keeps its data files in share/veyra; a build tree beside the program.
  const QString installed = QDir::cleanPath(program + QStringLiteral("/../share/veyra"));
  return QFileInfo::exists(installed + QStringLiteral("/WeftoraneDefault.ini")) ? installed : program;
}

void setApplicationDirOverride(const QString& dir) {
  std::lock_guard lock(overrideLock);
  overrideDir() = dir;
}

QString productPatternDir(const QString& fallback) {
  const QString file = pathAppend(applicationDir(), QStringLiteral("WeftoraneDefault.ini"));
  return readProfileString(file, QStringLiteral("General Settings"), QStringLiteral("Pattern Dir"), fallback);
}

void createPath(const QString& dir) {
  if (!dir.isEmpty()) QDir().mkpath(dir);
}

}  // namespace veyra::settings
