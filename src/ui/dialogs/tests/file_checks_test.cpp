/*
 * Checks samePath and isReadOnlyFile against real files in a temporary folder, since their answers
 * depend on links and permission bits as well as on the names.
 */
#include "ui/dialogs/file_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace veyra::dialogs {
namespace file_checks_test {
namespace {

TEST(SamePath, NamesOfOneFileAreTheSameAndCaseCounts) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("abc.ziz"));
  QFile(file).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.ziz"))));
  // The folder sub is never created, so "sub/.." has to cancel out as text; following it on disk
  // would fail.
  EXPECT_TRUE(samePath(file, dir.path() + QStringLiteral("/./sub/../abc.ziz")));
  EXPECT_TRUE(samePath(file, dir.filePath(QStringLiteral("link.ziz"))));
  EXPECT_FALSE(samePath(file, dir.filePath(QStringLiteral("ABC.ziz"))));  // another file on Linux
  // Neither name exists yet, so equality has to come from the paths alone, with the doubled slash
  // counting as one.
  EXPECT_TRUE(samePath(dir.filePath(QStringLiteral("new.ziz")), dir.path() + QStringLiteral("//new.ziz")));
  EXPECT_TRUE(samePath(QString(), QString()));
  EXPECT_FALSE(samePath(QString(), file));
}

TEST(FileChecks, AFileWithoutTheOwnersWriteBitIsReadOnlyForEveryone) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ro.ziz"));
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_FALSE(isReadOnlyFile(file));
  // Root could still write to this file. The expected answer rests on the permission bits, not on
  // what the running user may do.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  EXPECT_TRUE(isReadOnlyFile(file));
  EXPECT_FALSE(isReadOnlyFile(dir.filePath(QStringLiteral("missing.ziz"))));
}

}  // namespace
}  // namespace file_checks_test
}  // namespace veyra::dialogs
