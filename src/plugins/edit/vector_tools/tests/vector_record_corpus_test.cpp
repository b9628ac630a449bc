// The vector record fuzz target's seeds, and mutations of them, in every build: each seed
// loads, and no mutation ends other than with a clean failure of the load.
#include <gtest/gtest.h>

#include "plugins/edit/vector_tools/fuzz/vector_record_driver.h"
#include "testsupport/fuzz_replay.h"

namespace veyra::vector_tools {
namespace {

TEST(VectorRecordCorpus, MutatedRecordsOfEveryClassFailCleanly) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(VECTOR_RECORD_CORPUS_DIR));
  ASSERT_EQ(seeds.size(), 36);
  for (const QByteArray& b : seeds)
    EXPECT_TRUE(
        LoadVectorRecord(reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())));
  veyra::test::replayCorpus(seeds, 3000, [](const QByteArray& b) {
    LoadVectorRecord(reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
  });
}

}  // namespace
}  // namespace veyra::vector_tools
