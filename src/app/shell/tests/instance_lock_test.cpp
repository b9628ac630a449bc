// The instance lock: one holder at a time, a dead holder's lock taken over, and a waiting
// background job that waits only while a live holder keeps the lock.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <thread>

#include "app/shell/startup/instance_lock.h"
#include "testsupport/temp_env.h"

namespace instance_lock_test {

using namespace veyra::app;
using namespace std::chrono_literals;

namespace {

QString lockPath(const char* name) { return veyra::test::freshDir(QLatin1String(name)) + QStringLiteral("/i.lock"); }

// A lock file as a killed holder leaves it: a lock of this program's own form whose
// process id names a process that has ended.
void writeDeadHoldersLock(const QString& path) {
  QByteArray content;
  {
    QLockFile live(path);
    ASSERT_TRUE(live.tryLock(0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    content = file.readAll();
  }
  QProcess gone;
  gone.start(QStringLiteral("true"), {});
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

TEST(InstanceLock, OnlyOneHolderAtATime) {
  const QString path = lockPath("one");
  InstanceLock first(path), second(path);
  EXPECT_TRUE(first.tryTake());
  EXPECT_FALSE(second.tryTake());
  EXPECT_FALSE(second.takeWaiting(1ms, [n = 0]() mutable { return ++n > 3; }));
}

TEST(InstanceLock, ALockThatCannotBeMadeIsNotTakenForAnotherInstance) {
  const QString dir = veyra::test::freshDir(QStringLiteral("nofolder"));
  InstanceLock lock(dir + QStringLiteral("/missing/i.lock"));
  EXPECT_FALSE(lock.tryTake());
  EXPECT_FALSE(lock.heldByOther());
  EXPECT_FALSE(lock.takeWaiting(1ms));  // waiting would never end
}

TEST(InstanceLock, TheLockOfAKilledInstanceIsTakenOver) {
  const QString path = lockPath("stale");
  writeDeadHoldersLock(path);
  InstanceLock lock(path);
  EXPECT_TRUE(lock.tryTake());
}

TEST(InstanceLock, AWaitingJobStartsOnceTheLiveHolderEnds) {
  const QString path = lockPath("wait");
  auto holder = std::make_unique<InstanceLock>(path);
  ASSERT_TRUE(holder->tryTake());
  std::thread ends([&] {
    std::this_thread::sleep_for(50ms);
    holder.reset();
  });
  InstanceLock job(path);
  EXPECT_TRUE(job.takeWaiting(5ms));
  ends.join();
}

}  // namespace

}  // namespace instance_lock_test
