// The design information converter: texts that XML must escape written and read back whole,
// the assembled document well-formed for xmllint; counts that are no numbers; XML of another
// form or none; and the split of the keyword field.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <random>

#include "plugins/fileproperty/design_info_converter.h"
#include "plugins/fileproperty/file_property_module.h"
#include "testsupport/qstring_print.h"
#include "testsupport/temp_env.h"

namespace veyra::fileproperty {
namespace design_info_converter_test {
namespace {

// Pieces that XML must escape or that a careless writer loses.
const QStringList kPieces = {QStringLiteral("<"),
                             QStringLiteral("&"),
                             QStringLiteral("\""),
                             QStringLiteral("'"),
                             QStringLiteral("]]>"),
                             QStringLiteral("&amp;"),
                             QStringLiteral(" "),
                             QStringLiteral("red"),
                             QStringLiteral("\u00e9t\u00e9"),
                             QString::fromUtf8("\xF0\x9F\x8E\xA8"),
                             QStringLiteral("<![CDATA[x]]>"),
                             QString()};

// Joins zero to three pieces, so a text may be empty, and neighbouring pieces may form sequences
// that no single piece holds, such as "]]>" straight after "<".
QString randomText(std::mt19937& random) {
  QString t;
  const int pieces = int(random() % 4);
  for (int i = 0; i < pieces; ++i) t += kPieces[random() % kPieces.size()];
  return t;
}

// Writes the document as UTF-8 into a fresh directory and lets xmllint parse it. The messages of
// xmllint go to why, which stays untouched when the file cannot be opened.
bool wellFormed(const QString& document, QString* why) {
  const QString file = veyra::test::freshDir(QStringLiteral("xmllint")) + QStringLiteral("/info.xml");
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(document.toUtf8());
  f.close();
  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  lint.waitForFinished(30000);
  *why = QString::fromUtf8(lint.readAllStandardError());
  // An exit code has a meaning only after a normal exit, so a crash of xmllint counts as not
  // well-formed.
  return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// Sends random values through KeywordsToXml and PropertiesToXml, joins the two parts, reads the
// document back and compares field by field. The conversions use ASSERT because the later steps
// need their results; the comparisons use EXPECT, so one round reports each field that differs.
TEST(DesignInfoConverter, EveryValueComesBackAndTheDocumentIsWellFormed) {
  // Without xmllint on the path the values are still compared; only the check for well-formedness
  // is left out.
  const bool lint = !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
  const ComPtr<CDesignInfoConverter> converter = makeComObject<CDesignInfoConverter>();
  // The fixed seed gives the same 60 rounds on each run, so a failure can be repeated. An added or
  // moved call of random changes the values drawn after it.
  std::mt19937 random(86109);
  for (int round = 0; round < 60; ++round) {
    DesignInfoValues in;
    in.freeText1 = randomText(random), in.freeText2 = randomText(random);
    in.customer = randomText(random), in.design = randomText(random), in.collection = randomText(random);
    in.printingProcess = randomText(random), in.digitalPrintingProcess = randomText(random);
    in.dyestuffGroup = randomText(random);
    // The cast comes before the subtraction because the generator's result is unsigned: a draw of
    // 3 has to give -497, not a wrapped value. The number lies between -500 and 499.
    in.colourCount = int(random() % 20), in.colorwayCount = int(random() % 5), in.number = int(random() % 1000) - 500;
    // The initialiser draws once, giving 0 to 3 keywords. No keywords and one empty keyword are
    // different inputs, and both can occur.
    for (int i = int(random() % 4); i > 0; --i) in.keywords << randomText(random);
    for (int i = int(random() % 4); i > 0; --i) in.orders << randomText(random);
    QString a, b;
    ASSERT_EQ(converter->KeywordsToXml(in.freeText1, in.keywords, &a), S_OK);
    // The counts go in as text and come back as integers, so they are formatted here and compared
    // as numbers below.
    ASSERT_EQ(converter->PropertiesToXml(in.customer, in.freeText2, in.design, QString::number(in.colourCount),
                                         QString::number(in.colorwayCount), in.collection, in.printingProcess,
                                         in.digitalPrintingProcess, in.dyestuffGroup, QString::number(in.number),
                                         in.orders, &b),
              S_OK);
    const QString document = designInfoDocument(a, b);
    QString why;
    if (lint) {
      EXPECT_TRUE(wellFormed(document, &why)) << document.toStdString() << why.toStdString();
    }
    // A new object in each round, so a field that the converter fails to set cannot pass with a
    // value from the round before.
    DesignInfoValues out;
    ASSERT_EQ(converter->XmlToProperties(document, &out), S_OK) << document.toStdString();
    EXPECT_EQ(out.freeText1, in.freeText1);
    EXPECT_EQ(out.freeText2, in.freeText2);
    EXPECT_EQ(out.customer, in.customer);
    EXPECT_EQ(out.design, in.design);
    EXPECT_EQ(out.collection, in.collection);
    EXPECT_EQ(out.printingProcess, in.printingProcess);
    EXPECT_EQ(out.digitalPrintingProcess, in.digitalPrintingProcess);
    EXPECT_EQ(out.dyestuffGroup, in.dyestuffGroup);
    EXPECT_EQ(out.colourCount, in.colourCount);
    EXPECT_EQ(out.colorwayCount, in.colorwayCount);
    EXPECT_EQ(out.number, in.number);
    // Comparing whole lists also checks the order, duplicates and empty entries.
    EXPECT_EQ(out.keywords, in.keywords);
    EXPECT_EQ(out.orders, in.orders);
  }
}

TEST(DesignInfoConverter, CountsThatAreNoNumbersAndForeignOrBrokenXml) {
  const ComPtr<CDesignInfoConverter> converter = makeComObject<CDesignInfoConverter>();
  QString b;
  // "twelve" is no number and 99999999999 exceeds the 2147483647 of a 32-bit int; both must read
  // back as 0. The blanks around 7 must not matter.
  ASSERT_EQ(converter->PropertiesToXml({}, {}, {}, QStringLiteral("twelve"), QStringLiteral("99999999999"), {}, {}, {},
                                       {}, QStringLiteral(" 7 "), {}, &b),
            S_OK);
  DesignInfoValues out;
  ASSERT_EQ(converter->XmlToProperties(designInfoDocument({}, b), &out), S_OK);
  EXPECT_EQ(out.colourCount, 0);
  EXPECT_EQ(out.colorwayCount, 0);
  EXPECT_EQ(out.number, 7);
  // Filled beforehand, so the empty value expected below proves that the converter resets its
  // output and does not merely leave it alone.
  out.customer = QStringLiteral("left over");
  EXPECT_EQ(converter->XmlToProperties(QString(), &out), S_OK);
  EXPECT_EQ(out.customer, QString()) << "no design information: empty values";
  // Elements of another kind are no error: the call succeeds and yields no keywords. The broken
  // text further down, with two elements left open, must fail instead.
  EXPECT_EQ(converter->XmlToProperties(QStringLiteral("<x:xmpmeta><rdf:RDF/></x:xmpmeta>"), &out), S_OK);
  EXPECT_TRUE(out.keywords.isEmpty()) << "another program's form is passed over";
  EXPECT_EQ(converter->XmlToProperties(QStringLiteral("<TopLevel><Keywords>"), &out), E_FAIL);
  // The message is read from the same converter object, right after the call that failed.
  _QVComError record;
  ASSERT_EQ(converter->GetAllInfo(&record), S_OK);
  EXPECT_TRUE(record.bstrLangIndependant.startsWith(QStringLiteral("The design information is no XML")))
      << record.bstrLangIndependant.toStdString();
}

TEST(KeywordField, SplitsAtCommasDroppingOneBlankAfterEach) {
  // Empty keywords are kept at both ends: "red, " splits into "red" and " ", and dropping the
  // blank leaves "". In "red,  blue" only the first of the two blanks goes.
  const struct {
    const char* field;
    QStringList keywords;
  } cases[] = {{"", {""}},
               {"red, blue", {"red", "blue"}},
               {"red,blue", {"red", "blue"}},
               {"red,  blue", {"red", " blue"}},
               {"red, ", {"red", ""}},
               {", red", {"", "red"}}};
  // The field is added to the message because all cases share this line and a failure would not
  // show which one it was.
  for (const auto& c : cases) EXPECT_EQ(splitKeywords(QString::fromUtf8(c.field)), c.keywords) << c.field;
}

}  // namespace
}  // namespace design_info_converter_test
}  // namespace veyra::fileproperty
