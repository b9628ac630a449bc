#pragma once
// The one interactive instance: a lock file in the user's runtime folder, taken in one
// atomic step and held until the process ends. A lock that a killed instance left is
// taken over; a background job waits only while a live instance holds it.
#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>

namespace veyra::app {

class InstanceLock {
 public:
  // "{14CE9CDB-AEE9-11D3-821B-00508B03223A}.lock" in $XDG_RUNTIME_DIR (the temporary
  // folder when there is none).
  static QString defaultPath();

  explicit InstanceLock(const QString& path = defaultPath());
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock; false while another live process does.
  bool tryTake();
  // Tries again after every interval while another live process holds the lock; true
  // once taken, false when `stop` answers true first (asked at least every 50 ms).
  bool takeWaiting(std::chrono::milliseconds interval, const std::function<bool()>& stop = {});
  bool held() const { return file_.isLocked(); }
  // After a failed take: whether a live process holds the lock (else the lock file could not
  // be made at all, e.g. in a folder that cannot be written).
  bool heldByOther() const { return file_.error() == QLockFile::LockFailedError; }
  QString path() const { return file_.fileName(); }
  // The process that holds the lock, as its lock file names it; 0 when unknown.
  qint64 holder() const;

 private:
  QLockFile file_;
};

}  // namespace veyra::app
