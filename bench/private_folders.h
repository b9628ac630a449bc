#pragma once
// HOME and the XDG folders of a benchmark's run as private folders below one folder of its
// own, so that nothing the run does reaches the user's settings.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

namespace veyra::bench {

// The folders below dir; with pluginFolder, the plug-ins are loaded from there.
inline void usePrivateFolders(const QString& dir, const char* pluginFolder = nullptr) {
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString d = dir + QStringLiteral("/") + QString::fromLatin1(var).toLower();
    QDir().mkpath(d);
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv(var, d.toLocal8Bit().constData(), 1);
  }
  if (pluginFolder) ::setenv("VEYRA_PLUGIN_DIR", pluginFolder, 1);
}

}  // namespace veyra::bench
