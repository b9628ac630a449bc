// The JPEG, PNG and GIF fuzz targets over their seeds (made by netpbm, libjpeg's tools,
// jpgicc and vips), deterministic mutations of them, and every seed cut short.
#include <gtest/gtest.h>

#include "plugins/import/readers/fuzz/picture_driver.h"
#include "plugins/import/readers/picture/gif/gif_decoder.h"
#include "plugins/import/readers/picture/jpeg/jpeg_decoder.h"
#include "plugins/import/readers/picture/png/png_decoder.h"
#include "testsupport/fuzz_replay.h"

namespace veyra::import {
namespace {

TEST(RasterFuzzReplay, SeedsMutationsAndCutsAreDecodedOrRefused) {
  struct Target {
    const char* corpus;
    PictureOpener open;
  };
  for (const Target t : {Target{"corpus_jpeg", &JpegDecoder::open}, Target{"corpus_png", &PngDecoder::open},
                         Target{"corpus_gif", &GifDecoder::open}}) {
    SCOPED_TRACE(t.corpus);
    const QList<QByteArray> seeds =
        veyra::test::corpusSeeds(QStringLiteral(RASTER_CORPUS_ROOT "/") + QLatin1String(t.corpus));
    ASSERT_GE(seeds.size(), 4);
    const auto decode = [&](const QByteArray& b) {
      DecodePictureWith(t.open, reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
    };
    veyra::test::replayCorpus(seeds, 2000, decode);
    for (const QByteArray& seed : seeds)
      for (qsizetype cut = 0; cut < seed.size(); cut += std::max<qsizetype>(1, seed.size() / 64))
        decode(seed.left(cut));
  }
}

}  // namespace
}  // namespace veyra::import
