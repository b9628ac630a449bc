// The disk file's block buffer seen through the archiver: the same bytes as unbuffered
// transfers, positions and seeks across block edges, and write failures never lost.
#include <QFileInfo>

#include "tagfile/block_buffer_p.h"
#include "testsupport/tag_test_support.h"

namespace buffered_file_test {

using namespace tagtest;
using veyra::tagfile::BlockBuffer;

namespace {

QByteArray pattern(std::size_t n, int seed) {
  QByteArray b(static_cast<qsizetype>(n), 0);
  for (std::size_t i = 0; i < n; ++i) b[static_cast<qsizetype>(i)] = static_cast<char>((i * 31 + seed) & 0xFF);
  return b;
}

QByteArray le16(short v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }

}  // namespace

// Many small reads in turn, as a model's lines are read, over several of the largest
// read-aheads: every piece holds its bytes, seeks to where the reader is and back inside the
// read-ahead stay exact, and a read of a block or more still goes straight through.
TEST(BufferedFile, SmallReadsInTurnOverSeveralReadAheadsKeepTheirBytes) {
  const QString dir = veyra::test::freshDir("buffered_ahead");
  const std::size_t size = 2 * BlockBuffer::kReadAhead + BlockBuffer::kBlock + 333;
  const QString path = dir + "/lines";
  const QByteArray blob = pattern(size, 9);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(blob);
  }
  CBinFileArchiver r;
  r.Open(path, FileService_File64, CFile::modeRead);
  std::size_t at = 0;
  for (std::size_t piece = 0; at < size; ++piece) {
    const std::size_t n = std::min<std::size_t>(size - at, piece % 7 == 6 ? BlockBuffer::kBlock : 1531);
    r.Seek(static_cast<std::int64_t>(at), CFile::begin);
    QByteArray got(static_cast<qsizetype>(n), 0);
    ASSERT_EQ(r.LoadBuffer(got.data(), UINT(n)), UINT(n)) << at;
    ASSERT_EQ(got, blob.mid(static_cast<qsizetype>(at), static_cast<qsizetype>(n))) << at;
    EXPECT_EQ(r.GetPosition(), at + n);
    if (piece % 5 == 4 && at >= 100) {
      r.Seek(static_cast<std::int64_t>(at - 100), CFile::begin);
      char back[100];
      ASSERT_EQ(r.LoadBuffer(back, 100), 100u);
      ASSERT_EQ(QByteArray(back, 100), blob.mid(static_cast<qsizetype>(at - 100), 100)) << at;
    }
    at += n;
  }
  char one = 0;
  EXPECT_EQ(r.LoadBuffer(&one, 1), 0u);
}

TEST(BufferedFile, FieldsAndBlocksAcrossBlockEdgesKeepTheirBytesAndPositions) {
  const QString dir = veyra::test::freshDir("buffered");
  const std::size_t k = BlockBuffer::kBlock;
  for (std::size_t size : {std::size_t(1), k - 3, k - 2, k, k + 1, 3 * k + 7}) {
    SCOPED_TRACE(size);
    const QString path = dir + "/f" + QString::number(size);
    const QByteArray blob = pattern(size, int(size));
    {
      CBinFileArchiver w;
      w.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
      w.SaveValue(short(0x1234));
      w.SaveBuffer(blob.constData(), UINT(blob.size()));
      EXPECT_EQ(w.GetPosition(), 2 + size);
      EXPECT_EQ(w.GetLength(), 2 + size);
      w.SaveValue(short(-2));
      w.Seek(0, CFile::begin);  // overwrite the first field, then append after the end
      w.SaveValue(short(0x5678));
      w.Seek(0, CFile::end);
      w.SaveValue(short(7));
      w.Close();
    }
    EXPECT_EQ(readAll(path), le16(0x5678) + blob + le16(-2) + le16(7));

    CBinFileArchiver r;
    r.Open(path, FileService_File64, CFile::modeRead);
    short first = 0, last = 0;
    r.LoadValue(first);
    QByteArray back(blob.size(), 0);
    EXPECT_EQ(r.LoadBuffer(back.data(), UINT(back.size())), UINT(back.size()));
    EXPECT_EQ(back, blob);
    EXPECT_EQ(r.GetPosition(), 2 + size);
    r.Seek(2, CFile::current);
    r.LoadValue(last);
    EXPECT_EQ(first, 0x5678);
    EXPECT_EQ(last, 7);
    // Back inside and before the read-ahead: each read is at the place sought.
    r.Seek(-4, CFile::end);
    r.LoadValue(last);
    EXPECT_EQ(last, -2);
    r.Seek(1, CFile::begin);
    char two[2] = {};
    EXPECT_EQ(r.LoadBuffer(two, 2), 2u);
    EXPECT_EQ(QByteArray(two, 2), QByteArray(1, '\x56') + blob.left(1));
    EXPECT_EQ(r.GetLength(), 6 + size);
    r.Seek(0, CFile::end);
    EXPECT_EQ(r.LoadBuffer(two, 2), 0u);
    EXPECT_EQ(errorOf([&] { r.LoadValue(last); }), 4164);
  }
}

TEST(BufferedFile, ReadsAndWritesOfOneArchiverSeeEachOther) {
  const QString path = veyra::test::freshDir("readwrite") + "/f.bin";
  const QByteArray start = pattern(3 * BlockBuffer::kBlock, 5);
  writeAll(path, start);
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeReadWrite);
  char head[10] = {};
  a.LoadBuffer(head, sizeof head);
  a.SaveBuffer("ABCD", 4);  // at 10, right after what was read, inside the read-ahead
  a.Seek(8, CFile::begin);
  a.LoadBuffer(head, 6);
  EXPECT_EQ(QByteArray(head, 6), start.mid(8, 2) + "ABCD");
  a.Seek(0, CFile::end);
  a.SaveBuffer("tail", 4);
  EXPECT_EQ(a.GetLength(), std::uint64_t(start.size()) + 4);
  a.SetLength(20);
  EXPECT_EQ(a.GetPosition(), 20u);
  a.Close();
  QByteArray want = start.left(20);
  want.replace(10, 4, "ABCD");
  EXPECT_EQ(readAll(path), want);
}

TEST(BufferedFile, AFailedWriteIsReportedAtOnceOrOnClose) {
  if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    CBinFileArchiver a;
    a.Open("/dev/full", FileService_File64, CFile::modeWrite);
    a.SaveBuffer("small", 5);  // still in the block
    EXPECT_EQ(errorOf([&] { a.Close(); }), 4163);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(errorOf([&] { a.Close(); }), 0) << "reported once";
  }
  {
    CBinFileArchiver a;
    a.Open("/dev/full", FileService_File64, CFile::modeWrite);
    const QByteArray big(BlockBuffer::kBlock, 'x');
    EXPECT_EQ(errorOf([&] { a.SaveBuffer(big.constData(), UINT(big.size())); }), 4163);
  }
  {
    CBinFileArchiver a;
    a.Open("/dev/full", FileService_File64, CFile::modeWrite);
    a.SaveValue(1);
    EXPECT_EQ(errorOf([&] { a.Seek(0, CFile::begin, true); }), 4163) << "a move writes the block first";
  }
  {
    CBinFileArchiver a;
    a.Open("/dev/full", FileService_File64, CFile::modeWrite);
    a.SaveValue(1);
    a.Seek(4, CFile::begin);  // where the writer is: the block stays
    a.SaveValue(2);
    EXPECT_EQ(errorOf([&] { a.Close(); }), 4163) << "both values were lost";
  }
}

// Records written one after another, each placed with a seek to where the writer already
// is (from the start and from the current place): the block is kept, and a later jump back,
// the length while bytes are pending and the file's bytes are those of unbuffered writes.
TEST(BufferedFile, SeeksToWhereTheWriterIsKeepThePendingBytes) {
  const QString path = veyra::test::freshDir("inplace") + "/f.bin";
  writeAll(path, QByteArray("0123456789"));
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeReadWrite);
  a.Seek(4, CFile::begin);
  a.SaveBuffer("ab", 2);
  EXPECT_EQ(a.Seek(6, CFile::begin), 6u);
  a.SaveBuffer("cd", 2);
  EXPECT_EQ(a.Seek(0, CFile::current), 8u);
  a.SaveBuffer("efgh", 4);  // beyond the old end
  EXPECT_EQ(a.GetLength(), 12u);
  EXPECT_EQ(errorOf([&] { a.Seek(13, CFile::begin); }), 4164) << "beyond the end is still refused";
  a.Seek(14, CFile::begin, true);  // a writer that jumps past the end
  EXPECT_EQ(a.GetLength(), 12u) << "a jump alone makes the file no longer";
  a.SaveBuffer("z", 1);
  EXPECT_EQ(a.GetLength(), 15u);
  a.Seek(1, CFile::begin);
  char two[2] = {};
  EXPECT_EQ(a.LoadBuffer(two, 2), 2u);
  EXPECT_EQ(QByteArray(two, 2), QByteArray("12"));
  a.Close();
  EXPECT_EQ(readAll(path), QByteArray("0123abcdefgh") + QByteArray(2, '\0') + "z");
}

// Lines read and written in turn at places all over the file, as a design's temporary file
// is used while lines are edited, with large transfers, resizes and reopenings between:
// every read, position and length is that of a plain copy of the file kept beside it.
TEST(BufferedFile, ReadsAndWritesInTurnAtAnyPlaceMatchAPlainCopy) {
  const QString path = veyra::test::freshDir("inturn") + "/f.bin";
  QByteArray copy = pattern(5 * BlockBuffer::kBlock + 77, 3);
  writeAll(path, copy);
  CBinFileArchiver a;
  a.Open(path, FileService_File64, CFile::modeReadWrite);
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const auto length = static_cast<std::uint32_t>(copy.size());
    const std::uint32_t at = next(length + 1);
    const std::uint32_t n = next(7) == 0 ? BlockBuffer::kBlock + next(999) : 1 + next(1600);
    switch (next(9)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        ASSERT_EQ(a.Seek(at, CFile::begin), at);
        QByteArray got(static_cast<qsizetype>(n), 0);
        const UINT want = std::min(n, length - at);
        ASSERT_EQ(a.LoadBuffer(got.data(), n), want);
        ASSERT_EQ(got.left(static_cast<qsizetype>(want)), copy.mid(at, static_cast<qsizetype>(want)));
        break;
      }
      case 4:
      case 5:
      case 6: {
        const QByteArray bytes = pattern(n, step);
        ASSERT_EQ(a.Seek(at, CFile::begin), at);
        a.SaveBuffer(bytes.constData(), n);
        if (at + n > length) copy.resize(static_cast<qsizetype>(at + n));
        copy.replace(at, static_cast<qsizetype>(n), bytes);
        break;
      }
      case 7: {
        // Shorter or longer, never below a few blocks.
        const std::uint32_t to = 3 * BlockBuffer::kBlock + next(3 * BlockBuffer::kBlock);
        a.SetLength(to);
        copy.resize(static_cast<qsizetype>(to));  // a longer file reads zeros
        if (to > length) copy.replace(length, static_cast<qsizetype>(to - length), QByteArray(to - length, 0));
        ASSERT_EQ(a.GetPosition(), to);
        break;
      }
      default:
        if (next(4) == 0) {
          a.Close();
          ASSERT_EQ(readAll(path), copy);
          a.Open(path, FileService_File64, CFile::modeReadWrite);
        }
        break;
    }
    ASSERT_EQ(a.GetLength(), static_cast<std::uint64_t>(copy.size()));
  }
  a.Close();
  EXPECT_EQ(readAll(path), copy);
}

}  // namespace buffered_file_test
