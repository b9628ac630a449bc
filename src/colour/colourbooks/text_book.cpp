// The tab-separated Lab text book and its conversion into a fixed-block file beside it.
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "error_numbers.h"
#include "fixed_block_p.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/codepage.h"
#include "platform/log_hook.h"

namespace veyra::colourbooks {

namespace {

// The path leads the message, which the import tests check. Being noreturn, it lets callers go on
// without a return of their own.
[[noreturn]] void refused(const QString& path, const QString& why) {
  VEYRA_THROW_TEXT(err::BadFile, QStringLiteral("%1: %2").arg(path, why));
}

// Writes little-endian numbers and text at fixed offsets of a buffer it does not own. The caller
// must size the buffer first, since nothing here makes it grow.
struct Writer {
  QByteArray& b;
  void u16(int at, unsigned v) { qToLittleEndian<quint16>(static_cast<quint16>(v), b.data() + at); }
  void u32(int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }
  // Longer text is cut to the width and then has no terminator; shorter text leaves the zero bytes
  // the block was filled with.
  void text(int at, int width, const QByteArray& t) {
    const QByteArray cut = t.left(width);
    std::copy(cut.begin(), cut.end(), b.data() + at);
  }
};

// Refuses a name the code page lacks instead of storing a substitute character.
QByteArray ansi(const QString& text, const QString& path) {
  const std::optional<QByteArray> bytes = toWindows1252(text);
  if (!bytes) refused(path, QStringLiteral("\"%1\" holds a character the code page cannot hold").arg(text));
  return *bytes;
}

QByteArray header() {
  QByteArray b(kHeaderSize, '\0');
  Writer w{b};
  w.text(0, 2, "II");
  w.text(4, 10, "VEYRA");
  w.text(14, 10, "02.00/00");
  w.u16(24, 1);
  w.text(28, 20, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1());
  char host[64] = {};
  // One byte is held back so that the name stays zero-terminated even when it is cut.
  gethostname(host, sizeof host - 1);
  w.text(48, 63, QByteArray(host));
  return b;
}

QByteArray bookBlock(const QByteArray& name, int count) {
  QByteArray b(kBookBlockSize, '\0');
  Writer w{b};
  w.u16(0, 150);
  w.u16(4, 100);
  // The length counts what follows the first ten bytes, and this field is the last of those ten.
  // The colour records do the same.
  w.u32(6, kBookBlockSize - 10);
  w.text(10, 34, name);
  w.u16(45, 10);
  w.u16(107, 7);
  w.u16(109, 5);
  w.text(190, 10, "TREVO ZUL");
  // Fits 16 bits because linesOf refuses more than 65535 colours.
  w.u16(670, static_cast<unsigned>(count));
  w.u32(688, kFirstRecord);
  return b;
}

// X, Y or Z in hundredths, as the file holds them.
unsigned hundredths(float v, bool* clamped) {
  // Rounds to the nearest hundredth: 17.456 becomes 1746. A value of -0.004 still rounds to 0,
  // while -0.01 gives -1 and is clamped. The flag is only ever set, so one variable can gather it
  // over a whole book.
  const double h = std::floor(static_cast<double>(v) * 100.0 + 0.5);
  if (h < 0 || h > 65535 || !std::isfinite(h)) {
    *clamped = true;
    return h > 65535 ? 65535u : 0u;
  }
  return static_cast<unsigned>(h);
}

struct Line {
  QString name;
  float lab[3];
};

// The five fields of one line: index, name (up to its first blank), L, a, b.
Line lineOf(const QString& text, int number, const QString& path) {
  const QStringList fields = text.split(u'\t');
  if (fields.size() < 5) refused(path, QStringLiteral("line %1 lacks a field").arg(number));
  Line line;
  // "Red 12" becomes "Red". Without the trim, a leading blank would leave the name empty.
  line.name = fields[1].trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
  static constexpr double kLow[3] = {0, -150, -150};
  static constexpr double kHigh[3] = {100, 150, 150};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const double v = QLocale::c().toDouble(fields[2 + i].trimmed(), &ok);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!ok || !(v >= kLow[i] && v <= kHigh[i]))
      refused(path, QStringLiteral("line %1: \"%2\" is not a value of %3 to %4")
                        .arg(number)
                        .arg(fields[2 + i].trimmed())
                        .arg(kLow[i])
                        .arg(kHigh[i]));
    line.lab[i] = static_cast<float>(v);
  }
  return line;
}

QList<Line> linesOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) refused(path, file.errorString());
  QList<Line> lines;
  int number = 0;
  while (!file.atEnd()) {
    QByteArray raw = file.readLine(1 << 16);
    // Blank lines are counted although they are skipped, so the number in a message matches the
    // line in the file.
    ++number;
    while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
    // Where the code page gives no text, Latin-1 does, as it has a character for every byte.
    const QString text = fromWindows1252(raw).value_or(QString::fromLatin1(raw));
    if (text.trimmed().isEmpty()) continue;
    lines.append(lineOf(text, number, path));
    if (lines.size() > 65535) refused(path, QStringLiteral("more colours than a colour book holds"));
  }
  return lines;
}

}  // namespace

// Lays out the header, the book block and then one record per colour, chained by file offsets.
// Those offsets hold only if header and book block together are kFirstRecord bytes long.
QByteArray convertTextBook(const QString& textPath, const QString& bookName) {
  const QList<Line> lines = linesOf(textPath);
  const QByteArray name = ansi(bookName, textPath);
  QByteArray out = header() + bookBlock(name, static_cast<int>(lines.size()));
  bool clamped = false;
  for (qsizetype k = 1; k <= lines.size(); ++k) {
    const Line& line = lines[k - 1];
    float xyz[3];
    LabToXYZ(line.lab, xyz);
    QByteArray r(kRecordSize, '\0');
    Writer w{r};
    w.u16(0, 100);
    w.u16(2, 10);
    w.u16(4, 100);
    w.u32(6, kRecordSize - 10);
    for (int i = 0; i < 3; ++i) w.u16(10 + 2 * i, hundredths(xyz[i], &clamped));
    w.text(16, 10, name);
    w.text(26, 10, ansi(line.name, textPath));
    // Record k starts at kFirstRecord + kRecordSize * (k - 1), so this is the start of the next
    // one; 0 ends the chain.
    w.u32(125, k == lines.size() ? 0 : static_cast<quint32>(kFirstRecord + kRecordSize * k));
    out += r;
  }
  if (clamped)
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: colours of %1 lie outside what a colour-book file holds and were clamped !")
                  .arg(textPath));
  return out;
}

BookImage colourBookOfFile(const QString& path) {
  const QFileInfo info(path);
  if (info.suffix().toLower() != QLatin1String("txt")) return readFixedBlockBook(path);
  // Only the last extension goes: "Coat.V2.TXT" gives the book "coat.v2" and the file
  // "coat.v2.cat".
  const QString bookName = info.completeBaseName().toLower();
  const QByteArray bytes = convertTextBook(path, bookName);
  const QString cat = info.absolutePath() + u'/' + (info.completeBaseName() + QStringLiteral(".cat")).toLower();
  // A supplier's fixed-block file of that name stays; the book comes from this conversion.
  QTemporaryFile written(info.absolutePath() + QStringLiteral("/.colourbook-XXXXXX.cat"));
  if (!written.open() || written.write(bytes) != bytes.size() || !written.flush()) refused(cat, written.errorString());
  written.close();
  // A temporary file is readable by its owner alone, and a hard link shares its permissions, so
  // they are widened before linking.
  written.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  // Reading comes before linking, so a conversion the reader throws on leaves no .cat file behind.
  const BookImage book = readFixedBlockBook(written.fileName());
  // The link never replaces a file, and its data outlives the temporary name. It needs both names
  // on one file system, hence the temporary file in the same directory.
  if (QFileInfo::exists(cat)) {
    VEYRA_LOG(LogLevel::Info,
              QStringLiteral("Info: %1 exists and is kept; the colour book is read from %2 !").arg(cat, path));
  } else if (::link(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(cat).constData()) != 0) {
    refused(cat, QString::fromLocal8Bit(std::strerror(errno)));
  }
  return book;
}

}  // namespace veyra::colourbooks
