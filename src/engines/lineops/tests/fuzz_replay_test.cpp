// The line operators' fuzz driver over its seeds and a few thousand deterministic
// mutations of them: damaged segment streams must end in results, never in a crash.
#include <gtest/gtest.h>

#include "engines/lineops/fuzz/lineops_driver.h"
#include "testsupport/fuzz_replay.h"

namespace fuzz_replay_test {

TEST(LineOperatorsFuzzReplay, SeedsAndMutationsEndInResults) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(LINEOPS_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 5);
  veyra::test::replayCorpus(seeds, 3000, [](const QByteArray& b) {
    veyra::lineops::RunLineOperators(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                     static_cast<std::size_t>(b.size()));
  });
}

}  // namespace fuzz_replay_test
