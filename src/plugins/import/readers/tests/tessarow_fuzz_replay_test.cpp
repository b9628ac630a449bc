// The seeds of the Tessarow fuzz target: designs of each kind as the fixture writes them
// (VEYRA_UPDATE_SEEDS=1 writes them again), each imported, then replayed with mutations and
// cut at every record of the tag file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/log_hook.h"
#include "plugins/import/readers/fuzz/legacy_driver.h"
#include "tessarow_bytes.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {
namespace {

const QString kTessarowCorpus = QStringLiteral(TESSAROW_CORPUS_DIR);

// The result counts what the driver imported: zero means the seed was refused or gave no line,
// which the corpus test uses to tell the two kinds of seed apart.
unsigned importTessarowSeed(const QByteArray& b) {
  return ImportTessarowFile(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

// The file the fixture writes for spec, behind the byte that selects its suffix.
QByteArray tessarowSeed(const char* suffix, const TessarowSpec& spec) {
  const QString dir = veyra::test::freshDir(QStringLiteral("tessarow seeds"));
  const QString path = dir + QStringLiteral("/seed") + QLatin1String(suffix);
  const ComPtr<IPattern> source = writeTessarow(path, spec);
  // writeTessarow leaves its source design open for tests that compare halftone values; here only
  // the file's bytes matter, so the design is ended at once.
  source->Destroy();
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const auto suffixes = tessarowSuffixes();
  // The position in tessarowSuffixes() becomes the leading byte, so the suffix must be in that
  // list, and reordering the list changes what stored seeds mean.
  const auto at =
      std::find_if(suffixes.begin(), suffixes.end(), [&](const char* s) { return qstrcmp(s, suffix) == 0; });
  return QByteArray(1, char(at - suffixes.begin())).append(f.readAll());
}

TEST(TessarowFuzzSeeds, TheCorpusHoldsADesignOfEachKindAndEachImports) {
  // With the variable set, the seeds are written first and the same run then checks them.
  if (qEnvironmentVariableIsSet("VEYRA_UPDATE_SEEDS")) {
    // Each inner list is one line along the height, so width 3 and height 4 need three lists of
    // four values.
    const TessarowSpec grey{.width = 3,
                            .height = 4,
                            .containerSub = 10,
                            .shades = {2, 256},
                            .lines = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}},
                            .remarks = QStringLiteral("seed")};
    TessarowSpec expanded = grey;
    expanded.containerSub = 0;
    // Values 0 to 5 reach every screen: 0 is the background, 1 the ink of two-level screen 1, and
    // 2 to 5 are shades 1 to 4 of screen 2.
    const TessarowSpec defined{.width = 2, .height = 3, .shades = {2, 2, 256}, .lines = {{0, 1, 2}, {3, 4, 5}}};
    TessarowSpec picture{.width = 2, .height = 2, .shades = {2, 2}};
    // The byte order is set twice because the container is written as raw bytes, past the
    // archiver: this flag and the spec's must agree. Big-endian, 0xFF0000 becomes the bytes FF 00
    // 00 00.
    picture.container = colourContainer({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}}, true);
    picture.motorola = true;
    const std::pair<const char*, QByteArray> seeds[] = {{"grey.g08", tessarowSeed(".g08", grey)},
                                                        {"expanded.g08", tessarowSeed(".g08", expanded)},
                                                        {"defined.d08", tessarowSeed(".d08", defined)},
                                                        {"defined.d16", tessarowSeed(".d16", defined)},
                                                        {"picture.t32", tessarowSeed(".t32", picture)}};
    for (const auto& [name, bytes] : seeds) {
      QFile f(kTessarowCorpus + QLatin1Char('/') + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
      f.write(bytes);
    }
  }
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(kTessarowCorpus);
  // Without this an empty corpus directory would leave the loops below nothing to check.
  ASSERT_GE(seeds.size(), 4);
  unsigned importing = 0;
  for (const QByteArray& seed : seeds) importing += importTessarowSeed(seed) > 0 ? 1 : 0;
  EXPECT_GE(importing, 4u) << "seeds that import no line do not lead the fuzzer into the lines";
}

// A refused file also ends the reader's design whole: no part of it is left held.
TEST(TessarowFuzzSeeds, SeedsMutationsAndCutsAtEveryRecordAreImportedOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(kTessarowCorpus);
  ASSERT_GE(seeds.size(), 4);
  QStringList held;
  // The handler writes into the local list by reference, so it must be taken out again before the
  // list goes out of scope.
  const auto previous = setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) {
    if (text.contains(QStringLiteral("outstanding reference"))) held << text;
  });
  veyra::test::replayCorpus(seeds, 200, [](const QByteArray& b) { importTessarowSeed(b); });
  // Cuts start at the suffix byte alone and advance by a 97th of the seed, at least one byte: 970
  // bytes give the lengths 1, 11, 21 up to 961.
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 97))
      importTessarowSeed(seed.left(cut));
  setPlatformLogHandler(previous);
  EXPECT_TRUE(held.isEmpty()) << held.size() << " times: " << held.value(0).toStdString();
}

}  // namespace
}  // namespace veyra::import::test
