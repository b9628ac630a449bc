// Per-instance scratch folders: a running instance keeps its folder, an ended one loses its
// scratch files, and design files always stay.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "host/storage/scratch_instance.h"
#include "testsupport/temp_env.h"

namespace veyra::storage {
namespace {

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write("x");
}

QString readLine(int fd) {
  QByteArray text;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') text += c;
  return QString::fromUtf8(text);
}

TEST(ScratchInstance, AnotherRunningInstanceKeepsItsFolderUntilItEnds) {
  const QString configured = veyra::test::freshDir("instances") + '/';
  touch(configured + "UndoStorage_1.sto");  // not an instance's: never touched
  int up[2], down[2];
  ASSERT_EQ(::pipe(up), 0);
  ASSERT_EQ(::pipe(down), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(up[0]);
    ::close(down[1]);
    const QByteArray dir = (instanceScratchDir(configured) + '\n').toUtf8();
    QFile f(QString::fromUtf8(dir.trimmed()) + "Parameter_3.par");
    f.open(QIODevice::WriteOnly);
    f.close();
    (void)!::write(up[1], dir.constData(), size_t(dir.size()));
    char c;
    (void)!::read(down[0], &c, 1);  // until the parent lets go
    ::_exit(0);
  }
  ::close(up[1]);
  ::close(down[0]);
  const QString childDir = readLine(up[0]);
  const QString ownDir = instanceScratchDir(configured);
  ASSERT_FALSE(childDir.isEmpty());
  EXPECT_NE(childDir, ownDir);
  EXPECT_TRUE(QFileInfo(childDir).fileName().isEmpty() && childDir.startsWith(configured + "veyra-"));

  removeStaleScratch(configured);
  EXPECT_TRUE(QFile::exists(childDir + "Parameter_3.par"));
  EXPECT_TRUE(QDir(ownDir).exists());

  ::close(down[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  removeStaleScratch(configured);
  EXPECT_FALSE(QDir(childDir).exists());
  EXPECT_FALSE(QFile::exists(childDir.chopped(1) + ".lock"));
  EXPECT_TRUE(QDir(ownDir).exists());
  EXPECT_EQ(instanceScratchDir(configured), ownDir);
  EXPECT_TRUE(QFile::exists(configured + "UndoStorage_1.sto"));
  ::close(up[0]);
}

// Workstations started together on one machine: each makes its folder while the others clean
// up the folders of ended instances, again and again; none loses its folder or is refused a
// file in it (the clean-up takes a folder only once its lock is free, and a folder is made
// only under a lock its maker holds).
TEST(ScratchInstance, InstancesStartingTogetherNeverTakeEachOthersFolders) {
  const QString configured = veyra::test::freshDir("together") + '/';
  constexpr int kInstances = 8, kRounds = 40;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int n = 0; n < kInstances; ++n) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      char c;
      (void)!::read(go[0], &c, 1);  // all start at once
      int refused = 0;
      for (int round = 0; round < kRounds; ++round) {
        removeStaleScratch(configured);
        const QString dir = instanceScratchDir(configured);
        QFile f(dir + QStringLiteral("Parameter_%1.par").arg(round));
        if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1) ++refused;
        f.close();
        if (!QFile::remove(f.fileName())) ++refused;
      }
      ::_exit(refused == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  ::close(go[1]);  // the start
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an instance was refused its folder";
  }
  removeStaleScratch(configured);
  EXPECT_TRUE(QDir(configured).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
      << QDir(configured).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
}

TEST(ScratchInstance, ACrashedInstanceLosesItsScratchFilesButKeepsItsDesigns) {
  const QString configured = veyra::test::freshDir("crashed") + '/';
  const QString dead = configured + "veyra-99999-AbCdEf/";
  ASSERT_TRUE(QDir().mkpath(dead));
  touch(configured + "veyra-99999-AbCdEf.lock");  // nobody holds it
  for (const char* name : {"UndoStorage_4.sto", "Parameter_4.par", "Preview1.bmp", "tmp1.icm", "old.ziz.tag", "new.ziz",
                           "new.ziz.tmp", "new.ziz.tag"})
    touch(dead + name);
  const QString emptyDead = configured + "veyra-99998-ZzZzZz/";
  ASSERT_TRUE(QDir().mkpath(emptyDead));
  touch(emptyDead + "UndoStorage_E1.sto");
  touch(configured + "veyra-99998-ZzZzZz.lock");

  removeStaleScratch(configured);
  QStringList left = QDir(dead).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{"new.ziz", "new.ziz.tag", "new.ziz.tmp"}));
  EXPECT_FALSE(QDir(emptyDead).exists());
  EXPECT_FALSE(QFile::exists(configured + "veyra-99998-ZzZzZz.lock"));
}

}  // namespace
}  // namespace veyra::storage
