// The safe replacement of a design file by a command's result, on real files.
#include "app/views/design_file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "app/views/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::views {
namespace design_file_replace_test {
namespace {

// Truncate drops any earlier content, and the file is closed when f goes out of scope, so the next
// step finds all bytes on disk.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is never
// mistaken for an empty one.
QByteArray read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Turns the thrown error into a number to compare; 0 means that nothing was thrown. Exceptions of
// other types pass through and fail the test.
int errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

class DesignFileReplace : public ::testing::Test {
 protected:
  // Each test starts with a design and a result side by side. The backup has only a name,
  // shirt_bak.ziz, and no file yet.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    design = dir.filePath(QStringLiteral("shirt.ziz"));
    result = dir.filePath(QStringLiteral("shirt.ziz.result"));
    backup = BackupNameOf(design, QStringLiteral("_bak"));
    write(design, "old design");
    write(result, "new design");
  }
  // Lists folders as well as files, sorted by name, so that anything left behind by a replacement
  // makes the comparison fail.
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

  QTemporaryDir dir;
  QString design, result, backup;
};

TEST(DesignFileBackupName, CutsAtTheLastDotOfTheFileNameOnly) {
  EXPECT_EQ(BackupNameOf(QStringLiteral("/designs/shirt.ziz"), QStringLiteral("_bak")),
            QStringLiteral("/designs/shirt_bak.ziz"));
  // A name without a dot gets the ending .ziz after the suffix.
  EXPECT_EQ(BackupNameOf(QStringLiteral("/designs/shirt"), QStringLiteral("_bak")),
            QStringLiteral("/designs/shirt_bak.ziz"));
  // A dot in a folder name keeps the backup in the folder.
  EXPECT_EQ(BackupNameOf(QStringLiteral("/my.designs/shirt"), QStringLiteral("_bak")),
            QStringLiteral("/my.designs/shirt_bak.ziz"));
  // Only the last dot counts: "shirt.v2" stays whole and the suffix goes in front of ".ziz".
  EXPECT_EQ(BackupNameOf(QStringLiteral("/my.designs/shirt.v2.ziz"), QStringLiteral("_bak")),
            QStringLiteral("/my.designs/shirt.v2_bak.ziz"));
}

TEST_F(DesignFileReplace, KeepsTheOldFileAsItsBackupAndReplacesAnOlderBackup) {
  write(backup, "older backup");
  ReplaceDesignFileOnDisk(design, result, backup);
  EXPECT_EQ(read(design), "new design");
  EXPECT_EQ(read(backup), "old design");
  // The result's own name is gone: the file was moved to the design's name, not copied.
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.ziz"), QStringLiteral("shirt_bak.ziz")}));
}

TEST_F(DesignFileReplace, WithoutABackupTheOldFileGoesWhenTheNewTakesItsName) {
  // An empty backup name means that no backup is wanted.
  ReplaceDesignFileOnDisk(design, result, QString());
  EXPECT_EQ(read(design), "new design");
  EXPECT_EQ(files(), QStringList{QStringLiteral("shirt.ziz")});
}

TEST_F(DesignFileReplace, AMissingDesignFileNeedsNoBackup) {
  QFile::remove(design);
  ReplaceDesignFileOnDisk(design, result, backup);
  EXPECT_EQ(read(design), "new design");
  // A backup name was given, but with no old file there is nothing to keep, so no backup appears.
  EXPECT_EQ(files(), QStringList{QStringLiteral("shirt.ziz")});
}

// An absent file and an empty path give the same error. The listing shows that the check comes
// before the old design is moved: it still has its name, and no backup exists.
TEST_F(DesignFileReplace, AMissingResultIsRefusedBeforeAnythingChanges) {
  QFile::remove(result);
  EXPECT_EQ(errorOf([&] { ReplaceDesignFileOnDisk(design, result, backup); }), err::NoResultFile);
  EXPECT_EQ(errorOf([&] { ReplaceDesignFileOnDisk(design, QString(), backup); }), err::NoResultFile);
  EXPECT_EQ(read(design), "old design");
  EXPECT_EQ(files(), QStringList{QStringLiteral("shirt.ziz")});
}

TEST_F(DesignFileReplace, AFailedRenameLeavesTheOriginalAtItsName) {
  // A folder cannot take the name of a file.
  QFile::remove(result);
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shirt.ziz.result/inner")));
  // Both ways are tried, with a backup and without. The second pass needs the first to have left
  // the design in place, and the result folder is still there to make it fail again.
  for (const QString& keep : {backup, QString()}) {
    EXPECT_EQ(errorOf([&] { ReplaceDesignFileOnDisk(design, result, keep); }), err::ReplaceFailed);
    EXPECT_EQ(read(design), "old design");
  }
  // Names with .tmp would be leftovers of a replacement broken off halfway.
  EXPECT_FALSE(files().filter(QStringLiteral(".tmp")).size());
}

TEST_F(DesignFileReplace, AResultOnAnotherFileSystemIsCopiedBesideTheDesignFirst) {
  // A rename cannot cross file systems, so the result is put on /dev/shm, which is usually a
  // separate one in memory.
  QTemporaryDir other(QStringLiteral("/dev/shm/veyra-replace-XXXXXX"));
  struct stat a {
  }, b{};
  // Different device numbers prove that the two folders lie on different file systems. Without
  // that the copy would not be exercised, so the test is skipped.
  if (!other.isValid() || ::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system";
  const QString elsewhere = other.filePath(QStringLiteral("result"));
  write(elsewhere, "new design from afar");
  ReplaceDesignFileOnDisk(design, elsewhere, backup);
  EXPECT_EQ(read(design), "new design from afar");
  EXPECT_EQ(read(backup), "old design");
  // The copy alone would leave the result behind, so its source has to be removed as well.
  EXPECT_FALSE(QFile::exists(elsewhere));
  // The shirt.ziz.result listed here is the one SetUp wrote. It was not the result used, so it
  // stays untouched.
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.ziz"), QStringLiteral("shirt.ziz.result"),
                                  QStringLiteral("shirt_bak.ziz")}));
}

}  // namespace
}  // namespace design_file_replace_test
}  // namespace veyra::views
