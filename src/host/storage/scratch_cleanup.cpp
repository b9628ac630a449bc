// Start-up clean-up of the scratch folders of instances that are no longer running.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "framework/interfaces/find_file_cb.h"
#include "framework/qv_error.h"
#include "host/storage/scratch_instance.h"
#include "host/storage/scratch_lock_p.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "tagfile/file_archiver.h"

namespace veyra::storage {

namespace {

// The scratch files a command leaves, in the order they are removed. Design files
// ("*.ziz") are not among them: a new design of a crashed instance may be all the user has.
constexpr const char* kScratchMasks[] = {"*.sto", "*.par", "Preview*.*", "*.tag", "*.tmp", "tmp*.icm"};

// "D.ziz.tag" and "D.ziz.tmp" belong to "D.ziz" while it is there.
bool isCompanionOfKeptDesign(const QString& path) {
  const qsizetype at = path.lastIndexOf(QStringLiteral(".ziz."));
  return at >= 0 && QFileInfo::exists(path.left(at + 4));
}

class ScratchFileRemover : public ComObject<ScratchFileRemover, IFindFileCB> {
 public:
  HRESULT FileFound(const QString& u_bstrPath) override {
    if (isCompanionOfKeptDesign(u_bstrPath)) return S_OK;
    try {
      CFileArchiver::DeleteFileW(u_bstrPath);
    } catch (const CVeyraException&) {
      VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Automatic remove of old scratch file failed."));
    }
    return S_OK;
  }
};

void removeInstanceFolder(const QString& dir, IFindFileCB* remover) {
  if (QFileInfo(dir).isDir() && !QFileInfo(dir).isSymLink()) {
    for (const char* mask : kScratchMasks)
      CFileArchiver::FindAll(dir + QLatin1Char('/') + QLatin1String(mask), remover);
    if (!QDir().rmdir(dir))
      VEYRA_LOG(LogLevel::Info,
                QStringLiteral("Info: Scratch folder of an ended instance kept; it holds other files: %1").arg(dir));
  }
}

}  // namespace

void removeStaleScratch(const QString& configuredDir) {
  const QDir folder(configuredDir);
  const QStringList locks =
      folder.entryList({QLatin1String(kInstancePrefix) + QLatin1String("*") + QLatin1String(kLockSuffix)},
                       QDir::Files | QDir::Hidden, QDir::Name);
  const ComPtr<ScratchFileRemover> remover = makeComObject<ScratchFileRemover>();
  for (const QString& name : locks) {
    const QString lockPath = folder.filePath(name);
    const UniqueFd held = lockIfStale(lockPath);
    if (!held.valid()) continue;  // its instance is running
    removeInstanceFolder(lockPath.chopped(static_cast<qsizetype>(std::strlen(kLockSuffix))), remover.Get());
    ::unlink(QFile::encodeName(lockPath).constData());
  }
}

}  // namespace veyra::storage
