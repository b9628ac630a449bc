// The thumbnailer's reading over its fuzz seeds (a current design and its second-generation
// export, each with a rendered thumbnail), deterministic mutations of them and each seed cut
// at 64 places: read or refused, never a crash.
#include <gtest/gtest.h>

#include "desktop/fuzz/thumbnail_driver.h"
#include "testsupport/fuzz_replay.h"

namespace thumbnail_fuzz_replay_test {

namespace {

bool read(const QByteArray& b) {
  return veyra::desktop::ReadForThumbnail(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

TEST(ThumbnailFuzzReplay, SeedsMutationsAndCutsAreReadOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(THUMBNAIL_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 2);
  for (const QByteArray& seed : seeds) EXPECT_TRUE(read(seed));
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) { read(b); });
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) read(seed.left(cut));
}

}  // namespace

}  // namespace thumbnail_fuzz_replay_test
