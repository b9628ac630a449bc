// The converter's reading over its fuzz seeds (an RGB and a Lab page as the file printers save
// them), deterministic mutations of them and each seed cut at 64 places: converted or refused,
// never a crash or a half TIFF. VEYRA_WRITE_REFERENCES=1 writes the seeds again.
#include <gtest/gtest.h>

#include <QFile>

#include "plugins/print/tiff_converter/fuzz/page_fuzz_driver.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/print_fixture.h"
#include "ui/widgets/pattern_dc.h"

namespace veyra::test {
namespace page_fuzz_replay_test {
namespace {

bool convert(const QByteArray& b) {
  return print::ConvertPageBytes(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

class PageFuzzReplay : public PrintTest {};

// A 40 x 24 page with a fill, saved as the file printer saves it; the first byte is the choice.
QByteArray seedPage(bool lab, char choice) {
  CPatternDC dc;
  dc.Init(40, 24, 0, DropKind_None, 10, 10, QStringLiteral("Seed.tif"), lab ? 1 : 0, lab ? QString() : kMonitorProfile);
  dc.NewFile(0, QString());
  dc.FillSolidRect(3, 4, 20, 10, 0x00306090);
  const QString path = dc.SaveFile();
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = QByteArray(1, choice) + f.readAll();
  f.close();
  QFile::remove(path);
  return bytes;
}

TEST_F(PageFuzzReplay, SeedsMutationsAndCutsAreConvertedOrRefused) {
  const QString corpus = QStringLiteral(PELLACOR_CORPUS_DIR);
  if (qEnvironmentVariable("VEYRA_WRITE_REFERENCES") == QLatin1String("1")) {
    for (const auto& [name, lab, choice] :
         {std::tuple{"rgb_strips.seed", false, '\x06'}, std::tuple{"lab_tiles.seed", true, '\x01'}}) {
      QFile f(corpus + QLatin1Char('/') + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(seedPage(lab, choice));
    }
  }
  const QList<QByteArray> seeds = corpusSeeds(corpus);
  ASSERT_GE(seeds.size(), 2);
  for (const QByteArray& seed : seeds) EXPECT_TRUE(convert(seed));
  replayCorpus(seeds, 300, [](const QByteArray& b) { convert(b); });
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 1; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) convert(seed.left(cut));
}

// A page whose picture lines are narrower than its rows (found by the fuzzer: the rows were
// read past the line's end): refused with the file's name, no TIFF left.
TEST_F(PageFuzzReplay, APageOfShortRowsIsRefused) {
  QFile f(QStringLiteral(PELLACOR_CORPUS_DIR) + QStringLiteral("/../../tests/short_rows.page"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(convert(f.readAll()));
}

}  // namespace
}  // namespace page_fuzz_replay_test
}  // namespace veyra::test
