// A design whose file name is no UTF-8 text, opened through the platform layer's alias: it
// reads as any design, and a save under the alias's name is refused, the file left as it was
// and nothing written into the alias's private folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>

#include "framework/interfaces/pattern.h"
#include "pattern_file_fixture.h"
#include "platform/byte_names.h"
#include "tagfile/error_numbers.h"

namespace {

using veyra::test::Design;
using veyra::test::lastError;
using veyra::test::lastErrorNumber;
using veyra::test::PatternFile;

QByteArray readAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using NameAlias = PatternFile;

TEST_F(NameAlias, ADesignReadThroughAnAliasIsNotSavedUnderIt) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir + QStringLiteral("/runtime")));
  {
    Design d;
    makeDesign(d);
    if (HasFatalFailure()) return;
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
  }
  const QByteArray bytes = QFile::encodeName(dir) + "/x\xe9.ziz";
  ASSERT_EQ(std::rename(QFile::encodeName(path).constData(), bytes.constData()), 0);
  const QString alias = veyra::platform::reachableName(bytes);
  ASSERT_TRUE(veyra::platform::isNameAlias(alias)) << alias.toStdString();
  const QByteArray before = readAll(alias);
  ASSERT_FALSE(before.isEmpty());
  Design again;
  expectDesign(again, alias);
  if (HasFatalFailure()) return;
  for (const QString& name : {QString(), alias}) {
    EXPECT_NE(again.p->SaveFile(name), S_OK);
    EXPECT_EQ(lastErrorNumber(again.p.Get()), veyra::tagfile::err::WriteFailed);
    EXPECT_TRUE(lastError(again.p.Get()).contains(QStringLiteral("is not UTF-8 text")))
        << lastError(again.p.Get()).toStdString();
  }
  EXPECT_EQ(readAll(alias), before);
  EXPECT_EQ(again.p->CloseFile(0), S_OK);
  for (QDirIterator it(dir + QStringLiteral("/runtime"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    EXPECT_FALSE(it.next().endsWith(QLatin1String(".new"))) << it.filePath().toStdString();
  ::unlink(bytes.constData());
  qputenv("XDG_RUNTIME_DIR", runtime);
}

}  // namespace
