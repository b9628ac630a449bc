// The seeds of the older generations' fuzz target: the builders' files of every kind, kept
// in the tree as the builders make them, replayed with mutations and cut at every record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "builder_seeds.h"
#include "plugins/import/readers/fuzz/legacy_driver.h"
#include "pub_bytes.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/ravelin_bytes.h"

namespace veyra::import::test {
namespace {

// Builds sample files of the older formats in memory, compares them with the stored corpus and
// then feeds that corpus, whole, mutated and cut short, to the legacy importer. A seed is one
// selector byte, the position of the file's suffix in legacySuffixes(), followed by the file
// itself, and seedOf puts the two together. builderSeeds names the seeds for the first test, while
// the second reads what lies in the corpus directory, so a new kind of file has to be stored there
// before it is replayed.
QByteArray seedOf(const char* suffix, const QByteArray& file) {
  const auto suffixes = legacySuffixes();
  const auto at =
      std::find_if(suffixes.begin(), suffixes.end(), [&](const char* s) { return qstrcmp(s, suffix) == 0; });
  return QByteArray(1, char(at - suffixes.begin())).append(file);
}

std::map<QString, QByteArray> builderSeeds() {
  RasterSpec r;
  // All 101 entries are filled, falling from 255 to 55, and the grey document and the grey archive
  // share this one record.
  for (int i = 0; i <= 100; ++i) r.graph[std::size_t(i)] = std::uint16_t(255 - i * 2);
  SepSpec endless;
  endless.endless = 1;
  endless.resY = 4;
  DocSpec grey;
  grey.width = 6;
  grey.height = 5;
  grey.flags = 15;
  grey.rasterIndicator = 2;
  grey.colourTable = colourTableBytes(1, 1, 125, {{255, 255, 255, 239, 0, 0}, {0, 0, 0, 1, 200, 0}});
  grey.labList = labListBytes({{100, 0, 0}, {40, 10, -10}});
  grey.raster = rasterBytes(r);
  grey.sepHeader = sepHeaderBytes(endless);
  grey.remarks = "grey#seed$";
  // One byte per pixel: 6 x 5 needs exactly these 30 values, 0 to 232.
  for (int i = 0; i < 30; ++i) grey.lines.append(char(i * 8));
  DocSpec indexed;
  indexed.width = 4;
  indexed.height = 4;
  indexed.paletteColours = 16;
  indexed.palette = QByteArray(768, '\x40');
  for (int i = 0; i < 16; ++i) indexed.lines.append(char(i));
  // A copy of the indexed document keeps its 4 x 4 size and its palette bytes, so only the pixel
  // data changes: 64 bytes at four per pixel here, 32 at two per pixel for the next one.
  DocSpec wide = indexed;
  wide.paletteColours = 0;
  wide.wideOverview = true;
  wide.lines = QByteArray(64, '\x7F');
  DocSpec high = indexed;
  high.paletteColours = 0;
  high.lines = QByteArray(32, '\x21');
  SepSpec sep;
  sep.width = 3;
  sep.height = 16;
  // With run lengths the high bit of a byte gives the ink and the low seven bits the length, so
  // the first line below, 85 03 88, is 5 + 3 + 8 = 16 pixels, the full height. The second line is
  // left empty on purpose.
  sep.flags = CRavelinSepHeader::RunLength | CRavelinSepHeader::Overview | CRavelinSepHeader::Remarks;
  ArchiveSpec archive;
  archive.width = 3;
  archive.height = 300;
  archive.rasterIndicator = 2;
  archive.raster = rasterBytes(r);
  archive.lines = {encodeRuns(std::vector<std::uint8_t>(300, 9)), QByteArray("\xFD\x03\x2C\x01", 4),
                   QByteArray("\x01\x02\xFE\x05\x10\xFA\x20", 7)};
  ArchiveSpec twoLevel;
  twoLevel.width = 2;
  twoLevel.height = 32;
  twoLevel.kind = 3;
  // The explicit length matters: built from the bare literal, the array would end at its leading
  // zero byte and be empty. The packed line has 4 bytes for 32 pixels.
  twoLevel.lines = {QByteArray("\x00\x02\xFF\x01\xA5", 5), encodePacked(QByteArray("\x80\x00\x00\x01", 4))};
  // Sized for the two specs that use them: 12 pixels of two bytes for 2 x 6, and 6 pixels of four
  // bytes for 2 x 3.
  QByteArray rgb15, rgb32;
  for (int i = 0; i < 12; ++i) rgb15.append(char(i * 20)).append(char(0x7F - i));
  for (int i = 0; i < 24; ++i) rgb32.append(char(i * 9));
  const PubSpec pubGrey{.width = 4, .height = 5, .drop = 3, .kind = 1, .lines = QByteArray(20, '\x60')};
  const PubSpec pubPalette{.width = 3,
                           .height = 3,
                           .kind = 2,
                           .lines = QByteArray("\x00\x01\x02\x03\xFF\x05\x06\x07\x08", 9),
                           .palette = QByteArray(768, '\x33')};
  // Nine pixels need two bytes per line, so three lines take 6 bytes.
  const PubSpec pubTwoLevel{.width = 3, .height = 9, .kind = 3, .lines = QByteArray("\x81\x80\xF0\x0F\x55\xAA", 6)};
  const PubSpec pubHigh{.width = 2, .height = 6, .kind = 0, .lines = rgb15};
  const PubSpec pubTrue{.width = 2, .height = 3, .kind = 4, .lines = rgb32};
  return {
      {QStringLiteral("grey.pub"), seedOf(".pub", pubFile(pubGrey))},
      {QStringLiteral("palette.pub"), seedOf(".pub", pubFile(pubPalette))},
      {QStringLiteral("two_level.pub"), seedOf(".pub", pubFile(pubTwoLevel))},
      {QStringLiteral("high.pub"), seedOf(".pub", pubFile(pubHigh))},
      {QStringLiteral("true.pub"), seedOf(".pub", pubFile(pubTrue))},
      {QStringLiteral("grey.grt"), seedOf(".grt", ravelinDocument(grey))},
      {QStringLiteral("indexed.c08"), seedOf(".c08", ravelinDocument(indexed))},
      {QStringLiteral("high.c15"), seedOf(".c15", ravelinDocument(high))},
      {QStringLiteral("true.c24"), seedOf(".c24", ravelinDocument(wide))},
      {QStringLiteral("xyz.x24"), seedOf(".x24", ravelinDocument(wide))},
      {QStringLiteral("runs.sep"),
       seedOf(".sep", ravelinSeparation(sep, {QByteArray("\x85\x03\x88", 3), {}, QByteArray(1, '\x90')},
                                        QByteArray(22500, '\x01'), "sep#remark$"))},
      {QStringLiteral("grey.arv"), seedOf(".arv", ravelinArchive(archive))},
      {QStringLiteral("two_level.arv"), seedOf(".arv", ravelinArchive(twoLevel))},
  };
}

const QString kCorpus = QStringLiteral(LEGACY_CORPUS_DIR);

TEST(LegacyFuzzSeeds, TheCorpusHoldsTheBuildersFiles) {
  expectCorpusOfBuilders(
      kCorpus, builderSeeds(),
      [](const QByteArray& b) {
        return ImportLegacyFile(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
      },
      2);
}

TEST(LegacyFuzzSeeds, SeedsMutationsAndCutsAtEveryRecordAreImportedOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(kCorpus);
  // Keeps the test from passing on an empty or wrong directory, where the loops below would have
  // nothing to do.
  ASSERT_GE(seeds.size(), 8);
  // The result is dropped because a refusal is as good as an import here; what counts is that the
  // call returns.
  const auto import = [](const QByteArray& b) {
    ImportLegacyFile(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
  };
  veyra::test::replayCorpus(seeds, 300, import);
  // The record boundaries of both layouts, and those of the blocks the builders append.
  const qsizetype bounds[] = {
      100,   256,   256 + 768, 22756, 23524,      24548, 24548 + 3092, 24548 + 3092 + 52, 24548 + 3092 + 52 + 256,
      26624, 37888, 40964,     45836, 45836 + 68, 65536};
  // The added 1 skips the selector byte, so the bounds stay file positions: 100 gives cuts after
  // 99, 100 and 101 file bytes. Cuts at or past the end are left out, as they would only repeat
  // the whole seed.
  for (const QByteArray& seed : seeds)
    for (const qsizetype cut : bounds)
      for (const qsizetype off : {-1, 0, 1})
        if (1 + cut + off < seed.size()) import(seed.left(1 + cut + off));
}

}  // namespace
}  // namespace veyra::import::test
