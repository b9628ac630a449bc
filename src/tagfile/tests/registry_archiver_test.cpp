// Registry archivers: value forms in the registry and in XML.
#include <QProcess>
#include <QStandardPaths>

#include "platform/registry.h"
#include "tagfile/xml_registry_archiver.h"
#include "testsupport/tag_test_support.h"

namespace registry_archiver_test {

using namespace tagtest;
using veyra::Registry;

namespace {
// Section names are appended to this path below the current user's key, so SetSection("TestNew")
// works on kRoot plus "\\TestNew".
const QString kRoot = QStringLiteral("software\\TrevoZul\\Weftorane");
}

TEST(RegistryArchiver, SaveCreatesKeysAndLoadLeavesMissingValues) {
  CRegistryArchiver r;
  r.SetSection("TestNew");
  // Selecting a section creates nothing yet; the first save does. A load creates the key too, as
  // TestMissing shows further down, even though the value it asks for is absent.
  EXPECT_FALSE(Registry::currentUser().keyExists(kRoot + "\\TestNew"));
  r.SaveValueInt("Count", -3);
  // The registry holds an unsigned DWORD, so -3 is stored as 4294967293 and has to turn back into
  // -3 on loading.
  EXPECT_EQ(Registry::currentUser().value(kRoot + "\\TestNew", "Count")->toDword(), static_cast<DWORD>(-3));
  int v = 0;
  r.LoadValueInt("Count", v);
  EXPECT_EQ(v, -3);

  r.SetSection("TestMissing");
  int kept = 17;
  r.LoadValueInt("Nothing", kept);
  EXPECT_EQ(kept, 17);
  EXPECT_TRUE(Registry::currentUser().keyExists(kRoot + "\\TestMissing"));
  // A default this small would become 0 if it passed through text with six decimals, so exact
  // equality shows that the variable is left alone.
  double d = 1e-9;
  float f = 1e-9f;
  r.LoadValueDouble("Nothing", d);
  r.LoadValueFloat("Nothing", f);
  EXPECT_EQ(d, 1e-9);
  EXPECT_EQ(f, 1e-9f);
  QString s = "old";
  r.LoadValueBSTR("Nothing", &s);
  // Strings differ from numbers here: a missing value empties the target instead of keeping "old".
  EXPECT_EQ(s, "");
  EXPECT_EQ(errorOf([&] { r.LoadValueBSTR("Nothing", nullptr); }), 4200);
}

TEST(RegistryArchiver, TextForms) {
  CRegistryArchiver r;
  r.SetSection("TestForms");
  r.SaveValueFloat("Half", 0.5f);
  r.SaveValueBuffer("Bytes", "\x01\x02\xff", 3);
  r.SaveValueChar("Letter", 'q');
  r.SaveValueBoolean("Flag", 200);
  const QString key = kRoot + "\\TestForms";
  // Floats are stored as text padded on the left to 20 characters: 17 spaces and the three of
  // "0.5".
  EXPECT_EQ(Registry::currentUser().value(key, "Half")->toString(), QString(17, ' ') + "0.5");
  // The byte count comes first, then each byte as an unsigned decimal, each followed by a comma;
  // 0xff gives 255, not -1.
  EXPECT_EQ(Registry::currentUser().value(key, "Bytes")->toString(), "3,1,2,255,");
  float f = 0;
  r.LoadValueFloat("Half", f);
  EXPECT_EQ(f, 0.5f);
  unsigned char buf[4] = {9, 9, 9, 9};
  // The stored count is 3, so a request for 4 bytes fails as a whole instead of filling part of
  // the buffer.
  EXPECT_EQ(errorOf([&] { r.LoadValueBuffer("Bytes", buf, 4); }), 4200);
  EXPECT_EQ(buf[0], 9) << "a failed load writes nothing";
  r.LoadValueBuffer("Bytes", buf, 3);
  EXPECT_EQ(buf[2], 255);
  // The count matches this time, but the second element is not a number.
  Registry::currentUser().setString(key, "Broken", "3,1,x,");
  EXPECT_EQ(errorOf([&] { r.LoadValueBuffer("Broken", buf, 3); }), 4200);
  char c = 0;
  unsigned char b = 0;
  r.LoadValueChar("Letter", c);
  r.LoadValueBoolean("Flag", b);
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(b, 200);

  // A decimal comma is accepted on loading, so "2,75" reads as 2.75.
  Registry::currentUser().setString(key, "Comma", "2,75");
  double d = 0;
  r.LoadValueDouble("Comma", d);
  EXPECT_EQ(d, 2.75);
  r.SaveValueDouble("Third", 1.0 / 3);
  r.LoadValueDouble("Third", d);
  EXPECT_EQ(d, 1.0 / 3);

  r.SaveValueBSTR("Name", "x");
  // Saving a null string removes the value written just before it.
  r.SaveValueBSTR("Name", QString());
  EXPECT_FALSE(Registry::currentUser().value(key, "Name").has_value());
}

TEST(XMLRegistryArchiver, WritesElementsAndReadsThemBack) {
  const QString path = veyra::test::freshDir("xmlreg") + "/settings.xml";
  {
    CXMLRegistryArchiver w(path, FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
    w.SetSection("Device");
    w.SaveValueFloat("Paper Width", 0.5f);
    w.SaveValueInt("Count", 12);
    w.SaveValueDouble("Gamma", 2.2);
    w.SaveValueString("Name", "A & B");
    w.SaveValueBuffer("Bytes", "\x01\x02\xff", 3);
    w.SaveValueBoolean("100% sure", 1);
    // The root's closing tag is written by hand. Without it the document would not be well-formed
    // and could not be opened below. The archiver must also go out of scope before the file is
    // read.
    w.fileArchiver().SaveValue(QStringLiteral("</Device>\n"), "%s");
  }
  const QByteArray bytes = readAll(path);
  // A space is not allowed in an element name and becomes an underscore. Loading takes the
  // original name, so both directions must convert it alike; "100% sure" checks this for a leading
  // digit and a percent sign.
  EXPECT_TRUE(bytes.contains("<Paper_Width>                 0.5</Paper_Width>"));
  EXPECT_TRUE(bytes.contains("<Bytes>3,1,2,255,</Bytes>"));

  CXMLRegistryArchiver r;
  r.OpenDOMDocument(path, "/Device");
  float f = 0;
  int i = 0;
  double d = 0;
  QString s;
  unsigned char b = 0, buf[3] = {};
  r.LoadValueFloat("Paper Width", f);
  r.LoadValueInt("Count", i);
  r.LoadValueDouble("Gamma", d);
  r.LoadValueString("Name", s);
  r.LoadValueBuffer("Bytes", buf, 3);
  r.LoadValueBoolean("100% sure", b);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(d, 2.2);
  EXPECT_EQ(s, "A & B");
  EXPECT_EQ(buf[2], 255);
  EXPECT_EQ(b, 1);
  int kept = 5;
  r.LoadValueInt("Missing", kept);
  EXPECT_EQ(kept, 5);
  unsigned char four[4] = {};
  // The same length mismatch that gives 4200 in the registry gives 5225 in XML.
  EXPECT_EQ(errorOf([&] { r.LoadValueBuffer("Bytes", four, 4); }), 5225);

  CXMLRegistryArchiver bad;
  // A path that selects nothing and a malformed path expression share one error; a missing file
  // has its own.
  EXPECT_EQ(errorOf([&] { bad.OpenDOMDocument(path, "/Other"); }), 6028);
  EXPECT_EQ(errorOf([&] { bad.OpenDOMDocument(path, "/[["); }), 6028);
  EXPECT_EQ(errorOf([&] { bad.OpenDOMDocument(path + ".none", "/Device"); }), 4160);

  // The skip comes last so that the checks above run even where the tool is absent.
  if (QStandardPaths::findExecutable("xmllint").isEmpty()) GTEST_SKIP() << "xmllint not installed";
  QProcess p;
  p.start("xmllint", {"--noout", path});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace registry_archiver_test
