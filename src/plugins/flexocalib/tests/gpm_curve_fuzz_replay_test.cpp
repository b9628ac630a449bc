// The engraving curve reader's fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "plugins/flexocalib/fuzz/gpm_curve_driver.h"
#include "testsupport/fuzz_replay.h"

TEST(GpmCurveFuzzReplay, SeedsAndMutationsGiveACurveInRangeOrError4136) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(GPM_CURVE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 4);
  veyra::test::replayCorpus(seeds, 1500, [](const QByteArray& b) {
    veyra::flexocalib::ReadGpmBytes(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                    static_cast<std::size_t>(b.size()));
  });
}
