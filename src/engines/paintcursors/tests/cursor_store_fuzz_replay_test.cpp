// The cursor store's fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "engines/paintcursors/fuzz/cursor_store_driver.h"
#include "testsupport/fuzz_replay.h"

namespace {

HRESULT load(const QByteArray& b) {
  return veyra::paintcursors::LoadCursorStore(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                              static_cast<std::size_t>(b.size()));
}

TEST(CursorStoreFuzzReplay, TheSeedsLoadAndTheirMutationsLoadOrAreRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(CURSOR_STORE_CORPUS_DIR));
  // The count is asserted before anything else, because an empty or misplaced corpus directory
  // would let the loop and the replay pass without loading a single file.
  ASSERT_EQ(seeds.size(), 3);
  for (const QByteArray& seed : seeds) EXPECT_EQ(load(seed), S_OK);
  // The answer is dropped on purpose: here only a crash counts.
  veyra::test::replayCorpus(seeds, 3000, [](const QByteArray& b) { (void)load(b); });
}

}  // namespace
