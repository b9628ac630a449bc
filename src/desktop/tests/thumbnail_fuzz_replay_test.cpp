// The thumbnailer's reading over its fuzz seeds (a current design and its second-generation
// export, each with a rendered thumbnail; the design cut in half, random bytes and a PNG),
// deterministic mutations of them and each seed cut at 64 places: read or refused, never a
// crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
  // The designs give their pictures; the damaged and foreign files among the seeds none.
  const QDir folder(QStringLiteral(THUMBNAIL_CORPUS_DIR));
  for (const QString& name : folder.entryList(QDir::Files)) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const bool design = name == QLatin1String("current.ziz.seed") || name == QLatin1String("exported.t32.seed");
    EXPECT_EQ(read(f.readAll()), design) << name.toStdString();
  }
  veyra::test::replayCorpus(seeds, 2000, [](const QByteArray& b) { read(b); });
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) read(seed.left(cut));
}

}  // namespace

}  // namespace thumbnail_fuzz_replay_test
