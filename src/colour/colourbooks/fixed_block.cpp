// Reading the fixed-block colour-book file.
#include <QFile>
#include <QtEndian>
#include <set>

#include "error_numbers.h"
#include "fixed_block_p.h"
#include "framework/veyra_exception.h"
#include "platform/codepage.h"

namespace veyra::colourbooks {

namespace {

// Turns a fixed-block file into a BookImage without touching the database. The first 804 bytes
// give the byte order, the book's fields and the offset of the first colour record; each record
// then gives the offset of the next, and 0 ends the chain. Every block comes through readAt at its
// full length, which Fields relies on, and whatever breaks the layout ends here with BadFile.
[[noreturn]] void damaged(const QString& path, const QString& why) {
  VEYRA_THROW_TEXT(err::BadFile, QStringLiteral("%1: %2").arg(path, why));
}

// Holds a reference to the bytes, so the array must outlive it. The getters check no offset:
// callers must stay inside the block they read.
class Fields {
 public:
  Fields(const QByteArray& bytes, bool bigEndian) : b_(bytes), big_(bigEndian) {}
  unsigned u16(int at) const {
    const auto* p = reinterpret_cast<const uchar*>(b_.constData() + at);
    return big_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
  }
  quint32 u32(int at) const {
    const auto* p = reinterpret_cast<const uchar*>(b_.constData() + at);
    return big_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
  }
  // A text field up to its first zero byte or its full width.
  QString text(int at, int width) const {
    QByteArray raw = b_.mid(at, width);
    const qsizetype zero = raw.indexOf('\0');
    if (zero >= 0) raw.truncate(zero);
    // Where the Windows-1252 conversion gives no value, the bytes are taken as Latin-1.
    return fromWindows1252(raw).value_or(QString::fromLatin1(raw));
  }

 private:
  const QByteArray& b_;
  bool big_;
};

QByteArray readAt(QFile& file, qint64 at, int size, const QString& path) {
  if (!file.seek(at)) damaged(path, QStringLiteral("cannot move to byte %1").arg(at));
  QByteArray bytes = file.read(size);
  if (bytes.size() != size) damaged(path, QStringLiteral("the block at byte %1 is cut short").arg(at));
  return bytes;
}

}  // namespace

BookImage readFixedBlockBook(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) damaged(path, file.errorString());
  const qint64 size = file.size();
  if (size < kFirstRecord) damaged(path, QStringLiteral("shorter than a header and a book block"));
  const QByteArray head = readAt(file, 0, kFirstRecord, path);
  bool big = false;
  if (head.startsWith("MM"))
    big = true;
  else if (!head.startsWith("II"))
    damaged(path, QStringLiteral("no byte-order mark"));
  const Fields block(head, big);
  BookImage book;
  const unsigned kind = block.u16(kHeaderSize + 45);
  book.readOnly = kind == 0 || kind == 10;
  book.rows = static_cast<int>(block.u16(kHeaderSize + 107));
  book.cols = static_cast<int>(block.u16(kHeaderSize + 109));
  const qint64 room = (size - kFirstRecord) / kRecordSize;
  std::set<quint32> read;
  for (quint32 at = block.u32(kHeaderSize + 688);;) {
    // The sum is made in 64 bits, because an offset near the 32-bit limit would wrap round and
    // pass.
    if (static_cast<qint64>(at) + kRecordSize > size)
      damaged(path, QStringLiteral("a colour record at byte %1 lies beyond the end").arg(at));
    // Refusing an offset seen before is what stops a circular chain from looping for ever.
    if (!read.insert(at).second) damaged(path, QStringLiteral("the chain returns to byte %1").arg(at));
    // Catches records that overlap at different offsets: a file of 1062 bytes has room for (1062 -
    // 804) / 129 = 2, so a third is refused.
    if (static_cast<qint64>(read.size()) > room) damaged(path, QStringLiteral("more records than the file holds"));
    const QByteArray bytes = readAt(file, at, kRecordSize, path);
    const Fields record(bytes, big);
    // Values are stored in hundredths: 5025 becomes 50.25.
    book.colours.push_back({record.text(26, 10), record.u16(10) / 100.0, record.u16(12) / 100.0, record.u16(14) / 100.0,
                            static_cast<long>(record.u16(36)), 0});
    at = record.u32(125);
    if (at == 0) break;
  }
  return book;
}

}  // namespace veyra::colourbooks
