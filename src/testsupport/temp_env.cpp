#include "temp_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdlib>

namespace veyra::test {

namespace {
QTemporaryDir& root() {
  static QTemporaryDir dir(QDir::tempPath() + "/veyra-test-XXXXXX");
  return dir;
}
}  // namespace

QString tempRoot() { return root().path(); }

void usePrivateFolders() {
  const QString base = tempRoot();
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const QString dir = base + "/" + QString::fromLatin1(var).toLower();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(var, QFile::encodeName(dir).constData(), 1);
  }
}

QString freshDir(const QString& name) {
  const QString path = tempRoot() + "/" + name + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QDir().mkpath(path);
  return path;
}

}  // namespace veyra::test
