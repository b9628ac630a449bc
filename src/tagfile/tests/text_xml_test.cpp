// Text and XML archivers: line ends, entities, UTF-8, parse failures and the locale.
#include <clocale>
#include <cstdlib>

#include <QProcess>
#include <QStandardPaths>

#include "tagfile/xml_archiver.h"
#include "testsupport/tag_test_support.h"

namespace text_xml_test {

using namespace tagtest;

namespace {

// Runs xmllint --noout on the file; skips the caller when the tool is missing.
bool wellFormed(const QString& path, QString* message) {
  QProcess p;
  p.start("xmllint", {"--noout", path});
  // If the tool does not start or finish within 30 seconds, the message stays as the caller set
  // it.
  if (!p.waitForFinished(30000)) return false;
  *message = QString::fromLocal8Bit(p.readAllStandardError());
  // The exit code means something only after a normal exit, so a crash has to be ruled out as
  // well.
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Switches the locale of the whole process for the lifetime of the object, so that number
// formatting runs where the decimal sign is a comma.
class GermanNumbers {
 public:
  GermanNumbers() {
    // The name is copied into a string because the next setlocale call may overwrite the storage
    // behind the returned pointer.
    old_ = std::setlocale(LC_ALL, nullptr);
    // The first locale installed wins. C.UTF-8 comes last as a fallback without the decimal comma,
    // and german() tells the two apart.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "C.UTF-8"})
      if (std::setlocale(LC_ALL, name)) {
        active_ = name;
        break;
      }
  }
  // Without this, later tests in the same process would run under the changed locale.
  ~GermanNumbers() { std::setlocale(LC_ALL, old_.c_str()); }
  bool german() const { return active_.rfind("de_DE", 0) == 0; }

 private:
  std::string old_;
  std::string active_;
};

}  // namespace

TEST(XMLArchiver, DeclarationEntitiesAndUTF8AreWellFormed) {
  const QString path = veyra::test::freshDir("xml") + "/export.xml";
  {
    CXMLFileArchiver x;
    x.Open(path, FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
    x.SaveValue(QStringLiteral("<Pattern>\n"), "%s");
    x.WriteTag("Name", "Fish & Chips <1>");
    x.WriteTag("Ink", QString::fromUtf8("Grün €"));
    // XML 1.0 does not allow U+0001, and a lone surrogate has no UTF-8 form; each is replaced by
    // U+FFFD, the bytes EF BF BD.
    x.WriteTag("Odd", QString("a") + QChar(0x01) + QChar(0xD800) + "b");
    // A bad element name is refused here, not rewritten as the registry archiver does.
    EXPECT_EQ(errorOf([&] { x.WriteTag("1 bad", "x"); }), 4163);
    x.SaveValue(QStringLiteral("</Pattern>\n"), "%s");
  }
  const QByteArray bytes = readAll(path);
  // The declaration appears without a call for it, and each "\n" reaches the file as "\r\n".
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<Pattern>\r\n"));
  EXPECT_TRUE(bytes.contains("<Name>Fish &amp; Chips &lt;1&gt;</Name>\r\n"));
  EXPECT_TRUE(bytes.contains("<Ink>Gr\xc3\xbcn \xe2\x82\xac</Ink>"));
  // The literal is split because a hex escape takes in every hex digit that follows, so the "b"
  // would become part of "\xbd".
  EXPECT_TRUE(
      bytes.contains("<Odd>a\xef\xbf\xbd\xef\xbf\xbd"
                     "b</Odd>"));
  if (QStandardPaths::findExecutable("xmllint").isEmpty()) GTEST_SKIP() << "xmllint not installed";
  QString message;
  EXPECT_TRUE(wellFormed(path, &message)) << message.toStdString();
}

TEST(XMLArchiver, On64BitFileWithoutCarriageReturns) {
  const QString path = veyra::test::freshDir("xml64") + "/x.xml";
  {
    CXMLFileArchiver x;
    x.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
    x.WriteTag("A", "1");
    x.SaveValue(5, "%d");  // the text archiver's own writes need the text-file service
  }
  // With this service the line ends stay "\n", and the 5 saved through the text archiver is
  // absent.
  EXPECT_EQ(readAll(path), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<A>1</A>\n");
}

TEST(TextArchiver, LinesValuesAndFailures) {
  const QString path = veyra::test::freshDir("text") + "/m.txt";
  {
    CTextFileArchiver t;
    t.Open(path, FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
    t.SaveValue(42, "%d\n");
    t.SaveValue(0.5f, "%f\n");
    t.SaveValue(QString::fromUtf8("Grün"), "%s\n");
    t.SaveValue(QStringLiteral("letters"), "%s\n");
    t.SaveValue(static_cast<unsigned short>(7), "%hu\n");
  }
  // Plain text is written in a one-byte encoding, "ü" as 0xFC, whereas the XML archiver writes
  // UTF-8.
  EXPECT_EQ(readAll(path), QByteArray("42\r\n0.500000\r\nGr\xfcn\r\nletters\r\n7\r\n"));
  CTextFileArchiver t;
  t.Open(path, FileService_Stdio, CFile::modeRead);
  int i = 0;
  float f = 0;
  QString s;
  unsigned short us = 0;
  t.LoadValue(i, "%d");
  t.LoadValue(f, "%f");
  t.LoadValue(s, "%s");
  EXPECT_EQ(i, 42);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(s, QString::fromUtf8("Grün"));
  // The failed load still uses up the line "letters", so the next one reads 7. After that the file
  // is at its end, and the error changes from 4161 to 4164.
  EXPECT_EQ(errorOf([&] { t.LoadValue(i, "%d"); }), 4161);
  t.LoadValue(us, "%hu");
  EXPECT_EQ(us, 7);
  EXPECT_EQ(errorOf([&] { t.LoadValue(i, "%d"); }), 4164);
  EXPECT_EQ(errorOf([&] { t.LoadLine(s); }), 4164);
}

TEST(TextArchiver, NumbersIgnoreTheLocale) {
  // Declared before the archivers so that both writing and reading happen under this locale; the C
  // library alone would print "1,25".
  GermanNumbers german;
  if (!german.german()) std::cerr << "note: no German locale installed; ran under C.UTF-8\n";
  const QString path = veyra::test::freshDir("locale") + "/n.txt";
  {
    CTextFileArchiver t;
    t.Open(path, FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
    t.SaveValue(1.25f, "%.2f\n");
  }
  EXPECT_EQ(readAll(path), "1.25\r\n");
  CTextFileArchiver t;
  t.Open(path, FileService_Stdio, CFile::modeRead);
  float f = 0;
  t.LoadValue(f, "%f");
  EXPECT_EQ(f, 1.25f);
}

TEST(TextArchiver, On64BitFileWritesNothing) {
  const QString path = veyra::test::freshDir("text64") + "/n.txt";
  CTextFileArchiver t;
  t.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
  // The save reports no error even though nothing reaches the file.
  EXPECT_EQ(errorOf([&] { t.SaveValue(5, "%d"); }), 0);
  t.Close();
  EXPECT_EQ(readAll(path), QByteArray());
}

TEST(TextArchiver, TextFieldsTakeWhatTheFormatMayStore) {
  // A format must store exactly one text. A width cuts the text short, so "%2s" takes "ab" from
  // "abcdef", and "%*d" skips a number without storing it. The refused formats store a number, two
  // texts or none, or use wide, allocating, positional or %n conversions, or leave a set unclosed.
  const struct {
    const char* line;
    const char* format;
    const char* text;  // null: refused (4161)
  } cases[] = {
      {"abc", "%255s", "abc"},  {"abcdef", "%2s", "ab"},   {"two words", "%[^\n]", "two words"},
      {"abc", "%5c", "abc"},    {"12 ab", "%*d %s", "ab"}, {"x", "%0s", "x"},
      {"100%", "%3s%%", "100"}, {"12", "%d", nullptr},     {"a b", "%s %s", nullptr},
      {"abc", "%ls", nullptr},  {"abc", "%ms", nullptr},   {"abc", "%1$s", nullptr},
      {"abc", "%s%n", nullptr}, {"abc", "abc", nullptr},   {"abc", "%[abc", nullptr},
  };
  const QString path = veyra::test::freshDir("textfield") + "/t.txt";
  QByteArray lines;
  for (const auto& c : cases) lines += QByteArray(c.line) + "\r\n";
  writeAll(path, lines);
  CTextFileArchiver t;
  t.Open(path, FileService_Stdio, CFile::modeRead);
  // The lines are read in the order of the table, so a refused format must still use up its line
  // or all later cases would be off by one.
  for (const auto& c : cases) {
    QString value = "kept";
    const int error = errorOf([&] { t.LoadValue(value, c.format); });
    if (c.text) {
      EXPECT_EQ(error, 0) << c.format;
      EXPECT_EQ(value, c.text) << c.format;
    } else {
      EXPECT_EQ(error, 4161) << c.format;
      EXPECT_EQ(value, "kept") << c.format;
    }
  }
}

}  // namespace text_xml_test
