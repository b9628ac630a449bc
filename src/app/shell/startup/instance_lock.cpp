#include "app/shell/startup/instance_lock.h"

#include <QDir>
#include <QStandardPaths>
#include <thread>

namespace veyra::app {

QString InstanceLock::defaultPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/{14CE9CDB-AEE9-11D3-821B-00508B03223A}.lock");
}

InstanceLock::InstanceLock(const QString& path) : file_(path) {
  // A running instance holds the lock however long it runs: only a dead holder (its
  // process gone) makes the lock stale.
  file_.setStaleLockTime(0);
}

bool InstanceLock::tryTake() { return file_.isLocked() || file_.tryLock(0); }

bool InstanceLock::takeWaiting(std::chrono::milliseconds interval, const std::function<bool()>& stop) {
  while (!tryTake()) {
    if (file_.error() != QLockFile::LockFailedError) return false;  // not a live holder: cannot wait it out
    if (stop && stop()) return false;
    std::this_thread::sleep_for(interval);
  }
  return true;
}

}  // namespace veyra::app
