// The file printers' converter request: which blocks and device modes start the converter,
// run for real as a script that writes down what it was given.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include "app/shell/frame/print/copy_data.h"
#include "frame_fixture.h"
#include "testsupport/fake_printer_mgr.h"

namespace veyra::shell::test {
namespace {

void putText(QByteArray& bytes, qsizetype at, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + at + 2 * i);
}

QByteArray block(const QString& file, const QString& printer, quint32 kind = 3) {
  QByteArray b(kCopyDataSize, '\0');
  qToLittleEndian<quint32>(kCopyDataTag, b.data());
  qToLittleEndian<quint32>(quint32(b.size()), b.data() + 4);
  qToLittleEndian<quint32>(kind, b.data() + 8);
  putText(b, 12, file);
  putText(b, 532, printer);
  return b;
}

QByteArray devMode(const QString& converter, const QString& name, qsizetype size = 2400) {
  QByteArray d(size, '\0');
  putText(d, 256, converter);
  if (size >= 1850 + 2 * name.size()) putText(d, 1850, name);
  return d;
}

class CopyData : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    makeFrameWithPrinters([this] { return printers.Get(); });
    if (HasFatalFailure()) return;
    folder = veyra::test::freshDir(QStringLiteral("converter folder"));
    written = folder + QStringLiteral("/argv");
  }
  // A converter that writes its mark and each argument on a line of its own.
  QString converter(const QString& mark) {
    const QString path = folder + QStringLiteral("/convert ") + mark;
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n{ echo %1; for a in \"$@\"; do echo \"$a\"; done; } >>'%2'\n")
                     .arg(mark, written)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }
  void addFilePrinter(const QByteArray& mode, bool lab = true) {
    const int n = printers->addPrinter(QString(), lab);
    printers->printer(n).filePrinter = true;
    printers->printer(n).devMode = mode;
  }
  // What the converters wrote once `lines` lines are there (at most 5 s).
  QStringList writtenLines(int lines) {
    QElapsedTimer waited;
    waited.start();
    QStringList got;
    while (waited.elapsed() < 5000) {
      QFile f(written);
      if (f.open(QIODevice::ReadOnly)) got = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
      if (got.size() >= lines) break;
      QThread::msleep(20);
    }
    return got;
  }

  ComPtr<veyra::test::FakePrinterMgr> printers = makeComObject<veyra::test::FakePrinterMgr>();
  QString folder, written;
};

TEST_F(CopyData, OnlyAWellFormedConvertRequestOfAKnownFilePrinterStartsItsConverter) {
  addFilePrinter(devMode(converter(QStringLiteral("twin-a")), QStringLiteral("Twin")));
  addFilePrinter(devMode(converter(QStringLiteral("twin-b")), QStringLiteral("Twin")));
  addFilePrinter(devMode(converter(QStringLiteral("plain")), QStringLiteral("Plain")), false);
  addFilePrinter(devMode(converter(QStringLiteral("cut")), QStringLiteral("Cut"), 1851));
  addFilePrinter(devMode(QString(), QStringLiteral("NoConverter")));
  const QString file = QStringLiteral("/designs/a b/$(touch hacked) 'x'.tif");

  QByteArray badTag = block(file, QStringLiteral("Twin"));
  badTag[0] = 0x0E;
  QByteArray sizeMismatch = block(file, QStringLiteral("Twin"));
  qToLittleEndian<quint32>(1000u, sizeMismatch.data() + 4);
  QByteArray unterminated = block(QString(260, u'f'), QStringLiteral("Twin"));
  const struct {
    const char* what;
    QByteArray data;
  } ignored[] = {{"another tag", badTag},
                 {"a size field unlike the block's size", sizeMismatch},
                 {"a block shorter than its layout", block(file, QStringLiteral("Twin")).left(1000)},
                 {"another kind", block(file, QStringLiteral("Twin"), 2)},
                 {"no printer of that name", block(file, QStringLiteral("Nobody"))},
                 {"a printer not taking Lab data", block(file, QStringLiteral("Plain"))},
                 {"a device mode ending inside the name", block(file, QStringLiteral("Cut"))},
                 {"a printed file without its end", unterminated},
                 {"a printer without converter", block(file, QStringLiteral("NoConverter"))}};
  for (const auto& c : ignored) frame->OnCopyData(c.data);
  // Two printers of one name: the first one's converter, given the file as one argument.
  frame->OnCopyData(block(file, QStringLiteral("Twin")));
  EXPECT_EQ(writtenLines(2), (QStringList{QStringLiteral("twin-a"), file}));
  QThread::msleep(200);  // a converter started by mistake would have written by now
  EXPECT_EQ(writtenLines(2).size(), 2);
  EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/hacked")));
  EXPECT_TRUE(shown->errorNumbers.empty());
}

TEST_F(CopyData, AConverterThatCannotStartIsLoggedAndTold) {
  addFilePrinter(devMode(folder + QStringLiteral("/missing converter"), QStringLiteral("Gone")));
  frame->OnCopyData(block(QStringLiteral("/designs/page.tif"), QStringLiteral("Gone")));
  EXPECT_EQ(shown->errorNumbers, std::vector<int>{6120});
  EXPECT_TRUE(shown->errors.empty());
}

TEST(CopyDataTexts, ATextEndsAtItsTerminatorInsideItsField) {
  QByteArray bytes(8, '\0');
  putText(bytes, 0, QStringLiteral("ab"));
  EXPECT_EQ(readUtf16Text(bytes, 0, 8), QStringLiteral("ab"));
  EXPECT_EQ(readUtf16Text(bytes, 0, 4), std::nullopt);  // the terminator lies outside
  EXPECT_EQ(readUtf16Text(bytes, 6, 100), QString());   // bounded by the bytes there are
  EXPECT_EQ(readUtf16Text(bytes, 7, 100), std::nullopt);
}

}  // namespace
}  // namespace veyra::shell::test
