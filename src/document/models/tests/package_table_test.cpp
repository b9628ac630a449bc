// The stored package table: the byte layout of the current form, the older versions, and
// damaged counts, which fail before anything is read past them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "document/models/error_numbers.h"
#include "document/models/model_prescan.h"
#include "document/models/package_history.h"
#include "document/models/package_table.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models::test {
namespace package_table_test {
namespace {

// An archiver on a temporary file. bytes() takes the current position as the length, so it belongs
// right after a save, before any seek; put() writes from the start and rewinds, ready for a load.
struct File {
  File() { a.Open(dir.path() + "/t.ziz", FileService_File64, CFile::modeCreate | CFile::modeReadWrite); }
  QByteArray bytes() {
    const auto n = static_cast<int>(a.GetPosition());
    QByteArray b(n, '\0');
    a.Seek(0, 0);
    a.LoadBuffer(b.data(), static_cast<UINT>(n));
    return b;
  }
  void put(const QByteArray& b) {
    a.Seek(0, 0);
    a.SaveBuffer(b.constData(), static_cast<UINT>(b.size()));
    a.Seek(0, 0);
  }
  // Declared before the archiver, so it is destroyed after it and the folder is removed only once
  // the archiver is gone.
  QTemporaryDir dir;
  CBinFileArchiver a;
};

// Little-endian read of n bytes, built from the highest byte down: the bytes 34 12 give 0x12 first
// and then 0x1234.
std::uint64_t le(const QByteArray& b, int at, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

void setLe(QByteArray& b, int at, int n, std::uint64_t v) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Package 0 stands at position 1 and package 1 at position 0, and package 1 is the background one.
// The count of 2 includes it: the stored form keeps the background packages and the others in
// separate fields, here 1 and 1.
PackageTable twoPackages() {
  PackageTable t;
  t.count = 2;
  t.bkgCount = 1;
  t.bkgOffset = 0x1122334455;
  t.toggle = 1;
  t.entries[0] = {5300, 3, 1, QStringLiteral("Ground"), 0, 0, 12, 6, 1, 2};
  t.entries[1] = {9000, 1, 0, QStringLiteral("Bkg"), 2, 3, 40, 5, 0, 1};
  return t;
}

// The fixed part is two 2-byte counts and 100 entries of 52 bytes, 5204 in all. Behind it come 16
// bytes of shape per package, one flag byte per package, the 8-byte background offset, the toggle
// byte and 2 bytes of line tables per package. That is 5213 bytes plus 19 for each package, so
// every field behind the shapes moves when the number of packages changes.
TEST(PackageTable, TheCurrentFormHasTheFixedTableThenTheFieldsOfThePackagesInUse) {
  File f;
  PackageTable one;
  one.entries[0].width = 12;
  one.entries[0].height = 6;
  one.save(&f.a);
  const QByteArray b = f.bytes();
  ASSERT_EQ(b.size(), 5232);  // one package: 5213 + 19
  EXPECT_EQ(static_cast<std::uint64_t>(b.size()), PackageTable::bodyBytes(1));
  EXPECT_EQ(le(b, 0, 2), 0u);  // no background package
  EXPECT_EQ(le(b, 2, 2), 1u);
  EXPECT_EQ(le(b, 14, 2), 0u);                        // position of package 0
  EXPECT_EQ(b.mid(16, 4), QByteArray("1\0\0\0", 4));  // its name "1", UTF-16
  EXPECT_EQ(le(b, 4 + 52 * 99 + 10, 2), 99u);         // an unused entry keeps its index
  // Entry 99 is named "100", its index plus one. The literal is split because a digit straight
  // after \0 would be read as part of the octal escape.
  EXPECT_EQ(b.mid(4 + 52 * 99 + 12, 8), QByteArray("1\0"
                                                   "0\0"
                                                   "0\0\0\0",
                                                   8));
  EXPECT_EQ(le(b, 5204, 4), 0u);
  EXPECT_EQ(le(b, 5212, 4), 12u);
  EXPECT_EQ(le(b, 5216, 4), 6u);
  EXPECT_EQ(le(b, 5220, 1), 1u);  // background flag
  EXPECT_EQ(le(b, 5221, 8), 0u);  // no background raw data
  EXPECT_EQ(le(b, 5229, 1), 0u);
  EXPECT_EQ(le(b, 5230, 2), 0u);

  File g;
  twoPackages().save(&g.a);
  const QByteArray c = g.bytes();
  ASSERT_EQ(c.size(), 5213 + 19 * 2);
  EXPECT_EQ(le(c, 0, 2), 1u);
  EXPECT_EQ(le(c, 2, 2), 1u);
  EXPECT_EQ(le(c, 4 + 52, 8), 9000u);
  EXPECT_EQ(le(c, 5204 + 16, 4), 2u);      // package 1's shape X
  EXPECT_EQ(le(c, 5204 + 32 + 1, 1), 0u);  // its background flag
  // With two packages the shapes take 32 bytes and the flags 2, so the offset begins at 5238, the
  // toggle follows at 5246 and the line tables at 5247.
  EXPECT_EQ(le(c, 5204 + 34, 8), 0x1122334455u);
  EXPECT_EQ(le(c, 5212 + 34, 1), 1u);
  EXPECT_EQ(le(c, 5213 + 34 + 2, 2), 1u);  // package 1's line tables
}

TEST(PackageTable, ATableReadsBackAsItWasWritten) {
  File f;
  twoPackages().save(&f.a);
  f.a.Seek(0, 0);
  PackageTable t;
  t.load(&f.a, 107, 12, 6);
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.bkgCount, 1);
  EXPECT_EQ(t.bkgOffset, 0x1122334455u);
  EXPECT_EQ(t.toggle, 1);
  EXPECT_EQ(t.entries[0].name, QStringLiteral("Ground"));
  EXPECT_EQ(t.entries[0].models, 3);
  EXPECT_EQ(t.entries[0].lineTables, 2);
  EXPECT_EQ(t.entries[1].x, 2u);
  EXPECT_EQ(t.entries[1].height, 5u);
  EXPECT_EQ(t.entries[1].bkgFlag, 0);
  // The reader ends exactly behind the fields of the two packages, so whatever follows the table
  // in a file can be read on from there.
  EXPECT_EQ(f.a.GetPosition(), PackageTable::bodyBytes(2));
}

TEST(PackageTable, OlderVersionsReadOnlyTheFieldsTheyHave) {
  struct Case {
    short version;
    int bytes;  // what the version holds for two packages
    bool shapes, flags, bkgOffset, toggle, lineTables;
  };
  for (const Case c :
       {Case{100, 5204, false, false, false, false, false}, Case{101, 5204 + 32, true, false, false, false, false},
        Case{103, 5204 + 34, true, true, false, false, false}, Case{105, 5204 + 42, true, true, true, false, false},
        Case{106, 5204 + 43, true, true, true, true, false}}) {
    SCOPED_TRACE(c.version);
    File f;
    twoPackages().save(&f.a);
    // Each older form is made as a prefix of the current one: the table alone, then 32 bytes of
    // shapes, 2 of flags, 8 of background offset and 1 of toggle.
    QByteArray b = f.bytes().left(c.bytes);
    // The reader adds the two counts, so 0 and 2 still describe two packages after the background
    // count is cleared.
    if (c.version <= 103) setLe(b, 0, 2, 0);  // no background raw data before 104
    if (c.version <= 103) setLe(b, 2, 2, 2);
    File g;
    g.put(b);
    PackageTable t;
    t.load(&g.a, c.version, 12, 6);
    // Version 100 stops behind the entries in use; the others read on behind the whole table.
    EXPECT_EQ(g.a.GetPosition(), static_cast<std::uint64_t>(c.version == 100 ? 4 + 52 * 2 : c.bytes));
    // A version without shapes takes the width passed to load, 12, and puts the package at 0;
    // without flags the background flag reads as 1.
    EXPECT_EQ(t.entries[1].width, c.shapes ? 40u : 12u);
    EXPECT_EQ(t.entries[1].x, c.shapes ? 2u : 0u);
    EXPECT_EQ(t.entries[1].bkgFlag, c.flags ? 0 : 1);
    EXPECT_EQ(t.bkgOffset, c.bkgOffset ? 0x1122334455u : 0u);
    EXPECT_EQ(t.toggle, c.toggle ? 1 : 0);
    // Only the current form stores this count. Package 0 was saved with 2 line tables, but the
    // older versions yield its 3 models instead.
    EXPECT_EQ(t.entries[0].lineTables, 3);  // the number of models
  }
}

// Each case damages one count in an otherwise good table. The 100 is written beside one background
// package, which makes 101 for 100 entries, and the 4 line tables stand against the 3 models of
// package 0.
TEST(PackageTable, CountsThatDoNotFitAreRefusedAndTheTableStaysAsItWas) {
  struct Case {
    const char* what;
    int at, width;
    std::uint64_t value;
  };
  for (const Case c :
       {Case{"two background packages", 0, 2, 2}, Case{"no package", 2, 2, 0},
        Case{"more packages than the table holds", 2, 2, 100}, Case{"more line tables than models", 5213 + 34, 2, 4}}) {
    SCOPED_TRACE(c.what);
    File f;
    twoPackages().save(&f.a);
    QByteArray b = f.bytes();
    setLe(b, c.at, c.width, c.value);
    File g;
    g.put(b);
    PackageTable t;
    try {
      t.load(&g.a, 107, 12, 6);
      ADD_FAILURE() << "a damaged table was taken";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::DamagedPackageTable);
    }
    // These are the values of a fresh table: the failed load has left none of the stored two
    // packages behind.
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.entries[0].name, QStringLiteral("1"));
  }
  File f;
  f.put(QByteArray(100, '\0'));
  PackageTable t;
  EXPECT_THROW(t.load(&f.a, 99, 12, 6), CVeyraException);  // not a version this reader knows
}

TEST(PackageTable, ATableCutShortFailsInsteadOfReadingPastTheFile) {
  File f;
  twoPackages().save(&f.a);
  File g;
  // The cut falls inside the shapes: package 0 has its 16 bytes, package 1 only the first 4.
  g.put(f.bytes().left(5204 + 20));
  PackageTable t;
  EXPECT_THROW(t.load(&g.a, 107, 12, 6), CVeyraException);
  EXPECT_EQ(t.count, 1);
}

}  // namespace
}  // namespace package_table_test
}  // namespace veyra::models::test

namespace veyra::models::test {
namespace package_table_test {
namespace {

std::vector<short> positions(const PackageTable& t) {
  std::vector<short> p;
  for (int i = 0; i < t.count; ++i) p.push_back(t.entries[i].position);
  return p;
}

// The expected lists give the position of each package, not the order of the packages: {2, 0, 1}
// puts package 0 last, so the sequence reads 1, 2, 0.
TEST(PackageTable, MovingAPackageShiftsThePackagesBetween) {
  struct Case {
    unsigned short from, to;
    std::vector<short> expected;
  };
  for (const Case& c : {Case{0, 2, {2, 0, 1}}, Case{2, 0, {1, 2, 0}}, Case{1, 1, {0, 1, 2}}}) {
    PackageTable t;
    t.count = 3;
    t.moveInSequence(c.from, c.to);
    EXPECT_EQ(positions(t), c.expected) << c.from << " to " << c.to;
  }
  PackageTable t;
  t.count = 3;
  t.moveInSequence(0, 2);
  EXPECT_EQ(t.packageAt(0), 1);
  EXPECT_EQ(t.packageAt(2), 0);
  // A position at or past the count has no package and gives -1.
  EXPECT_EQ(t.packageAt(3), -1);
}

TEST(PackageTable, RemovingAPackageMovesTheLaterOnesDownAndClosesThePositions) {
  PackageTable t;
  t.count = 4;
  t.entries[3].name = QStringLiteral("last");
  t.removeEntry(2);
  // The entry is removed while the count still covers all four packages; the test lowers the count
  // only afterwards.
  t.count = 3;
  EXPECT_EQ(t.entries[2].name, QStringLiteral("last"));
  EXPECT_EQ(positions(t), (std::vector<short>{0, 1, 2}));
  EXPECT_EQ(t.entries[98].position, 98);  // the unused entries keep their index
  EXPECT_EQ(t.entries[99].position, 99);  // entry 99 keeps its contents
}

// The index tells how many steps are in force. Three appends bring it to 3; set back to 1, the
// next append cuts the two later steps and adds its own, so size and index are both 2.
TEST(PackageHistory, AppendingAfterAnUndoDropsTheUndoneSteps) {
  PackageHistory h;
  h.append({1, 0xFFFF});
  h.append({2, 0xFFFF});
  h.append({1, 5});
  h.setIndex(1);  // two steps undone
  h.append({3, 0xFFFF});
  ASSERT_EQ(h.entries().size(), 2u);
  EXPECT_EQ(h.entries()[1].package, 3);
  EXPECT_EQ(h.index(), 2);
  h.clear();
  EXPECT_TRUE(h.entries().empty());
  EXPECT_EQ(h.index(), 0);
}

}  // namespace
}  // namespace package_table_test
}  // namespace veyra::models::test

namespace veyra::models::test {
namespace package_table_test {
namespace {

// A container tag of package 0 at 100: its description block at 200 with three models.
QByteArray storedModels(unsigned char state1) {
  QByteArray b(200 + 46 + 3 * 18, '\0');
  setLe(b, 100 + 14, 8, 200);
  const struct {
    unsigned type, size;
    unsigned char state, temporary;
  } m[] = {{2, 1000, 3, 0}, {1, 500, state1, 0}, {6, 4000, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    const int at = 246 + 18 * i;
    setLe(b, at, 2, static_cast<std::uint64_t>(i));
    setLe(b, at + 2, 2, m[i].type);
    setLe(b, at + 6, 8, m[i].size);
    b[at + 16] = static_cast<char>(m[i].state);
    b[at + 17] = static_cast<char>(m[i].temporary);
  }
  return b;
}

TEST(StoredModelPrescan, LoadedModelsThatAreNotTemporaryTakePartAndVersion105PacksTheState) {
  struct Case {
    short version;
    unsigned char state;
    std::size_t items;
  };
  // State 1 is "loaded" except in version 105, where loaded is bit 1 (state 2 or 3).
  for (const Case c : {Case{107, 1, 2}, Case{107, 0, 1}, Case{105, 1, 1}, Case{105, 3, 2}, Case{104, 2, 2}}) {
    SCOPED_TRACE(c.version);
    File f;
    f.put(storedModels(c.state));
    PackageTable t;
    t.entries[0].offset = 100;
    t.entries[0].models = 3;
    t.entries[0].width = 12;
    t.entries[0].height = 6;
    const auto items =
        prescanStoredModels(&f.a, t, c.version, [](int, int m) { return m == 0 ? HalftoneMode_2 : HalftoneMode_256; });
    // Model 0 with state 3 counts in every case and the temporary model 2 in none, so model 1
    // alone decides between one item and two.
    ASSERT_EQ(items.size(), c.items);
    EXPECT_EQ(items[0].size, 1000u);
    EXPECT_EQ(items[0].halftone, HalftoneMode_2);
    EXPECT_EQ(items[0].width, 12u);
  }
}

// A container at 1000 lies beyond the 300 bytes of the file, and a fourth model would need the
// block to reach 246 + 4 * 18 = 318.
TEST(StoredModelPrescan, PlacesAndCountsBeyondTheFileAreRefusedBeforeTheyAreRead) {
  struct Case {
    const char* what;
    std::uint64_t offset;
    unsigned short models;
  };
  for (const Case c : {Case{"container beyond the file", 1000, 3}, Case{"more models than the file holds", 100, 4}}) {
    SCOPED_TRACE(c.what);
    File f;
    f.put(storedModels(1));
    PackageTable t;
    t.entries[0].offset = c.offset;
    t.entries[0].models = c.models;
    try {
      prescanStoredModels(&f.a, t, 107, {});
      ADD_FAILURE() << "read on";
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), err::DamagedPackageTable);
    }
  }
}

}  // namespace
}  // namespace package_table_test
}  // namespace veyra::models::test
