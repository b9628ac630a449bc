#include "picture_driver.h"

#include <cstdlib>

#include "framework/veyra_exception.h"
#include "plugins/import/readers/picture/band_spool.h"
#include "plugins/import/readers/picture/picture_decoder.h"
#include "testsupport/fuzz_memory_file.h"

namespace veyra::import {

// Pictures beyond this are read to their header only: decoding them takes time, not care.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(8) << 20;

void DecodePicture(const std::uint8_t* data, std::size_t size) { DecodePictureWith(&openPicture, data, size); }

void DecodePictureWith(PictureOpener open, const std::uint8_t* data, std::size_t size) {
  const veyra::test::MemoryFile file(data, size);
  try {
    const std::unique_ptr<PictureDecoder> decoder = open(file.path());
    const PictureHeader& h = decoder->header();
    const unsigned bytes = layoutBytes(h.layout);
    if (h.width == 0 || h.height == 0) std::abort();  // refused by the header
    if (std::uint64_t(h.width) * h.height * bytes > kMaxDecodedBytes) return;
    ColumnBandSpool spool(h.width, h.height, bytes, ColumnBandSpool::columnsFor(64 * 1024, h.width, h.height, bytes));
    decoder->decode(spool);
    if (spool.written() != spool.totalBytes()) std::abort();  // a decode that succeeds covers the picture
  } catch (const CVeyraException&) {
  }
}

}  // namespace veyra::import
