// The curve files' fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"
#include "ui/controls/graph/fuzz/curve_file_driver.h"

namespace curve_file_fuzz_replay_test {

TEST(CurveFileFuzzReplay, SeedsAndMutationsGiveACurveOfItsShapeOrAnError) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(CURVE_FILE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 4);
  veyra::test::replayCorpus(seeds, 1500, [](const QByteArray& b) {
    veyra::controls::graph::ReadCurveFile(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                          static_cast<std::size_t>(b.size()));
  });
}

}  // namespace curve_file_fuzz_replay_test
