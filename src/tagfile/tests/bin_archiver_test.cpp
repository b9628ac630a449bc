// Binary values, text fields and the design-file header.
#include <unistd.h>

#include <QDateTime>
#include <cstring>

#include "tagfile/header_archiver.h"
#include "tagfile/header_fields_p.h"
#include "testsupport/tag_test_support.h"

namespace bin_archiver_test {

using namespace tagtest;

namespace {

// Writes with a plain binary archiver in the given byte order and returns the bytes.
QByteArray written(bool intel, const std::function<void(CBinFileArchiver&)>& f) {
  // The file is read back only after Close, because the disk file may still hold the last bytes in
  // its block buffer until then.
  const QString path = veyra::test::freshDir("bin") + "/v.bin";
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  a.SetIntel(intel);
  f(a);
  a.Close();
  return readAll(path);
}

}  // namespace

TEST(BinArchiver, ValuesInBothByteOrders) {
  // 5000 is 0x1388, so the big-endian file starts with 13 and the little-endian one with 88.
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(static_cast<short>(5000)); }), hex("1388"));
  EXPECT_EQ(written(true, [](auto& a) { a.SaveValue(static_cast<short>(5000)); }), hex("8813"));
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(0x01020304); }), hex("01020304"));
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(1.0f); }), hex("3f800000"));
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(0x0102030405060708ull); }), hex("0102030405060708"));
  // -2.0 has the bits c000000000000000. Reversed as a whole eight-byte value, its c0 comes last;
  // swapping the two halves separately would put it in the middle.
  EXPECT_EQ(written(true, [](auto& a) { a.SaveValue(-2.0); }), hex("00000000000000c0"));
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(true); }), hex("01"));
  const short arr[] = {1, 2};
  EXPECT_EQ(written(false, [&](auto& a) { a.SaveValueA(arr, 2); }), hex("00010002"));
  EXPECT_EQ(arr[0], 1) << "the caller's array is not swapped";
}

TEST(BinArchiver, AnyStoredByteReadsAsABoolAndOnlyZeroIsFalse) {
  CBinFileArchiver a;
  a.Open("mem", FileService_Memory, 0);
  // A C++ bool may only hold 0 or 1, so copying a stored 2 or 0xFF straight into one would be
  // undefined. The loader has to turn each byte into a proper bool.
  const char bytes[] = {0, 1, 2, 127, char(0x80), char(0xFF)};
  a.SaveBuffer(bytes, sizeof bytes);
  a.Seek(0, CFile::begin);
  bool single = false;
  a.LoadValue(single);
  EXPECT_FALSE(single);
  bool rest[5] = {};
  a.LoadValueA(rest, 5);
  for (bool b : rest) EXPECT_TRUE(b);
  // The last byte is 0xFF. Seen as an int it must be 1, which shows that the byte was converted
  // and not just tested as non-zero.
  EXPECT_EQ(static_cast<int>(rest[4]), 1);
}

TEST(BinArchiver, RoundTripInBothByteOrders) {
  for (bool intel : {true, false}) {
    CBinFileArchiver a;
    a.Open("mem", FileService_Memory, 0);
    a.SetIntel(intel);
    const double values[] = {1.5, -2.25, 1e300};
    // No type or size is stored with a value, so the loads below must use the same types in the
    // same order as these saves.
    a.SaveValue(static_cast<short>(-3));
    a.SaveValue(std::uint32_t(0xDEADBEEF));
    a.SaveValue(-5ll);
    a.SaveValue(0.1f);
    a.SaveValueA(values, 3);
    a.Seek(0, CFile::begin);
    short s = 0;
    std::uint32_t u = 0;
    long long l = 0;
    float f = 0;
    double d[3] = {};
    a.LoadValue(s);
    a.LoadValue(u);
    a.LoadValue(l);
    a.LoadValue(f);
    a.LoadValueA(d, 3);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(u, 0xDEADBEEF);
    EXPECT_EQ(l, -5);
    // 0.1f has no exact binary form, but its bits are stored unchanged, so an exact comparison is
    // right here.
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d[2], 1e300);
  }
}

// A long has eight bytes on 64-bit Linux while its field in the file has four. Values are narrowed
// on saving and widened again on loading, with the sign kept for the signed type.
TEST(BinArchiver, LongIsAFourByteFieldAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(written(false, [](auto& a) { a.SaveValue(-2L); }), hex("fffffffe"));
  EXPECT_EQ(written(true, [](auto& a) { a.SaveValue(0xDEADBEEFUL); }), hex("efbeadde"));
  const long longs[] = {1, -1};
  EXPECT_EQ(written(false, [&](auto& a) { a.SaveValueA(longs, 2); }), hex("00000001ffffffff"));
  const unsigned long ulongs[] = {2, 0xFFFFFFFFUL};
  EXPECT_EQ(written(true, [&](auto& a) { a.SaveValueA(ulongs, 2); }), hex("02000000ffffffff"));

  // The first element fits and the second does not. As the file must stay empty, the whole array
  // has to be checked before its first element is written.
  const long tooBig[] = {7, 1L << 31};
  const unsigned long tooBigU[] = {1UL << 32};
  // Each single value lies one step outside its range: 2147483648 and -2147483649 for the signed
  // field, 4294967296 for the unsigned one.
  const std::function<void(CBinFileArchiver&)> refused[] = {
      [](auto& a) { a.SaveValue(1L << 31); },     [](auto& a) { a.SaveValue(-(1L << 31) - 1); },
      [](auto& a) { a.SaveValue(1UL << 32); },    [&](auto& a) { a.SaveValueA(tooBig, 2); },
      [&](auto& a) { a.SaveValueA(tooBigU, 1); },
  };
  // errorOf catches the refusal inside the callback, so the helper still closes the file and
  // returns what was written up to then.
  for (const auto& f : refused)
    EXPECT_EQ(written(true, [&](auto& a) { EXPECT_EQ(errorOf([&] { f(a); }), 4168); }), QByteArray())
        << "nothing of a refused value is written";

  for (bool intel : {true, false}) {
    CBinFileArchiver a;
    a.Open("mem", FileService_Memory, 0);
    a.SetIntel(intel);
    // The lowest signed and the highest unsigned value that still fit, next to the refused ones
    // above.
    a.SaveValue(-(1L << 31));
    a.SaveValue(0xFFFFFFFFUL);
    a.SaveValueA(longs, 2);
    // Two single values and an array of two, at four bytes each, make 16.
    EXPECT_EQ(a.GetLength(), 16u);
    a.Seek(0, CFile::begin);
    long l = 0;
    unsigned long u = 0;
    long back[2] = {};
    a.LoadValue(l);
    a.LoadValue(u);
    a.LoadValueA(back, 2);
    EXPECT_EQ(l, -(1L << 31));
    EXPECT_EQ(u, 0xFFFFFFFFUL);
    EXPECT_EQ(back[1], -1);
  }
}

TEST(BinArchiver, ShortReadOfAValueIsEndOfFile) {
  const QString path = veyra::test::freshDir("short") + "/three.bin";
  writeAll(path, "abc");
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeRead);
  int v = 0;
  try {
    a.LoadValue(v);
    FAIL();
  } catch (const CVeyraException& e) {
    // An int needs four bytes and the file has three. The error text is the file name without its
    // folder.
    EXPECT_EQ(e.errNumber(), 4164);
    EXPECT_EQ(e.text(), "three.bin");
  }
  a.Seek(0, CFile::begin);
  char buf[4] = {'x', 'x', 'x', 'x'};
  // Unlike LoadValue, a raw buffer read that meets the end does not throw. It returns the count it
  // got and leaves the rest of the caller's buffer as it was, hence the remaining x.
  EXPECT_EQ(a.LoadBuffer(buf, 4), 3u);
  EXPECT_EQ(QByteArray(buf, 4), "abcx");
}

TEST(BinArchiver, TextFields) {
  // A text longer than its field is cut to the field's length, and no terminating zero is kept for
  // it.
  EXPECT_EQ(written(true, [](auto& a) { a.SaveString("abc", 2); }), "ab");
  // The ü takes one byte, fc, so the text has four bytes and two zeros fill the field of six.
  EXPECT_EQ(written(true, [](auto& a) { a.SaveString(QString::fromUtf8("Grün"), 6); }), QByteArray("Gr\xfcn\0\0", 6));
  // The length counts UTF-16 units, not bytes: three units give six bytes, the last two of them
  // zero.
  EXPECT_EQ(written(false, [](auto& a) { a.SaveString_U("AB", 3); }), hex("410042000000"))
      << "UTF-16 LE in a big-endian file";
  EXPECT_EQ(written(true, [](auto& a) { a.SaveBSTRAsCharStr(QString(), 8); }), QByteArray(8, 0));
  EXPECT_EQ(written(true, [](auto& a) { a.SaveBSTRAsCharStr("x", 0); }), QByteArray());
  EXPECT_EQ(written(true, [](auto& a) { a.SaveBSTRAsUNICODE("x", 0); }), QByteArray());
  // The text has no 8-bit form and error 9 is raised, yet the field is written as four zeros.
  // Fields after it therefore keep their places even when the caller goes on after the error.
  EXPECT_EQ(
      written(true, [](auto& a) { EXPECT_EQ(errorOf([&] { a.SaveBSTRAsCharStr(QString::fromUtf8("日本"), 4); }), 9); }),
      QByteArray(4, 0));

  CBinFileArchiver a;
  a.Open("mem", FileService_Memory, 0);
  a.SaveString("abc", 2);
  a.SaveString_U(QString::fromUtf8("Ωx"), 4);
  // The euro sign is not in Latin-1, so an 8-bit form limited to Latin-1 would lose it here.
  a.SaveBSTRAsCharStr(QString::fromUtf8("€5"), 5);
  a.Seek(0, CFile::begin);
  QString s, u, c;
  a.LoadStringW(s, 2);
  a.LoadString_U_AsBSTR(&u, 4);
  a.LoadCharStrAsBSTR(&c, 5);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(u, QString::fromUtf8("Ωx"));
  EXPECT_EQ(c, QString::fromUtf8("€5"));
  QString rest = "kept";
  a.LoadStringW(rest, 10);  // at the end of the file: a shorter (empty) text, no error
  EXPECT_EQ(rest, "");
}

TEST(HeaderArchiver, HeaderLayoutInBothOrders) {
  const QString dir = veyra::test::freshDir("header");
  for (bool intel : {true, false}) {
    const QString path = dir + (intel ? "/le.ziz" : "/be.ziz");
    CHeaderBinFileArchiver a;
    // Byte order and file type must be set before Open, because creating the file writes the
    // header at once; the position is already 112 when Open returns.
    a.SetIntel(intel);
    a.SetMTPFileType(static_cast<EMTPFileType>(7));
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_EQ(a.GetPosition(), 112u);
    EXPECT_EQ(a.GetOffsetToFirstTag(), 112u);
    a.Close();
    const QByteArray h = readAll(path);
    ASSERT_EQ(h.size(), 112);
    EXPECT_EQ(h.left(4), intel ? hex("49498813") : hex("4d4d1388"));
    EXPECT_EQ(h.mid(4, 10), QByteArray("WEFTORANE\0", 10));
    EXPECT_EQ(h.mid(14, 10), QByteArray(" 3.60/00\0\0", 10));
    // The type is a two-byte value in the file's order followed by two zero bytes. A four-byte
    // big-endian 7 would read 00000007 instead.
    EXPECT_EQ(h.mid(24, 4), intel ? hex("07000000") : hex("00070000"));
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(h.mid(28, 19)), "yyyy-MM-dd HH:mm:ss").isValid());
    EXPECT_EQ(h.at(47), 0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const QByteArray name(host);
    EXPECT_EQ(h.mid(48, name.size()), name);
    EXPECT_EQ(h.at(48 + name.size()), 0);
    // The name, its zero, the spaces and a last zero fill 48 to 111. A name of 5 characters ends
    // at 52, its zero is at 53, and 57 spaces run from 54 to 110.
    EXPECT_EQ(h.mid(49 + name.size(), 62 - name.size()), QByteArray(62 - name.size(), ' '));
    EXPECT_EQ(h.at(111), 0);

    CHeaderBinFileArchiver r;
    // No byte order is set on the reader; Open takes it from the mark at the start of the file.
    r.Open(path, FileService_File64, CFile::modeRead);
    EXPECT_EQ(r.GetIntel(), intel);
  }
}

TEST(HeaderArchiver, HostNameFieldHoldsUpTo63Characters) {
  const QByteArray n63(63, 'h'), n64(64, 'k');
  const struct {
    const char* name;
    QByteArray field;
  } cases[] = {
      {"host5", QByteArray("host5\0", 6) + QByteArray(57, ' ') + QByteArray(1, 0)},
      {n63.constData(), n63 + QByteArray(1, 0)},
      {n64.constData(), QByteArray(63, 'k') + QByteArray(1, 0)},
      {"", QByteArray(1, 0) + QByteArray(62, ' ') + QByteArray(1, 0)},
      {nullptr, QByteArray(63, ' ') + QByteArray(1, 0)},
  };
  for (const auto& c : cases) {
    char field[veyra::tagfile::kHostNameField];
    // Filling the field with x first makes a byte that the function leaves unwritten show up in
    // the comparison.
    std::memset(field, 'x', sizeof field);
    veyra::tagfile::fillHostNameField(c.name, field);
    EXPECT_EQ(QByteArray(field, sizeof field), c.field) << (c.name ? c.name : "(none)");
  }
}

}  // namespace bin_archiver_test
