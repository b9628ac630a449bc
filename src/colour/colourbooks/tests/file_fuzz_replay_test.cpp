// The colour-book file readers over their fuzz seeds (the builders' XML, fixed-block and
// text books), deterministic mutations of them and each seed cut at 64 places: imported or
// refused with the database as it was, never a crash.
#include <QTemporaryDir>

#include "colour/colourbooks/fuzz/colourbook_file_driver.h"
#include "colour_set_fixture.h"
#include "testsupport/fuzz_replay.h"

using namespace veyra::colourbooks::test;

namespace {

TEST_F(ColorSetTest, DamagedColourBookFilesAreRefusedWithNothingStored) {
  QTemporaryDir folder;
  auto read = [&](const QByteArray& b) {
    return veyra::colourbooks::ReadColourBookFile(set.Get(), folder.path(),
                                                  reinterpret_cast<const std::uint8_t*>(b.constData()),
                                                  static_cast<std::size_t>(b.size()));
  };
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(COLOURBOOK_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 4);
  for (const QByteArray& seed : seeds) EXPECT_TRUE(read(seed)) << seed.left(40).toStdString();
  veyra::test::replayCorpus(seeds, 1000, [&](const QByteArray& b) { read(b); });
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) read(seed.left(cut));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colors")), QStringLiteral("0"));
}

}  // namespace
