#include "funclib/design_utils/file_utils.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>

#include "testsupport/temp_env.h"

namespace {

TEST(DriveReadWrite, AnswersWhetherAFileCanBeCreatedAndLeavesNothingBehind) {
  const QString dir = veyra::test::freshDir(QStringLiteral("drive"));
  EXPECT_EQ(DriveReadWrite(dir + QStringLiteral("/design.ziz")), 1);
  EXPECT_EQ(DriveReadWrite(dir + u'/'), 1);
  EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(DriveReadWrite(dir + QStringLiteral("/missing/design.ziz")), 0);
  EXPECT_EQ(DriveReadWrite(QStringLiteral("/proc/design.ziz")), 0);  // not writable even for root
}

TEST(DriveReadWrite, AUsersOwnProbeNamedFileIsNeitherTruncatedNorDeleted) {
  const QString dir = veyra::test::freshDir(QStringLiteral("drive_own"));
  QFile own(dir + QStringLiteral("/~.tmp"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("keep me");
  own.close();
  EXPECT_EQ(DriveReadWrite(dir + QStringLiteral("/design.ziz")), 1);
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), QByteArray("keep me"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("~.tmp")});
}

TEST(DriveReadWrite, AReadOnlyDirectoryGivesZeroAndNoFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const QString dir = veyra::test::freshDir(QStringLiteral("drive_ro"));
  ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  EXPECT_EQ(DriveReadWrite(dir + QStringLiteral("/design.ziz")), 0);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(IsGUIDValid, AnyNonZeroByteMakesTheIdentifierValid) {
  EXPECT_EQ(IsGUIDValid(GUID{}), 0);
  EXPECT_EQ(IsGUIDValid(GUID::parse("{00000000-0000-0000-0000-000000000001}")), 1);
  EXPECT_EQ(IsGUIDValid(GUID::parse("{00000001-0000-0000-0000-000000000000}")), 1);
  EXPECT_EQ(IsGUIDValid(GUID::parse("{00000000-0000-0100-0000-000000000000}")), 1);
}

}  // namespace
