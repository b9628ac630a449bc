// The PDF reader's fuzz driver over its seeds and deterministic mutations of them: cut,
// flipped and repeated bytes in cross-reference tables, content streams, fonts and shadings.
#include <gtest/gtest.h>

#include "plugins/import/pdf/fuzz/pdf_page_driver.h"
#include "testsupport/fuzz_replay.h"

namespace pdf_page_fuzz_replay_test {

TEST(PdfPageFuzzReplay, SeedsAndMutationsGiveSoundPathsOrARefusal) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(PDF_PAGE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 6);
  veyra::test::replayCorpus(seeds, 3000, [](const QByteArray& b) {
    veyra::import::pdf::ReadPdfPages(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                     static_cast<std::size_t>(b.size()));
  });
}

}  // namespace pdf_page_fuzz_replay_test
