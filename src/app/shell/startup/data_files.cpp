/*
 * Seeds a user's data folder from the program's own. One list of names drives both steps: its
 * first entry marks which folder is the program's data folder, and the copy walks the whole list,
 * passing over names the user already has.
 */
#include "app/shell/startup/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/shell/startup/install_folder.h"
#include "platform/log_hook.h"

namespace veyra::app {

QStringList shippedDataFiles() {
  return {QStringLiteral("Help.txt"),
          QStringLiteral("UserImages.bmp"),
          QStringLiteral("CMYK Trevo Default 2.10.icm"),
          QStringLiteral("CMYK Trevo Default 2.10 licence.txt"),
          QStringLiteral("CMYK Trevo Pigment.icm"),
          QStringLiteral("PreDefCursor.csr"),
          QStringLiteral("sRGB.icm"),
          QStringLiteral("lcmsxyzi.icm")};
}

// An installation keeps the files with the product's other data; a build tree beside the program.
QString programDataFolder() {
  const QString installed = QDir::cleanPath(installationFolder() + QStringLiteral("/../share/veyra"));
  // Help.txt, first in the list, is the marker: a share/veyra folder without it is passed over for
  // "data", so keep an installed file first.
  if (QFileInfo::exists(QDir(installed).filePath(shippedDataFiles().constFirst()))) return installed;
  return QDir(installationFolder()).filePath(QStringLiteral("data"));
}

void provideDataFiles(const QString& programData, const QString& userData) {
  const QDir from(programData), to(userData);
  for (const QString& name : shippedDataFiles()) {
    const QString target = to.filePath(name);
    if (QFileInfo::exists(target)) continue;
    const QString source = from.filePath(name);
    if (!QFileInfo::exists(source)) continue;  // a program without its data: the users of each file tell
    // The folder is made only once a file needs copying. QFile::copy carries the source's
    // permissions over, so a read-only original needs owner write added afterwards.
    if (!QDir().mkpath(userData) || !QFile::copy(source, target))
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: the data file %1 could not be copied to %2").arg(source, target));
    else
      QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
  }
}

}  // namespace veyra::app
