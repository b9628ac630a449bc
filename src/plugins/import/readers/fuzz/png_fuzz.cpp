// libFuzzer entry for the PNG decoder alone; seeds in corpus_png/.
#include "picture_driver.h"
#include "plugins/import/readers/picture/png/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePictureWith(&veyra::import::PngDecoder::open, data, size);
  return 0;
}
