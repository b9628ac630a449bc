// The Ravelin records: the header's optional part, the forced ends of the text fields, the
// index kind's low byte, the swap for a file in Motorola order, the remark text, and records
// that would end past the file.
#include <gtest/gtest.h>

#include <QFile>

#include "plugins/import/readers/ravelin_records.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/ravelin_bytes.h"
#include "testsupport/temp_env.h"

namespace {

using namespace veyra::import;
using namespace veyra::import::test;

// The cases lay out a record's bytes in memory, write them to a fresh r.grt through fileOf and let
// the record's Load read them back from the archive. The fields are then compared with the values
// put in at fixed offsets. One archive serves a whole case: a second fileOf closes it and opens
// the new file behind the same reference, so a record has to be loaded before the next call.
class RavelinRecords : public ::testing::Test {
 protected:
  CBinFileArchiver& fileOf(const QByteArray& bytes) {
    path = veyra::test::freshDir(QStringLiteral("records")) + QStringLiteral("/r.grt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (file.IsOpen()) file.Close();
    file.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
    return file;
  }
  QString path;
  CBinFileArchiver file;
};

TEST_F(RavelinRecords, HeaderReadsItsSecondPartOnlyWithFlags) {
  QByteArray b(256, '\0');
  put32(b, 4, 640);
  put16(b, 100, 5);
  put32(b, 108, 4000);
  put32(b, 116, 9000);
  CRavelinHeader h;
  // The flags at offset 30 are still zero, so the values already put at 100, 108 and 116 must not
  // show up, and reading stops at 100.
  h.Load(fileOf(b));
  EXPECT_EQ(h.width, 640u);
  EXPECT_EQ(h.addends[0], 0);
  EXPECT_EQ(h.rasterOffset, 0u);
  EXPECT_EQ(h.colourTableBase, 0u);
  EXPECT_EQ(file.GetPosition(), 100u);
  put16(b, 30, CRavelinHeader::ColourTableRead);
  // 0xFFFE is 65534 unsigned; the addends are signed 16-bit values, so it reads as -2.
  put16(b, 102, 0xFFFE);
  h.Load(fileOf(b));
  EXPECT_EQ(h.addends[0], 5);
  EXPECT_EQ(h.addends[1], -2);
  EXPECT_EQ(h.rasterOffset, 4000u);
  EXPECT_EQ(h.colourTableBase, 9000u);
}

TEST_F(RavelinRecords, TextFieldsEndAndIndexKindKeepsItsLowByte) {
  SepSpec s;
  // Twenty letters go in and 19 are expected back: the last one gives way to the forced end.
  s.customer = QByteArray(20, 'C');
  s.chartRemarks = QByteArray("Gr\xfcn");  // Windows-1252
  CRavelinSepHeader sep;
  sep.Load(fileOf(sepHeaderBytes(s)));
  EXPECT_EQ(ravelinText(sep.customer.data(), sep.customer.size()), QString(19, u'C'));
  EXPECT_EQ(ravelinText(sep.chartRemarks.data(), sep.chartRemarks.size()), QString::fromUtf8("Grün"));
  QByteArray index(68, '\0');
  // Only the low byte counts: 0x0102 & 0xFF is 2.
  put32(index, 8, 0x0102);
  CRavelinArchiveIndex ix;
  ix.Load(fileOf(index));
  EXPECT_EQ(ix.kind, 2u);
}

TEST_F(RavelinRecords, MotorolaFilesAreSwappedFieldByField) {
  QByteArray b(256, '\0');
  b[12] = 0x00, b[13] = 0x03;                           // raster mode 3
  b[14] = char(0xFF), b[15] = char(0xFD);               // level -3
  // 0x41D80000 has exponent 131 - 127 = 4 and mantissa 1.6875, and 1.6875 * 16 = 27.
  b[16] = 0x41, b[17] = char(0xD8), b[18] = b[19] = 0;  // 27.0f
  b[32 + 2 * 100] = 0x01, b[33 + 2 * 100] = 0x02;       // graph entry 100 = 0x0102
  CBinFileArchiver& f = fileOf(b);
  // The byte order has to be set between opening and Load, because the swap happens as each field
  // is read.
  f.SetIntel(false);
  CRavelinRasterInfo r;
  r.Load(f);
  EXPECT_EQ(r.mode, 3);
  EXPECT_EQ(r.level, -3);
  EXPECT_FLOAT_EQ(r.size, 27.0f);
  EXPECT_EQ(r.graph[100], 0x0102);
}

TEST_F(RavelinRecords, RemarksBreakAtHashAndEndAtDollar) {
  CRavelinRemarks r;
  r.Load(fileOf(QByteArray("ab#c$de").leftJustified(1024, 'x')));
  EXPECT_EQ(r.text(), QStringLiteral("ab\nc"));
  // Without a dollar sign the text runs to the forced end in the last byte, so 1024 bytes give
  // 1023 characters.
  r.Load(fileOf(QByteArray(1024, 'y')));
  EXPECT_EQ(r.text().size(), 1023);
}

TEST_F(RavelinRecords, ARecordPastTheFileIsRefusedAndKeepsItsFields) {
  CRavelinColorTable t;
  // A marker value: it must survive the failed Load.
  t.singles = 7;
  CBinFileArchiver& f = fileOf(colourTableBytes(3, 4, 5).left(3000));
  try {
    t.Load(f);
    FAIL() << "a short colour table was read";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 4164);
    EXPECT_TRUE(e.text().contains(QStringLiteral("r.grt"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("colour table"))) << e.text().toStdString();
  }
  EXPECT_EQ(t.singles, 7);
  // 100 bytes hold the first part exactly, so only the second part can fail, and even the flags
  // already in the file must not reach the header.
  QByteArray h(100, '\0');
  put16(h, 30, 1);  // flags promise the second part
  CRavelinHeader header;
  EXPECT_THROW(header.Load(fileOf(h)), CVeyraException);
  EXPECT_EQ(header.flags, 0);
  // 90 + 11 = 101, one byte past the 100 in the file.
  EXPECT_THROW(seekInFile(fileOf(h), 90, 11, "Lab list"), CVeyraException);
}

}  // namespace
