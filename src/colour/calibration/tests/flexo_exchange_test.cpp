// The FLEXO exchange file: written for xmllint and python3, listed with its version check and
// imported whole or not at all, on both engines.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "testsupport/flexo_fixture.h"

using namespace veyra::calibration::test;

namespace {

using Values = std::vector<unsigned short>;

// Both output streams are joined, standard output first, so a tool that complains on the error
// stream does not pass for a silent one. The wait ends after 60 seconds; rc may be null when the
// exit code is of no interest.
QString run(const QString& program, const QStringList& args, int* rc = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (rc) *rc = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

class FlexoExchange : public FlexoTest {
 protected:
  void SetUp() override {
    FlexoTest::SetUp();
    dir = veyra::test::freshDir(QStringLiteral("flexo"));
  }
  // Without content only the path is made and nothing is written, which suits a file the export is
  // to create. With content an existing file is overwritten, so a name can be used again in a
  // loop.
  QString file(const QString& name, const QByteArray& content = {}) {
    const QString path = dir + u'/' + name;
    if (!content.isNull()) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    return path;
  }
  // The version comes in as a whole element, so a test can leave it out by passing an empty array.
  static QByteArray flexo(const QByteArray& version, const QByteArray& materials) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<FLEXO>\r\n" + version + materials + "</FLEXO>\r\n";
  }
  QString dir;
};

// The apostrophe, the ampersand and the angle brackets need care both in the XML attribute and in
// SQL, where the apostrophe is doubled in the queries below.
const QString kOdd = QStringLiteral("O'Neil & <Co>");

// Two curves within 1 % of each other both leave with their own values (the import then
// refuses the second and stores nothing); a file without such a pair gives the other
// workstation the same material.
TEST_F(FlexoExchange, ExportsEveryCurveByItsIdAndImportsTheSameMaterial) {
  const int m = material(kOdd, 1.25);
  curve(m, 10, 640, 50, {1, 2, 3}, 0.5);
  // 10.05 is 0.5 % above 10 with the same circumference and resolution, so the import takes it for
  // the curve before it, while saving it directly still gives it an id of its own.
  const int near = curve(m, 10.05, 640, 50, {4, 5, 6, 7}, 0.25);
  // A curve without values: its count is 0 and it has no element for the list, which the Python
  // script prints as None.
  curve(m, 20, 700.125, 60, {}, 0.75);
  const QString path = file(QStringLiteral("materials.xml"));
  ASSERT_EQ(store->ExportFlexoXML({kOdd}, 1, path), S_OK) << newestError(calibrator.Get());
  int rc = 1;
  // xmllint with --noout prints nothing for a well-formed file, so the empty text and the exit
  // code 0 are both asked for.
  EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}, &rc), QString());
  EXPECT_EQ(rc, 0);
  QFile bytes(path);
  ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
  const QByteArray text = bytes.readAll();
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<FLEXO>\r\n<flexo_version>35041"));
  EXPECT_EQ(text.count("\r\n"), text.count("\n"));
  // A parser outside the program reads the file, so an error shared by the program's own writer
  // and reader would still show. With -c the path is sys.argv[1].
  const QString read = run(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xml.etree.ElementTree as E
r = E.parse(sys.argv[1]).getroot()
m = r.find('Material')
print(m.get('Name'))
print(m.findtext('default_thickness'))
for c in m.findall('Curve'):
    print(c.findtext('speed'), c.findtext('circumference'), c.findtext('nr_of_curve_values'), c.findtext('curve_values'))
)"),
                                                       path});
  EXPECT_EQ(read, QStringLiteral("O'Neil & <Co>\n1.250000\n10.000000 640.000000 3 1,2,3\n"
                                 "10.050000 640.000000 4 4,5,6,7\n20.000000 700.125000 0 None\n"));
  unsigned int n = 0;
  QStringList names;
  ASSERT_EQ(store->GetMaterialNamesFromXMLFile(path, &n, &names), S_OK);
  EXPECT_EQ(names, QStringList{kOdd});
  // Empties the queue of the events that creating the material and its curves raised, so the check
  // after the refused import sees that import alone.
  takeEvents();
  EXPECT_EQ(failure(store->ImportFlexoXML(kOdd, QStringLiteral("Copy"), path)), 4376);
  // A refused import must not tell observers of a material that is not there.
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_list WHERE material_name = 'Copy'")), QStringLiteral("0"));
  // Without the near curve two remain, and the export replaces the file that was refused a moment
  // ago.
  ASSERT_EQ(store->RemoveMaterialCurve(m, near), S_OK);
  ASSERT_EQ(store->ExportFlexoXML({kOdd}, 1, path), S_OK);
  takeEvents();
  ASSERT_EQ(store->ImportFlexoXML(kOdd, QStringLiteral("Copy"), path), S_OK) << newestError(calibrator.Get());
  const std::vector<_EObserverEvent> events = takeEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), ObserverEvent_MaterialListChanged), 1);
  // One event for each of the two curves, the empty one included, against a single event for the
  // list.
  EXPECT_EQ(std::count(events.begin(), events.end(), ObserverEvent_MaterialCurveChanged), 2);
  // The LEFT JOIN keeps the curve without values, which has no row in material_graph_values. The
  // plain join further down drops it, and so returns 1,2,3 alone.
  const QString rows = QStringLiteral(
      "SELECT l.material_default_thickness, s.material_cutspeed, s.material_circumference, s.material_resx, "
      "s.material_max_depth, g.graph_values FROM material_list l JOIN material_speed_list s ON s.material_id = "
      "l.material_id LEFT JOIN material_graph_values g ON g.material_curve_id = s.material_curve_id WHERE "
      "l.material_name = '%1' ORDER BY s.material_cutspeed");
  EXPECT_EQ(q(rows.arg(QStringLiteral("Copy"))), q(rows.arg(QStringLiteral("O''Neil & <Co>"))));
  EXPECT_EQ(q(QStringLiteral("SELECT graph_values FROM material_graph_values g JOIN material_speed_list s ON "
                             "s.material_curve_id = g.material_curve_id JOIN material_list l ON l.material_id = "
                             "s.material_id WHERE l.material_name = 'Copy' ORDER BY s.material_cutspeed")),
            QStringLiteral("1,2,3"));
  // The factors were computed for the new material.
  EXPECT_NE(q(QStringLiteral("SELECT speed_fact FROM material_list WHERE material_name = 'Copy'")),
            QStringLiteral("1"));
  // A material that is not stored: nothing written, an earlier file stays.
  ASSERT_TRUE(bytes.seek(0));
  const QByteArray earlier = bytes.readAll();
  EXPECT_EQ(failure(store->ExportFlexoXML({QStringLiteral("Missing")}, 1, path)), 4374);
  ASSERT_TRUE(bytes.seek(0));
  EXPECT_EQ(bytes.readAll(), earlier);
}

TEST_F(FlexoExchange, ListingChecksTheVersionAndTheImportStoresAllOrNothing) {
  // How the values are read: in ",5,6,70000,9" with a count of 3 the first piece is ",5", which is
  // no number and gives 0, then comes 6, then 70000 less 65536, which is 4464; the 9 lies beyond
  // the count. The third curve has a count of 2 and no list, and gives 0,0.
  const QByteArray one =
      "<Material Name='A'><default_thickness>2</default_thickness>"
      "<Curve ID='1'><speed>10</speed><circumference>640</circumference><resX>50</resX>"
      "<nr_of_curve_values>3</nr_of_curve_values><curve_values>,5,6,70000,9</curve_values></Curve>"
      "<Curve ID='2'><speed>30</speed><nr_of_curve_values>1</nr_of_curve_values><curve_values>,5</curve_values>"
      "</Curve><Curve ID='3'><speed>40</speed><nr_of_curve_values>2</nr_of_curve_values></Curve>"
      "</Material>\r\n";
  const QString good = file(QStringLiteral("good.xml"), flexo("<flexo_version>35040</flexo_version>", one));
  const QString newer = file(QStringLiteral("newer.xml"), flexo("<flexo_version>99999</flexo_version>", one));
  const QString none = file(QStringLiteral("none.xml"), flexo({}, one));
  const QString broken = file(QStringLiteral("broken.xml"), "<FLEXO><Material Name='A'>");
  // Filled beforehand so that a refused listing has to clear both the count and the names.
  unsigned int n = 9;
  QStringList names{QStringLiteral("x")};
  EXPECT_EQ(store->GetMaterialNamesFromXMLFile(newer, &n, &names), static_cast<HRESULT>(-2));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(store->GetMaterialNamesFromXMLFile(none, &n, &names), static_cast<HRESULT>(-1));
  EXPECT_EQ(store->GetMaterialNamesFromXMLFile(broken, &n, &names), E_FAIL);
  EXPECT_EQ(store->GetMaterialNamesFromXMLFile(dir + QStringLiteral("/missing.xml"), &n, &names), E_FAIL);
  // An unparsable file gives -1 here, but E_FAIL from the listing just above.
  EXPECT_EQ(store->ImportFlexoXML(QStringLiteral("A"), QStringLiteral("A"), broken), static_cast<HRESULT>(-1));
  // A newer file still imports; ",5" alone is the piece "5", before others it is no number.
  ASSERT_EQ(store->ImportFlexoXML(QStringLiteral("A"), QStringLiteral("A"), newer), S_OK)
      << newestError(calibrator.Get());
  EXPECT_EQ(q(QStringLiteral("SELECT g.graph_values FROM material_graph_values g JOIN material_speed_list s ON "
                             "s.material_curve_id = g.material_curve_id ORDER BY s.material_cutspeed")),
            QStringLiteral("0,6,4464\n5\n0,0"));
  // The two counts are joined as text, so one comparison covers curves and materials.
  const QString before = q(QStringLiteral("SELECT COUNT(*) FROM material_speed_list")) +
                         q(QStringLiteral("SELECT COUNT(*) FROM material_list"));
  // A list shorter than its count is refused, unlike the missing list above that was filled with
  // zeros; the counts -1 and 65537 are refused without a list to compare. In the last case the
  // first curve is good by itself, so the unchanged counts show that it does not stay when the
  // second is refused.
  struct Case {
    const char* what;
    QByteArray material;
    int error;
  } cases[] = {
      {"a name that is taken", one, 4372},
      {"a count beyond its list",
       "<Material Name='B'><Curve ID='1'><nr_of_curve_values>4</nr_of_curve_values><curve_values>1,2,3"
       "</curve_values></Curve></Material>",
       4164},
      {"a negative count",
       "<Material Name='B'><Curve ID='1'><nr_of_curve_values>-1</nr_of_curve_values></Curve></Material>", 4164},
      {"a count above a curve's",
       "<Material Name='B'><Curve ID='1'><nr_of_curve_values>65537</nr_of_curve_values></Curve></Material>", 4164},
      {"a curve without an id", "<Material Name='B'><Curve><speed>1</speed></Curve></Material>", 3},
      {"a curve within 1 % of one before it",
       "<Material Name='B'><Curve ID='1'><speed>10</speed><circumference>640</circumference><resX>50</resX></Curve>"
       "<Curve ID='2'><speed>10.05</speed><circumference>640</circumference><resX>50</resX></Curve></Material>",
       4376},
  };
  for (const Case& c : cases) {
    const QString path = file(QStringLiteral("case.xml"), flexo("<flexo_version>35040</flexo_version>", c.material));
    // A is stored by now and B is not, so a taken name can be the cause in the first case alone.
    const QString name = c.error == 4372 ? QStringLiteral("A") : QStringLiteral("B");
    _QVComError record;
    EXPECT_EQ(store->ImportFlexoXML(name, name, path), E_FAIL) << c.what;
    EXPECT_EQ(newestError(calibrator.Get(), &record), c.error) << c.what;
    // Errors about the content of the file must name its path; the other numbers are not held to
    // that here.
    if (c.error == 4164) {
      EXPECT_TRUE(record.bstrLangIndependant.contains(path)) << c.what;
    }
    EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM material_speed_list")) +
                  q(QStringLiteral("SELECT COUNT(*) FROM material_list")),
              before)
        << c.what;
  }
  // A name the file does not hold stores nothing and succeeds.
  EXPECT_EQ(store->ImportFlexoXML(QStringLiteral("Z"), QStringLiteral("Z"), good), S_OK);
}

}  // namespace

namespace {

// A material exported from one engine and imported into the other, both ways: the second
// engine's export of it is the first's byte for byte, and its curve texts are the same. Needs
// both engines, so it runs on the server run (the run's database is the server's).
TEST_F(FlexoExchange, AMaterialCrossesBetweenTheEnginesUnchanged) {
  if (!onServer()) GTEST_SKIP() << "needs the server run, which has both engines";
  // Kept before the switch to the embedded database, because the way back needs it.
  const QString serverConnection = db.connection();
  const int m = material(kOdd, 1.25);
  std::vector<unsigned short> longCurve(2048);
  // The values climb by 31 and wrap: index 967 gives 29977, index 968 gives 30008 less 30001,
  // which is 7. They stay below 30001 and so fit an unsigned short, and 2048 of them make a long
  // list text.
  for (std::size_t i = 0; i < longCurve.size(); ++i) longCurve[i] = static_cast<unsigned short>(i * 31 % 30001);
  curve(m, 10, 640, 50, {1, 2, 3}, 0.5);
  curve(m, 20, 700.125, 60, longCurve, 0.75);
  curve(m, 30, 800, 70, {}, 0.25);
  const QString fromServer = file(QStringLiteral("server.xml"));
  ASSERT_EQ(store->ExportFlexoXML({kOdd}, 1, fromServer), S_OK) << newestError(calibrator.Get());
  const QString curves = QStringLiteral(
      "SELECT g.graph_values FROM material_graph_values g JOIN material_speed_list s ON s.material_curve_id = "
      "g.material_curve_id ORDER BY s.material_cutspeed");
  // Read while the server is still connected, to be compared with the embedded database after the
  // import.
  const QString serverCurves = q(curves);

  veyra::test::SystemDatabase embedded;
  // From here on store and calibrator work on the embedded database, so the same calls now import
  // and export there.
  connect(embedded.createEmbedded(QStringLiteral("flexo_embedded")));
  ASSERT_EQ(store->ImportFlexoXML(kOdd, kOdd, fromServer), S_OK) << newestError(calibrator.Get());
  EXPECT_EQ(embedded.query(curves), serverCurves);
  const QString fromEmbedded = file(QStringLiteral("embedded.xml"));
  ASSERT_EQ(store->ExportFlexoXML({kOdd}, 1, fromEmbedded), S_OK) << newestError(calibrator.Get());
  // The files as read, less what is each database's own: the curves' keys, and the name.
  const auto bytes = [](const QString& path) {
    QFile f(path);
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    // Each database gives its curves their own ids, so the numbers are blanked before the texts
    // are compared.
    text.replace(QRegularExpression(QStringLiteral("ID='\\d+'")), QStringLiteral("ID=''"));
    // The name is blanked because the material goes back under another one. The pattern stops at a
    // line end, so it cannot swallow the elements that follow.
    text.replace(QRegularExpression(QStringLiteral("<Material Name='[^\r\n]*'>")), QStringLiteral("<Material>"));
    return text;
  };
  EXPECT_EQ(bytes(fromEmbedded), bytes(fromServer));
  // Two files that did not open would compare equal as empty texts; finding a known list shows
  // that there was something to compare.
  EXPECT_TRUE(bytes(fromServer).contains(QStringLiteral("<curve_values>1,2,3</curve_values>")));
  // SQLite returns one row for each broken reference, so an empty answer means that the imported
  // rows point at existing ones.
  EXPECT_EQ(embedded.query(QStringLiteral("PRAGMA foreign_key_check")), QString());

  // And back: the embedded engine's file into the server under another name.
  connect(serverConnection);
  // The server still holds the original, and an import under a name that is taken is refused,
  // hence the new name.
  ASSERT_EQ(store->ImportFlexoXML(kOdd, QStringLiteral("Returned"), fromEmbedded), S_OK)
      << newestError(calibrator.Get());
  const QString back = file(QStringLiteral("back.xml"));
  ASSERT_EQ(store->ExportFlexoXML({QStringLiteral("Returned")}, 1, back), S_OK);
  // Compared with the first export and not with the embedded one, so a change made on either
  // crossing would show.
  EXPECT_EQ(bytes(back), bytes(fromServer));
}

}  // namespace
