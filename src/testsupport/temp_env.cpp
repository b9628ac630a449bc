#include "temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdlib>

namespace veyra::test {

namespace {

// A test program started by another (a crash child, a second writer) makes its root inside
// its parent's: a child that ends without its destructors (a crash, _exit, a kill) leaves its
// folder to the parent, which removes it with its own.
constexpr char kParentRoot[] = "VEYRA_TEST_PARENT_ROOT";

QString rootTemplate() {
  const QString parent = QFile::decodeName(qgetenv(kParentRoot));
  const QString base = !parent.isEmpty() && QFileInfo(parent).isDir() ? parent : QDir::tempPath();
  return base + "/veyra-test-XXXXXX";
}

QTemporaryDir& root() {
  static QTemporaryDir dir(rootTemplate());
  static const bool told = [] { return qputenv(kParentRoot, QFile::encodeName(dir.path())); }();
  (void)told;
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
