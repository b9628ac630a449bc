// The data and ramp readers' fuzz seeds and mutations of them through their driver, in every build.
#include <gtest/gtest.h>

#include "drivers/engraver_board/setup/board_files.h"
#include "drivers/engraver_board/setup/fuzz/board_files_driver.h"
#include "testsupport/fuzz_replay.h"

#include <QBuffer>

TEST(BoardFilesFuzzReplay, ReadersNeverStoreBeyondTheirBuffers) {
  const auto seeds = veyra::test::corpusSeeds(ODDRANE_FILES_CORPUS);
  // With no seeds the replay would pass without feeding the readers anything.
  ASSERT_FALSE(seeds.isEmpty());
  // Nothing is expected of the results; the test is that every input comes back from the readers.
  veyra::test::replayCorpus(seeds, 400, [](const QByteArray& bytes) {
    engraver_board::setup::FeedBoardFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()));
  });
}

TEST(RampFiles, FifteenHundredValuesFillTheThousandAndTwentyFourEntries) {
  QByteArray text;
  for (int i = 0; i < 1500; ++i) text += QByteArray::number(i) + ' ';
  QBuffer file(&text);
  file.open(QIODevice::ReadOnly);
  uint16_t ramp[1024];
  EXPECT_EQ(engraver_board::setup::readWords(file, ramp, 1024), 1024u);
  // Entry i holds the value i, so the last is 1023 and the 476 values after it are left unread.
  EXPECT_EQ(ramp[1023], 1023);
}
