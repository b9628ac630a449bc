#include "temp_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace veyra::test {

namespace {
QTemporaryDir& root() {
  static QTemporaryDir dir(QDir::tempPath() + "/veyra-test-XXXXXX");
  return dir;
}
}  // namespace

QString tempRoot() { return root().path(); }

QString freshDir(const QString& name) {
  const QString path = tempRoot() + "/" + name + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QDir().mkpath(path);
  return path;
}

}  // namespace veyra::test
