/*
 * Finds the program folder, reads its patch list and derives the patch level from it.
 * GetVeyraPatchNr does this work, and the version text, build and beta functions go through it.
 * The last build text and beta flag are kept in globals guarded by one mutex, which must not be
 * held when GetVeyraPatchNr is called, because it takes the same mutex.
 */
#include "funclib/design_utils/version_info.h"

#include <QFileInfo>
#include <QSettings>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "framework/veyra_version.h"
#include "funclib/design_utils/patch_list_p.h"
#include "platform/log_hook.h"
#include "platform/registry.h"
#include "services/service_registry/process_values.h"
#include "tagfile/bin_archiver.h"

using namespace veyra::design_utils;

namespace {

// A patch list holds a line per installed patch; only this much of a larger file is read.
constexpr std::uint64_t kMaxPatchListBytes = 1 << 20;
// The buffer the installation folder was read into: 20048 bytes, its terminator included.
constexpr qsizetype kMaxInstallDirChars = 20048 / 2 - 1;

// Atomic, because it is set and loaded without g_lock.
std::atomic<AppDirectoryAccessor> g_appDirectory{nullptr};

std::mutex g_lock;
QString g_build;
unsigned char g_beta = 0;

QString joined(const QString& first, const QString& second) {
  const bool separated = first.endsWith(u'/') || first.endsWith(u'\\');
  return separated ? first + second : first + u'/' + second;
}

QString installBinDir() {
  const auto dir = veyra::Registry::localMachine().value(QStringLiteral("SOFTWARE\\TrevoZul\\Weftorane"),
                                                         QStringLiteral("INST_DIR"));
  // A missing value, one that isn't a string, or one longer than 20048 / 2 - 1 = 10023 characters
  // gives an empty folder, which the caller takes as having no patch list.
  if (!dir || !dir->isString() || dir->toString().size() > kMaxInstallDirChars) return {};
  return joined(dir->toString(), QStringLiteral("Bin"));
}

QString patchListText(const QString& path) {
  CBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeRead);
  std::uint64_t length = file.GetLength();
  // Capping the length also keeps it within UINT for the cast below.
  if (length > kMaxPatchListBytes) {
    VEYRA_LOG(veyra::LogLevel::Warning,
              QStringLiteral("Warning: the patch list %1 holds %2 bytes; only the first %3 are read.")
                  .arg(path)
                  .arg(length)
                  .arg(kMaxPatchListBytes));
    length = kMaxPatchListBytes;
  }
  QString text;
  file.LoadCharStrAsBSTR(&text, static_cast<UINT>(length));
  file.Close();
  return text;
}

// GetPrivateProfileInt's reading: the leading integer of the value, default 0.
bool patchInProgress(const QString& dir) {
  const QString file = joined(dir, QStringLiteral("WeftoraneDefault.ini"));
  if (!QFileInfo::exists(file)) return false;
  QSettings ini(file, QSettings::IniFormat);
  const QString value = ini.value(QStringLiteral("Patch Settings/Patch in Progress")).toString().trimmed();
  // Counts an optional sign and the digits after it: "12abc" is cut to "12", while "yes" is cut to
  // an empty text, which converts to 0 and so means no patch in progress.
  qsizetype digits = value.startsWith(u'-') || value.startsWith(u'+') ? 1 : 0;
  while (digits < value.size() && value[digits].isDigit()) ++digits;
  return value.left(digits).toLongLong() != 0;
}

}  // namespace

void SetAppDirectoryAccessor(AppDirectoryAccessor accessor) { g_appDirectory.store(accessor); }

int GetVeyraPatchNr(unsigned char* u_pbyUnstable) {
  // Cleared before any file access, so the caller finds 0 here even when reading the list throws.
  if (u_pbyUnstable) *u_pbyUnstable = 0;
  CVeyraAppItf* app = DllGetVeyraAppItf();
  const AppDirectoryAccessor accessor = g_appDirectory.load();
  const bool withApp = app && accessor;
  const QString dir = withApp ? accessor(app) : installBinDir();
  // No folder at all names no patch list (rather than one at the root of the file system).
  const QString path = dir.isEmpty() ? QString() : joined(dir, QStringLiteral("Patch.txt"));
  PatchLevel level;
  if (!path.isEmpty() && CFileArchiver::FileExists(path)) {
    level = readPatchLevel(patchListText(path));
    // Taken only after the file has been read and parsed, so other threads don't wait on the disk.
    std::lock_guard lock(g_lock);
    // A list that gives no build or beta leaves the earlier value in place.
    if (level.build) g_build = *level.build;
    if (level.betaSet) g_beta = level.beta ? 1 : 0;
  }
  if (u_pbyUnstable) {
    // With patch 4 listed after patch 5, level.patch 4 is below level.highest 5 and the result is
    // 1. The default file is read last, and only when none of the earlier tests has decided.
    const bool unstable = level.major != veyra::kVersionMajor || level.minor != veyra::kVersionMinor ||
                          level.patch < 0 || level.patch < level.highest ||
                          (withApp && !dir.isEmpty() && patchInProgress(dir));
    *u_pbyUnstable = unstable ? 1 : 0;
  }
  return level.patch;
}

QString GetVeyraVersionText() { return veyra::versionWithPatch(GetVeyraPatchNr(nullptr)); }

QString GetVeyraBuild() {
  {
    // The inner block releases the lock before GetVeyraPatchNr locks the same non-recursive mutex;
    // holding it across that call would block this thread on itself.
    std::lock_guard lock(g_lock);
    if (!g_build.isEmpty()) return g_build;
  }
  GetVeyraPatchNr(nullptr);
  std::lock_guard lock(g_lock);
  return g_build;
}

unsigned char GetVeyraBetaFlag() {
  GetVeyraPatchNr(nullptr);
  std::lock_guard lock(g_lock);
  return g_beta;
}
