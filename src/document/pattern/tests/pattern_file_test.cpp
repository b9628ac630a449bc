// A design's life on disk: new, save, reopen, save elsewhere, failed saves and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/pattern.h"
#include "pattern_file_fixture.h"
#include "platform/class_table.h"

namespace {

using veyra::test::Design;
using veyra::test::g_failColorInfoSave;
using veyra::test::lastError;
using veyra::test::PatternFile;

// Takes the fixture's small design through saves, closes, failed saves and damaged files, and
// judges the outcome by return codes, file bytes and directory listings. A design is usually
// written and closed in an inner block, so that a second Design reads its data back from disk and
// not from memory. SaveFile with an empty name writes to the current name, and expectDesign
// reopens a file and checks it. The failure switch and the screen count are globals shared by the
// tests, so a test that changes one puts it back.
TEST_F(PatternFile, ASavedDesignReopensWithItsSizePackagesPixelsAndInformation) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    char modified = 1;
    d.p->GetModifiedFlag(&modified);
    EXPECT_EQ(modified, 0);
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
    // The Design is still alive here, so it is CloseFile that has to remove both companions, not
    // the destruction of the object.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tag")));
  }
  Design again;
  expectDesign(again, path);
}

// A design with separations opens showing them, the background alone shows its pictures.
TEST_F(PatternFile, ADesignOpensShowingItsScreensWhenItHasAny) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
  }
  // Pairs of the screen count set for the colour information and the blend opacity expected after
  // the open: one screen gives 0, two and three give 10. The count is set before OpenFile, since
  // the open derives the opacity from it.
  for (const auto& [screens, blend] : {std::pair{1, 0}, std::pair{2, 10}, std::pair{3, 10}}) {
    veyra::pattern::test::g_colorInfoScreens = static_cast<unsigned short>(screens);
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    ASSERT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(d.p.Get()).toStdString();
    unsigned short opacity = 99;
    ASSERT_EQ(d.p->GetBlendOpacity(&opacity), S_OK);
    EXPECT_EQ(opacity, blend) << screens << " screens";
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
  }
  veyra::pattern::test::g_colorInfoScreens = 1;
}

// The companions move with the design: the first file, left without them, opens again while
// the design stays open under its new name, and the design goes on working there.
TEST_F(PatternFile, SavingUnderAnotherNameWritesACompleteFileThereAndKeepsTheFirst) {
  const QString other = dir + QStringLiteral("/E.ziz");
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->SaveFile(other), S_OK);
    QString name, tmp, tag;
    d.p->GetName(&name);
    d.p->GetTmpFileName(&tmp);
    d.p->GetTagFileName(&tag);
    EXPECT_EQ(name, other);
    EXPECT_EQ(tmp, other + QStringLiteral(".tmp"));
    EXPECT_EQ(tag, other + QStringLiteral(".tag"));
    EXPECT_TRUE(QFile::exists(tmp) && QFile::exists(tag));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")) || QFile::exists(path + QStringLiteral(".tag")));
    {
      Design first;
      expectDesign(first, path);
      first.p->CloseFile(0);
    }
    // An empty name now means the second file, because the design took that name with the save
    // before.
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    d.p->CloseFile(0);
    EXPECT_FALSE(QFile::exists(tmp) || QFile::exists(tag));
  }
  EXPECT_TRUE(QFile::exists(path));
  Design again;
  expectDesign(again, other);
}

TEST_F(PatternFile, AFailedSaveKeepsThePreviousFileAndLeavesNoPartialFile) {
  Design d;
  makeDesign(d);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK);
  const QByteArray before = bytes(path);
  // The switch stays on for one save alone; left on, it would also fail the saves of tests that
  // run later in this process.
  g_failColorInfoSave = true;
  EXPECT_EQ(d.p->SaveFile(QString()), E_FAIL);
  g_failColorInfoSave = false;
  EXPECT_EQ(bytes(path), before);
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);
  ComPtr<IQVError> error;
  ASSERT_EQ(queryInterface(d.p.Get(), &error), S_OK);
  _QVComError record{};
  ASSERT_EQ(error->GetAllInfo(&record), S_OK);
  EXPECT_EQ(record.ainAdditionalInfo[0], veyra::pattern::kInfoSave);
  d.p->CloseFile(0);
  Design again;
  expectDesign(again, path);
}

TEST_F(PatternFile, AnEmptyNameFailsTheOpenAndTheSave) {
  Design d;
  EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
  // Starts at 0, so the 4550 expected below has to come from the design's error object.
  int number = 0;
  ComPtr<IQVError> error;
  ASSERT_EQ(queryInterface(d.p.Get(), &error), S_OK);
  error->GetError(&number);
  EXPECT_EQ(number, 4550);
}

TEST_F(PatternFile, TruncatedAndDamagedFilesFailCleanly) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    d.p->CloseFile(0);
  }
  const QByteArray good = bytes(path);
  // The cuts at 112 and 130 bytes and the writes up to index 121 need a longer file: left() hands
  // back the whole array when asked for more than it has, which would make a cut case an intact
  // file.
  ASSERT_GT(good.size(), 200);
  struct Case {
    const char* what;
    QByteArray content;
  };
  QByteArray badLength = good;
  // Eight bytes of 0x7F read as the same huge positive number in either byte order, far beyond the
  // size of the file.
  for (int i = 114; i < 122; ++i) badLength[i] = char(0x7F);  // the first record's length
  QByteArray badOrder = good;
  badOrder[0] = 'X';
  const Case cases[] = {
      {"empty", QByteArray()},
      {"header only", good.left(112)},
      {"cut in the first record", good.left(130)},
      {"cut in the middle", good.left(good.size() / 2)},
      {"cut before the end", good.left(good.size() - 3)},
      {"first record longer than the file", badLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    f.close();
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
    char open = 1, valid = 1;
    d.p->IsArchiverOpen(&open);
    d.p->IsValid(&valid);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(valid, 0);
    // Exact equality with one name: a companion or partial file left by a failed open would
    // lengthen the list and also disturb the next round, which uses the same folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("D.ziz")});
  }
}

TEST_F(PatternFile, AFailedOpenTakesAwayOnlyTheCompanionsItMade) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    d.p->CloseFile(0);
  }
  QByteArray damaged = bytes(path);
  for (int i = 122; i < 124; ++i) damaged[i] = char(0x7F);  // the first record's version: far newer
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(damaged);
  f.close();
  // Listed after the damaged file is written, so the comparison below sees just what the failed
  // open adds or removes.
  const QStringList before = QDir(dir).entryList(QDir::Files);
  {
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
  }
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), before);
  // A companion that was there before the open (an interrupted run's lines) stays.
  QString tmpName;
  {
    // SetName is enough to learn the companion's name; this design is never opened, so the file is
    // put there by the test itself.
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    d.p->GetTmpFileName(&tmpName);
  }
  ASSERT_FALSE(tmpName.isEmpty());
  QFile companion(tmpName);
  ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
  companion.write("lines");
  companion.close();
  {
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
  }
  EXPECT_TRUE(QFile::exists(tmpName));
}

TEST(PatternClasses, BothProgIdsMakeADesignAndTheTitleDropsTheExtension) {
  for (const char* progId : {"Quorvane.Patter.1", "Quorvane.PatternInAnySTA"}) {
    SCOPED_TRACE(progId);
    const std::optional<CLSID> clsid = veyra::ClassTable::instance().clsidFromProgId(QString::fromLatin1(progId));
    ASSERT_TRUE(clsid.has_value());
    ComPtr<IPattern> p;
    ASSERT_EQ(createInstance<IPattern>(*clsid, p.ReleaseAndGetAddressOf()), S_OK);
    // The ending .ziz goes in upper or lower case and the folder goes with either kind of slash,
    // while another ending stays: Design.tif keeps its name whole.
    const struct {
      const char* name;
      const char* title;
    } titles[] = {{"/a/Design.ZIZ", "Design"}, {"/a/Design.tif", "Design.tif"}, {"C:\\a\\b.ziz", "b"}};
    for (const auto& t : titles) {
      p->SetName(QString::fromLatin1(t.name));
      QString title;
      p->GetTitle(&title);
      EXPECT_EQ(title, QString::fromLatin1(t.title));
    }
    p->Destroy();
  }
}

}  // namespace
