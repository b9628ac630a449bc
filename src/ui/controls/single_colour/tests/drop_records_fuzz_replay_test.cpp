// The drop fuzz driver over its seeds and deterministic mutations of them.
#include <gtest/gtest.h>

#include "testsupport/fuzz_replay.h"
#include "ui/controls/single_colour/fuzz/drop_records_driver.h"

namespace drop_records_fuzz_replay_test {

TEST(DropRecordsFuzzReplay, AnyBytesUnderAnyFormatLeaveAUsableField) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(DROP_RECORDS_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 8);
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) {
    veyra::controls::huemark::DropRecordBytes(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                              static_cast<std::size_t>(b.size()));
  });
}

}  // namespace drop_records_fuzz_replay_test
