// The ".prc" reader's fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "plugins/prodcalib/fuzz/legacy_prc_driver.h"
#include "testsupport/fuzz_replay.h"

TEST(LegacyPrcFuzzReplay, SeedsAndMutationsGiveACurveOfItsShapeOrNone) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(LEGACY_PRC_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 1500, [](const QByteArray& b) {
    veyra::prodcalib::ReadLegacyPrc(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                    static_cast<std::size_t>(b.size()));
  });
}
