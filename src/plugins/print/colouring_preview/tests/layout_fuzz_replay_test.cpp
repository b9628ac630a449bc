// The layout reader over its fuzz seeds (a page of each kind and both byte orders), their
// deterministic mutations and cuts: an error or a partial list, never a crash or an over-read.
// VEYRA_WRITE_REFERENCES=1 writes the seeds again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "plugins/print/colouring_preview/fuzz/layout_fuzz_driver.h"
#include "plugins/print/colouring_preview/layout_file.h"
#include "plugins/print/colouring_preview/print_texmap_obj.h"
#include "plugins/print/colouring_preview/print_text_obj.h"
#include "plugins/print/colouring_preview/print_varitint_obj.h"
#include "qualmont_fixture.h"
#include "tagfile/header_archiver.h"
#include "testsupport/fuzz_replay.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

int readBytes(const QByteArray& b) {
  return ReadLayoutBytes(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

class LayoutFuzzReplay : public QualmontTest {};

TEST_F(LayoutFuzzReplay, SeedsReadWholeAndDamagedOnesEndWithAnErrorOrAPartialList) {
  if (qEnvironmentVariableIntValue("VEYRA_WRITE_REFERENCES") == 1) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.lpf"));
    CPrintVaritintObj colouring(0, design.Get(), nullptr);
    CPrintTexMapObj texmap(1, nullptr);
    CPrintTextObj text(2);
    text.SetText(QStringLiteral("Layout"));
    CHeaderBinFileArchiver archiver;
    WriteLayoutFile(archiver, path, {&colouring, &texmap, &text});
    const QString seed = QStringLiteral(QUALMONT_CORPUS_DIR "/three-objects.lpf");
    QFile::remove(seed);
    ASSERT_TRUE(QFile::copy(path, seed));
  }
  const QList<QByteArray> seeds = corpusSeeds(QStringLiteral(QUALMONT_CORPUS_DIR));
  ASSERT_FALSE(seeds.isEmpty());
  for (const QByteArray& seed : seeds) EXPECT_EQ(readBytes(seed), 3);
  int errors = 0;
  replayCorpus(seeds, 400, [&](const QByteArray& b) { errors += readBytes(b) < 0; });
  EXPECT_GT(errors, 0);
  for (int cut = 0; cut < seeds.front().size(); cut += 7) readBytes(seeds.front().left(cut));
}

}  // namespace
}  // namespace veyra::test
