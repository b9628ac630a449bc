// The XML colour-book exchange, read back with xmllint and by the import, on both engines.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>

#include "colour_set_fixture.h"
#include "testsupport/recording_text_manager.h"

using namespace veyra::colourbooks::test;

namespace {

using Events = std::vector<_EObserverEvent>;

// Arguments go to the program without a shell, so quotes and '<' need no escaping. Standard output
// and error are joined, which lets a caller take an empty result as proof that the program had
// nothing to complain about.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Adds to the colour-set fixture a text manager that records messages, so tests can check warning
// numbers, and a directory of its own for the XML files.
class XmlExchangeTest : public ColorSetTest {
 protected:
  void SetUp() override {
    ColorSetTest::SetUp();
    // A skip or fatal failure in the base SetUp leaves only that function, so it has to be asked
    // for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    texts = makeComObject<veyra::test::RecordingTextManager>();
    DllSetLexivar(texts.Get());
  }
  void TearDown() override {
    // The text manager is released before the base class takes down the rest, while the texts
    // member still holds the object.
    DllReleaseLexivar();
    ColorSetTest::TearDown();
  }
  // Without content only a path is returned and nothing is created, as an export target needs. The
  // test is for a null array, so an empty but non-null one still makes an empty file.
  QString file(const QString& name, const QByteArray& content = {}) {
    const QString path = dir.filePath(name);
    if (!content.isNull()) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    return path;
  }
  // The version element is passed in as it stands, so a test can leave it out or give one that is
  // too new.
  static QByteArray book(const QByteArray& version, const QByteArray& books) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ColorBooks>" + version + books + "</ColorBooks>\n";
  }
  static QByteArray v3600() { return "<colorbook_version>3600</colorbook_version>\n"; }
  // Reading also clears the record, so each call reports only what came since the previous one.
  std::vector<int> warnings() {
    std::vector<int> numbers;
    for (const auto& m : texts->messages)
      if (m.kind == QLatin1String("warning")) numbers.push_back(m.number);
    texts->messages.clear();
    return numbers;
  }

  QTemporaryDir dir;
  ComPtr<veyra::test::RecordingTextManager> texts;
};

// Names with '&', '"' and '<', numbers in the C form even where the locale writes a comma.
TEST_F(XmlExchangeTest, ExportsWhatXmllintReadsAndTheImportRestores) {
  const QString name = QStringLiteral("Fish & \"Chips\" <1>");
  ASSERT_EQ(set->AddColorBook(name, 0), S_OK);
  // Rows and columns differ so that a swap between export and import would show in the final
  // "1|7|5".
  ASSERT_EQ(set->SetRowsCols(name, ColorSetType_Book, 7, 5), S_OK);
  add(name, QStringLiteral("R&D \"<b>\""), 41.24, 21.26, 1.93);
  add(name, QStringLiteral("Grey"), 18.05, 19.04, 20.73);
  add(name, QStringLiteral("Dark"), 0.5, 0.4, 0.3);
  // Set before the export, so that the flag has to travel through the file: first as Properties 1,
  // then as the imported set's property.
  ASSERT_EQ(set->SetReadOnly(ColorSetNamePattern(name), ColorSetType_Book, 1), S_OK);
  // A decimal-comma locale of the C library and of Qt.
  QTemporaryDir locales;
  int rc = 1;
  // The locale is built in a temporary directory, so the test does not depend on which ones the
  // machine has installed. LOCPATH must point there before setlocale is called.
  run(QStringLiteral("localedef"),
      {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
       locales.filePath(QStringLiteral("de_DE.UTF-8"))},
      &rc);
  qputenv("LOCPATH", locales.path().toLocal8Bit());
  const bool comma = rc == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  QLocale::setDefault(QLocale(QLocale::German));
  const QString path = file(QStringLiteral("books.xml"));
  // "Missing" names no book. The export still succeeds, and the count of one ColorBook below shows
  // that the name is passed over.
  const HRESULT exported = set->ExportColorBook(path, 2, {name, QStringLiteral("Missing")});
  // The locale and environment are put back before the first assertion that can leave the test, or
  // a failure would hand the decimal comma on to later tests.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
  qunsetenv("LOCPATH");
  ASSERT_EQ(exported, S_OK);
  // With no comma locale in force, the checks on the number format would pass without proving
  // anything.
  EXPECT_TRUE(comma) << "no decimal-comma locale could be made";
  EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}, &rc), QString());
  EXPECT_EQ(rc, 0);
  auto xpath = [&](const char* expression) {
    QString out = run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromLatin1(expression), path});
    // Only the one line end that xmllint adds is removed, so blanks belonging to the value itself
    // would still be seen.
    if (out.endsWith(u'\n')) out.chop(1);
    return out;
  };
  EXPECT_EQ(xpath("count(//ColorBook)"), QStringLiteral("1"));
  EXPECT_EQ(xpath("string(//ColorBook/@Name)"), name);
  EXPECT_EQ(xpath("string(//Color[1]/@Name)"), QStringLiteral("R&D \"<b>\""));
  EXPECT_EQ(xpath("string(/ColorBooks/colorbook_version)"), QStringLiteral("3600"));
  EXPECT_EQ(xpath("string(//ColorBook/Properties)"), QStringLiteral("1"));
  // Exactly six places after a point: "59.000000" matches, "59,000000" and "59.0" do not.
  const QRegularExpression sixPlaces(QStringLiteral("^-?[0-9]+\\.[0-9]{6}$"));
  for (const char* e : {"string(//Color[1]/L)", "string(//Color[1]/a)", "string(//Color[3]/b)"})
    EXPECT_TRUE(sixPlaces.match(xpath(e)).hasMatch()) << e << ": " << xpath(e).toStdString();
  // The program reads its own export (the database's version is above 3600's tenfold).
  unsigned n = 0;
  QStringList names;
  ASSERT_EQ(set->GetColorBooksFromXMLFile(path, &n, &names), S_OK);
  EXPECT_EQ(names, QStringList{name});
  // Drops the events of the set-up steps, so the next call sees the import's alone.
  takeEvents();
  ASSERT_EQ(set->ImportXMLColorBook(path, name, QStringLiteral("Back")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetImported});
  const QList<_structColor> before = colours(ColorSetNamePattern(name));
  const QList<_structColor> after = colours(QStringLiteral("Back"));
  ASSERT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].bstrColorName, before[i].bstrColorName);
    // The file carries L, a and b rounded to six places, so X, Y and Z come back through a
    // conversion and are compared within 0.01 rather than exactly.
    EXPECT_NEAR(after[i].dblX, before[i].dblX, 0.01);
    EXPECT_NEAR(after[i].dblY, before[i].dblY, 0.01);
    EXPECT_NEAR(after[i].dblZ, before[i].dblZ, 0.01);
  }
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_properties, colorset_rows, colorset_cols FROM colorsets WHERE "
                             "colorset_name = 'Back'")),
            QStringLiteral("1|7|5"));
  EXPECT_TRUE(warnings().empty());
}

TEST_F(XmlExchangeTest, ReadsWhatOtherWritersMake) {
  // A byte-order mark, CR LF, no L, a, b, the properties' low byte as the read-only flag.
  const QByteArray text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ColorBooks>\r\n"
      "<colorbook_version>3600</colorbook_version>\r\n"
      "<ColorBook Name=\"Writable\"><Rows>2</Rows><Properties>256</Properties>"
      "<Color Name=\"Black\"><Properties>3</Properties></Color>"
      "<Color><L>50</L></Color></ColorBook>\r\n"
      "<ColorBook Name=\"Locked\"><Properties>1</Properties></ColorBook></ColorBooks>\r\n";
  // The upper-case extension is accepted as well.
  const QString path = file(QStringLiteral("OTHER.XML"), text);
  unsigned n = 0;
  QStringList names;
  ASSERT_EQ(set->GetColorBooksFromXMLFile(path, &n, &names), S_OK);
  EXPECT_EQ(names, (QStringList{"Writable", "Locked"}));
  ASSERT_EQ(set->ImportXMLColorBook(path, QStringLiteral("Writable"), QStringLiteral("W")), S_OK);
  ASSERT_EQ(set->ImportXMLColorBook(path, QStringLiteral("Locked"), QStringLiteral("L")), S_OK);
  // 256 is 0x100, whose low byte is 0, so "W" is writable, while 1 locks "L". Rows or columns
  // absent from the file become 0.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_name, colorset_properties, colorset_rows, colorset_cols FROM colorsets "
                             "ORDER BY colorset_id")),
            QStringLiteral("W|0|2|0\nL|1|0|0"));
  // A colour without a name becomes "NoName", and absent L, a, b count as 0. L = 50 gives Y = (66
  // / 116)^3 * 100 = 18.42 and X = 0.18419 * 94.811 = 17.46, compared here as whole hundredths.
  EXPECT_EQ(q(QStringLiteral("SELECT color_name, CAST(ROUND(color_x * 100) AS INTEGER), "
                             "CAST(ROUND(color_y * 100) AS INTEGER), color_properties FROM colors ORDER BY color_id")),
            QStringLiteral("Black|0|0|3\nNoName|1746|1842|0"));
  // A name the file does not hold: nothing made, yet told.
  takeEvents();
  ASSERT_EQ(set->ImportXMLColorBook(path, QStringLiteral("Absent"), QStringLiteral("A")), S_OK);
  EXPECT_EQ(takeEvents(), Events{ObserverEvent_ColorSetImported});
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("2"));
  // Another extension is no colour-book file: nothing read, nothing changed.
  n = 77;
  ASSERT_EQ(set->GetColorBooksFromXMLFile(file(QStringLiteral("other.txt"), text), &n, &names), S_OK);
  EXPECT_EQ(n, 77u);
}

TEST_F(XmlExchangeTest, RefusalsStoreNothing) {
  // Both colours would be stored as "NoName". The first two files hold the same pair, yet end in a
  // version warning, so the version is judged before the colours.
  const QByteArray nameless = "<ColorBook Name=\"N\"><Color/><Color/></ColorBook>";
  const QString noVersion = file(QStringLiteral("a.xml"), book({}, nameless));
  const QString newer = file(QStringLiteral("b.xml"), book("<colorbook_version>99999</colorbook_version>", nameless));
  const QString twoNameless = file(QStringLiteral("c.xml"), book(v3600(), nameless));
  const QString notXml = file(QStringLiteral("d.xml"), "<ColorBooks><colorbook_version>3600</ColorBooks");
  EXPECT_EQ(set->ImportXMLColorBook(noVersion, QStringLiteral("N"), QStringLiteral("N")), static_cast<HRESULT>(-1));
  EXPECT_EQ(warnings(), std::vector<int>{54});
  EXPECT_EQ(set->ImportXMLColorBook(newer, QStringLiteral("N"), QStringLiteral("N")), static_cast<HRESULT>(-1));
  EXPECT_EQ(warnings(), std::vector<int>{51});
  unsigned n = 5;
  QStringList names;
  // Listing refuses a newer file with E_FAIL where the import returns -1, though both give warning
  // 51. For a file without a version the listing reports error 4136 instead of warning 54.
  EXPECT_EQ(set->GetColorBooksFromXMLFile(newer, &n, &names), E_FAIL);
  EXPECT_EQ(warnings(), std::vector<int>{51});
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(failure(set->GetColorBooksFromXMLFile(noVersion, &n, &names)), 4136);
  EXPECT_EQ(failure(set->ImportXMLColorBook(twoNameless, QStringLiteral("N"), QStringLiteral("N"))), 4841);
  _QVComError record;
  EXPECT_EQ(set->ImportXMLColorBook(notXml, QStringLiteral("N"), QStringLiteral("N")), E_FAIL);
  EXPECT_EQ(newestError(set.Get(), &record), 4136);
  // The error text has to begin with the file's path, so that the user can tell which file was
  // refused.
  EXPECT_TRUE(record.bstrLangIndependant.startsWith(notXml)) << record.bstrLangIndependant.toStdString();
  EXPECT_EQ(failure(set->GetColorBooksFromXMLFile(notXml, &n, &names)), 4136);
  ASSERT_EQ(set->AddColorBook(QStringLiteral("Taken"), 0), S_OK);
  const QString taken =
      file(QStringLiteral("e.xml"), book(v3600(), "<ColorBook Name=\"T\"><Color Name=\"x\"/></ColorBook>"));
  EXPECT_EQ(failure(set->ImportXMLColorBook(taken, QStringLiteral("T"), QStringLiteral("Taken"))), 4843);
  // The one set left is "Taken", made by the test itself; none of the refused imports left a set
  // or a colour behind.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colorsets")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colors")), QStringLiteral("0"));
}

}  // namespace
