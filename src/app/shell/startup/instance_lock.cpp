#include "app/shell/startup/instance_lock.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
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
  // The stop is asked every slice of the interval: a long interval still ends at once.
  constexpr std::chrono::milliseconds kSlice{50};
  while (!tryTake()) {
    if (file_.error() != QLockFile::LockFailedError) return false;  // not a live holder: cannot wait it out
    for (auto waited = std::chrono::milliseconds::zero(); waited < interval; waited += kSlice) {
      if (stop && stop()) return false;
      std::this_thread::sleep_for(std::min(kSlice, interval - waited));
    }
    if (stop && stop()) return false;
  }
  return true;
}

qint64 InstanceLock::holder() const {
  qint64 pid = 0;
  QString host, application;
  return file_.getLockInfo(&pid, &host, &application) ? pid : 0;
}

}  // namespace veyra::app
