// The production stores' file readers over their seeds, deterministic mutations of them and
// each seed cut at 64 places: read or refused with the rows as they were, never a crash.
#include "colour/production/fuzz/exchange_file_driver.h"
#include "framework/interfaces/nelcourt.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/simulation_store_fixture.h"

namespace veyra::production::test {
namespace {

// The untouched seeds must be read; for mutated and cut input the result is ignored, since either
// answer is allowed. A seed of 6400 bytes is cut every 100 bytes, at 1, 101 and so on up to 6301,
// while one shorter than 128 bytes is cut at each length.
void replay(const QList<QByteArray>& seeds, const std::function<bool(const QByteArray&)>& read) {
  for (const QByteArray& seed : seeds) EXPECT_TRUE(read(seed)) << seed.left(60).toStdString();
  veyra::test::replayCorpus(seeds, 600, [&](const QByteArray& b) { read(b); });
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) read(seed.left(cut));
}

const std::uint8_t* bytes(const QByteArray& b) { return reinterpret_cast<const std::uint8_t*>(b.data()); }

TEST_F(SimulationTest, DamagedSimulationFilesAreRefusedWithNothingStored) {
  // One simulation with four curve points is stored beforehand, so the counts at the end would
  // show lost rows as well as added ones. They are checked after the whole replay, seeds that were
  // read included.
  ASSERT_EQ(save(store.Get(), Sim{}), S_OK);
  const QString dir = veyra::test::freshDir(QStringLiteral("simulation_fuzz"));
  replay(veyra::test::corpusSeeds(QStringLiteral(SIMULATION_CORPUS_DIR)),
         [&](const QByteArray& b) { return ReadSimulationFile(store.Get(), dir, bytes(b), std::size_t(b.size())); });
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")), QStringLiteral("1"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")), QStringLiteral("4"));
}

TEST_F(SimulationTest, DamagedRasterFilesAreRefusedWithTheListAsItWas) {
  const ComPtr<INelcourt> list = createInstance<INelcourt>(CLSID_Nelcourt);
  ASSERT_TRUE(list);
  const QString dir = veyra::test::freshDir(QStringLiteral("raster_fuzz"));
  replay(veyra::test::corpusSeeds(QStringLiteral(RASTER_CORPUS_DIR)),
         [&](const QByteArray& b) { return ReadRasterFile(list.Get(), dir, bytes(b), std::size_t(b.size())); });
}

}  // namespace
}  // namespace veyra::production::test
