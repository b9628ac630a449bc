// libFuzzer entry for the GIF decoder alone; seeds in corpus_gif/.
#include "picture_driver.h"
#include "plugins/import/readers/picture/gif/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePictureWith(&veyra::import::GifDecoder::open, data, size);
  return 0;
}
