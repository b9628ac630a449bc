// libFuzzer entry for the thumbnailer's reading of design files; seeds in corpus/.
#include "thumbnail_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::desktop::ReadForThumbnail(data, size);
  return 0;
}
