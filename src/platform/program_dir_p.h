#pragma once
// The folder of the running program, which the installation's other folders are found from.
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace veyra {

inline QString programDir() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // Before (or without) the application object, the executable's own folder.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

}  // namespace veyra
