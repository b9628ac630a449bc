// The fuzz target's seeds and mutations of them through its driver, in every build.
#include <gtest/gtest.h>

#include "drivers/engraver_board/fuzz/board_answer_driver.h"
#include "testsupport/fuzz_replay.h"

TEST(BoardAnswerFuzzReplay, SeedsAndMutationsStayWithinTheirBuffers) {
  const auto seeds = veyra::test::corpusSeeds(ODDRANE_FUZZ_CORPUS);
  ASSERT_FALSE(seeds.isEmpty());
  veyra::test::replayCorpus(seeds, 400, [](const QByteArray& bytes) {
    engraver_board::FeedBoardAnswer(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                    static_cast<size_t>(bytes.size()));
  });
}
