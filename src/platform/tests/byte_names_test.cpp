#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/byte_names.h"

namespace platform = veyra::platform;

namespace {

const QString kFffd = QString(QChar(0xFFFD));

// Writes the file BYTES names with CONTENT.
void writeBytes(const QByteArray& name, const QByteArray& content) {
  const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << name.constData();
  ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
  ::close(fd);
}

QByteArray readThrough(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unread>");
}

}  // namespace

// Text stays; every byte that is no part of a UTF-8 sequence is shown as U+FFFD, as GLib shows
// it: overlong forms, surrogates, a cut sequence and a lone continuation byte too.
TEST(ByteNames, ShownNamesAsTheDesktopShowsThem) {
  const struct {
    QByteArray bytes;
    QString shown;
  } cases[] = {
      {"pic.png", QStringLiteral("pic.png")},
      {"caf\xc3\xa9.png", QStringLiteral("caf\u00e9.png")},
      {"caf\xe9.png", QStringLiteral("caf") + kFffd + QStringLiteral(".png")},
      {"caf\xc3\xa9\xe9", QStringLiteral("caf\u00e9") + kFffd},
      {"\xc0\xaf", kFffd + kFffd},                         // overlong "/"
      {"\xed\xa0\x80", kFffd + kFffd + kFffd},             // a surrogate
      {"a\xe2\x82", QStringLiteral("a") + kFffd + kFffd},  // cut
      {"\x80x", kFffd + QStringLiteral("x")},
      {"\xf0\x9f\x98\x80", QString::fromUtf8("\xf0\x9f\x98\x80")},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::shownName(c.bytes), c.shown) << c.bytes.toHex().constData();
}

// A file whose own name, or whose folder's, is no text is read through the name the platform
// layer hands out, byte for byte; that name shows as the desktop shows it, outlives no run
// (its file: address does), and an alias's folder is the file's own.
TEST(ByteNames, NamesThatAreNoTextReachTheirFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
  const QByteArray root = QFile::encodeName(dir.path());
  ASSERT_EQ(::mkdir((root + "/d\xe9r").constData(), 0700), 0);
  const struct {
    QByteArray bytes;
    bool alias;
    QString folder;  // of the file, as shown
  } cases[] = {
      {root + "/caf\xe9.png", true, dir.path()},
      {root + "/d\xe9r/pic.png", false, dir.path() + QStringLiteral("/d") + kFffd + u'r'},
      {root + "/d\xe9r/caf\xe9.png", true, dir.path() + QStringLiteral("/d") + kFffd + u'r'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.constData());
    writeBytes(c.bytes, "content of " + c.bytes);
    const QString reached = platform::reachableName(c.bytes);
    EXPECT_EQ(readThrough(reached), "content of " + c.bytes);
    EXPECT_EQ(platform::isNameAlias(reached), c.alias);
    EXPECT_EQ(platform::shownText(QStringLiteral("[%1]").arg(reached)),
              QStringLiteral("[%1]").arg(platform::shownName(c.bytes)));
    EXPECT_EQ(platform::shownText(platform::folderOf(reached)), c.folder);
    EXPECT_EQ(QFileInfo(reached).fileName(), platform::shownName(c.bytes.mid(c.bytes.lastIndexOf('/') + 1)));
    const QString address = platform::lastingName(reached);
    EXPECT_TRUE(address.startsWith(QLatin1String("file:///"))) << address.toStdString();
    EXPECT_EQ(readThrough(platform::fileAddressName(address.toUtf8())), "content of " + c.bytes);
    EXPECT_EQ(readThrough(platform::argumentName(c.bytes)), "content of " + c.bytes);
  }
  // Text, a missing name and another machine's address stay what they are.
  EXPECT_EQ(platform::reachableName(root + "/plain.png"), dir.path() + QStringLiteral("/plain.png"));
  EXPECT_EQ(platform::reachableName(root + "/gone\xe9.png"),
            dir.path() + QStringLiteral("/gone") + kFffd + QStringLiteral(".png"));
  EXPECT_TRUE(platform::fileAddressName("file://elsewhere/tmp/caf%E9.png").isNull());
  EXPECT_TRUE(platform::fileAddressName("http://localhost/caf%E9.png").isNull());
  EXPECT_EQ(readThrough(platform::fileAddressName("file://localhost" + root.toPercentEncoding("/") + "/caf%E9.png")),
            "content of " + root + "/caf\xe9.png");
  EXPECT_EQ(platform::argumentName("-c"), QStringLiteral("-c"));
  // The folder's own removal reaches no name that is no text.
  for (const auto& c : cases) ::unlink(c.bytes.constData());
  ::rmdir((root + "/d\xe9r").constData());
  qputenv("XDG_RUNTIME_DIR", runtime);
}
