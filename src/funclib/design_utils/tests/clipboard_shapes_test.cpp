/*
 * Tests how GetClipboardShapeName picks a file name for a copied shape and thins out older shape
 * files. The fixture puts a settings stub in place of the process's store and points it at a fresh
 * folder. Each test fills that folder with files of chosen age, calls the function and checks the
 * returned name, the files left or what the shape received. The calls only choose a name, so the
 * new file itself does not appear in the folder listings.
 */
#include "funclib/design_utils/clipboard_shapes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file64.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/qstring_print.h"
#include "testsupport/raw_data_stub.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"
#include "testsupport/time_registration_fake.h"

namespace {

// Supplies the two settings the tests vary: the clipboard folder and the number of shapes at which
// old files start to go.
class CShapeSettings
    : public ComObject<CShapeSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  HRESULT GetClipboardFileDir(QString* dir) override {
    *dir = clipboardDir;
    return S_OK;
  }
  HRESULT GetNrOfShapes(unsigned int* n) override {
    *n = shapes;
    return S_OK;
  }
  QString clipboardDir;
  unsigned int shapes = 5;
};

class CShapeRawData : public ComObject<CShapeRawData, veyra::test::RawDataStub> {
 public:
  HRESULT SetProjectIdentification(GUID id) override {
    ids.push_back(id);
    return S_OK;
  }
  // Keeps every identification received, so a test can tell none, one and several calls apart.
  std::vector<GUID> ids;
};

// Serves both as the source, for its title, and as the new shape, which records the name it is
// given.
class CShapeDesign : public ComObject<CShapeDesign, veyra::test::PatternStub> {
 public:
  HRESULT GetTitle(QString* t) override {
    *t = title;
    return S_OK;
  }
  QString title = QStringLiteral("Rose");
  HRESULT SetName(const QString& n) override {
    name = n;
    return S_OK;
  }
  HRESULT GetRawData(IRawData** out) override {
    // The caller receives a reference of its own, while raw keeps the one held here.
    raw->AddRef();
    *out = raw.Get();
    return S_OK;
  }
  QString name;
  ComPtr<CShapeRawData> raw = makeComObject<CShapeRawData>();
};

class ClipboardShapes : public ::testing::Test {
 protected:
  // The process's own settings store and time registration come back for the next test.
  void SetUp() override {
    // Saved before anything is replaced, since TearDown puts back exactly these two.
    DllGetVeyraRegistry(previousSettings.ReleaseAndGetAddressOf());
    DllGetTimeReg(previousTimeReg.ReleaseAndGetAddressOf());
    dir = veyra::test::freshDir(QStringLiteral("clipboard")) + u'/';
    settings->clipboardDir = dir;
    DllSetVeyraRegistry(settings.Get());
  }
  void TearDown() override {
    DllSetVeyraRegistry(previousSettings.Get());
    DllSetTimeReg(previousTimeReg.Get());
  }
  ComPtr<IGeneralSettings> previousSettings;
  ComPtr<ITimeRegistration> previousTimeReg;
  // Shape files written the given number of minutes ago.
  void addShapes(std::initializer_list<std::pair<const char*, int>> files) {
    for (const auto& [name, minutesAgo] : files) {
      QFile f(dir + QString::fromLatin1(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("shape");
      // Flushed before the time is set, because a buffered write reaching the file later would
      // renew its modification time.
      ASSERT_TRUE(f.flush());
      ASSERT_TRUE(
          f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    }
  }
  QStringList left() const { return QDir(dir).entryList(QDir::Files, QDir::Name); }

  QString dir;
  ComPtr<CShapeSettings> settings = makeComObject<CShapeSettings>();
  ComPtr<CShapeDesign> source = makeComObject<CShapeDesign>(), shape = makeComObject<CShapeDesign>();
};

// Deletion starts once the count has reached the limit and makes room for one more file: count -
// limit + 1 go. The text file is older than all shapes but is neither counted nor deleted.
TEST_F(ClipboardShapes, TheOldestFilesGoOnlyWhenTheNumberOfShapesIsReached) {
  addShapes({{"a.ziz", 3}, {"b.ziz", 9}, {"c.ziz", 1}, {"d.ziz", 5}});
  addShapes({{"notes.txt", 20}});
  EXPECT_EQ(GetClipboardShapeName(source.Get(), shape.Get()), dir + QStringLiteral("Rose_copy1.ziz"));
  EXPECT_EQ(left(), (QStringList{"a.ziz", "b.ziz", "c.ziz", "d.ziz", "notes.txt"}));  // four of five
  // The fifth shape reaches the limit of 5, so 5 - 5 + 1 = 1 file goes.
  addShapes({{"e.ziz", 2}});
  GetClipboardShapeName(source.Get(), shape.Get());
  EXPECT_EQ(left(), (QStringList{"a.ziz", "c.ziz", "d.ziz", "e.ziz", "notes.txt"}));  // b was the oldest
  settings->shapes = 3;
  // Ages are now a 3, b 4, c 1, d 5 and e 2 minutes, so d, b and a are the three to go.
  addShapes({{"b.ziz", 4}});
  GetClipboardShapeName(source.Get(), shape.Get());
  EXPECT_EQ(left(), (QStringList{"c.ziz", "e.ziz", "notes.txt"}));  // 5 - 3 + 1 went
}

TEST_F(ClipboardShapes, AFileInUseIsLeftAloneAndStillCounted) {
  addShapes({{"a.ziz", 9}, {"b.ziz", 5}, {"c.ziz", 1}});
  settings->shapes = 3;
  CFile64 inUse;
  // Stays open without sharing until the test ends, so a.ziz cannot be deleted. One file is due (3
  // - 3 + 1), and b.ziz must not go in its place.
  ASSERT_TRUE(inUse.Open(dir + QStringLiteral("a.ziz"), CFile::modeRead | CFile::shareExclusive));
  GetClipboardShapeName(source.Get(), shape.Get());
  EXPECT_EQ(left(), (QStringList{"a.ziz", "b.ziz", "c.ziz"}));
}

TEST_F(ClipboardShapes, TheNameTakesTheFirstFreeCopyNumberAndIsGivenToTheShape) {
  addShapes({{"Rose_copy1.ziz", 1}});
  EXPECT_EQ(GetClipboardShapeName(source.Get(), shape.Get()), dir + QStringLiteral("Rose_copy2.ziz"));
  EXPECT_EQ(shape->name, dir + QStringLiteral("Rose_copy2.ziz"));
  // Fills the numbers 2 to 9 next to the existing 1. The limit is then raised to 100 so that no
  // copy is deleted and its number freed; the next name must be 10.
  for (int i = 2; i <= 9; ++i) addShapes({{qPrintable(QStringLiteral("Rose_copy%1.ziz").arg(i)), 1}});
  settings->shapes = 100;
  EXPECT_EQ(GetClipboardShapeName(source.Get(), shape.Get()), dir + QStringLiteral("Rose_copy10.ziz"));
  EXPECT_TRUE(shape->raw->ids.empty());  // no time registration running
}

TEST_F(ClipboardShapes, TheTimeRegistrationGivesTheShapeANewProjectIdentification) {
  ComPtr<veyra::test::CFakeTimeReg> registration = makeComObject<veyra::test::CFakeTimeReg>();
  DllSetTimeReg(registration.Get());
  GetClipboardShapeName(source.Get(), shape.Get());
  ASSERT_EQ(registration->registered.size(), 1u);
  // The registration is handed a non-zero identification, but the shape's raw data must receive
  // the one the registration assigned in return.
  EXPECT_NE(registration->registered[0], GUID{});
  EXPECT_EQ(shape->raw->ids, std::vector<GUID>{registration->assigned});
}

TEST_F(ClipboardShapes, ATitleWithSeparatorsOrDotsStaysOneFileInTheFolder) {
  for (const auto& [title, file] : {std::pair{"../../etc/Rose", ".._.._etc_Rose_copy1.ziz"},
                                    std::pair{"..\\up", ".._up_copy1.ziz"}, std::pair{"..", ".._copy1.ziz"}}) {
    source->title = QString::fromLatin1(title);
    const QString name = GetClipboardShapeName(source.Get(), shape.Get());
    EXPECT_EQ(name, dir + QString::fromLatin1(file)) << title;
    // Compares the resolved folder as well, since a name that still climbed upwards could match as
    // text.
    EXPECT_EQ(QFileInfo(name).absolutePath() + u'/', QFileInfo(dir).absoluteFilePath()) << title;
  }
}

TEST_F(ClipboardShapes, AMissingDirectoryIsCreatedAndOneThatCannotBeIsError4163) {
  // Two levels are missing here, and the dot in the last one must not make it pass for a file
  // name.
  settings->clipboardDir = dir + QStringLiteral("deeper/clip.board");  // no trailing separator
  EXPECT_EQ(GetClipboardShapeName(source.Get(), shape.Get()), dir + QStringLiteral("deeper/clip.board/Rose_copy1.ziz"));
  EXPECT_TRUE(QFileInfo(dir + QStringLiteral("deeper/clip.board")).isDir());
  // A plain file named "file" stands where a folder would be needed, so "file/sub/" cannot be
  // created.
  addShapes({{"file", 1}});
  settings->clipboardDir = dir + QStringLiteral("file/sub/");
  try {
    GetClipboardShapeName(source.Get(), shape.Get());
    ADD_FAILURE() << "no error";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4163);
  }
  // Without a settings store there is no folder to ask for, which must also end in an exception.
  DllSetVeyraRegistry(nullptr);
  EXPECT_THROW(GetClipboardShapeName(source.Get(), shape.Get()), CVeyraException);
}

}  // namespace
