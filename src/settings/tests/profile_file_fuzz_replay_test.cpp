// The profile files' fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "settings/fuzz/profile_file_driver.h"
#include "testsupport/fuzz_replay.h"

namespace profile_file_fuzz_replay_test {

TEST(ProfileFileFuzzReplay, SeedsAndMutationsGiveAValueOrTheDefault) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(PROFILE_FILE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) {
    veyra::settings::ReadProfileFile(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                     static_cast<std::size_t>(b.size()));
  });
}

}  // namespace profile_file_fuzz_replay_test
