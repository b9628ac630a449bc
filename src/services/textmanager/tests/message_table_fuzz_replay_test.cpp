// The message tables' fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "services/textmanager/fuzz/message_table_driver.h"
#include "testsupport/fuzz_replay.h"

namespace message_table_fuzz_replay_test {

TEST(MessageTableFuzzReplay, SeedsAndMutationsGiveTextsOrProblems) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(MESSAGE_TABLE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) {
    veyra::textmanager::ReadMessageTable(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                         static_cast<std::size_t>(b.size()));
  });
}

}  // namespace message_table_fuzz_replay_test
