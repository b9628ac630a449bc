// Two programs writing one system database at once, on each engine: each saves new
// simulations of new customers; every customer exists once and every simulation has a curve
// key and points of its own.
#include <QElapsedTimer>
#include <QProcess>

#include "testsupport/child_process.h"
#include "testsupport/simulation_store_fixture.h"

namespace veyra::production::test {
namespace {

constexpr char kConnectionVar[] = "VEYRA_TEST_SIMULATION_CONNECTION";
constexpr char kWriterVar[] = "VEYRA_TEST_SIMULATION_WRITER";
constexpr int kSavingMs = 10000;

// The child: for the whole time saves a new simulation of a new customer each, and one of a
// customer the other child also creates, then reports its count.
TEST(SimulationWriterChild, SavesNewCustomersBackToBack) {
  const QByteArray connection = qgetenv(kConnectionVar);
  if (connection.isEmpty()) GTEST_SKIP() << "run by the two-writer test";
  auto rs = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->SetConnection(QString::fromUtf8(connection)), S_OK);
  auto store = createInstance<ISimulatorAccess>(CLSID_SimulatorAccess);
  ASSERT_TRUE(store);
  const QString writer = QString::fromUtf8(qgetenv(kWriterVar));
  QElapsedTimer clock;
  clock.start();
  int saves = 0;
  while (clock.elapsed() < kSavingMs) {
    Sim k;
    // Both children make the shared customers too: one row each must come out.
    k.customer = saves % 2 ? QStringLiteral("%1 %2").arg(writer).arg(saves) : QStringLiteral("Shared %1").arg(saves);
    k.name = writer;
    k.curve = {static_cast<unsigned short>(saves), static_cast<unsigned short>(saves + 1)};
    const HRESULT hr = save(store.Get(), k);
    ASSERT_EQ(hr, S_OK) << "save " << saves << ": " << veyra::test::newestError(store.Get());
    ++saves;
  }
  std::printf("saves=%d\n", saves);
}

TEST_F(SimulationTest, TwoWritersKeepCustomersSingleAndCurvesApart) {
  QProcess a, b;
  for (auto [child, name] : {std::pair{&a, "Alpha"}, std::pair{&b, "Beta"}})
    veyra::test::startTestChild(*child, QStringLiteral("SimulationWriterChild.*"),
                                {{QString::fromLatin1(kConnectionVar), db.connection()},
                                 {QString::fromLatin1(kWriterVar), QString::fromLatin1(name)}});
  for (QProcess* child : {&a, &b}) {
    ASSERT_TRUE(child->waitForFinished(kSavingMs + 60000));
    const QString out = QString::fromLocal8Bit(child->readAllStandardOutput() + child->readAllStandardError());
    EXPECT_EQ(child->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("saves="))) << out.toStdString();
  }
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM (SELECT customer_name FROM customers GROUP BY customer_name "
                             "HAVING COUNT(*) > 1) AS t")),
            QStringLiteral("0"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM (SELECT outputdensity_to_density FROM sim_processes GROUP BY "
                             "outputdensity_to_density HAVING COUNT(*) > 1) AS t")),
            QStringLiteral("0"));
  // Every simulation's two points are its own.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes s WHERE (SELECT COUNT(*) FROM sim_curve_values v "
                             "WHERE v.id = s.outputdensity_to_density) <> 2")),
            QStringLiteral("0"));
  EXPECT_GT(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")).toInt(), 10);
}

}  // namespace
}  // namespace veyra::production::test
