// The predefined cursor store: its file round trip with the stored positions, the version-100
// form, files that lie about their counts and lengths, and its index rules.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <vector>

#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "tagfile/header_archiver.h"
#include "testsupport/error_record.h"
#include "testsupport/legacy_cursor_file.h"
#include "testsupport/temp_env.h"

namespace {

// The first number of the store's tag on disk, and the one load() searches for; the round trip
// test checks both uses against the same value.
constexpr short kMain = 22384;

ComPtr<IPreDefCursor> newStore() { return createInstance<IPreDefCursor>(CLSID_PreDefCursor); }

QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Copies the bytes out instead of casting the pointer, because fields such as the 8-byte positions
// lie at unaligned offsets. The offset is not checked against the array's size.
template <class T>
T at(const QByteArray& b, qsizetype offset) {
  T v{};
  std::memcpy(&v, b.constData() + offset, sizeof v);
  return v;
}

// Overwrites in place and never grows the array, so the offset must already exist. The non-const
// data() detaches a shared QByteArray, which keeps the copy's source unchanged.
template <class T>
void put(QByteArray& b, qsizetype offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

// Returns the path even when saving failed, since a function with a result can't use ASSERT; the
// reader of the file then reports the follow-up failure.
QString save(IPreDefCursor* store, const QString& name) {
  const QString path = veyra::test::freshDir(name) + "/cursors.cur";
  CHeaderBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_EQ(ComPtr<IPreDefCursor>(store).As<ITagObject>()->SaveTagObj_COM(&a, VersionToSave_Current), S_OK)
      << veyra::test::errorText(store).toStdString();
  a.Close();
  return path;
}

// Loads the file as start-up does; the store's answer.
HRESULT load(IPreDefCursor* store, const QString& path) {
  CHeaderBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeRead);
  return ComPtr<IPreDefCursor>(store).As<ITagObject>()->LookForAndLoad_COM(&a, kMain, 0, -1);
}

// Neighbouring seeds start 1000003 apart, far more than the 1681 pixels of a side of 41, so
// previews of different small seeds share no value and a mixed-up preview shows.
std::vector<unsigned int> preview(unsigned int side, unsigned int seed) {
  std::vector<unsigned int> p(side * side);
  for (unsigned int i = 0; i < p.size(); ++i) p[i] = seed * 1000003u + i;
  return p;
}

// The diameter also seeds the preview, so a test can rebuild the expected pixels from the diameter
// it reads back. A position of -1 appends. The ASSERT leaves only this helper, not the calling
// test.
void insert(IPreDefCursor* s, unsigned int cat, unsigned int diameter, unsigned int side,
            _EBodyType body = BodyType_Ellipse, unsigned int roundness = 100, unsigned int borderTone = 0,
            int position = -1) {
  const auto p = preview(side, diameter);
  ASSERT_EQ(s->InsertCursor(cat, position, body, SoftType_Cosinus, diameter, roundness, 12.5, 3, 90, borderTone, 7, 8,
                            9, p.data(), side),
            S_OK);
}

// Two categories of 3 and 0 cursors, previews 41 and 21 wide, names of 50 and 60 units.
ComPtr<IPreDefCursor> twoCategories() {
  // The differing sides make records of different lengths, so a loader that assumed one fixed
  // record size would miss the third cursor. The empty second category covers a table without
  // positions.
  const ComPtr<IPreDefCursor> s = newStore();
  EXPECT_EQ(s->AddCategory(QString(50, QChar('a'))), S_OK);
  EXPECT_EQ(s->AddCategory(QString(60, QChar('b'))), S_OK);
  insert(s.Get(), 0, 10, 41);
  insert(s.Get(), 0, 20, 21);
  insert(s.Get(), 0, 30, 41);
  return s;
}

TEST(PreDefCursor, TwoCategoriesRoundTripWithTheirPositions) {
  const QString path = save(twoCategories().Get(), "round_trip");
  // A tag takes 14 bytes and the store's body 4 for the count plus 8 per category: 112 + 14 + 4 +
  // 2 * 8 = 146, where the first category starts.
  const QByteArray b = readFile(path);
  // Store tag at 112; categories at 146 and behind the first one's body and three cursors.
  const qsizetype store = 112, body = store + 14;
  EXPECT_EQ(at<short>(b, store), kMain);
  EXPECT_EQ(at<quint32>(b, body), 2u);
  // Positions count from the start of the file, not from the record that holds them.
  const quint64 first = at<quint64>(b, body + 4), second = at<quint64>(b, body + 12);
  EXPECT_EQ(first, 146u);
  // A category's body is 100 bytes of name, 4 of count and 8 per cursor, 128 for three. A cursor
  // takes 14 + 52 + 4 * side * side bytes: 6790 for a side of 41 and 1830 for 21.
  const quint64 records[] = {146 + 14 + 128, 146 + 14 + 128 + 6790, 146 + 14 + 128 + 6790 + 1830};
  EXPECT_EQ(second, records[2] + 6790);
  EXPECT_EQ(b.size(), qsizetype(second + 14 + 104));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(at<quint64>(b, first + 14 + 104 + 8 * i), records[i]);
    EXPECT_EQ(at<short>(b, records[i] + 2), 10) << "a cursor tag at position " << i;
  }
  EXPECT_EQ(at<short>(b, second + 2), 20);

  // A new store is loaded, so that nothing checked below can be left over from the one that was
  // saved.
  const ComPtr<IPreDefCursor> s = newStore();
  ASSERT_EQ(load(s.Get(), path), S_OK) << veyra::test::errorText(s.Get()).toStdString();
  unsigned int n = 0, c0 = 0, c1 = 0;
  s->GetNrOfCategories(&n);
  s->GetNrOfSavedCursors(0, &c0);
  s->GetNrOfSavedCursors(1, &c1);
  EXPECT_EQ(std::vector<unsigned>({n, c0, c1}), std::vector<unsigned>({2, 3, 0}));
  QString a, bName;
  s->GetCategoryNames(0, &a);
  s->GetCategoryNames(1, &bName);
  EXPECT_EQ(a, QString(50, QChar('a')));
  // The name field holds 50 UTF-16 units in its 100 bytes, so the name of 60 units comes back cut
  // to its first 50.
  EXPECT_EQ(bName, QString(50, QChar('b')));
  for (unsigned int i = 0; i < 3; ++i) {
    unsigned int d = 0, width = 0, press = 0, bytes = 0;
    double angle = 0;
    s->GetDiameter(0, i, &d);
    s->GetWidthF(0, i, &width);
    s->GetPressF(0, i, &press);
    s->GetAngle(0, i, &angle);
    EXPECT_EQ(std::vector<unsigned>({d, width, press}), std::vector<unsigned>({10 * (i + 1), 7, 8}));
    EXPECT_EQ(angle, 12.5);
    // The store hands out a fresh block that the caller must release with CoTaskMemFree. The size
    // it reports is in bytes, not pixels: 4 * 21 * 21 = 1764 for the middle cursor.
    unsigned int* pixels = nullptr;
    ASSERT_EQ(s->GetOverview(0, i, &bytes, &pixels), S_OK);
    const unsigned int side = i == 1 ? 21 : 41;
    EXPECT_EQ(bytes, 4 * side * side);
    EXPECT_EQ(std::vector<unsigned int>(pixels, pixels + side * side), preview(side, d));
    CoTaskMemFree(pixels);
  }
  short version = 0;
  ComPtr<IPreDefCursor>(s).As<ITagObject>()->GetVersion_COM(&version);
  EXPECT_EQ(version, 300);
}

TEST(PreDefCursor, AnEmptyStoreIsATableOfNoCategories) {
  const QString path = save(newStore().Get(), "empty");
  const QByteArray b = readFile(path);
  EXPECT_EQ(b.size(), 112 + 14 + 4);
  // The length in a tag sits 6 bytes in and counts the body alone: here just the 4-byte category
  // count, without the tag's own 14 bytes.
  EXPECT_EQ(at<quint64>(b, 112 + 6), 4u);
  // The target starts with two categories, which shows that a load replaces the contents rather
  // than adding to them. The count starts at 9 so that the 0 must have been written.
  const ComPtr<IPreDefCursor> s = twoCategories();
  ASSERT_EQ(load(s.Get(), path), S_OK);
  unsigned int n = 9;
  s->GetNrOfCategories(&n);
  EXPECT_EQ(n, 0u);
}

TEST(PreDefCursor, AVersion100FileLoadsAsOneCursorCategory) {
  const QString path = veyra::test::freshDir("legacy") + "/old.cur";
  writeFile(path, veyra::test::legacyCursorFile(2, 2));
  const ComPtr<IPreDefCursor> s = newStore();
  ASSERT_EQ(load(s.Get(), path), S_OK) << veyra::test::errorText(s.Get()).toStdString();
  unsigned int n = 0, count = 0, d1 = 0;
  QString name;
  // Starts as the ellipse, whose value is 1, so the expected 0 (a box) can only come from the
  // store.
  _EBodyType body = BodyType_Ellipse;
  s->GetNrOfCategories(&n);
  s->GetNrOfSavedCursors(0, &count);
  s->GetCategoryNames(0, &name);
  s->GetDiameter(0, 1, &d1);
  s->GetCursorType(0, 0, &body);
  EXPECT_EQ(std::vector<unsigned>({n, count, d1, unsigned(body)}), std::vector<unsigned>({1, 2, 6, 0}));
  EXPECT_EQ(name, QStringLiteral("Cursor"));
  // The version is that of the store in memory, not of the file it was read from: a version-100
  // file also answers 300.
  short version = 0;
  ComPtr<IPreDefCursor>(s).As<ITagObject>()->GetVersion_COM(&version);
  EXPECT_EQ(version, 300);
}

TEST(PreDefCursor, FilesThatLieAboutTheirCountsAreRefusedAndChangeNothing) {
  const QByteArray good = readFile(save(twoCategories().Get(), "damaged_source"));
  // Offsets into the intact file: the store's body at 126, the first category's tag at 146 and its
  // first cursor's tag at 288. The cursor's preview side lies 48 bytes into its body.
  const qsizetype body = 112 + 14, category = 146, record = 146 + 14 + 128;
  struct Damage {
    const char* what;
    std::function<void(QByteArray&)> apply;
    int error;
  };
  // Error 4136 stands for counts, lengths or positions that disagree, 4134 for a position that
  // leads to the wrong kind of tag. For example, a side of 40 needs 6400 preview bytes where the
  // record has 6724, and a store count of 3 needs a body of 28 bytes where the tag says 20.
  const std::vector<Damage> damages = {
      {"a preview side asking 64 GB", [&](QByteArray& b) { put<quint32>(b, record + 14 + 48, 0xFFFFFFFFu); }, 4136},
      {"a preview side unequal to the record's length", [&](QByteArray& b) { put<quint32>(b, record + 14 + 48, 40); },
       4136},
      {"a category count unequal to its length",
       [&](QByteArray& b) { put<quint32>(b, category + 14 + 100, 0x10000000u); }, 4136},
      {"a store count unequal to its length", [&](QByteArray& b) { put<quint32>(b, body, 3); }, 4136},
      {"a category position at a cursor tag", [&](QByteArray& b) { put<quint64>(b, body + 4, record); }, 4134},
      {"a cursor position at a category tag", [&](QByteArray& b) { put<quint64>(b, category + 14 + 104, category); },
       4134},
      {"cursor positions that overlap", [&](QByteArray& b) { put<quint64>(b, category + 14 + 112, record); }, 4136},
  };
  for (const Damage& d : damages) {
    // Each case damages its own copy, so one case's change can't reach the next and each error has
    // a single cause.
    QByteArray b = good;
    d.apply(b);
    const QString path = veyra::test::freshDir("damaged") + "/bad.cur";
    writeFile(path, b);
    // The target is filled beforehand so that a partly applied load would show. Two categories and
    // three cursors in the first give 2 * 10 + 3 = 23.
    const ComPtr<IPreDefCursor> s = twoCategories();
    EXPECT_EQ(load(s.Get(), path), E_FAIL) << d.what;
    EXPECT_EQ(veyra::test::errorNumber(s.Get()), d.error) << d.what;
    unsigned int n = 0, count = 0;
    s->GetNrOfCategories(&n);
    s->GetNrOfSavedCursors(0, &count);
    EXPECT_EQ(n * 10 + count, 23u) << d.what << ": the store as it was";
  }
  // A legacy count whose positions pass the end of the file.
  const QString path = veyra::test::freshDir("damaged_legacy") + "/bad.cur";
  writeFile(path, veyra::test::legacyCursorFile(2, 0x20000000u));
  const ComPtr<IPreDefCursor> s = newStore();
  EXPECT_EQ(load(s.Get(), path), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(s.Get()), 4136);
}

TEST(PreDefCursor, IndexesBeyondTheCountsAnswerDefaultsOrError5) {
  const ComPtr<IPreDefCursor> s = newStore();
  // An empty store accepts this index, whereas the same call for index 1 on a store of one
  // category fails further down.
  ASSERT_EQ(s->RemoveCategory(0), S_OK);  // nothing to remove
  ASSERT_EQ(s->AddCategory(QStringLiteral("Pens")), S_OK);
  // Five cursors take indexes 0 to 4, which makes 5 the first index beyond them.
  for (unsigned int d = 1; d <= 5; ++d) insert(s.Get(), 0, d, 2);
  // The starting values differ from the defaults (roundness 100, ellipse, tone 0), so the checks
  // prove that readers write their output even when they answer S_FALSE.
  unsigned int roundness = 0, tone = 9, count = 9;
  _EBodyType body = BodyType_Box;
  EXPECT_EQ(s->GetRoundness(0, 5, &roundness), S_FALSE);
  EXPECT_EQ(s->GetCursorType(0, 5, &body), S_FALSE);
  EXPECT_EQ(s->GetCenterTone(0, 5, &tone), S_FALSE);
  EXPECT_EQ(std::vector<unsigned>({roundness, unsigned(body), tone}), std::vector<unsigned>({100, 1, 0}));
  // A missing cursor in an existing category is milder than a missing category: this writer
  // answers S_FALSE and not E_FAIL.
  EXPECT_EQ(s->SetDiameter(0, 5, 1), S_FALSE);
  // Another category: readers answer the defaults, writers error 5.
  QString name = QStringLiteral("x");
  EXPECT_EQ(s->GetCategoryNames(1, &name), S_FALSE);
  EXPECT_EQ(s->GetNrOfSavedCursors(1, &count), S_FALSE);
  EXPECT_EQ(s->GetRoundness(1, 0, &roundness), S_FALSE);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_EQ(count, 0u);
  const std::vector<std::function<HRESULT()>> writers = {
      [&] { return s->RenameCategory(1, QStringLiteral("y")); },
      [&] { return s->SortCategory(1, SortCursor_BySize); },
      [&] { return s->RemoveCategory(1); },
      [&] { return s->SetDiameter(1, 0, 1); },
      [&] { return s->MoveCursor(1, 0, 1); },
      [&] { return s->RemoveAllCursor(1); },
      [&] {
        // The preview is a valid single pixel, so the category index is the only reason left to
        // refuse the call.
        const unsigned int p = 0;
        return s->InsertCursor(1, 0, BodyType_Box, SoftType_Linear, 1, 100, 0, 0, 100, 0, 0, 0, 0, &p, 1);
      },
  };
  for (const auto& w : writers) {
    EXPECT_EQ(w(), E_FAIL);
    EXPECT_EQ(veyra::test::errorNumber(s.Get()), 5);
  }
  // A mode beyond the three sorts keeps the order.
  EXPECT_EQ(s->SortCategory(0, _ESortCursor(3)), S_OK);
  unsigned int first = 0;
  s->GetDiameter(0, 0, &first);
  EXPECT_EQ(first, 1u);
  // A version the store doesn't know is answered with S_OK and leaves the output alone, hence the
  // marker 77.
  std::uint64_t bytes = 77;
  EXPECT_EQ(s.As<ITagObject>()->GetDeepSavedBytes_COM(&bytes, _EVersionToSave(2)), S_OK);
  EXPECT_EQ(bytes, 77u);
  // Previews the caller does not give, or larger than a 32-bit count.
  EXPECT_EQ(s->SetOverview(0, 0, nullptr, 3), E_POINTER);
  EXPECT_EQ(s->InsertCursor(0, 0, BodyType_Box, SoftType_Linear, 1, 100, 0, 0, 100, 0, 0, 0, 0, nullptr, 3), E_POINTER);
  // A side of 40000 needs 6,400,000,000 bytes, above the 32-bit limit of 4,294,967,295, although
  // its pixel count would still fit. Only one pixel is behind the pointer, so the refusal has to
  // come before any copying.
  const unsigned int p = 0;
  EXPECT_EQ(s->SetOverview(0, 0, &p, 40000), E_INVALIDARG);
}

// Tells cursors apart by diameter alone and reads category 0, so tests that compare orders with it
// must give each cursor its own diameter.
std::vector<unsigned> diameters(IPreDefCursor* s) {
  unsigned int n = 0;
  s->GetNrOfSavedCursors(0, &n);
  std::vector<unsigned> d(n);
  for (unsigned int i = 0; i < n; ++i) s->GetDiameter(0, i, &d[i]);
  return d;
}

TEST(PreDefCursor, CursorsMoveInsertAndSortWithinTheirCategory) {
  const ComPtr<IPreDefCursor> s = newStore();
  s->AddCategory(QStringLiteral("c"));
  for (unsigned int d : {1, 2, 3, 4}) insert(s.Get(), 0, d, 1);
  struct Move {
    unsigned from, to;
    std::vector<unsigned> result;
  };
  // The target index is where the cursor stands after the move: 0 to 2 turns 1 2 3 4 into 2 3 1 4.
  // Index 4 lies past the end, and such a move succeeds without changing the order, in both
  // directions.
  for (const Move& m : {Move{0, 2, {2, 3, 1, 4}}, Move{3, 0, {4, 1, 2, 3}}, Move{0, 4, {1, 2, 3, 4}}}) {
    ASSERT_EQ(s->MoveCursor(0, m.from, m.to), S_OK);
    EXPECT_EQ(diameters(s.Get()), m.result) << m.from << " to " << m.to;
    ASSERT_EQ(s->MoveCursor(0, m.to, m.from), S_OK);  // and back
  }
  insert(s.Get(), 0, 9, 1, BodyType_Ellipse, 100, 0, 40000);  // negative as 16 bits: appended
  // Inserting at 1 puts the cursor before the one now at index 1, so 8 lands between 1 and 2.
  insert(s.Get(), 0, 8, 1, BodyType_Ellipse, 100, 0, 1);
  EXPECT_EQ(diameters(s.Get()), (std::vector<unsigned>{1, 8, 2, 3, 4, 9}));
  ASSERT_EQ(s->RemoveCursor(0, 1), S_OK);
  // Removing an index past the end also succeeds and removes nothing.
  ASSERT_EQ(s->RemoveCursor(0, 99), S_OK);
  EXPECT_EQ(diameters(s.Get()), (std::vector<unsigned>{1, 2, 3, 4, 9}));

  // By size, an ellipse comes before a box of the same size and roundness.
  ASSERT_EQ(s->RemoveAllCursor(0), S_OK);
  insert(s.Get(), 0, 20, 1, BodyType_Box);
  insert(s.Get(), 0, 20, 1, BodyType_Ellipse);
  insert(s.Get(), 0, 10, 1, BodyType_Box, 100, 50);
  insert(s.Get(), 0, 20, 1, BodyType_Ellipse, 50, 30);
  ASSERT_EQ(s->SortCategory(0, SortCursor_BySize), S_OK);
  std::vector<unsigned> order;
  for (unsigned int i = 0; i < 4; ++i) {
    unsigned int d = 0, r = 0;
    _EBodyType b{};
    s->GetDiameter(0, i, &d);
    s->GetRoundness(0, i, &r);
    s->GetCursorType(0, i, &b);
    // Packs the sort keys into one number: diameter 20, roundness 50 and an ellipse give 20000 +
    // 500 + 1 = 20501. The expected list isn't ascending at its end, because the ellipse 21001
    // precedes the box 21000.
    order.push_back(d * 1000 + r * 10 + unsigned(b));
  }
  EXPECT_EQ(order, (std::vector<unsigned>{11000, 20501, 21001, 21000}));
  ASSERT_EQ(s->SortCategory(0, SortCursor_ByGraduation), S_OK);
  // Border tones are 0, 0, 30 and 50, so this sort puts the highest last; the order of the others
  // isn't checked.
  unsigned int border = 0;
  s->GetBorderTone(0, 3, &border);
  EXPECT_EQ(border, 50u);
}

}  // namespace
