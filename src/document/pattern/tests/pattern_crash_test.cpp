// A process killed at any moment of a save leaves the design as it was or as it was being
// saved, and nothing behind that trips up the next open or save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "document/pattern/file_beside_p.h"
#include "platform/class_table.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_crash_test {

namespace {

using veyra::test::DesignSnapshot;

constexpr unsigned int kOld = 1, kNew = 2;
const veyra::test::DesignSpec kSpec{900, 600, false, kOld};

ComPtr<IPattern> openDesign(const QString& path) {
  ComPtr<IPattern> d;
  EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(d->SetName(path), S_OK);
  const HRESULT hr = d->OpenFile(PatternAccess_ReadWrite);
  EXPECT_EQ(hr, S_OK) << veyra::test::errorText(d.Get()).toStdString();
  if (FAILED(hr)) {
    d->Destroy();
    return {};
  }
  return d;
}

// Run as a child: changes every line and the comments, then saves while the parent may kill
// it. Lines that left the cache wait in the temporary companion.
TEST(DesignCrashChild, SavesTheNewVersion) {
  const QString path = QString::fromLocal8Bit(qgetenv("VEYRA_CRASH_DESIGN"));
  if (path.isEmpty()) GTEST_SKIP() << "runs as the child of the crash test";
  ComPtr<IPattern> d = openDesign(path);
  ASSERT_TRUE(d);
  veyra::test::restampDesign(d.Get(), kNew);
  std::fputs("saving\n", stdout);
  std::fflush(stdout);
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  std::printf("saved %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
  std::fflush(stdout);
  d->CloseFile(0);
  d->Destroy();
}

class DesignCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString base = veyra::test::freshDir(QStringLiteral("crash_base")) + QStringLiteral("/D.ziz");
    ComPtr<IPattern> d = veyra::test::buildDesign(base, kSpec);
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    expected[kOld] = veyra::test::snapshotPixels(d.Get());
    veyra::test::restampDesign(d.Get(), kNew);
    expected[kNew] = veyra::test::snapshotPixels(d.Get());
    d->CloseFile(0);
    d->Destroy();
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    oldFile = f.readAll();
  }

  QString freshCopy(int run) {
    const QString dir = veyra::test::freshDir(QStringLiteral("crash%1").arg(run));
    QFile f(dir + QStringLiteral("/D.ziz"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oldFile);
    return f.fileName();
  }

  // Starts the saving child and waits until it begins to save.
  bool startSaving(QProcess& child, const QString& path, QByteArray* out) {
    veyra::test::startTestChild(child, QStringLiteral("DesignCrashChild.*"),
                                {{QStringLiteral("VEYRA_CRASH_DESIGN"), path}});
    while (!out->contains("saving\n")) {
      if (!child.waitForReadyRead(60000)) return false;
      *out += child.readAllStandardOutput();
    }
    return true;
  }

  DesignSnapshot expected[3];
  QByteArray oldFile;
};

TEST_F(DesignCrash, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewDesign) {
  // How long a save takes here, so that the kills fall before, inside and after it.
  long long saveMicros = 0;
  {
    QProcess child;
    QByteArray out;
    ASSERT_TRUE(startSaving(child, freshCopy(0), &out)) << out.toStdString();
    ASSERT_TRUE(child.waitForFinished(120000));
    out += child.readAllStandardOutput();
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
    const qsizetype at = out.indexOf("saved ");
    ASSERT_GE(at, 0) << out.toStdString();
    const qsizetype end = out.indexOf('\n', at);
    saveMicros = out.mid(at + 6, end < 0 ? -1 : end - at - 6).trimmed().toLongLong();
    ASSERT_GT(saveMicros, 0);
  }
  std::mt19937 random(20261215);
  std::uniform_int_distribution<long long> delay(0, saveMicros * 5 / 4);
  int seen[3] = {};
  for (int run = 1; run <= 24; ++run) {
    SCOPED_TRACE(run);
    const QString path = freshCopy(run);
    QProcess child;
    QByteArray out;
    ASSERT_TRUE(startSaving(child, path, &out)) << out.toStdString();
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(60000));

    ComPtr<IPattern> d = openDesign(path);
    ASSERT_TRUE(d);
    const QString text = veyra::test::designText(d.Get());
    const unsigned int version = text == veyra::test::versionMarker(kNew) ? kNew : kOld;
    EXPECT_EQ(text, veyra::test::versionMarker(version));
    EXPECT_EQ(veyra::test::snapshotDifferences(expected[version], veyra::test::snapshotPixels(d.Get())), QStringList());
    ++seen[version];
    // What the killed save left is taken over by the next one.
    EXPECT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("D.ziz")});
  }
  std::printf("old version %d times, new version %d times\n", seen[kOld], seen[kNew]);
}

// Run as a child: changes the design, quick-saves it as the auto-save does, and waits to be
// killed with the design still open.
TEST(DesignQuickSaveChild, QuickSavesAndWaitsToBeKilled) {
  const QString path = QString::fromLocal8Bit(qgetenv("VEYRA_QUICK_DESIGN"));
  if (path.isEmpty()) GTEST_SKIP() << "runs as the child of the quick save test";
  ComPtr<IPattern> d = openDesign(path);
  ASSERT_TRUE(d);
  veyra::test::restampDesign(d.Get(), kNew);
  ASSERT_EQ(d->QuickSave(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  std::fputs("saved\n", stdout);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::minutes(2));
}

TEST_F(DesignCrash, AQuickSaveKeepsTheChangeThroughAKill) {
  const QString path = freshCopy(0);
  QProcess child;
  veyra::test::startTestChild(child, QStringLiteral("DesignQuickSaveChild.*"),
                              {{QStringLiteral("VEYRA_QUICK_DESIGN"), path}});
  QByteArray out;
  while (!out.contains("saved\n") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  ASSERT_TRUE(child.waitForFinished(60000));
  ASSERT_TRUE(out.contains("saved\n")) << out.toStdString() << child.readAllStandardError().toStdString();

  ComPtr<IPattern> d = openDesign(path);
  ASSERT_TRUE(d);
  EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(kNew));
  EXPECT_EQ(veyra::test::snapshotDifferences(expected[kNew], veyra::test::snapshotPixels(d.Get())), QStringList());
  d->CloseFile(0);
  d->Destroy();
}

// The id of a process that has ended.
pid_t deadProcess() {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  EXPECT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  return dead;
}

// What a later save clears away: only what saves of dead processes left beside this design.
TEST(DesignCrashLeftovers, OnlyTheUnfinishedSavesOfDeadProcessesAreRemoved) {
  const QString dir = veyra::test::freshDir(QStringLiteral("leftovers"));
  const pid_t dead = deadProcess();
  ASSERT_GT(dead, 0);
  const struct {
    QString name;
    bool stays;
  } files[] = {
      {QStringLiteral("D.ziz.%1.0.new").arg(dead), false},       {QStringLiteral("D.ziz.%1.3.new").arg(dead), false},
      {QStringLiteral("D.ziz.%1.0.new").arg(::getppid()), true},  // a save still running
      {QStringLiteral("D.ziz.%1.0.new").arg(::getpid()), true},   // this process's own
      {QStringLiteral("E.ziz.%1.0.new").arg(dead), true},         // another design's
      {QStringLiteral("D.ziz.%1.new").arg(dead), true},          {QStringLiteral("D.ziz.%1.0.new.bak").arg(dead), true},
      {QStringLiteral("xD.ziz.%1.0.new").arg(dead), true},       {QStringLiteral("D.ziz"), true},
      {QStringLiteral("D.ziz.%1.0a.new").arg(dead), true},       {QStringLiteral("D.ziz..0.new"), true},
      {QStringLiteral("D.ziz.1234567890.0.new"), true},  // more digits than a process number has
  };
  for (const auto& f : files) {
    QFile file(dir + QLatin1Char('/') + f.name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  veyra::pattern::removeStaleFilesBeside(dir + QStringLiteral("/D.ziz"));
  for (const auto& f : files)
    EXPECT_EQ(QFile::exists(dir + QLatin1Char('/') + f.name), f.stays) << f.name.toStdString();
}

// An open clears them as well, so a design reopened after a killed save does not keep a
// second design's worth of disk until its next save.
TEST(DesignCrashLeftovers, AnOpenRemovesTheNewFilesOfKilledSaves) {
  const QString path = veyra::test::freshDir(QStringLiteral("leftovers_open")) + QStringLiteral("/D.ziz");
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
  }
  const pid_t dead = deadProcess();
  ASSERT_GT(dead, 0);
  const QString killed = path + QStringLiteral(".%1.0.new").arg(dead);
  const QString running = path + QStringLiteral(".%1.0.new").arg(::getppid());
  for (const QString& f : {killed, running}) ASSERT_TRUE(QFile::copy(path, f));
  ComPtr<IPattern> d = openDesign(path);
  ASSERT_TRUE(d);
  EXPECT_FALSE(QFile::exists(killed));
  EXPECT_TRUE(QFile::exists(running));
  d->CloseFile(0);
  d->Destroy();
}

}  // namespace

}  // namespace pattern_crash_test
