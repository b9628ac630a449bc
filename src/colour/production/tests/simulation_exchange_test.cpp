// The simulation XML file on both engines: written for xmllint and python3, listed with its
// version check, imported under a new name in one save, refused whole when damaged, and
// carried from one engine to the other unchanged.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "testsupport/simulation_store_fixture.h"

namespace veyra::production::test {
namespace {

// Joins standard output and standard error into one text, so a checker that succeeds silently
// gives an empty string and a complaint on either stream shows up in the comparison. The wait ends
// after 60 seconds, and rc is written only when the caller passes one.
QString run(const QString& program, const QStringList& args, int* rc = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (rc) *rc = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A file that can't be opened reads as empty, so comparing it with real content fails the test
// without stopping it.
QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SimulationExchange : public SimulationTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base one has to be called by hand. Each
  // test then gets a folder for its XML files.
  void SetUp() override {
    SimulationTest::SetUp();
    dir = veyra::test::freshDir(QStringLiteral("simulations"));
  }
  // Without content this only builds a path, which the tests hand to an export as its target. A
  // null array means "don't write", whereas an array that is empty but not null would still create
  // an empty file.
  QString file(const QString& name, const QByteArray& content = {}) {
    const QString path = dir + u'/' + name;
    if (!content.isNull()) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    return path;
  }
  QString dir;
};

// The apostrophe has to survive SQL quoting, and the ampersand and angle brackets have to survive
// XML escaping.
const QString kOdd = QStringLiteral("O'Neil & <Co>");

TEST_F(SimulationExchange, ExportWritesEveryCustomerForXmllintAndPythonAndImportsTheSameValues) {
  Sim k;
  k.customer = kOdd;
  k.name = QStringLiteral("Proof & 'a' <b>");
  ASSERT_EQ(save(store.Get(), k), S_OK);
  Sim bare;
  bare.customer = QStringLiteral("Empty");
  bare.curve.clear();
  ASSERT_EQ(save(store.Get(), bare), S_OK);
  ASSERT_EQ(store->RemoveSimulation(bare.customer, bare.name), S_OK);  // a customer without simulations
  const QString path = file(QStringLiteral("all.xml"));
  // Empty customer and simulation names select everything, so the customer left without
  // simulations is written too.
  ASSERT_EQ(store->ExportSimulations(QString(), QString(), path), S_OK) << failure(E_FAIL);
  int rc = 1;
  EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}, &rc), QString());
  EXPECT_EQ(rc, 0);
  const QByteArray text = bytes(path);
  EXPECT_TRUE(
      text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<SIM>\r\n<sim_version>3600</sim_version>"));
  // Each "\r\n" holds one "\n", so the two counts agree only if no line ends in a bare line feed.
  EXPECT_EQ(text.count("\r\n"), text.count("\n"));
  // An independent parser undoes the escaping and prints each customer with its number of
  // simulations, then each simulation's values. Proof & 'a' <b> must come back literally, floats
  // carry six decimals, and the customer Empty prints 0.
  const QString listing = run(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xml.etree.ElementTree as E
r = E.parse(sys.argv[1]).getroot()
for c in r.findall('Customer'):
    print(c.get('Name'), len(c.findall('Simulation')))
    for s in c.findall('Simulation'):
        print(s.get('Name'), s.findtext('res'), s.findtext('widening'), s.findtext('raster_mode'), s.findtext('curve_values'))
)"),
                                                          path});
  EXPECT_EQ(listing,
            QStringLiteral("O'Neil & <Co> 1\nProof & 'a' <b> 720.500000 0.125000 0 0,100,4000,65535\nEmpty 0\n"));
  unsigned n = 0;
  QStringList names;
  ASSERT_EQ(store->GetCustomerNamesFromXMLFile(path, &n, &names), S_OK);
  EXPECT_EQ(names, (QStringList{kOdd, QStringLiteral("Empty")}));
  ASSERT_EQ(store->GetSimulationNamesFromXMLFile(path, kOdd, &n, &names), S_OK);
  EXPECT_EQ(names, QStringList{k.name});
  // Drops the events of the saves and the remove above, so that the next check sees those of the
  // import alone.
  takeEvents();
  ASSERT_EQ(store->ImportSimulationSingle(kOdd, k.name, QStringLiteral("Copy"), path), S_OK) << failure(E_FAIL);
  EXPECT_EQ(takeEvents(), std::vector<_EObserverEvent>{ObserverEvent_PCPChanged});
  const Sim copy = read(kOdd, QStringLiteral("Copy"));
  // The floats can be compared exactly because 720.5 and 0.125 have exact binary forms that six
  // decimals write in full.
  EXPECT_EQ(std::tie(copy.device, copy.res, copy.widening, copy.level, copy.curve),
            std::tie(k.device, k.res, k.widening, k.level, k.curve));
  // The brackets make a single stored blank visible, which a bare result could hide.
  EXPECT_EQ(q(QStringLiteral("SELECT '[' || description || ']' FROM sim_processes WHERE name = 'Copy'")),
            QStringLiteral("[ ]"));
  // One named simulation that is not stored: error 29, and the earlier file stays.
  EXPECT_EQ(failure(store->ExportSimulations(kOdd, QStringLiteral("Missing"), path)), 29);
  EXPECT_EQ(bytes(path), text);
  EXPECT_EQ(failure(store->ExportSimulationSingle(kOdd, k.name, path)), 3);  // no export open
}

TEST_F(SimulationExchange, ListingChecksTheVersionAndDamageStoresNothing) {
  // One customer with one usable simulation and three whose point count can't be met: Short
  // promises 4 points and gives 2, while Negative and Huge announce -1 and 70000 with no values at
  // all.
  const QByteArray sim =
      "<Customer Name='A'><Simulation Name='S'><res>600</res><nr_of_curve_values>3</nr_of_curve_values>"
      "<curve_values>,5,6,70000,9</curve_values></Simulation>"
      "<Simulation Name='Short'><nr_of_curve_values>4</nr_of_curve_values><curve_values>1,2</curve_values></Simulation>"
      "<Simulation Name='Negative'><nr_of_curve_values>-1</nr_of_curve_values></Simulation>"
      "<Simulation Name='Huge'><nr_of_curve_values>70000</nr_of_curve_values></Simulation></Customer>";
  // An empty version argument leaves the version element out altogether.
  const auto sims = [](const QByteArray& version, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<SIM>" + version + body + "</SIM>";
  };
  const QString good = file(QStringLiteral("good.xml"), sims("<sim_version>3600</sim_version>", sim));
  const QString newer = file(QStringLiteral("newer.xml"), sims("<sim_version>99999</sim_version>", sim));
  const QString none = file(QStringLiteral("none.xml"), sims({}, sim));
  const QString broken = file(QStringLiteral("broken.xml"), "<SIM><Customer Name='A'>");
  // Both outputs start with leftovers, so the checks below prove that a refused listing clears
  // them.
  unsigned n = 9;
  QStringList names{QStringLiteral("x")};
  EXPECT_EQ(store->GetCustomerNamesFromXMLFile(newer, &n, &names), static_cast<HRESULT>(-2));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(store->GetCustomerNamesFromXMLFile(none, &n, &names), static_cast<HRESULT>(-1));
  // The same malformed file gives E_FAIL when listed but -1 when imported. For the customer
  // listing above, -1 stood for a missing version, so the codes must be read per call.
  EXPECT_EQ(store->GetSimulationNamesFromXMLFile(broken, QStringLiteral("A"), &n, &names), E_FAIL);
  EXPECT_EQ(store->ImportSimulationSingle(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("S"), broken),
            static_cast<HRESULT>(-1));
  // The import makes no version check; a missing device is stored as one blank.
  ASSERT_EQ(store->ImportSimulationSingle(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("S"), newer), S_OK)
      << failure(E_FAIL);
  // With a count of 3, ",5,6,70000,9" gives 0 for the leading comma, which also uses up the 5,
  // then 6, then 70000 cut to 16 bits (70000 - 65536 = 4464). The 9 lies beyond the count.
  EXPECT_EQ(read(QStringLiteral("A"), QStringLiteral("S")).curve, (std::vector<unsigned short>{0, 6, 4464}));
  EXPECT_EQ(q(QStringLiteral("SELECT '[' || output_device || ']' FROM sim_processes WHERE name = 'S'")),
            QStringLiteral("[ ]"));
  // The three counts are joined as text, so one comparison after the loop covers simulations,
  // curve points and customers together.
  const QString before = q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")) +
                         q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")) +
                         q(QStringLiteral("SELECT COUNT(*) FROM customers"));
  for (const char* bad : {"Short", "Negative", "Huge"}) {
    takeEvents();
    const HRESULT hr =
        store->ImportSimulationSingle(QStringLiteral("B"), QString::fromLatin1(bad), QString::fromLatin1(bad), good);
    // The customer B is not in the file: nothing is imported, which is no failure.
    EXPECT_EQ(hr, S_OK) << bad;
    EXPECT_EQ(failure(store->ImportSimulationSingle(QStringLiteral("A"), QString::fromLatin1(bad),
                                                    QString::fromLatin1(bad), good)),
              4164)
        << bad;
    // The events were drained at the top of the pass, so this covers both the import that found
    // nothing and the one that failed.
    EXPECT_TRUE(takeEvents().empty()) << bad;
  }
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")) +
                q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")) +
                q(QStringLiteral("SELECT COUNT(*) FROM customers")),
            before);
}

// Written on one engine, imported on the other: the same rows. Needs both engines, so it runs
// on the server run.
TEST_F(SimulationExchange, ASimulationCrossesBetweenTheEnginesUnchanged) {
  if (!onServer()) GTEST_SKIP() << "needs the server run, which has both engines";
  Sim k;
  k.customer = kOdd;
  k.curve.assign(256, 0);
  // Steps of 257 spread 256 points over the whole 16-bit range: 0, 257, 514 and so on up to 255 *
  // 257 = 65535.
  for (std::size_t i = 0; i < 256; ++i) k.curve[i] = static_cast<unsigned short>(i * 257);
  ASSERT_EQ(save(store.Get(), k), S_OK);
  const QString fromServer = file(QStringLiteral("server.xml"));
  ASSERT_EQ(store->ExportSimulations(kOdd, QString(), fromServer), S_OK);
  veyra::test::SystemDatabase embedded;
  // From here on the store works on the embedded database. The server's file has to be written
  // before this switch.
  connect(embedded.createEmbedded(QStringLiteral("simulations_embedded")));
  ASSERT_EQ(store->ImportSimulationSingle(kOdd, k.name, k.name, fromServer), S_OK) << failure(E_FAIL);
  const QString fromEmbedded = file(QStringLiteral("embedded.xml"));
  ASSERT_EQ(store->ExportSimulations(kOdd, QString(), fromEmbedded), S_OK);
  // The import kept both names, so nothing may differ, down to number formatting and line ends.
  EXPECT_EQ(bytes(fromEmbedded), bytes(fromServer));
  // Asks the embedded database directly, which shows that the points arrived there and not in the
  // server's tables.
  EXPECT_EQ(embedded.query(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")), QStringLiteral("256"));
}

}  // namespace
}  // namespace veyra::production::test
