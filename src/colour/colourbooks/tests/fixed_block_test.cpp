// Text and fixed-block colour-book files: files built byte by byte by python3's struct from
// the format's tables, and the conversion of text books compared with the test's own bytes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "colour_set_fixture.h"

using namespace veyra::colourbooks::test;

namespace {

using Events = std::vector<_EObserverEvent>;

// Writes a fixed-block file: pack(path, order, kind, records, first) where records are
// (offset, x, y, z, name, next) and first the first record's offset; or, for a text book's
// expected conversion, the same with the header's date and host left blank.
const char kBuilder[] = R"PY(
import struct, sys, json
spec = json.loads(sys.argv[1])
o = '<' if spec['order'] == 'II' else '>'
size = spec.get('size', 804 + 129 * len(spec['records']))
b = bytearray(max(size, 804 + 129 * len(spec['records'])))
b[0:2] = spec['order'].encode()
b[4:9] = b'VEYRA'
b[14:22] = b'02.00/00'
struct.pack_into(o + 'H', b, 24, 1)
blk = 112
struct.pack_into(o + 'HHHI', b, blk, 150, 0, 100, 682)
name = spec['book'].encode('cp1252')[:34]
b[blk + 10:blk + 10 + len(name)] = name
struct.pack_into(o + 'H', b, blk + 45, spec['kind'])
struct.pack_into(o + 'HH', b, blk + 107, spec['rows'], spec['cols'])
b[blk + 190:blk + 199] = b'TREVO ZUL'
struct.pack_into(o + 'H', b, blk + 670, len(spec['records']))
struct.pack_into(o + 'I', b, blk + 688, spec['first'])
for at, x, y, z, cname, nxt in spec['records']:
    struct.pack_into(o + 'HHHIHHH', b, at, 100, 10, 100, 119, x, y, z)
    b[at + 16:at + 26] = name[:10].ljust(10, b'\0')
    c = cname.encode('cp1252')[:10]
    b[at + 26:at + 26 + len(c)] = c
    struct.pack_into(o + 'I', b, at + 125, nxt)
open(spec['path'], 'wb').write(bytes(b[:size]))
)PY";

// Builds books in a temporary folder of its own and reads back what an import stored.
class FixedBlockTest : public ColorSetTest {
 protected:
  // The order is II for little-endian, anything else is packed big-endian. Records are JSON text
  // pasted in as given, and a size of -1 leaves the length to the builder: 804 bytes plus 129 for
  // each record.
  QString build(const QString& file, const QString& order, int kind, const QString& records, int first,
                const QString& book = QStringLiteral("pastel"), long long size = -1) {
    const QString path = dir.filePath(file);
    // Each later arg call fills the lowest marker still left, so the calls must keep this order:
    // kind, book, first, records.
    QString spec = QStringLiteral(R"({"path": "%1", "order": "%2", "kind": %3, "rows": 7, "cols": 5, "book": "%4",
                                    "first": %5, "records": [%6])")
                       .arg(path, order)
                       .arg(kind)
                       .arg(book)
                       .arg(first)
                       .arg(records);
    // The builder lays out all records first and cuts the file to this size afterwards, which is
    // how a file shorter than its own records is made.
    if (size >= 0) spec += QStringLiteral(", \"size\": %1").arg(size);
    spec += u'}';
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kBuilder), spec});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return path;
  }
  // Writes the bytes as given, without text mode, so that the line endings reach the reader
  // unchanged. The file is closed when f goes out of scope.
  QString text(const QString& file, const QByteArray& lines) {
    const QString path = dir.filePath(file);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines);
    return path;
  }
  // Gives the colours in the files' own unit: they hold hundredths, so 4123 is stored as 41.23 and
  // multiplied back here. Lines come by set, then by position, which is the sixth column.
  QString rows() {
    return q(
        QStringLiteral("SELECT s.colorset_name, s.colorset_properties, c.color_name, CAST(ROUND(c.color_x * 100) "
                       "AS INTEGER), CAST(ROUND(c.color_z * 100) AS INTEGER), q.colorsequence_pos FROM colors c "
                       "JOIN colorsets s ON s.colorset_id = c.color_set JOIN colorsequences q ON "
                       "q.colorsequence_color = c.color_id ORDER BY s.colorset_id, 6"));
  }
  QTemporaryDir dir;
};

// Three records in chain order; laid out forwards, or backwards through the file.
const QString kForwards = QStringLiteral(R"([804, 4123, 2000, 100, "Ten chars!", 933], [933, 1, 2, 3, "b", 1062],
                                            [1062, 65535, 0, 9, "c", 0])");
// The chain starts at 1062 and runs through 933 to 804, where 0 ends it. A reader that went by
// file position would give the three colours in reverse.
const QString kBackwards = QStringLiteral(R"([1062, 4123, 2000, 100, "Ten chars!", 933], [933, 1, 2, 3, "b", 804],
                                             [804, 65535, 0, 9, "c", 0])");

TEST_F(FixedBlockTest, BothByteOrdersAndChainsImportOneBook) {
  struct Case {
    const char* file;
    const char* order;
    int kind;
    const QString* records;
    int first;
    // The colorset_properties expected after the import: kinds 10 and 0 give a read-only book
    // here, kind 3 a writable one.
    const char* readOnly;
  } cases[] = {{"ii.cat", "II", 10, &kForwards, 804, "1"},
               {"mm.cat", "MM", 0, &kForwards, 804, "1"},
               {"back.cat", "MM", 3, &kBackwards, 1062, "0"}};
  for (const Case& c : cases) {
    const QString path = build(QString::fromLatin1(c.file), QString::fromLatin1(c.order), c.kind, *c.records, c.first);
    takeEvents();
    QString name;
    ASSERT_EQ(set->ImportColorBook(path, &name), S_OK) << c.file;
    // The book is named after its file less the last four characters, so ii.cat gives ii; the name
    // pastel inside the file is not used.
    EXPECT_EQ(name, QString::fromLatin1(c.file).chopped(4));
    EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetImported});
    // Ten chars! fills its ten-byte field with no zero after it, so the reader has to stop at the
    // field's end. 65535 has to come back whole, which a signed 16-bit read would turn into -1.
    EXPECT_EQ(rows(), QStringLiteral("%1|%2|Ten chars!|4123|100|1\n%1|%2|b|1|3|2\n%1|%2|c|65535|9|3")
                          .arg(name, QLatin1String(c.readOnly)))
        << c.file;
    int r = 0, k = 0;
    ASSERT_EQ(set->GetRowsCols(name, ColorSetType_Book, &r, &k), S_OK);
    // Both numbers in one check: 7 rows and 5 columns give 7 * 10 + 5 = 75.
    EXPECT_EQ(r * 10 + k, 75);
    // Colours and positions go with their set, so the next case finds only its own rows.
    q(QStringLiteral("DELETE FROM colorsets"));
  }
}

TEST_F(FixedBlockTest, DamagedFilesImportNothing) {
  struct Case {
    const char* what;
    QString records;
    int first;
    // Length to cut the file to, or -1 for its full length. 804 ends it where the first record
    // should begin, 500 lies within the header, and 804 + 258 has room for two records of 129
    // bytes while the header counts three. In the case with a link to 900 the file ends at 933,
    // but that record would reach 1029.
    long long size;
  } cases[] = {
      {"a chain back to a read record", QStringLiteral(R"([804, 1, 1, 1, "a", 933], [933, 1, 1, 1, "b", 804])"), 804,
       -1},
      {"a record past the end", QStringLiteral(R"([804, 1, 1, 1, "a", 900])"), 804, -1},
      {"no room for the first record", QString(), 804, 804},
      {"more records than the file has room for",
       QStringLiteral(R"([804, 1, 1, 1, "a", 805], [805, 1, 1, 1, "b", 806], [806, 1, 1, 1, "c", 0])"), 804, 804 + 258},
      {"shorter than its header", QString(), 804, 500},
  };
  for (const Case& c : cases) {
    const QString path =
        build(QStringLiteral("bad.cat"), QStringLiteral("II"), 10, c.records, c.first, QStringLiteral("bad"), c.size);
    QString name;
    _QVComError record;
    EXPECT_EQ(set->ImportColorBook(path, &name), E_FAIL) << c.what;
    EXPECT_EQ(newestError(set.Get(), &record), 4136) << c.what;
    // The message starts with the file's path, so that the user can tell which book was refused.
    EXPECT_TRUE(record.bstrLangIndependant.startsWith(path))
        << c.what << ": " << record.bstrLangIndependant.toStdString();
    // Not even an empty set may stay behind from a file that was refused part of the way through.
    EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0")) << c.what;
  }
  // No name left once the last four characters are gone.
  QString name;
  EXPECT_EQ(
      failure(set->ImportColorBook(build(QStringLiteral(".cat"), QStringLiteral("II"), 10, kForwards, 804), &name)),
      4136);
  // Two colours of one name: refused before anything is written.
  const QString twice = build(QStringLiteral("twice.cat"), QStringLiteral("II"), 10,
                              QStringLiteral(R"([804, 1, 1, 1, "a", 933], [933, 1, 1, 1, "a", 0])"), 804);
  // The same error as for adding a second colour of one name to a book.
  EXPECT_EQ(failure(set->ImportColorBook(twice, &name)), 4841);
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0"));
}

// The conversion writes the bytes of the format's tables (date and host aside), beside the
// text book under its lower-cased name, and a supplier's file of that name stays.
TEST_F(FixedBlockTest, TextBooksAreConvertedBesideThemselves) {
  // Each line holds a number, a name and L, a, b, separated by tabs; both line endings are
  // accepted. The first colour sits on the limits 100, -150 and 150. Its name of 11 characters is
  // cut to 10, and Sky blue ends at the space.
  const QString path = text(QStringLiteral("Pastel.txt"),
                            "1\tTwelveChars\t100.0\t-150\t150\r\n"
                            "2\tSky blue\t50\t0\t0\n"
                            "3\tDeep\t1\t0\t150\n");
  QString name;
  const HRESULT hr = set->ImportColorBook(path, &name);
  ASSERT_EQ(hr, S_OK) << newestError(set.Get());
  EXPECT_EQ(name, QStringLiteral("Pastel"));
  // Z of the third lies below 0: 0, not a wrapped 16-bit value.
  EXPECT_EQ(q(QStringLiteral("SELECT CAST(ROUND(color_z * 100) AS INTEGER) FROM colors WHERE color_name = 'Deep'")),
            QStringLiteral("0"));
  const QString cat = dir.filePath(QStringLiteral("pastel.cat"));
  ASSERT_TRUE(QFile::exists(cat));
  // Hidden files are listed too, so a temporary file with a leading dot would be counted. The two
  // are the text book and its conversion.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
  // The text has no grid and no read-only mark; the conversion supplies 7 rows, 5 columns and a
  // kind that imports as read-only.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name, colorset_properties, colorset_rows, colorset_cols FROM colorsets")),
            QStringLiteral("Pastel|1|7|5"));
  EXPECT_EQ(namesOf(colours(QStringLiteral("Pastel"))), (QStringList{"TwelveChar", "Sky", "Deep"}));
  // The test's own bytes: XYZ from the oracle's Lab to XYZ (D65, 10 degrees), in hundredths.
  QProcess p;
  // Worked out in Python so that the expected numbers do not come from the code under test. For L
  // 50, a 0, b 0: fy is 66 / 116, its cube 0.18419, and Y becomes 1842 hundredths.
  p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
def xyz(L, a, b):
    W = (94.811, 100.0, 107.304); d = 6/29
    fy = (L + 16) / 116; fx = fy + a / 500; fz = fy - b / 200
    g = lambda f: f ** 3 if f > d else 3 * d * d * (f - 4 / 29)
    return [min(65535, max(0, int(w * g(f) * 100 + 0.5))) for w, f in zip(W, (fx, fy, fz))]
print(' '.join(str(v) for L, a, b in ((100, -150, 150), (50, 0, 0), (1, 0, 150)) for v in xyz(L, a, b)))
)")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
  ASSERT_EQ(v.size(), 9);
  const QString records = QStringLiteral(R"([804, %1, %2, %3, "TwelveChar", 933], [933, %4, %5, %6, "Sky", 1062],
                                           [1062, %7, %8, %9, "Deep", 0])")
                              .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  // The book name is the default pastel, which is the lower-cased name the conversion writes, so
  // the headers can match byte for byte.
  const QString expected = build(QStringLiteral("expected.bin"), QStringLiteral("II"), 10, records, 804);
  QFile written(cat);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QByteArray bytes = written.readAll();
  // The 84 bytes blanked below end at 28 + 84 = 112, where the first block starts; a shorter file
  // would not have them all.
  ASSERT_GE(bytes.size(), 112);
  // The zeros are as many as the bytes they replace, so later offsets do not move. The builder
  // leaves the same range at zero.
  bytes.replace(28, 84, QByteArray(84, '\0'));  // date and host
  QFile blanked(dir.filePath(QStringLiteral("blanked.bin")));
  ASSERT_TRUE(blanked.open(QIODevice::WriteOnly));
  blanked.write(bytes);
  // Closed so that the bytes are on disk before another process reads them.
  blanked.close();
  // Exit code 0 means that the two files are identical to the last byte.
  EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {expected, blanked.fileName()}), 0);
  // The converted file imports the same book under another name; the name taken is refused.
  EXPECT_EQ(failure(set->ImportColorBookAndSetName(cat, QStringLiteral("Pastel"))), 4843);
  ASSERT_EQ(set->ImportColorBookAndSetName(cat, QStringLiteral("Again")), S_OK);
  EXPECT_EQ(namesOf(colours(QStringLiteral("Again"))), (QStringList{"TwelveChar", "Sky", "Deep"}));
  // A supplier's .cat of that name stays as it was.
  QFile::remove(expected);
  QFile::remove(blanked.fileName());
  // Opening for writing empties the converted file, which then stands in for one that a supplier
  // delivered.
  QFile supplier(cat);
  ASSERT_TRUE(supplier.open(QIODevice::WriteOnly));
  supplier.write("supplier");
  supplier.close();
  // The text book still has to import although the name its conversion would take is occupied.
  ASSERT_EQ(set->ImportColorBookAndSetName(path, QStringLiteral("Third")), S_OK);
  ASSERT_TRUE(supplier.open(QIODevice::ReadOnly));
  EXPECT_EQ(supplier.readAll(), QByteArray("supplier"));
}

// One fault each: L just over 100, a missing b, a letter for a number, and b just under -150. All
// are refused with 4136 before a converted file is left in the folder.
TEST_F(FixedBlockTest, BadTextBooksLeaveNoFile) {
  const char* books[] = {"1\tA\t100.01\t0\t0\n", "1\tA\t50\t0\n", "1\tA\t50\tx\t0\n", "1\tA\t50\t0\t-150.5\n"};
  for (const char* content : books) {
    const QString path = text(QStringLiteral("Bad.txt"), content);
    QString name;
    EXPECT_EQ(failure(set->ImportColorBook(path, &name)), 4136) << content;
    // Only the text book itself may be there, neither a .cat nor a hidden temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Bad.txt")})
        << content;
    EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("0"));
  }
  // An empty text book converts into a file without records, which holds no book.
  QString name;
  EXPECT_EQ(failure(set->ImportColorBook(text(QStringLiteral("Empty.txt"), ""), &name)), 4136);
}

}  // namespace
