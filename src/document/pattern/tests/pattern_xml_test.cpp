// The XML extraction of a design: the document frame, the parts' elements for the records
// asked for, in the parts' order, and the replaced file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "framework/interfaces/tag_object.h"
#include "pattern_file_fixture.h"

namespace {

using veyra::test::Design;
using veyra::test::lastError;

// Compared byte for byte, so a change of quotes, attribute order or spacing in the root element
// fails the test.
const QByteArray kRootStart =
    "<Pattern xmlns='urn:trevo-works-pattern' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>";

class PatternXml : public veyra::test::PatternFile {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the path below is built on the base's dir.
    PatternFile::SetUp();
    xmlPath = dir + QStringLiteral("/D.xml");
  }
  // Runs xmllint on the document; false (with the reason) when it refuses it.
  static void expectWellFormed(const QString& file) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The skip leaves this helper but not the test body, which goes on with its other checks; the
    // test is reported as skipped unless one of them fails.
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  QString xmlPath;
};

TEST_F(PatternXml, TheDocumentHoldsTheElementsOfTheRecordsAskedForInsideTheRoot) {
  Design d;
  makeDesign(d);
  struct Case {
    const char* what;
    std::vector<_XMLTagID> ids;
    bool rawData, colorInfo;
  };
  // The third case asks for the colour information before the raw data, while the check below
  // expects the raw data first: the order of the ids must not decide the order of the elements.
  const std::vector<Case> cases = {
      {"no records", {}, false, false},
      {"raw data", {{16984, 0}}, true, false},
      {"raw data and colour information", {{16584, 0}, {16984, 0}}, true, true},
      {"a record the design lacks", {{12345, 7}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ExtractXML takes a pointer to non-const ids, so each case passes a copy. For the first case
    // the vector is empty and its pointer may be null, which has to be accepted with a count of 0.
    std::vector<_XMLTagID> ids = c.ids;
    ASSERT_EQ(d.p->ExtractXML(xmlPath, static_cast<unsigned short>(ids.size()), ids.data()), S_OK)
        << lastError(d.p.Get()).toStdString();
    const QByteArray text = bytes(xmlPath);
    EXPECT_TRUE(text.startsWith("<?xml")) << text.left(60).toStdString();
    const qsizetype root = text.indexOf(kRootStart), end = text.indexOf("</Pattern>");
    ASSERT_GE(root, 0);
    ASSERT_GT(end, root);
    // Nothing but white space may follow the closing root tag.
    EXPECT_EQ(text.mid(end).trimmed(), QByteArray("</Pattern>"));
    // A missing element gives -1, so the same positions serve for the presence checks and for the
    // order.
    const qsizetype raw = text.indexOf("<RawData>"), colour = text.indexOf("<ColorInfoMode>9320</ColorInfoMode>");
    EXPECT_EQ(raw >= 0, c.rawData);
    EXPECT_EQ(colour >= 0, c.colorInfo);
    if (c.rawData) {
      EXPECT_TRUE(raw > root && raw < end);
      EXPECT_TRUE(text.contains("<WidthInPixel>40</WidthInPixel>"));
    }
    if (c.colorInfo) {
      EXPECT_TRUE(colour > raw && colour < end);  // the raw data comes first
    }
    if (!c.rawData && !c.colorInfo) {
      // With no matching record the root is still written, holding at most white space.
      EXPECT_EQ(text.mid(root + kRootStart.size(), end - root - kRootStart.size()).trimmed(), QByteArray());
    }
    expectWellFormed(xmlPath);
  }
}

TEST_F(PatternXml, AnExistingFileIsReplacedAndAFailedExtractionKeepsIt) {
  {
    QFile f(xmlPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content that is much longer than nothing at all, so a shorter document shows it");
  }
  Design d;
  makeDesign(d);
  _XMLTagID raw{16984, 0};
  // The new document must replace the old text completely, with no tail of it left behind.
  ASSERT_EQ(d.p->ExtractXML(xmlPath, 1, &raw), S_OK) << lastError(d.p.Get()).toStdString();
  const QByteArray text = bytes(xmlPath);
  EXPECT_FALSE(text.contains("old content"));
  expectWellFormed(xmlPath);
  const QString folder = dir + QStringLiteral("/folder");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_EQ(d.p->ExtractXML(folder, 1, &raw), E_FAIL);  // a folder is never replaced by a document
  // The refused replacement must not leave its unfinished document in the folder.
  EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).isEmpty());
  // A count of 1 without ids is an error, unlike the empty request with a count of 0. It has to be
  // refused before the existing document is touched, which the last check confirms.
  EXPECT_EQ(d.p->ExtractXML(xmlPath, 1, nullptr), E_FAIL);
  EXPECT_EQ(bytes(xmlPath), text);
}

}  // namespace
