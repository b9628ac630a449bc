// libFuzzer entry for the picture decoders; seeds in corpus/.
#include "picture_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePicture(data, size);
  return 0;
}
