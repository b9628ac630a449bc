// Start-up's paint cursors on the real paint-cursor manager, the real cursor store and the
// real settings store: the file is only read, the last cursor is found within its own
// category, and each value reaches the manager under its own name.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "app/shell/startup/paint_cursors.h"
#include "app_fixture.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/header_archiver.h"
#include "testsupport/legacy_cursor_file.h"
#include "testsupport/temp_env.h"

namespace paint_cursors_test {

using namespace veyra;
using namespace veyra::shelltest;

namespace {

// The defaulted comparison covers every field and compares the angle exactly. That works because
// the stored angles are whole numbers, which a double holds without rounding.
struct Cursor {
  _EBodyType type;
  _ESoftType soft;
  unsigned int diameter, roundness;
  double angle;
  unsigned int centreSize, centreTone, borderTone, width, pressure, random;
  bool operator==(const Cursor&) const = default;
};

// Every value of cursor k of category c tells where it came from.
Cursor storedCursor(unsigned int c, unsigned int k) {
  // Tags stay distinct while a category holds at most ten cursors. Cursor 1 of category 1 has tag
  // 11, so its diameter is 21, its roundness 89 and its angle 311.
  const unsigned int tag = c * 10 + k;
  return {BodyType_Box, SoftType_Cosinus, 10 + tag,  100 - tag, 300.0 + tag, 1 + tag,
          90 - tag,     2 + tag,          400 + tag, 500 + tag, 600 + tag};
}

// A cursor file of categories of the given sizes, saved by the real store.
void writeCursorFile(const QString& path, const std::vector<unsigned int>& categories) {
  const ComPtr<IPreDefCursor> store = createInstance<IPreDefCursor>(CLSID_PreDefCursor);
  ASSERT_TRUE(store);
  const std::vector<unsigned int> overview(41 * 41, 0x00FF00);
  for (unsigned int c = 0; c < categories.size(); ++c) {
    ASSERT_EQ(store->AddCategory(QStringLiteral("Category %1").arg(c)), S_OK);
    for (unsigned int k = 0; k < categories[c]; ++k) {
      const Cursor x = storedCursor(c, k);
      // The tests look cursor k up by number k, so inserting at -1 has to keep the order of the
      // calls. The final 41 matches the side of the 41 by 41 overview.
      ASSERT_EQ(store->InsertCursor(c, -1, x.type, x.soft, x.diameter, x.roundness, x.angle, x.centreSize, x.centreTone,
                                    x.borderTone, x.width, x.pressure, x.random, overview.data(), 41),
                S_OK);
    }
  }
  QFile::remove(path);
  CHeaderBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  ASSERT_EQ(store.As<ITagObject>()->SaveTagObj_COM(&file, VersionToSave_Current), S_OK);
  file.Close();
  // The file may only be read: start-up never opens it for writing.
  QFile::setPermissions(path, QFileDevice::ReadOwner);
}

// Asks for the manager anew instead of taking it from run(). Without a manager the result is all
// zeros, which equals no stored cursor, since their diameters start at 10.
Cursor managerCursor() {
  ComPtr<IBrushletMgr> mgr;
  DllGetBrushletMgr(mgr.ReleaseAndGetAddressOf());
  Cursor c{};
  if (mgr)
    mgr->GetParameter(&c.type, &c.soft, &c.diameter, &c.roundness, &c.angle, &c.centreSize, &c.centreTone,
                      &c.borderTone, &c.width, &c.pressure, &c.random);
  return c;
}

class PaintCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    path = test::freshDir(QStringLiteral("cursors")) + QStringLiteral("/Cursors.ziz");
    ASSERT_EQ(settings->SetPreDefCursorFile(path), S_OK);
  }
  // The default file name is restored before the registry is released, because the setting
  // outlives a single test.
  void TearDown() override {
    DllReleaseBrushletMgr();
    settings->SetDefaultPreDefCursorFile();  // the other tests of this process start the program
    DllReleaseVeyraRegistry();
  }
  // The step's result and the manager it hands out must agree: success comes with a manager,
  // failure with none. The local reference ends here, so tests read the values through
  // managerCursor().
  bool run() {
    ComPtr<IBrushletMgr> kept;
    const bool ok = app::startPaintCursors(settings.Get(), nullptr, kept);
    EXPECT_EQ(ok, kept != nullptr);
    return ok;
  }
  // Neither value is checked against the cursor file, which lets a test store a category or number
  // that the file doesn't have.
  void lastCursor(unsigned short nr, unsigned int category) {
    ASSERT_EQ(settings->SetLastCursorNr(nr), S_OK);
    ASSERT_EQ(settings->SetLastCursorCategory(category), S_OK);
  }

  ComPtr<IGeneralSettings> settings;
  QString path;
};

// Category 1 holds numbers 0 and 1, so number 2 falls back to 1, the last one there. With category
// 7 gone, the choice restarts at cursor 0 of category 0, although number 2 exists in that category
// too.
TEST_F(PaintCursors, TheLastCursorIsFoundWithinItsOwnCategoryAndEachValueKeepsItsName) {
  writeCursorFile(path, {3, 2});
  const struct Case {
    const char* name;
    unsigned short nr;
    unsigned int category;
    unsigned int expectedCategory, expectedNr;
  } cases[] = {
      {"a stored cursor", 1, 1, 1, 1},
      {"a number beyond its category", 2, 1, 1, 1},  // the total of 5 would allow it
      {"a category that is gone", 2, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lastCursor(c.nr, c.category);
    ASSERT_TRUE(run());
    EXPECT_EQ(managerCursor(), storedCursor(c.expectedCategory, c.expectedNr));
    // The next case must start with a new manager. The first two cases expect the same cursor, so
    // values left from the first would let the second pass unnoticed.
    DllReleaseBrushletMgr();
  }
}

TEST_F(PaintCursors, AFileOfTheOldFormGivesItsCursorsAsOneCategory) {
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::legacyCursorFile(2, 2));
  }
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  lastCursor(1, 0);
  ASSERT_TRUE(run());
  // Only three values are compared, the type as a plain number so that all fit one vector and a
  // failure prints them together.
  const Cursor c = managerCursor();
  EXPECT_EQ(std::vector<unsigned>({unsigned(c.type), c.diameter, c.roundness}), std::vector<unsigned>({0, 6, 100}));
}

TEST_F(PaintCursors, WithoutStoredCursorsOrWithoutTheFileThePlainCursorIsUsed) {
  writeCursorFile(path, {0, 0});
  lastCursor(4, 1);
  ASSERT_TRUE(run());
  const Cursor plain = managerCursor();
  EXPECT_EQ(std::vector<unsigned>({plain.diameter, plain.roundness, plain.centreTone, plain.borderTone}),
            std::vector<unsigned>({25, 100, 100, 1}));
  // Both start at 9 so that a getter that writes nothing can't pass for the expected reset to 0,
  // which replaces the stored number 4 and category 1.
  unsigned short nr = 9;
  unsigned int category = 9;
  settings->GetLastCursorNr(&nr);
  settings->GetLastCursorCategory(&category);
  EXPECT_EQ(nr, 0);
  EXPECT_EQ(category, 0u);

  // Without this release the diameter of 25 could still be that of the run before.
  DllReleaseBrushletMgr();
  ASSERT_EQ(settings->SetPreDefCursorFile(path + QStringLiteral(".gone")), S_OK);
  ASSERT_TRUE(run());
  EXPECT_EQ(managerCursor().diameter, 25u);
}

// The setting itself accepts an empty name, and the failure shows only in the start-up step. A
// name whose file is missing, by contrast, still gives the plain cursor.
TEST_F(PaintCursors, AnEmptyFileNameFailsTheStep) {
  ASSERT_EQ(settings->SetPreDefCursorFile(QString()), S_OK);
  ComPtr<IBrushletMgr> kept;
  EXPECT_FALSE(app::startPaintCursors(settings.Get(), nullptr, kept));
}

}  // namespace

}  // namespace paint_cursors_test
