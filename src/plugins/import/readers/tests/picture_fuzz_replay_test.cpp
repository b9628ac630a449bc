// The picture decoders' fuzz driver over its seeds (TIFFs of every layout made by libtiff's
// and netpbm's tools) and deterministic mutations of them, and every seed cut short.
#include <gtest/gtest.h>

#include "plugins/import/readers/fuzz/picture_driver.h"
#include "plugins/import/readers/picture/bmp/bmp_decoder.h"
#include "plugins/import/readers/picture/metafile/metafile_decoder.h"
#include "plugins/import/readers/picture/pcx/pcx_decoder.h"
#include "plugins/import/readers/picture/pgm/pgm_decoder.h"
#include "plugins/import/readers/picture/pict/pict_decoder.h"
#include "plugins/import/readers/picture/tga/tga_decoder.h"
#include "testsupport/fuzz_replay.h"

namespace {

void decode(const QByteArray& b) {
  veyra::import::DecodePicture(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
}

TEST(PictureFuzzReplay, SeedsMutationsAndCutsAreDecodedOrRefused) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(PICTURE_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 8);
  veyra::test::replayCorpus(seeds, 3000, decode);
  for (const QByteArray& seed : seeds)
    for (qsizetype cut = 0; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64)) decode(seed.left(cut));
}

}  // namespace

namespace {

// Each of our own decoders past the content test, as its fuzz target runs it.
TEST(PictureFuzzReplay, OurOwnDecodersTakeEveryMutationOfEverySeed) {
  using namespace veyra::import;
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(PICTURE_CORPUS_DIR));
  for (const PictureOpener open : {&BmpDecoder::open, &TgaDecoder::open, &PcxDecoder::open, &PictDecoder::open,
                                   &PgmDecoder::open, &MetafileDecoder::open})
    veyra::test::replayCorpus(seeds, 1500, [open](const QByteArray& b) {
      DecodePictureWith(open, reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
    });
}

}  // namespace
