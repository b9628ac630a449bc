// libFuzzer entry for the JPEG decoder alone; seeds in corpus_jpeg/.
#include "picture_driver.h"
#include "plugins/import/readers/picture/jpeg/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePictureWith(&veyra::import::JpegDecoder::open, data, size);
  return 0;
}
