// The own printer profiles' readers, the cache file reader and the 8-ink printer's
// measurement file reader over their fuzz seeds and deterministic mutations of them: damage
// is refused, never read past.
#include <gtest/gtest.h>

#include "colour/icc/fuzz/cache_file_driver.h"
#include "colour/icc/fuzz/icc_profile_driver.h"
#include "colour/icc/fuzz/measurement_file_driver.h"
#include "testsupport/fuzz_replay.h"

namespace fuzz_replay_test {

namespace {

const std::uint8_t* bytesOf(const QByteArray& b) { return reinterpret_cast<const std::uint8_t*>(b.constData()); }

TEST(IccFuzzReplay, ProfileSeedsAndMutationsAreReadOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(ICC_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 5);
  veyra::test::replayCorpus(seeds, 400, [](const QByteArray& b) {
    veyra::icc::ReadProfileBytes(bytesOf(b), static_cast<std::size_t>(b.size()));
  });
}

TEST(IccFuzzReplay, CacheFileSeedsAndMutationsAreReadOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(CACHE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 3000, [](const QByteArray& b) {
    veyra::icc::ReadCacheFile(bytesOf(b), static_cast<std::size_t>(b.size()));
  });
}

TEST(IccFuzzReplay, MeasurementFileSeedsAndMutationsAreReadOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(MEASUREMENT_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) {
    veyra::icc::ReadMeasurementFile(bytesOf(b), static_cast<std::size_t>(b.size()));
  });
}

}  // namespace

}  // namespace fuzz_replay_test
