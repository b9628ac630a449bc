// The seeds of the ".xpf" fuzz target: the builder's files of both kinds and byte orders,
// kept in the tree as the builder makes them, replayed with mutations and cut everywhere.
#include <gtest/gtest.h>

#include <map>

#include "plugins/import/readers/fuzz/legacy_driver.h"
#include "plugins/import/readers/tests/builder_seeds.h"
#include "plugins/import/xpf/dgs_filter.h"
#include "testsupport/fuzz_replay.h"
#include "xpf_bytes.h"

namespace veyra::import::test {
namespace xpf_fuzz_replay_test {
namespace {

// The name must end in .xpf, or the filter's Create answers E_NOTIMPL before the reader sees a
// byte.
unsigned importXpf(const QByteArray& b) {
  return ImportFuzzFile(makeComObject<CImportFilterDGS>(), QStringLiteral("f.xpf"),
                        reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

std::map<QString, QByteArray> builderSeeds() {
  std::vector<std::vector<std::uint8_t>> grey(5), bits(4);
  // Grey lines begin with 130 equal pixels, more than one code's 128, so they split into codes of
  // 128 and 2; the values 130 to 139 then take a code each.
  for (unsigned x = 0; x < 5; ++x)
    for (unsigned y = 0; y < 140; ++y) grey[x].push_back(std::uint8_t(y < 130 ? x * 40 : y));
  // Column 0 alternates, giving 1100 codes of one pixel; column 3 has one set pixel and four clear
  // ones in turn, 440 codes.
  for (unsigned x = 0; x < 4; ++x)
    for (unsigned y = 0; y < 1100; ++y) bits[x].push_back(y % (x + 2) == 0 ? 255 : 0);
  const XpfSpec g{.width = 5, .height = 140, .drop = 125, .kind = 256};
  XpfSpec b{.little = false, .width = 4, .height = 1100, .drop = -3, .kind = 2};
  XpfSpec bl = b;
  bl.little = true;
  XpfSpec gb = g;
  gb.little = false;
  return {
      {QStringLiteral("grey_little.xpf"), xpfOf(g, grey)},
      {QStringLiteral("grey_big.xpf"), xpfOf(gb, grey)},
      {QStringLiteral("bits_big.xpf"), xpfOf(b, bits)},
      {QStringLiteral("bits_little.xpf"), xpfOf(bl, bits)},
  };
}

const QString kCorpus = QStringLiteral(XPF_CORPUS_DIR);

TEST(XpfFuzzSeeds, TheCorpusHoldsTheBuildersFiles) { expectCorpusOfBuilders(kCorpus, builderSeeds(), importXpf, 4); }

TEST(XpfFuzzSeeds, SeedsMutationsAndCutsAreImportedOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(kCorpus);
  // With an empty corpus folder the loops below would pass without importing anything.
  ASSERT_GE(seeds.size(), 4);
  veyra::test::replayCorpus(seeds, 300, [](const QByteArray& b) { importXpf(b); });
  // The step grows with the offset, so the cuts fall at every length up to 8 and then thin out:
  // 10, 12, 14, 16, 19.
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 0; cut < seed.size(); cut += 1 + cut / 8) importXpf(seed.left(cut));
}

}  // namespace
}  // namespace xpf_fuzz_replay_test
}  // namespace veyra::import::test
